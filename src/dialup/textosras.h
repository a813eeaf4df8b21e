#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace telvimar {

// A code of the service's own at the end of the service's range, so that the windows show its
// text: it tells the user how to do by hand what the program cannot do for them.
inline constexpr std::uint32_t kRasComoHacerlo = 750;

// The dial-up service's own text for one of its codes; null for a code it has no text for.
const char *TextoServicioRAS(std::uint32_t codigo);

// Why a service's last failure of each code happened, in the service's own words, told after
// the code's text.
class MotivosRAS {
public:
    explicit MotivosRAS(std::string servicio) : servicio_(std::move(servicio)) {}

    // Keeps the reason and gives the code back.
    std::uint32_t Anota(std::uint32_t codigo, std::string motivo);
    // The code's text with its reason, the reason alone for kRasComoHacerlo; 87 for a code
    // with neither.
    std::uint32_t Texto(std::uint32_t codigo, std::string &texto) const;

private:
    std::string servicio_;
    std::map<std::uint32_t, std::string> motivos_;
};

} // namespace telvimar
