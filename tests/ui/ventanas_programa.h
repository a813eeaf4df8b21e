/*
 * Builds every window of the program except the main window and the floating bar, with the
 * services and data the program hands them. The fixture's constructor sets up a tariff and a voice
 * connection, makes that connection the one being edited, and points its log file and the logs
 * folder into a temporary folder. It then writes a log there holding one call. `Casos` returns one
 * named factory per window, and each call of a factory makes a new window owned by the returned
 * pointer. The windows take the fixture's members by reference, so each window must be destroyed
 * before the fixture.
 */
#pragma once

// Every window of the program but the main one and the floating bar, each made as the program
// makes it, for the tests that go through them all.

#include "apoyo/archivo_llamadas_ejemplo.h"
#include "apoyo/contexto_prueba.h"
#include "apoyo/sonido_grabado.h"
#include "desktop/programas.h"
#include "dialup/marcado.h"
#include "dialup/monitorras.h"
#include "dialup/redsimulada.h"
#include "line/marcador.h"
#include "line/pausa.h"
#include "metering/tarifas.h"
#include "records/conexiones.h"
#include "records/resumen_llamadas.h"
#include "ui/dialogos_comunes_guion.h"
#include "ui/frmAcercaDe.h"
#include "ui/frmAsistente.h"
#include "ui/frmAyuda.h"
#include "ui/frmCal.h"
#include "ui/frmConectando.h"
#include "ui/frmConexion.h"
#include "ui/frmEntradaSimulada.h"
#include "ui/frmEstadoLlamada.h"
#include "ui/frmInfoSys.h"
#include "ui/frmLog.h"
#include "ui/frmLogon.h"
#include "ui/frmMarcadorTelefono.h"
#include "ui/frmMultiServicio.h"
#include "ui/frmOpciones.h"
#include "ui/frmPPreliminar.h"
#include "ui/frmPrincipal.h"
#include "ui/frmPrograma.h"
#include "ui/frmResumen.h"
#include "ui/frmSplash.h"
#include "ui/frmTarifas.h"
#include "ui/frmTip.h"
#include "ui/frmTramo.h"
#include "ui/ventanas.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace telvimar::prueba {

// What each window needs to be made, as the program has it when it opens them.
class VentanasPrograma : public ::testing::Test {
protected:
    // The tariff "Punta" and connection "Casa" are created first, because the edited connection
    // below refers to both by name.
    VentanasPrograma()
    {
        EXPECT_TRUE(CreaTarifa(p.ctx, "Punta"));
        EXPECT_TRUE(CrearConexion(p.ctx, "Casa", TipoVoz));
        p.ctx.ConexionEdicion.Nombre = "Casa";
        p.ctx.ConexionEdicion.TipoConexion = TipoVoz;
        p.ctx.ConexionEdicion.NombreTarifa = "Punta";
        p.ctx.ConexionEdicion.FicheroLog = (carpeta / "Casa000.LOG").string();
        // The logs folder is given with a trailing slash.
        p.ctx.Configuracion.LogsDir = carpeta.Ruta().string() + "/";
        // One call line gives the log viewer, the summary and the print preview some content to
        // lay out.
        EscribeArchivoDeLlamadas(
            carpeta / "Casa000.LOG", "01/12/2026 - 30/12/2026",
            {LineaDeLlamada("Casa", "Normal", "01/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", "0,27")});
    }

