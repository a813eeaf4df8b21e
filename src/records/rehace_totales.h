#pragma once

#include <string>
#include <vector>

namespace telvimar {

struct EstadoConexiones;

// Takes the stored records' totals (calls, time, money) again from the lines of their current
// call files, for a hive that lost its last changes: each record from its own file, and "Hoy"
// from the files of the user's connections, counting the calls started in its day. A record
// whose file cannot be read keeps its totals; their names are returned. The program's copies
// of the current, period and today records take the new totals too.
std::vector<std::string> RehaceTotales(EstadoConexiones &ctx);

} // namespace telvimar
