#pragma once

#include "control/llamada_en_curso.h"
#include "records/conexiones.h"

#include <array>
#include <cstdint>
#include <string>

namespace telvimar {

// What the connection list last showed of the three totals, so that a refresh writes only the
// cells that changed.
struct CacheInformacion {
    std::string Titulo;
    std::array<std::int32_t, 3> Tiempo{-1, -1, -1};
    std::array<double, 3> Gasto{-1.0, -1.0, -1.0};
};

// The call controller's state (the mode itself is the setting Configuracion.Modo).
struct EstadoControl {
    // Call detection is on: the one-second tick runs.
    bool HabilitarControlLlamadas = false;
    // The traffic light: 0 no call, 1 a dial-up connection is being established, 2 call in progress.
    int Semaforo = 0;
    // ConexionActual, ConexionPeriodo and ConexionHoy as the call found them, to undo a
    // discarded call.
    std::array<Conexion, 3> CopiasAcumulados;
    // The time alert of the call in progress.
    bool SinMasAvisos = false;
    std::int16_t NumeroAviso = 1;
    bool DesconectarAhora = false;
    // Connected ticks seen since a dial-up call started; 99 for calls started any other way.
    std::int16_t ContadorConectado = 99;
    std::int32_t TicksDesdeActualizacion = 0;
    CacheInformacion Informacion;
    // The call being metered as the hive keeps it for a restart.
    LlamadaEnCurso Llamada;
    // A tick is running: one that comes due inside it, while it waits on a message, only meters
    // the call and watches its line (MideLlamada).
    bool EnTick = false;
    // The call is being metered: a tick that comes due inside (the catch-up's pause for
    // messages) is skipped rather than nested.
    bool EnMedicion = false;
    // The call's line is being written: a step charged while its error message is up leaves
    // the line to that write's next retry or to the next step.
    bool EscribiendoLinea = false;
    // The line of the call in progress was found gone by a tick nested under a message: the
    // clock stopped there and nothing more is charged; the next tick not nested ends the call.
    bool LineaCaida = false;
};

} // namespace telvimar
