#pragma once

#include "control/estado_control.h"
#include "records/estado_conexiones.h"

#include <cstdint>
#include <functional>
#include <string>

namespace telvimar {

// The program-wide state, made once at start-up and handed on by reference: each layer's part
// (Entorno, Medicion, EstadoConexiones) and the controller's on top. A function takes the part
// it uses. A test makes a fresh one over its own hive, clock and scripted dialogs.
struct Contexto final : EstadoConexiones {
    using EstadoConexiones::EstadoConexiones;

    // The call in progress is kept in the hive, to be taken up again or finished after a kill.
    // telvimar-cli, which records a whole call in one transaction, keeps none.
    bool LlamadaRecuperable = true;

    EstadoControl Control;       // the call controller and the tick
    // The modem's serial port can be read for its carrier; when it cannot, why, for the windows.
    bool PuertoLegible = false;
    std::string MotivoPuertoIlegible;

    // Modal windows open now; the notification icon and the main window ignore the mouse while
    // there is any.
    std::int16_t ModalesAbiertos = 0;

    // Shows the new-connection wizard while the user has no connection yet (made by the
    // desktop program); without it start-up goes on.
    std::function<void()> AsistentePrimeraEjecucion;
};

} // namespace telvimar
