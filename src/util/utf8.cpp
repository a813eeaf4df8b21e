/*
 * Decodes and encodes UTF-8 one character at a time. LeeCaracterUtf8 returns 0 for bad lead bytes,
 * truncated or broken sequences, overlong forms, surrogates and values above 0x10FFFF.
 * EsUtf8Valido walks a whole text with it.
 */
#include "util/utf8.h"

namespace telvimar {

std::size_t LeeCaracterUtf8(std::string_view texto, std::size_t i, char32_t &caracter)
{
    const auto b = static_cast<unsigned char>(texto[i]);
    if (b < 0x80) {
        caracter = b;
        return 1;
    }
    std::size_t largo = 0;
    char32_t c = 0, minimo = 0;
    if ((b & 0xE0) == 0xC0)
        largo = 2, c = b & 0x1F, minimo = 0x80;
    else if ((b & 0xF0) == 0xE0)
        largo = 3, c = b & 0x0F, minimo = 0x800;
    else if ((b & 0xF8) == 0xF0)
        largo = 4, c = b & 0x07, minimo = 0x10000;
    // Lead bytes 0x80 to 0xBF and 0xF8 upward match no branch and leave largo at 0. On entry, i
    // must be below texto.size().
    if (largo == 0 || i + largo > texto.size())
        return 0;
    for (std::size_t k = 1; k < largo; ++k) {
        const auto siguiente = static_cast<unsigned char>(texto[i + k]);
        if ((siguiente & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (siguiente & 0x3F);
    }
    // The bytes C3 A9 decode to 0xE9 and give length 2. The bytes C1 81 decode to 0x41, which is
    // below 0x80, so they are rejected as overlong.
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    caracter = c;
    return largo;
}

bool EsUtf8Valido(std::string_view texto)
{
    char32_t c;
    // Stops at the first bad character; empty text counts as valid.
    for (std::size_t i = 0, largo; i < texto.size(); i += largo)
        if ((largo = LeeCaracterUtf8(texto, i, c)) == 0)
            return false;
    return true;
}

// Expects a code point. For example, 0xE9 appends the bytes 0xC3 0xA9.
void AnadeUtf8(std::string &destino, char32_t c)
{
    if (c < 0x80) {
        destino += static_cast<char>(c);
    } else if (c < 0x800) {
        destino += static_cast<char>(0xC0 | (c >> 6));
        destino += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        destino += static_cast<char>(0xE0 | (c >> 12));
        destino += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        destino += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        destino += static_cast<char>(0xF0 | (c >> 18));
        destino += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        destino += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        destino += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace telvimar
