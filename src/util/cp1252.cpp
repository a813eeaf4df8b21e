#include "util/cp1252.h"

#include <array>
#include <cstdint>

namespace telvimar {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AnadeUtf8(std::string &salida, char32_t c)
{
    if (c < 0x80) {
        salida += static_cast<char>(c);
    } else if (c < 0x800) {
        salida += static_cast<char>(0xC0 | (c >> 6));
        salida += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        salida += static_cast<char>(0xE0 | (c >> 12));
        salida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        salida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        salida += static_cast<char>(0xF0 | (c >> 18));
        salida += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        salida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        salida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char ByteDe(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < kAltos.size(); ++i)
        if (kAltos[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// The character starting at `pos` and how many bytes it takes; nothing (one byte) when the
// bytes there are not well-formed UTF-8: overlong forms and surrogates included.
bool LeeCaracter(std::string_view texto, std::size_t pos, char32_t &c, std::size_t &largo)
{
    const auto b = static_cast<unsigned char>(texto[pos]);
    char32_t minimo = 0;
    if (b < 0x80) {
        c = b;
        largo = 1;
        return true;
    } else if ((b & 0xE0) == 0xC0) {
        c = b & 0x1F, largo = 2, minimo = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        c = b & 0x0F, largo = 3, minimo = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        c = b & 0x07, largo = 4, minimo = 0x10000;
    } else {
        largo = 1;
        return false;
    }
    if (pos + largo > texto.size()) {
        largo = 1;
        return false;
    }
    for (std::size_t i = 1; i < largo; ++i) {
        const auto s = static_cast<unsigned char>(texto[pos + i]);
        if ((s & 0xC0) != 0x80) {
            largo = 1;
            return false;
        }
        c = (c << 6) | (s & 0x3F);
    }
    if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        largo = 1;
        return false;
    }
    return true;
}

} // namespace

std::string Utf8DeCp1252(std::string_view bytes)
{
    std::string salida;
    salida.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        AnadeUtf8(salida, u >= 0x80 && u < 0xA0 ? kAltos[u - 0x80] : char32_t{u});
    }
    return salida;
}

std::string Cp1252DeUtf8(std::string_view texto)
{
    std::string salida;
    salida.reserve(texto.size());
    for (std::size_t pos = 0; pos < texto.size();) {
        char32_t c = 0;
        std::size_t largo = 1;
        salida += LeeCaracter(texto, pos, c, largo) ? ByteDe(c) : '?';
        pos += largo;
    }
    return salida;
}

} // namespace telvimar
