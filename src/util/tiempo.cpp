/*
 * Converts local dates to and from day counts in which 30 December 1899 is day 0.
 */
#include "util/tiempo.h"

namespace telvimar {

namespace {
constexpr Fecha kOrigenDias = std::chrono::local_days{std::chrono::year{1899} / 12 / 30};
}

int NumeroDia(Fecha fecha)
{
    return static_cast<int>((fecha - kOrigenDias).count());
}

Fecha FechaDeNumeroDia(int numero)
{
    return kOrigenDias + std::chrono::days{numero};
}

} // namespace telvimar
