#pragma once

#include <filesystem>
#include <vector>

namespace telvimar {

// Where the program's modules are looked for, in order: beside the program (the build folder),
// then the folder they are installed in, reached from the program's own folder so that an
// installation moved elsewhere still finds them.
std::vector<std::filesystem::path> CarpetasModulos();

// The function `funcion` of the module `nombre` (its file name without ".so") from the first of
// `carpetas` that has it; nullptr when none does. The module stays loaded for the rest of the
// run: what its functions make lives in it.
using FuncionModulo = void (*)();
FuncionModulo FuncionDeModulo(const std::vector<std::filesystem::path> &carpetas, const char *nombre,
                              const char *funcion);

} // namespace telvimar
