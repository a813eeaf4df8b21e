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

// Whether version `a` comes before `b`, part by part as numbers ("6.4.2" before "6.10.0"); a
// missing part counts as 0, so an empty version comes first.
bool VersionAnterior(std::string_view a, std::string_view b);

// A click on a column header flips the list's one direction flag, shared by all its columns,
// and answers whether the column then sorts ascending: a text column while the flag is clear,
// so that its first click sorts descending; a column sorted by value while it is set.
bool OrdenaAscendente(bool &ordenAscendente, ClaseColumna clase);

} // namespace telvimar
