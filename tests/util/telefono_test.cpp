/*
 * Tests the time formatting and parsing helpers. The Formato functions write seconds or
 * milliseconds as zero-padded clock text, and SegundosDeHHMM and SegundosDeDuracion read such text
 * back; SegundosDeDuracion returns -1 for anything it rejects. A parameterised suite runs each
 * formatter on edge values, including both int32 limits, and a round trip checks that a written
 * duration reads back unchanged.
 */
#include "util/telefono.h"

#include <gtest/gtest.h>

#include <limits>

namespace telvimar {
namespace {

// One formatter call: the function, its name for the failure message, the input and the exact text
// expected.
struct CasoFormato {
    std::string (*formato)(std::int32_t);
    const char *nombre;
    std::int32_t valor;
    const char *esperado;
};

class FormatosDeTiempo : public ::testing::TestWithParam<CasoFormato> {};

TEST_P(FormatosDeTiempo, EscribeCadaCampoConSusCeros)
{
    const auto &c = GetParam();
    EXPECT_EQ(c.formato(c.valor), c.esperado) << c.nombre << "(" << c.valor << ")";
}

// FormatoHHMM and FormatoDuracion take seconds and the others take milliseconds; lower fields are
// cut, never rounded, so 28859 s is 08:00 and 3725000 ms, which is 62 min 5 s, shows in
// FormatoMMSS as 02:05. Hours are not wrapped: int32 max is 596523 h 14 min 7 s. The aligned form
// is eleven wide, so 360000000 s turns into 4166 days and 57600 s, written 4166d16:00.
INSTANTIATE_TEST_SUITE_P(
    Telefono, FormatosDeTiempo,
    ::testing::Values(CasoFormato{FormatoHHMM, "FormatoHHMM", 0, "00:00"},
                      CasoFormato{FormatoHHMM, "FormatoHHMM", 86400, "24:00"},
                      CasoFormato{FormatoHHMM, "FormatoHHMM", 28800, "08:00"},
                      CasoFormato{FormatoHHMM, "FormatoHHMM", 28859, "08:00"},
                      CasoFormato{FormatoMMSS, "FormatoMMSS", 999, "00:00"},
                      CasoFormato{FormatoMMSS, "FormatoMMSS", 61000, "01:01"},
                      CasoFormato{FormatoMMSS, "FormatoMMSS", 3725000, "02:05"},
                      CasoFormato{FormatoHHMMSS, "FormatoHHMMSS", 999, "00:00:00"},
                      CasoFormato{FormatoHHMMSS, "FormatoHHMMSS", 3723999, "01:02:03"},
                      CasoFormato{FormatoHHMMSS, "FormatoHHMMSS", 360000000, "100:00:00"},
                      CasoFormato{FormatoHHMMSSmmm, "FormatoHHMMSSmmm", 750, "00:00:00,750"},
                      CasoFormato{FormatoHHMMSSmmm, "FormatoHHMMSSmmm", 3723004, "01:02:03,004"},
                      CasoFormato{FormatoHHMMSSmmm, "FormatoHHMMSSmmm", 3725600, "01:02:05,600"},
                      CasoFormato{FormatoDuracion, "FormatoDuracion", 0, "00:00:00"},
                      CasoFormato{FormatoDuracion, "FormatoDuracion", 90061, "25:01:01"},
                      CasoFormato{FormatoDuracion, "FormatoDuracion", 360000, "100:00:00"},
                      CasoFormato{FormatoDuracion, "FormatoDuracion", std::numeric_limits<std::int32_t>::max(),
                                  "596523:14:07"},
                      CasoFormato{FormatoDuracionAlineada, "FormatoDuracionAlineada", 3600, "   01:00:00"},
                      CasoFormato{FormatoDuracionAlineada, "FormatoDuracionAlineada", 0, "   00:00:00"},
                      CasoFormato{FormatoDuracionAlineada, "FormatoDuracionAlineada", 3600000, " 1000:00:00"},
                      CasoFormato{FormatoDuracionAlineada, "FormatoDuracionAlineada", 359999999, "99999:59:59"},
                      // Eleven columns of the header hold no more hours than that: days instead.
                      CasoFormato{FormatoDuracionAlineada, "FormatoDuracionAlineada", 360000000, " 4166d16:00"},
                      CasoFormato{FormatoDuracionAlineada, "FormatoDuracionAlineada",
                                  std::numeric_limits<std::int32_t>::max(), "24855d03:14"},
                      CasoFormato{FormatoDuracionAlineada, "FormatoDuracionAlineada",
                                  std::numeric_limits<std::int32_t>::min(), "  -24855d03"},
                      // A negative time never arises from the meter; it still reads as one.
                      CasoFormato{FormatoHHMMSS, "FormatoHHMMSS", -1500, "-00:00:01"},
                      CasoFormato{FormatoDuracion, "FormatoDuracion", std::numeric_limits<std::int32_t>::min(),
                                  "-596523:14:08"}));

TEST(Telefono, LosCaracteresOchoADiezDanLasDecimasDeLaCuentaAtras)
{
    // Index 9 of 00:00:00,750 is the tenths digit, so this slice covers the last seconds digit,
    // the comma and the tenths.
    EXPECT_EQ(FormatoHHMMSSmmm(750).substr(7, 3), "0,7");
}

TEST(Telefono, SegundosDeHHMM)
{
    // Spaces before a field are allowed, as in ' 8: 5', which gives 8 h 5 min, or 29100; text that
    // does not parse gives 0.
    const struct {
        const char *texto;
        std::int32_t segundos;
    } casos[] = {{"08:00", 28800}, {"24:00", 86400}, {"00:00", 0}, {" 8: 5", 29100}, {"23:59", 86340}, {"ab:cd", 0}, {"", 0}};
    for (const auto &c : casos)
        EXPECT_EQ(SegundosDeHHMM(c.texto), c.segundos) << c.texto;
}

TEST(Telefono, SegundosDeDuracion)
{
    // A minute or second field of 60 or more, more than three fields, a sign, letters, empty text,
    // colon-free strings such as 130 and 123456, and any total above int32 max all give -1;
    // 596523:14:07 is exactly the int32 limit.
    const struct {
        const char *texto;
        std::int32_t segundos;
    } casos[] = {
        {"45", 45},         {"5", 5},           {" 5", 5},          {"1:30", 90},        {"01:30", 90},
        {"1234", 94},      {"1:02:03", 3723},  {"123:00:00", 442800}, {"00:00:00", 0},  {"1:60", -1},
        {"60", -1},         {"1:2:3:4", -1},    {"130", -1},        {"", -1},            {"123456", -1},
        {"1:00:60", -1},    {"ab:cd", -1},      {"1:0x", -1},       {"-1:00:00", -1},    {"1234567", -1},
        {"596523:14:07", 2147483647},           {"596523:14:08", -1}, {"99999999999:00:00", -1},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(SegundosDeDuracion(c.texto), c.segundos) << '"' << c.texto << '"';
        EXPECT_EQ(EsDuracionValida(c.texto), c.segundos >= 0) << '"' << c.texto << '"';
    }
}

TEST(Telefono, LaDuracionEscritaSeLeeIgual)
{
    for (std::int32_t s : {0, 59, 60, 3599, 3600, 90061, 442800, 3600000})
        EXPECT_EQ(SegundosDeDuracion(FormatoDuracion(s)), s) << s;
}

} // namespace
} // namespace telvimar
