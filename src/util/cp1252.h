#pragma once

#include <string>
#include <string_view>

namespace telvimar {

// Windows-1252 bytes (the call files on disk) as UTF-8. The five bytes the code page leaves
// undefined become the control characters of the same number, so every byte round-trips.
std::string Utf8DeCp1252(std::string_view bytes);

// UTF-8 text as Windows-1252 bytes, one byte per character. A character outside the code page,
// and each byte of invalid UTF-8, becomes "?".
std::string Cp1252DeUtf8(std::string_view texto);

} // namespace telvimar
