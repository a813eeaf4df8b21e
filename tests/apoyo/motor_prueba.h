#pragma once

#include "apoyo/contexto_prueba.h"
#include "apoyo/entorno.h"
#include "apoyo/entrada_simulada.h"
#include "apoyo/portadora_falsa.h"
#include "apoyo/sonido_grabado.h"
#include "config/configuracion.h"
#include "control/control_llamadas.h"
#include "control/opciones.h"
#include "control/superficie_memoria.h"
#include "dialup/monitorras.h"
#include "dialup/redsimulada.h"
#include "metering/tarifas.h"
#include "records/conexiones.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace telvimar::prueba {

// The recording window, which can also look at the world each time a totals cell is written.
class SuperficieVigilada final : public SuperficieMemoria {
public:
    void PonCelda(Fila fila, Columna columna, const std::string &texto) override
    {
        SuperficieMemoria::PonCelda(fila, columna, texto);
        if (alPonerCelda)
            alPonerCelda(fila, columna);
    }
    std::function<void(Fila, Columna)> alPonerCelda;
};

// The whole engine over a fresh hive, a manual clock, scripted dialogs, a simulated dial-up
// network in a temp dir, a fake modem, a recording sound and a recording main window, with the
// settings loaded as at start-up and call detection on.
class MotorPrueba {
public:
    // Wednesday 14 January 1998, 10:00:00, unless told otherwise.
    // With `ventana` as the main window (the program's, in a window test), or the recording one.
    explicit MotorPrueba(FechaHora inicio = std::chrono::local_days{std::chrono::year{1998} / 1 / 14} +
                                           std::chrono::hours{10},
                         SuperficiePrincipal *ventana = nullptr)
        : p(inicio), superficie(ventana ? *ventana : sup)
    {
        sup.grabando = true;
        ctx.PuertoLegible = true;
    }

    // The program started again over the hive and the simulated network of `anterior`, as after
    // `anterior` was killed, its clock at `ahora` and its tick wherever the new run finds it.
    MotorPrueba(const MotorPrueba &anterior, FechaHora ahora, std::uint32_t tick)
        : p(ahora, anterior.p.RutaRegistro(), tick), xdg("XDG_CONFIG_HOME", anterior.dir.Ruta().c_str()), superficie(sup)
    {
        sup.grabando = true;
        ctx.PuertoLegible = true;
    }

    // Loads the settings as start-up does; call after writing the hive.
    void Arranca()
    {
        ASSERT_TRUE(CargarOpciones(ctx, TamanoPantalla{}));
        ctx.RelojLlamada.Canvas(&superficie);
        monitor.CompruebaATR("");
        monitor.CreaMotorRAS();
        control.HabilitarControlLlamadas(true);
        control.Modo(ctx.Configuracion.Modo);
        control.ActualizaListaConexiones();
    }

    // A tariff with the default band on every day type, then the bands given for `dia`
    // ("LAV", "SAB" or "DOM"), which replace that day's.
    void Tarifa(const std::string &nombre, const std::string &dia = {}, const std::vector<std::string> &bandas = {})
    {
        if (!ExisteTarifa(ctx, nombre)) {
            ASSERT_TRUE(CreaTarifa(ctx, nombre));
        }
        if (dia.empty())
            return;
        const std::string ruta = "Tarifas\\" + nombre + "\\" + dia;
        p.BorraValor(ruta, "t1");
        for (std::size_t i = 0; i < bandas.size(); ++i)
            p.Escribe(ruta, "t" + std::to_string(i + 1), bandas[i]);
        p.Escribe(ruta, "UltimoTramo", std::to_string(bandas.size()));
    }

    void NuevaConexion(const std::string &nombre, std::uint8_t tipo, const std::string &tarifa,
                  const std::string &ficheroLog = {})
    {
        ASSERT_TRUE(CrearConexion(ctx, nombre, tipo));
        p.Escribe("Conexiones\\" + nombre, "Tarifa", tarifa);
        p.Escribe("Conexiones\\" + nombre, "FicheroLog", ficheroLog);
    }

    void Ajuste(std::string_view clave, std::string_view nombre, std::string_view valor)
    {
        p.Escribe(clave, nombre, valor);
    }

    // One second passes, then the timer fires.
    void Segundo()
    {
        p.reloj.Avanza(std::chrono::seconds{1});
        control.Tick();
    }
    void Segundos(int n)
    {
        for (int i = 0; i < n; ++i)
            Segundo();
    }

    // Another program dials `entrada` on the simulated network, adding the entry first when
    // the phonebook lacks it.
    HandleRAS MarcaOtroPrograma(const std::string &entrada)
    {
        RedSimulada otro(RedSimulada::CarpetaPorDefecto(), p.reloj);
        std::vector<EntradaSimulada> agenda;
        otro.LeeAgenda(agenda);
        if (std::none_of(agenda.begin(), agenda.end(), [&](const auto &e) { return e.nombre == entrada; })) {
            EXPECT_EQ(otro.AgregaEntrada(prueba::Entrada(entrada)), kRasCorrecto);
        }
        ParametrosMarcadoRAS marcado;
        marcado.entrada = entrada;
        HandleRAS handle = 0;
        EXPECT_EQ(otro.Marca(marcado, false, handle), kRasCorrecto);
        return handle;
    }
    // The line of that connection drops.
    void CortaLinea(HandleRAS handle)
    {
        EXPECT_EQ(RedSimulada(RedSimulada::CarpetaPorDefecto(), p.reloj).Corta(handle), kRasCorrecto);
    }
    // The connections the network lists now.
    std::vector<ConexionSimulada> ConexionesActivas()
    {
        std::vector<ConexionSimulada> activas;
        RedSimulada(RedSimulada::CarpetaPorDefecto(), p.reloj).LeeConexiones(activas);
        return activas;
    }

    // The record as stored in the hive.
    Conexion Guardada(const std::string &nombre)
    {
        Conexion c;
        EXPECT_TRUE(LeerConexion(ctx, nombre, c)) << nombre;
        return c;
    }

    ContextoPrueba p;
    Contexto &ctx = p.ctx;
    DirectorioTemporal dir;
    // The simulated dial-up network of the test lives in its own folder.
    VariableEntorno xdg{"XDG_CONFIG_HOME", dir.Ruta().c_str()};
    VariableEntorno backend{"TELVIMAR_RAS", nullptr};
    SuperficieVigilada sup;
    SuperficiePrincipal &superficie;
    SonidoGrabado sonido;
    PortadoraFalsa portadora;
    MonitorRAS monitor{p.reloj, p.dialogos};
    ControlLlamadas control{ctx, superficie, monitor, portadora, sonido};
};

} // namespace telvimar::prueba