    // A window's name, for tracing, paired with the code that builds it.
    struct Caso {
        const char *nombre;
        std::function<std::unique_ptr<QWidget>()> crea;
    };
    // Each lambda captures `this`, so it must run while the fixture still exists.
    std::vector<Caso> Casos()
    {
        return {
            {"frmOpciones", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmOpciones>(p.ctx, comunes, sonido);
             }},
            {"frmConexion", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmConexion>(p.ctx, ServiciosConexion{});
             }},
            {"frmLog", [this]() -> std::unique_ptr<QWidget> {
                 auto visor = std::make_unique<frmLog>(p.ctx, comunes);
                 // The log viewer and the print preview load the connection's log after they are
                 // built, so they open with content.
                 visor->PonArchivoLog(p.ctx.ConexionEdicion.FicheroLog);
                 return visor;
             }},
            {"frmResumen", [this]() -> std::unique_ptr<QWidget> {
                 // The summary gets calls already summed from the same log, and the binary folder
                 // as the place to look for programs.
                 return std::make_unique<frmResumen>(
                     p.ctx, QStringLiteral("Casa"),
                     ResumeLlamadas(p.ctx.ConexionEdicion.FicheroLog, Regional::Referencia(), CostePaso{0.075, 1.2}),
                     nullptr, std::vector<std::filesystem::path>{TELVIMAR_BIN_DIR});
             }},
            {"frmTarifas", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmTarifas>(p.ctx, comunes);
             }},
            {"frmTramo", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmTramo>(p.ctx, comunes);
             }},
            {"frmPrograma", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmPrograma>(p.ctx, comunes, programa, true);
             }},
            {"frmAsistente", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmAsistente>(p.ctx, monitor);
             }},
            {"frmInfoSys", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmInfoSys>(p.ctx.Regional, p.reloj, p.dialogos, comunes);
             }},
            {"frmPPreliminar", [this]() -> std::unique_ptr<QWidget> {
                 auto vista = std::make_unique<frmPPreliminar>(p.ctx, comunes);
                 vista->PonArchivoImprimir(p.ctx.ConexionEdicion.FicheroLog);
                 return vista;
             }},
            {"frmCal", [this]() -> std::unique_ptr<QWidget> { return std::make_unique<frmCal>(p.reloj); }},
            {"frmAcercaDe", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmAcercaDe>(nullptr);
             }},
            {"frmTip", [this]() -> std::unique_ptr<QWidget> { return std::make_unique<frmTip>(true, 0.0); }},
            {"frmEstadoLlamada", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmEstadoLlamada>(nullptr);
             }},
            {"frmMultiServicio", [this]() -> std::unique_ptr<QWidget> {
                 auto espera = std::make_unique<frmMultiServicio>();
                 espera->MuestraEspera("Marcando código de servicio...");
                 return espera;
             }},
            {"frmLogon", [this]() -> std::unique_ptr<QWidget> { return std::make_unique<frmLogon>(p.ctx, monitor, ganchos); }},
            {"frmConectando", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmConectando>(p.ctx, monitor, ganchos, HandleRAS{1});
             }},
            {"frmMarcadorTelefono", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmMarcadorTelefono>(p.ctx, std::vector<std::string>{"Punta"}, marcador, nullptr);
             }},
            {"frmEntradaSimulada", [this]() -> std::unique_ptr<QWidget> {
                 return std::make_unique<frmEntradaSimulada>(red, EntradaSimulada{}, true);
             }},
            {"frmAyuda", [this]() -> std::unique_ptr<QWidget> { return std::make_unique<frmAyuda>(); }},
            {"frmSplash", [this]() -> std::unique_ptr<QWidget> { return std::make_unique<frmSplash>(); }},
        };
    }

    // Declaration order matters here. `carpeta` comes first because `marcador` and `red` put files
    // in it. `p` comes before the members that take its clock and dialogs, and `pausa` before
    // `marcador`, which holds it.
    DirectorioTemporal carpeta;
    // The context's clock starts at noon on a fixed day, so date-dependent windows always show the
    // same thing.
    ContextoPrueba p{std::chrono::local_days{std::chrono::year{2026} / 12 / 3} + std::chrono::hours{12}};
    DialogosComunesGuionados comunes;
    SonidoGrabado sonido;
    MonitorRAS monitor{p.reloj, p.dialogos};
    ProgramaConexion programa;
    GanchosMarcado ganchos;
    // The pause is given an empty callback, so a pause does nothing more than wait on the test
    // clock.
    Pausa pausa{p.reloj, [] {}};
    Marcador marcador{carpeta / "ttyS0", nullptr, pausa, carpeta.Ruta()};
    RedSimulada red{carpeta / "ras-simulado", p.reloj};
};

} // namespace telvimar::prueba
