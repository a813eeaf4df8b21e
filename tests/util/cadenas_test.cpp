/*
 * Tests the text utilities used for stored settings and report columns. The utilities pick fields
 * out of separated text, split text into typed destinations read through a Regional, and replace,
 * trim, pad and compare strings. Cases are table-driven where possible, and each failure message
 * names the input text.
 */
#include "util/cadenas.h"
#include "util/regional.h"

#include <gtest/gtest.h>

namespace telvimar {
namespace {

TEST(Campo, PartesDeUnTextoSeparado)
{
    const struct {
        const char *texto;
        int n;
        const char *separador;
        const char *esperado;
    } casos[] = {
        {"08:00;22:00;1;240", 2, ";", "22:00"},
        {"08:00;22:00;1;240", 4, ";", "240"},
        {"08:00;22:00;1;240", 5, ";", ""},
        {"08:00;22:00;1;240", 0, ";", ""},
        {"08:00;22:00;1;240", -1, ";", ""},
        {"  sin separador  ", 1, ";", "sin separador"},
        {"  sin separador  ", 2, ";", ""},
        {"a;  con espacios  ;c", 2, ";", "con espacios"},
        {"a;;c", 2, ";", ""},
        {"a;;c", 3, ";", "c"},
        {"a;b;", 3, ";", ""},
        {"a;b;", 4, ";", ""},
        {";", 1, ";", ""},
        {"uno, dos", 2, ",", "dos"},
        {"x<->y<->z", 3, "<->", "z"},
        {"tab\t;x", 1, ";", "tab\t"},
    };
    // Campo counts fields from 1. Zero, negative or past-the-end positions give an empty string,
    // as do empty fields such as the middle of "a;;c". Spaces around a field are trimmed but a tab
    // is kept ("tab\t"). Text without the separator is field 1 only, and the separator may be
    // several characters long ("<->").
    for (const auto &c : casos)
        EXPECT_EQ(Campo(c.texto, c.n, c.separador), c.esperado) << '"' << c.texto << "\" " << c.n;
}

class TroceaTest : public ::testing::Test {
protected:
    // Every Trocea test except the en_US case reads numbers and dates with the Spanish reference
    // conventions.
    const Regional es = Regional::Referencia();
};

TEST_F(TroceaTest, SonidoActivoYArchivo)
{
    bool activo = false;
    std::string archivo = "previo";
    EXPECT_TRUE(Trocea("1;/home/ana/x.wav", ";", {&activo, &archivo}, es));
    EXPECT_TRUE(activo);
    EXPECT_EQ(archivo, "/home/ana/x.wav");

    // Empty text still returns true. The string destination becomes empty, while the bool keeps
    // its earlier true because an empty field is not a readable number.
    EXPECT_TRUE(Trocea("", ";", {&activo, &archivo}, es));
    EXPECT_TRUE(activo);
    EXPECT_EQ(archivo, "");

    // Unlike Campo, a string destination keeps the field's surrounding spaces.
    EXPECT_TRUE(Trocea("0; con espacio ", ";", {&activo, &archivo}, es));
    EXPECT_FALSE(activo);
    EXPECT_EQ(archivo, " con espacio ");
}

TEST_F(TroceaTest, AvisoDeVersionesAnteriores)
{
    std::int16_t modo = 0;
    std::int32_t ms = 3600000;
    std::string sonido = "x";
    bool confirmar = false;
    // The -1 field is accepted both as an int16 and as a bool, which reads it as true. The empty
    // third field clears the string.
    Trocea("-1;600000;;-1", ";", {&modo, &ms, &sonido, &confirmar}, es);
    EXPECT_EQ(modo, -1);
    EXPECT_EQ(ms, 600000);
    EXPECT_EQ(sonido, "");
    EXPECT_TRUE(confirmar);
}

TEST_F(TroceaTest, UnNumeroQueNoSeLeeOQueNoCabeDejaElValor)
{
    std::int16_t corto = 7;
    std::uint8_t octeto = 9;
    std::int32_t largo = 11;
    float real = 1.5f;
    // An unreadable or out-of-range field leaves its destination unchanged. Here "abc" is not a
    // number, 300 exceeds uint8's 255, 99999999999 exceeds int32, and "x" is not a float.
    Trocea("abc;300;99999999999;x", ";", {&corto, &octeto, &largo, &real}, es);
    EXPECT_EQ(corto, 7);
    EXPECT_EQ(octeto, 9);
    EXPECT_EQ(largo, 11);
    EXPECT_EQ(real, 1.5f);

    // 40000 exceeds int16's 32767, and -1 cannot go into an unsigned byte, so both destinations
    // keep 7 and 9.
    Trocea("40000;-1", ";", {&corto, &octeto}, es);
    EXPECT_EQ(corto, 7);
    EXPECT_EQ(octeto, 9);
}

TEST_F(TroceaTest, NumerosEnLaFormaDelUsuario)
{
    std::int16_t a = 0, b = 0, c = 0;
    double d = 0;
    // Leading spaces are skipped and a comma is the decimal sign. Integer destinations round half
    // to even, so 2,5 becomes 2 and 3,5 becomes 4. "1.234,5" is read with grouping as 1234.5.
    Trocea(" 12; 2,5; 3,5;1.234,5", ";", {&a, &b, &c, &d}, es);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 2);  // half to even
    EXPECT_EQ(c, 4);
    EXPECT_DOUBLE_EQ(d, 1234.5);

