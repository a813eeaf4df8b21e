#pragma once

#include <chrono>

namespace telvimar {

// Local wall-clock time with one-second resolution, as the program shows and stores it.
using FechaHora = std::chrono::local_seconds;
using Fecha = std::chrono::local_days;
// An instant on the system's wall clock to the millisecond, for times shared with other processes.
using InstanteMs = std::chrono::sys_time<std::chrono::milliseconds>;

// Day number counted from 30 December 1899, the form holidays are stored in.
int NumeroDia(Fecha fecha);
Fecha FechaDeNumeroDia(int numero);

} // namespace telvimar
