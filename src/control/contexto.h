#pragma once

#include "config/configuracion.h"
#include "config/registro.h"
#include "control/estado_control.h"
#include "metering/contador.h"
#include "metering/reloj_llamada.h"
#include "metering/tarifas.h"
#include "metering/tramos.h"
#include "platform/dialogos.h"
#include "platform/reloj.h"
#include "records/archivo_lineas.h"
#include "records/conexiones.h"
#include "util/regional.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace telvimar {

// The program-wide state, made once at start-up and handed on by reference. A test makes a
// fresh one over its own hive, clock and scripted dialogs.
struct Contexto {
    Contexto(telvimar::Registro &registro, telvimar::Reloj &reloj, telvimar::Dialogos &dialogos,
             telvimar::Regional regional = telvimar::Regional::Referencia())
        : Registro(registro), Reloj(reloj), Dialogos(dialogos), Regional(std::move(regional)) {}
    Contexto(const Contexto &) = delete;
    Contexto &operator=(const Contexto &) = delete;

    telvimar::Registro &Registro;
    telvimar::Reloj &Reloj;
    telvimar::Dialogos &Dialogos;
    // How the user's locale writes numbers and dates.
    telvimar::Regional Regional;

    // The program's root key, open for the whole run; 0 until the settings are loaded.
    Clave ClaveRaiz = 0;

    telvimar::Configuracion Configuracion;
    ConjuntoFestivos Festivos;

    Conexion ConexionActual;   // selected in the main window; metered when a call starts
    Conexion ConexionPeriodo;  // "Periodo Actual"
    Conexion ConexionHoy;      // "Hoy"
    // The three totals a call adds to, in this order.
    std::array<Conexion *, 3> Acumulados() { return {&ConexionActual, &ConexionPeriodo, &ConexionHoy}; }
    Conexion ConexionEdicion;  // the copy dialogs edit
    // The day the billing periods were last rolled over.
    std::optional<Fecha> DiaPeriodos;
    // A killed run left a call in the hive that start-up has not ended or taken up yet: until
    // then the periods stay those it started in.
    bool LlamadaPorRecuperar = false;

    ListaTramos TramosHoy;     // today's bands of ConexionActual's tariff
    ListaTramos TramosCiclo;   // the bands of the day the call started
    Tramo TramoActual;
    telvimar::EstadoTramos EstadoTramos;

    bool RelojEnMarcha = false;  // a call is being metered
    // The call in progress is kept in the hive, to be taken up again or finished after a kill.
    // telvimar-cli, which records a whole call in one transaction, keeps none.
    bool LlamadaRecuperable = true;

    // The call in progress: set by the meter and the controller, written by the call files.
    FechaHora InicioLlamada{};
    FechaHora FinLlamada{};
    std::int32_t DuracionLlamadaMs = 0;
    std::int16_t PasosLlamada = 0;

    // The call files of ConexionPeriodo and ConexionActual, open only while a call is metered,
    // and the line of the call in each.
    std::unique_ptr<ArchivoLineas> ArchivoPeriodo;
    std::unique_ptr<ArchivoLineas> ArchivoConexion;
    std::int64_t LineaPeriodo = 0;
    std::int64_t LineaConexion = 0;
    // The name in the call files' header: the full name of the user's account, "" when none.
    std::string NombreUsuario;

    EstadoContador Contador;     // the meter
    cReloj RelojLlamada{Reloj};  // the call clock
    EstadoControl Control;       // the call controller and the tick
    // The modem's serial port can be read for its carrier; when it cannot, why, for the windows.
    bool PuertoLegible = false;
    std::string MotivoPuertoIlegible;

    // Modal windows open now; the notification icon and the main window ignore the mouse while
    // there is any.
    std::int16_t ModalesAbiertos = 0;

    // The user chose to end the program from inside an operation (for example by cancelling
    // the sample tariff); the caller at the top ends it in an orderly way.
    bool FinSolicitado = false;

    // Shows the new-connection wizard while the user has no connection yet (made by the
    // desktop program); without it start-up goes on.
    std::function<void()> AsistentePrimeraEjecucion;
};

} // namespace telvimar
