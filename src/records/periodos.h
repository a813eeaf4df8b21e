#pragma once

#include "platform/reloj.h"

#include <optional>

namespace telvimar {

struct EstadoConexiones;
struct Conexion;

// The day after a billing period: `inicio` plus `numero` units (0 year, 1 quarter, 2 month,
// 3 week, 4 day). Months and years keep the day of the month or take the last day of a shorter
// month, so 31 January plus one month is the last day of February.
// Empty for a unit outside 0 to 4 or fewer than one unit: such a period never ends.
std::optional<Fecha> FinPeriodo(Fecha inicio, int numero, int unidad);

// The last day of the period, shown in the call-file header: the end minus one day.
std::optional<Fecha> UltimoDiaPeriodo(Fecha inicio, int numero, int unidad);

// Moves the record's billing period on by one period when `hoy` is on or after its end: the
// totals start again from zero and the record gets the next numbered call file, created with
// its header. A day period of one day restarts today; the record "Hoy" never gets a file.
// True when the record changed and must be saved. A period that cannot be worked out (a unit
// outside 0 to 4, fewer than one unit) shows "error ActualizaPeriodoInicio." and leaves the
// record as it was.
bool ActualizaPeriodoInicio(EstadoConexiones &ctx, Conexion &conexion, Fecha hoy);

} // namespace telvimar
