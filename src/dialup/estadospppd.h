#pragma once

#include <cstdint>
#include <string>

namespace telvimar {

// How far a pppd's link is, from the least under way to the most: its serial port free (a
// pppd on demand between calls), the modem dialing, the link negotiating, the link up.
enum class EnlacePppd { Libre, Marcando, Negociando, Arriba };

// The dial-up state of one dial of a pppd: dialing, negotiating (authenticating) and connected
// as its link goes. A link that is no longer up once it was, or a port set free, ends the dial
// disconnected.
std::uint32_t EstadoPppd(EnlacePppd enlace, bool estuvoConectada);

// The dial-up error code for pppd's exit status and pppd's own meaning of it in words. An end
// that is no failure (someone hung up, the peer ended a call that was up) is code 0.
struct FalloPppd {
    std::uint32_t codigo = 0;
    std::string motivo;
};
FalloPppd FalloDeSalida(int estado, bool estuvoConectada);

} // namespace telvimar
