#pragma once

#include "records/archivo_lineas.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace telvimar {

// The lines of a file to print, as UTF-8: a call file, or any text file the user picks. Text
// that is not valid UTF-8 is taken as Windows-1252, the call files' code page. Line ends (LF,
// CR LF) are dropped and tabs become spaces up to the next multiple of 8. False with `error`
// when the file cannot be read, is not a regular file (is_a_directory for a folder), is larger
// than `maxBytes` (ErrorArchivoLlamadas::DemasiadoGrande) or has more than `maxLineas` lines
// (DemasiadasLineas).
bool LeerTextoImprimir(const std::filesystem::path &ruta, std::vector<std::string> &lineas, std::error_code &error,
                       std::int64_t maxBytes = kMaxBytesLectura, std::int64_t maxLineas = kMaxLineasImprimir);

} // namespace telvimar
