#pragma once

#include "dialup/objetosras.h"
#include "platform/dialogos.h"

#include <cstdint>
#include <functional>

namespace telvimar {

// What dialing asks of the program around it. Each one left empty does nothing, which is how
// the program behaves until that feature exists.
struct GanchosMarcado {
    // The traffic light: 0 no call, 1 connecting, 2 call in progress.
    std::function<void(int estado)> Semaforo;
    // Stops metering the call in progress.
    std::function<void()> DetenControlLlamada;
    // The line-service codes dialed before and after a dial-up connection of the program's own.
    std::function<void()> MarcaCodigosInicio;
    std::function<void()> MarcaCodigosFin;
    // The connection properties dialog on the current connection, owned by that window.
    std::function<void(void *propietaria)> PropiedadesConexion;
};

// Shows a failure of the dial-up objects with the error icon. Failures of the dial-up service
// itself (600 to 750, 120 and 6) are told by the error record's text and then cleared, from
// the record and from the engine's pending failure; any other is told by its own description
// and stays. True when the failure was cleared.
bool MuestraErrorRAS(Dialogos &dialogos, RASEngine &motor, FalloRAS fallo);

// Tells the user that a dial ended in the service's code `codigo`: the modem's silence (630)
// in words of its own, any other code with the service's text for it. The error record holds
// `codigo` already.
void InformaFalloMarcado(Dialogos &dialogos, const RASError &error, std::uint32_t codigo);

// The progress window's icon while it dials: 51, 52, 53, 54, 53, 52, 51, 51, 52, ...
class AnimacionMarcado {
public:
    // The icon to show now; each call moves on one frame.
    int Siguiente();

private:
    int fotograma_ = 0;
    int paso_ = 0;
};

inline constexpr int kIconoMarcando = 51;
inline constexpr int kIconoConectado = 55;
inline constexpr int kIconoLogon = 83;

} // namespace telvimar