    const Regional en = Regional::DeNombres("en_US", "en_US");
    Trocea("2.5|1,234.5", "|", {&b, &d}, en);
    EXPECT_EQ(b, 2);
    EXPECT_DOUBLE_EQ(d, 1234.5);
}

TEST_F(TroceaTest, ColoresSobrantesYDestinosDeMas)
{
    std::int32_t c1 = -1, c2 = -1, c3 = -1;
    Trocea(" 255; 65280; 16711680; 0; 0", ";", {&c1, &c2}, es);
    EXPECT_EQ(c1, 255);
    EXPECT_EQ(c2, 65280);
    Trocea(" 1", ";", {&c1, &c2, &c3}, es);
    EXPECT_EQ(c1, 1);
    EXPECT_EQ(c2, 65280);
    EXPECT_EQ(c3, -1);
}

TEST_F(TroceaTest, Fechas)
{
    using namespace std::chrono;
    FechaHora f = local_days{year{2000} / 1 / 1};
    const FechaHora previa = f;
    // Unreadable date text leaves the FechaHora untouched, and the Spanish order reads 05/03 as 5
    // March.
    Trocea("no es fecha", ";", {&f}, es);
    EXPECT_EQ(f, previa);
    Trocea("05/03/2024 10:00:00", ";", {&f}, es);
    EXPECT_EQ(f, local_days{year{2024} / 3 / 5} + hours{10});
}

TEST(Reemplaza, CadaAparicionUnaVez)
{
    const struct {
        const char *texto, *buscado, *reemplazo, *esperado;
    } casos[] = {
        {"16,5", ",", ".", "16.5"},
        {"a,b,c", ",", "", "abc"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaaa", "aa", "a", "aa"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"|1 y |1", "|1", "|1|1", "|1|1 y |1|1"},
    };
    // Matches are taken left to right without overlap, and inserted text is not searched again. So
    // "aaa" doubles to six letters, "aaaa" with "aa" makes two replacements, and "|1" expanding to
    // "|1|1" does not loop. An empty search string leaves the text as it was.
    for (const auto &c : casos)
        EXPECT_EQ(Reemplaza(c.texto, c.buscado, c.reemplazo), c.esperado) << c.texto;
}

TEST(Cadenas, HastaNulo)
{
    // The string_view carries an explicit length because a plain literal would already stop at the
    // embedded NUL.
    EXPECT_EQ(HastaNulo(std::string_view("abc\0def", 7)), "abc");
    EXPECT_EQ(HastaNulo("abc"), "abc");
    EXPECT_EQ(HastaNulo(std::string_view("\0x", 2)), "");
}

TEST(Cadenas, ConBarraFinal)
{
    // Trailing spaces are dropped before exactly one final slash is ensured, so even empty text
    // becomes "/".
    EXPECT_EQ(ConBarraFinal("/home/ana  "), "/home/ana/");
    EXPECT_EQ(ConBarraFinal("/home/ana/"), "/home/ana/");
    EXPECT_EQ(ConBarraFinal("/home/ana/  "), "/home/ana/");
    EXPECT_EQ(ConBarraFinal(""), "/");
}

TEST(Cadenas, QuitaBlancos)
{
    EXPECT_EQ(QuitaBlancos(" \t\r\n Telvimar 2.50 \r\n"), "Telvimar 2.50");
    EXPECT_EQ(QuitaBlancos(" \n "), "");
    // QuitaEspacios, unlike QuitaBlancos, leaves tabs in place, so text bounded by tabs comes back
    // unchanged.
    EXPECT_EQ(QuitaEspacios("\t a \t"), "\t a \t");
}

TEST(Cadenas, DosDigitos)
{
    // Values are right-aligned in two characters with a leading space, and only the last two
    // digits of 123 are kept.
    EXPECT_EQ(DosDigitos(5), " 5");
    EXPECT_EQ(DosDigitos(12), "12");
    EXPECT_EQ(DosDigitos(123), "23");
    EXPECT_EQ(DosDigitos(0), " 0");
}

TEST(Cadenas, SiNo)
{
    // Any non-zero value, including -1 and 0.5, gives "Sí".
    EXPECT_EQ(SiNo(0), "No");
    EXPECT_EQ(SiNo(-1), "Sí");
    EXPECT_EQ(SiNo(true), "Sí");
    EXPECT_EQ(SiNo(false), "No");
    EXPECT_EQ(SiNo(0.5), "Sí");
}

TEST(Cadenas, EnListaDistingueMayusculas)
{
    const std::vector<std::string> lista = {"Infovía", "BBS"};
    // Comparison is exact and case-sensitive, and an empty list contains nothing.
    EXPECT_TRUE(EnLista(lista, "BBS"));
    EXPECT_FALSE(EnLista(lista, "bbs"));
    EXPECT_FALSE(EnLista({}, ""));
}

TEST(Cadenas, AnchoEnCaracteresNoEnBytes)
{
    EXPECT_EQ(AlineaDerecha("26,45", 10), "     26,45");
    EXPECT_EQ(AlineaDerecha("1\u202F234,00", 10), "  1\u202F234,00");
    EXPECT_EQ(AlineaDerecha("12345678901", 10), "12345678901");
    EXPECT_EQ(AjustaIzquierda("Infovía", 12), "Infovía     ");
    // AjustaIzquierda pads or cuts to exactly the width in characters. "ñññ" keeps two whole ñ
    // rather than splitting a two-byte UTF-8 sequence.
    EXPECT_EQ(AjustaIzquierda("Acceso Telefónico", 12), "Acceso Telef");
    EXPECT_EQ(AjustaIzquierda("ñññ", 2), "ññ");
}

} // namespace
} // namespace telvimar
