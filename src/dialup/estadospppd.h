#pragma once

#include <cstdint>
#include <string>

namespace telvimar {

// What the kernel shows of a pppd's network interface.
enum class InterfazPppd { Ninguna, Abajo, Arriba };

// The dial-up state of a running pppd: before its interface exists the modem is still
// dialing; with the interface made but not up it negotiates the link; up, it is connected.
// An interface that goes down or away once the link was up leaves the line disconnected.
std::uint32_t EstadoPppd(InterfazPppd interfaz, bool estuvoConectada);

// The dial-up error code for pppd's exit status and pppd's own meaning of it in words. An end
// that is no failure (someone hung up, the peer ended a call that was up) is code 0.
struct FalloPppd {
    std::uint32_t codigo = 0;
    std::string motivo;
};
FalloPppd FalloDeSalida(int estado, bool estuvoConectada);

} // namespace telvimar
