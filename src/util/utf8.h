#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace telvimar {

// The character starting at byte `i`: its length in bytes, or 0 when the bytes there are not
// valid UTF-8 (overlong forms and surrogates included).
std::size_t LeeCaracterUtf8(std::string_view texto, std::size_t i, char32_t &caracter);
bool EsUtf8Valido(std::string_view texto);
void AnadeUtf8(std::string &destino, char32_t caracter);

} // namespace telvimar
