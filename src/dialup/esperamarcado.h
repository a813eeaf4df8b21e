#pragma once

#include "platform/backendatr.h"

#include <cstdint>
#include <optional>

namespace telvimar {

// Waits, with the event loop running, until the dial of `handle` is connected or has ended, for
// at most `ms`: 0 when it connected, the dial's error when it ended, nullopt when time ran out.
std::optional<std::uint32_t> EsperaFinMarcado(BackendATR &backend, HandleRAS handle, int ms);

} // namespace telvimar
