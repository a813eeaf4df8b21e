/*
 * Converts between Windows-1252 bytes and UTF-8. Decoding maps each byte to one code point: bytes
 * 0x80 to 0x9F are looked up in kAltos, and every other byte becomes the code point of the same
 * number. Encoding walks the UTF-8 text one character at a time with LeeCaracterUtf8 and maps each
 * character back through ByteDe.
 */
#include "util/cp1252.h"

#include "util/utf8.h"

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

char ByteDe(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // A linear search of the 32 entries. The undefined bytes are stored as their own code points,
    // so they map back to the same byte.
    for (std::size_t i = 0; i < kAltos.size(); ++i)
        if (kAltos[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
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
        const std::size_t largo = LeeCaracterUtf8(texto, pos, c);
        salida += largo ? ByteDe(c) : '?';
        // Stepping one byte when nothing was read keeps the loop moving through invalid input, one
        // "?" per bad byte.
        pos += largo ? largo : 1;
    }
    return salida;
}

} // namespace telvimar
