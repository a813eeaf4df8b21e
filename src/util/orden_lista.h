#pragma once

#include "util/regional.h"

#include <string_view>

namespace telvimar {

// How a list's column sorts: by its text, or by the value the text stands for.
enum class ClaseColumna { Texto, Numero, Fecha, Duracion };

// The value a cell stands for when its column sorts by value: a number as the locale writes it,
// rounded to the nearest whole (so 1.234,56 is 1235); a date and time as the locale writes it,
// in seconds; a duration in seconds. An empty text, or one that does not read as its kind,
// is 0.
double ValorParaOrden(std::string_view texto, ClaseColumna clase, const Regional &regional);

} // namespace telvimar
