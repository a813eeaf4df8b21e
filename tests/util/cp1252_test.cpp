/*
 * Tests conversion between UTF-8 and the single-byte Windows-1252 code page in both directions.
 * Spanish text survives a round trip, each of the 256 bytes converts to a character and back
 * unchanged, and characters outside the page or malformed UTF-8 become '?'.
 */
#include "util/cp1252.h"

#include <gtest/gtest.h>

namespace telvimar {
namespace {

TEST(Cp1252, TextoEspanolIdaYVuelta)
{
    const std::string texto = "Conexión Año Día ¿Sí? ñÑ €5 “x” – …";
    const std::string bytes = Cp1252DeUtf8(texto);
    // The literal is split into pieces because a hex escape is greedy: "\xED" "a" keeps the letter
    // a from being read as part of the escape.
    EXPECT_EQ(bytes, "Conexi\xF3n A\xF1o D\xED" "a \xBFS\xED? \xF1\xD1 \x80"
                     "5 \x93x\x94 \x96 \x85");
    EXPECT_EQ(Utf8DeCp1252(bytes), texto);
}

TEST(Cp1252, CadaByteDaUnCaracterYVuelveIgual)
{
    std::string todos;
    for (int b = 0; b < 256; ++b)
        todos += static_cast<char>(b);
    EXPECT_EQ(Cp1252DeUtf8(Utf8DeCp1252(todos)), todos);
}

TEST(Cp1252, FueraDeLaPaginaOInvalidoEsInterrogacion)
{
    const struct {
        std::string utf8;
        std::string bytes;
    } casos[] = {
        {"Ω", "?"},
        {"a😀b", "a?b"},
        {"中文", "??"},
        {"\xFF", "?"},
        {"a\xC3", "a?"},                 // cut short at the end
        {"\xC3(", "?("},                 // lead byte without its continuation
        {"\x80\x80", "??"},              // stray continuation bytes
        {"\xC0\xAF", "??"},              // overlong "/"
        {"\xED\xA0\x80", "???"},         // surrogate
        {"\xF4\x90\x80\x80", "????"},    // beyond U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    // A valid character outside the page gives one '?', even one encoded in four bytes. Malformed
    // input gives a '?' for each byte of the bad sequence, as with the overlong pair, the
    // surrogate and the value beyond U+10FFFF. An embedded NUL passes through unchanged.
    for (const auto &c : casos)
        EXPECT_EQ(Cp1252DeUtf8(c.utf8), c.bytes);
}

} // namespace
} // namespace telvimar
