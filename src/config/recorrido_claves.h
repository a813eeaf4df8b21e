#pragma once

#include "config/registro.h"

#include <cstddef>
#include <functional>
#include <string>

namespace telvimar {

// Gets each key of a walk open, its name (empty for the key the walk starts from) and how many
// levels below that key it lies; false stops the walk.
using VisitaClave = std::function<bool(Clave clave, const std::string &nombre, std::size_t nivel)>;

// Visits `clave` and every key below it, each before its sub-keys, sub-keys in enumeration
// order. The walk keeps its own stack instead of recursing: a hive edited by other means may
// nest keys deeper than the program's stack would allow. A sub-key that cannot be opened is
// left out with everything under it. False when `visita` stopped the walk.
bool RecorreClaves(Registro &registro, Clave clave, const VisitaClave &visita);

} // namespace telvimar
