// Every window of the program on a small screen: 1280 x 800 at twice the scale leaves 640 x 400
// to lay windows out in, a 1024 x 600 netbook its whole screen less a panel.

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

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace telvimar {
namespace {

using namespace std::chrono;
using prueba::ContextoPrueba;
using prueba::DirectorioTemporal;

struct Pantalla {
    const char *nombre;
    QRect disponible;
};

// 1280 x 800 at 2x, and 1024 x 600 under a 24-pixel top panel.
const Pantalla kPantallas[] = {{"640x400", QRect(0, 0, 640, 400)}, {"1024x600", QRect(0, 24, 1024, 576)}};

// What each window needs to be made, as the program has it when it opens them.
class Ventanas : public ::testing::Test {
protected:
    Ventanas()
    {
        EXPECT_TRUE(CreaTarifa(p.ctx, "Punta"));
        EXPECT_TRUE(CrearConexion(p.ctx, "Casa", TipoVoz));
        p.ctx.ConexionEdicion.Nombre = "Casa";
        p.ctx.ConexionEdicion.TipoConexion = TipoVoz;
        p.ctx.ConexionEdicion.NombreTarifa = "Punta";
        p.ctx.ConexionEdicion.FicheroLog = (carpeta / "Casa000.LOG").string();
        p.ctx.Configuracion.LogsDir = carpeta.Ruta().string() + "/";
        prueba::EscribeArchivoDeLlamadas(
            carpeta / "Casa000.LOG", "01/12/2026 - 30/12/2026",
            {prueba::LineaDeLlamada("Casa", "Normal", "01/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", "0,27")});
    }

    static bool EnZonaDesplazable(const QWidget *control)
    {
        for (const QWidget *w = control->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<const QScrollArea *>(w))
                return true;
        return false;
    }

    // Opens the window as the program does (laid out at its own size, then placed over the main
    // window) on a screen with `disponible` free, and checks that it is wholly on it with its
    // buttons in sight: those that close it always, others unless they scroll with the content.
    static void CompruebaEn(QWidget &ventana, const Pantalla &pantalla)
    {
        SCOPED_TRACE(pantalla.nombre);
        QWidget principal;
        principal.setGeometry(QRect(pantalla.disponible.topLeft() + QPoint(40, 60), QSize(268, 220)));
        principal.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
        ventana.ensurePolished();
        ventana.adjustSize();
        CentraVentana(&ventana, &principal, pantalla.disponible);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        QApplication::processEvents();
        const QRect marco = ventana.frameGeometry();
        EXPECT_TRUE(pantalla.disponible.contains(marco))
            << "window at " << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
        // A body that scrolls is as wide as the screen allows, and only scrolls sideways when
        // it needs more.
        for (const QScrollArea *zona : ventana.findChildren<QScrollArea *>(QStringLiteral("zonaDesplazable")))
            if (zona->horizontalScrollBar()->isVisible())
                EXPECT_GT(zona->widget()->minimumSizeHint().width() + zona->verticalScrollBar()->width(),
                          pantalla.disponible.width() - (marco.width() - ventana.width()));
        for (QPushButton *boton : ventana.findChildren<QPushButton *>()) {
            if (!boton->isVisibleTo(&ventana))
                continue;
            const QString texto = boton->text().remove(QLatin1Char('&'));
            const bool cierra = qobject_cast<QDialogButtonBox *>(boton->parentWidget()) ||
                                QStringList{"Aceptar", "Cancelar", "Cerrar", "Close"}.contains(texto);
            if (!cierra && EnZonaDesplazable(boton))
                continue;
            EXPECT_FALSE(EnZonaDesplazable(boton)) << texto.toStdString();
            EXPECT_EQ(boton->visibleRegion(), QRegion(boton->rect())) << texto.toStdString() << " cut short";
        }
    }

    DirectorioTemporal carpeta;
    ContextoPrueba p{local_days{year{2026} / 12 / 3} + hours{12}};
    prueba::DialogosComunesGuionados comunes;
    prueba::SonidoGrabado sonido;
    MonitorRAS monitor{p.reloj, p.dialogos};
    ProgramaConexion programa;
    GanchosMarcado ganchos;
    Pausa pausa{p.reloj, [] {}};
    Marcador marcador{carpeta / "ttyS0", nullptr, pausa, carpeta.Ruta()};
    RedSimulada red{carpeta / "ras-simulado", p.reloj};
};

struct Caso {
    const char *nombre;
    std::function<std::unique_ptr<QWidget>()> crea;
};

TEST_F(Ventanas, CabeEnUnaPantallaPequenaConSusBotonesALaVista)
{
    const Caso casos[] = {
        {"frmOpciones", [this]() -> std::unique_ptr<QWidget> {
             return std::make_unique<frmOpciones>(p.ctx, comunes, sonido);
         }},
        {"frmConexion", [this]() -> std::unique_ptr<QWidget> {
             return std::make_unique<frmConexion>(p.ctx, ServiciosConexion{});
         }},
        {"frmLog", [this]() -> std::unique_ptr<QWidget> {
             auto visor = std::make_unique<frmLog>(p.ctx, comunes);
             visor->PonArchivoLog(p.ctx.ConexionEdicion.FicheroLog);
             return visor;
         }},
        {"frmResumen", [this]() -> std::unique_ptr<QWidget> {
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
    for (const Pantalla &pantalla : kPantallas)
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.nombre);
            CompruebaEn(*caso.crea(), pantalla);
        }
}

// The main window at the size stored on a larger screen, with its list of connections or
// without it (its height then fixed), keeps its status bar on the screen.
TEST_F(Ventanas, LaPrincipalGuardadaEnUnaPantallaMayorCabeConSuBarraDeEstado)
{
    for (const Pantalla &pantalla : kPantallas)
        for (const bool conLista : {true, false}) {
            SCOPED_TRACE(conLista ? "with the list" : "without the list");
            frmPrincipal ventana;
            ventana.PonVerBarraEstado(true);
            ventana.PonVerInformacionConexion(conLista);
            ventana.ColocaVentana(0, 0, 16000, 10500);
            CompruebaEn(ventana, pantalla);
            const QStatusBar *barra = ventana.statusBar();
            EXPECT_EQ(barra->visibleRegion(), QRegion(barra->rect()));
        }
}

} // namespace
} // namespace telvimar
