#pragma once

#include <cstdint>

namespace telvimar {

// The dial-up service's own text for one of its codes; null for a code it has no text for.
const char *TextoServicioRAS(std::uint32_t codigo);

} // namespace telvimar
