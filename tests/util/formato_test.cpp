/*
 * Tests the locale-aware formatting and parsing of numbers, money and dates. Most cases run under
 * the Spanish reference and under en_US, and French and German appear where their grouping or date
 * separator differs. Formatting uses spreadsheet-style masks with 0 and # digits, grouping commas,
 * sections separated by ';', quoted literals, percent, and scaling by a trailing comma. Parsing
 * returns std::optional, so empty, malformed or overflowing text gives nullopt. Round-trip tests
 * check that written text reads back to the same value.
 */
#include "util/formato.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace telvimar {
namespace {

using namespace std::chrono;

// Every formatting case runs under the Spanish reference and under en_US, which shows the
// separators come from the object handed in.
class Formato : public ::testing::Test {
protected:
    const Regional es = Regional::Referencia();
    const Regional en = Regional::DeNombres("en_US.UTF-8", "en_US.UTF-8");
};

// One row of the mask table: the value, the mask, and the expected Spanish and English output.
struct CasoMascara {
    double valor;
    const char *mascara;
    const char *espanol;
    const char *ingles;
};

TEST_F(Formato, MascarasNumericasDelPrograma)
{
    // Rounding goes half away from zero on the decimal value: 2.5 gives 3, -2.5 gives -3, 1.005
    // gives 1,01 and 999.995 carries to 1.000,00. A value that rounds to zero, such as -0.001,
    // loses its minus sign. In "0.0######;;0" the third section formats zero as "0", and the #
    // decimals drop trailing zeros while the 0 keeps one.
    const CasoMascara casos[] = {
        {26.448, "###,###0.00", "26,45", "26.45"},
        {1234567.891, "###,###0.00", "1.234.567,89", "1,234,567.89"},
        {0, "###,###0.00", "0,00", "0.00"},
        {0.004, "###,###0.00", "0,00", "0.00"},
        {0.005, "###,###0.00", "0,01", "0.01"},
        {2.5, "###,###0", "3", "3"},
        {-2.5, "###,###0", "-3", "-3"},
        {-1234.5, "###,###0.00", "-1.234,50", "-1,234.50"},
        {-0.001, "###,###0.00", "0,00", "0.00"},
        {999.995, "###,###0.00", "1.000,00", "1,000.00"},
        {1.005, "0.00", "1,01", "1.01"},
        {1234, "#,###,##0", "1.234", "1,234"},
        {123456789, "###,###,##0", "123.456.789", "123,456,789"},
        {12345, "##,##0", "12.345", "12,345"},
        {1234.5678, "####,##0.000", "1.234,568", "1,234.568"},
        {5.7, "0.0######;;0", "5,7", "5.7"},
        {5.755, "0.0######;;0", "5,755", "5.755"},
        {0, "0.0######;;0", "0", "0"},
        {-5.7, "0.0######;;0", "-5,7", "-5.7"},
        {16, "0.0#;;0", "16,0", "16.0"},
        {16.5, "0.0#;;0", "16,5", "16.5"},
        {16.125, "0.0#;;0", "16,13", "16.13"},
        {0, "0.0#;;0", "0", "0"},
        {7, "#0", "7", "7"},
        {0, "#0", "0", "0"},
        {999, "#0", "999", "999"},
        {0, "##", "", ""},
        {12, "##", "12", "12"},
        {5, "00", "05", "05"},
        {123, "00", "123", "123"},
        {4, "000", "004", "004"},
        {0.1, ".##", ",1", ".1"},
        {3, "0;(0)", "3", "3"},
        {-3, "0;(0)", "(3)", "(3)"},
        {0.25, "0%", "25%", "25%"},
        {5, "\"N.\" 0", "N. 5", "N. 5"},
        {1234567, "#,##0,", "1.235", "1,235"},
    };
    // A few masks have special effects. "##" prints nothing for zero, ".##" prints no leading
    // zero, and "0;(0)" puts negatives in parentheses without a sign. "0%" multiplies by 100, and
    // the trailing comma in "#,##0," divides by 1000, so 1234567 shows as 1.235.
    for (const auto &c : casos) {
        EXPECT_EQ(FormatoNumero(c.valor, c.mascara, es), c.espanol) << c.valor << " " << c.mascara;
        EXPECT_EQ(FormatoNumero(c.valor, c.mascara, en), c.ingles) << c.valor << " " << c.mascara;
    }
}

TEST_F(Formato, EnterosYSimplePrecision)
{
    EXPECT_EQ(FormatoNumero(32767, "###,###0", es), "32.767");
    // Integers are formatted with every digit, down to the most negative int64.
    EXPECT_EQ(FormatoNumero(std::numeric_limits<std::int64_t>::min(), "#,##0", en), "-9,223,372,036,854,775,808");
    // A float rounds on the digits it was typed with, not on its binary error.
    EXPECT_EQ(FormatoNumero(2.675f, "0.00", es), "2,68");
    // Widened to double, the float is slightly below 2.675, so it rounds down.
    EXPECT_EQ(FormatoNumero(static_cast<double>(2.675f), "0.00", es), "2,67");
    // The product is computed in float and still shows the 26,45 expected from 26.448.
    EXPECT_EQ(FormatoNumero(4 * 5.7f * 1.16f, "###,###0.00", es), "26,45");
}

TEST_F(Formato, MascaraDecimalesDelPrecioDelPaso)
{
    // At least two decimals are kept, and more only as the value needs. So 5.755 needs three and
    // 0.1234f four, with a float judged on its shortest decimal form.
    EXPECT_EQ(MascaraDecimales(5.7), ".00");
    EXPECT_EQ(MascaraDecimales(5.755), ".000");
    EXPECT_EQ(MascaraDecimales(12.0), ".00");
    EXPECT_EQ(MascaraDecimales(5.7f), ".00");
    EXPECT_EQ(MascaraDecimales(5.755f), ".000");
    EXPECT_EQ(MascaraDecimales(0.1234f), ".0000");
}

TEST_F(Formato, TextoDeDineroAlineadoEnDiez)
{
    // The money text is right-aligned in ten characters, and longer text such as "1.234.567,00" is
    // not cut.
    EXPECT_EQ(FormatoDinero(26.448f, ".00", es), "     26,45");
    EXPECT_EQ(FormatoDinero(26.448f, ".00", en), "     26.45");
    EXPECT_EQ(FormatoDinero(1234567.f, ".00", es), "1.234.567,00");
    EXPECT_EQ(FormatoDinero(5.755f, ".000", es), "     5,755");
}

TEST_F(Formato, RedondeaDineroComoLoMuestraLaMascara)
{
    // The value is rounded to as many decimals as the mask shows, and a tiny negative amount comes
    // out as 0.
    EXPECT_FLOAT_EQ(RedondeaDinero(12.3456f, ".00"), 12.35f);
    EXPECT_FLOAT_EQ(RedondeaDinero(12.3456f, ".000"), 12.346f);
    EXPECT_FLOAT_EQ(RedondeaDinero(-0.004f, ".00"), 0.f);
}

TEST_F(Formato, TextoRealComoLoGuardaElUsuario)
{
    const struct {
        double valor;
        const char *espanol;
    } casos[] = {{5.7, "5,7"}, {16, "16"}, {0, "0"}, {-0.5, "-0,5"}, {0.0001, "0,0001"}, {0.00001, "1E-05"},
                 {123456789012345, "123456789012345"}, {1e15, "1E+15"}, {1.5e20, "1,5E+20"}, {0.1 + 0.2, "0,3"}};
    // The shortest plain form is used until the exponent form takes over, at 0.00001 and at 1e15
    // but not at the 15-digit 123456789012345. The exponent has a sign and two digits, and 0.1 +
    // 0.2 prints as 0,3. The cases fit 15 significant digits for double and 7 for float.
    for (const auto &c : casos)
        EXPECT_EQ(TextoReal(c.valor, es), c.espanol) << c.valor;
    EXPECT_EQ(TextoReal(5.7, en), "5.7");
    EXPECT_EQ(TextoReal(5.7f, es), "5,7");
    EXPECT_EQ(TextoReal(12345678.f, es), "1,234568E+07");
}

TEST_F(Formato, LeeNumeroComoLoEscribeElUsuario)
{
    const struct {
        const char *texto;
        std::optional<double> espanol;
        std::optional<double> ingles;
    } casos[] = {
        {"5,7", 5.7, 57},
        {"5.7", 57, 5.7},
        {"1.234", 1234, 1.234},
        {"1.234,56", 1234.56, std::nullopt},
        {"1,234.56", std::nullopt, 1234.56},
        {"4.0.950.0", 409500, std::nullopt},
        {"  -12,5 ", -12.5, -125},
        {"+3", 3, 3},
        {"1E3", 1000, 1000},
        {",5", 0.5, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"12a", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"1e-999", 0, 0},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(LeeNumero(c.texto, es), c.espanol) << '"' << c.texto << '"';
        EXPECT_EQ(LeeNumero(c.texto, en), c.ingles) << '"' << c.texto << '"';
    }
}

// What a user types into a price box: no sign typed is silently dropped.
TEST_F(Formato, LeeNumeroTecleadoNoPierdeNingunSigno)
{
    const Regional fr = Regional::DeNombres("fr_FR", "fr_FR");
    const struct {
        const char *texto;
        std::optional<double> espanol;
        std::optional<double> ingles;
        std::optional<double> frances;
    } casos[] = {
        {"0.08", 0.08, 0.08, 0.08},
        {"0,08", 0.08, std::nullopt, 0.08},
        {".5", 0.5, 0.5, 0.5},
        {"12.5", 12.5, 12.5, 12.5},
        {"1.000", 1, 1, 1},  // a lone "." is the decimal point where "," is the separator
        {"1.234,56", 1234.56, std::nullopt, std::nullopt},
        {"1.234.567", 1234567, std::nullopt, std::nullopt},
        {"1,234.5", std::nullopt, 1234.5, std::nullopt},
        {"1 234,5", std::nullopt, std::nullopt, 1234.5},
        {"1.2.3", std::nullopt, std::nullopt, std::nullopt},
        {"1.23,4", std::nullopt, std::nullopt, std::nullopt},
        {"12.34.567", std::nullopt, std::nullopt, std::nullopt},
        {"5.", std::nullopt, 5, std::nullopt},
        {"0..8", std::nullopt, std::nullopt, std::nullopt},
        {"  7 ", 7, 7, 7},
        {"-0.5", -0.5, -0.5, -0.5},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
    };
    // Spanish accepts either sign as the decimal point. A point is grouping only when a comma
    // follows or several points form valid groups, so "12.34.567" and "1.2.3" are rejected.
    // English refuses a decimal comma but accepts "5.", and French groups with a space.
    for (const auto &c : casos) {
        EXPECT_EQ(LeeNumeroTecleado(c.texto, es), c.espanol) << '"' << c.texto << '"';
        EXPECT_EQ(LeeNumeroTecleado(c.texto, en), c.ingles) << '"' << c.texto << '"';
        EXPECT_EQ(LeeNumeroTecleado(c.texto, fr), c.frances) << '"' << c.texto << '"';
    }
    // The characters accepted as a decimal sign: both for Spanish, and only the point for English.
    EXPECT_EQ(SignosDecimalesTecleables(es), ",.");
    EXPECT_EQ(SignosDecimalesTecleables(en), ".");
}

TEST_F(Formato, RealDecimalEsElValorTecleadoDelFloat)
{
    // The result is the double nearest the float's shortest decimal form. So 1.16f gives exactly
    // the double 1.16, not the float's binary value widened.
    EXPECT_EQ(RealDecimal(0.0968f), 0.0968);
    EXPECT_EQ(RealDecimal(1.16f), 1.16);
    EXPECT_EQ(RealDecimal(5.7f), 5.7);
    EXPECT_EQ(RealDecimal(0.0f), 0.0);
    EXPECT_EQ(RealDecimal(-2.5f), -2.5);
}

TEST_F(Formato, MilesConEspacioDuro)
{
    const Regional fr = Regional::DeNombres("fr_FR", "fr_FR");
    // French grouping is written with U+202F, and reading accepts both that character and a plain
    // space.
    EXPECT_EQ(FormatoNumero(1234567.5, "#,##0.00", fr), "1\u202F234\u202F567,50");
    EXPECT_EQ(LeeNumero("1\u202F234,5", fr), 1234.5);
    EXPECT_EQ(LeeNumero("1 234,5", fr), 1234.5);
}

TEST_F(Formato, LoEscritoSeLeeIgual)
{
    // The values include 1e-7 and 3e20, which are written in exponent form and must still read
    // back to the same double.
    for (double v : {0.0, 5.7, -16.5, 1234567.25, 0.001, 1e-7, 3e20}) {
        EXPECT_EQ(LeeNumero(TextoReal(v, es), es), v) << v;
        EXPECT_EQ(LeeNumero(TextoReal(v, en), en), v) << v;
    }
}

TEST_F(Formato, RealAlmacenadoConComaOPunto)
{
    const struct {
        const char *texto;
        std::optional<double> valor;
    } casos[] = {{"16,5", 16.5}, {"16.5", 16.5}, {"abc", 0}, {"", 0}, {" 1 6 ,5", 16.5}, {"5,7 pts", 5.7},
                 {"-3", -3}, {"1e3", 1000}, {"1e", 1}, {"1e400", std::nullopt}, {"1,2,3", 1.2}};
    // This reading is lenient. Either sign is a decimal point, spaces inside are skipped, and
    // reading stops at the first character that does not fit, so "5,7 pts" is 5.7, "1,2,3" is 1.2
    // and "1e" is 1. Text without digits reads as 0, and only overflow gives nullopt.
    for (const auto &c : casos)
        EXPECT_EQ(LeeRealAlmacenado(c.texto, es), c.valor) << '"' << c.texto << '"';
}

TEST_F(Formato, RealAlmacenadoConLosMilesDelIdioma)
{
    const struct {
        const char *texto;
        double espanol, ingles;
    } casos[] = {
        // Grouped by hand as the locale writes amounts.
        {"1.234,56", 1234.56, 1.234},
        {"-1.234.567,5", -1234567.5, -1.234},
        {"1,234.56", 1.234, 1234.56},
        {"12,345,678", 12.345, 12345678},
        // What any locale stores, ungrouped, reads the same under both.
        {"26.448", 26.448, 26.448},
        {"26,448", 26.448, 26.448},
        {"1234", 1234, 1234},
    };
    // Grouping is recognised only in the locale's grouped form, meaning both signs in its order or
    // repeated group signs. Otherwise the first separator is the decimal point and reading stops
    // at the next one. So in Spanish "12,345,678" gives 12.345, while a single separator reads as
    // a decimal point under either locale.
    for (const auto &c : casos) {
        EXPECT_EQ(LeeRealAlmacenado(c.texto, es), c.espanol) << '"' << c.texto << '"';
        EXPECT_EQ(LeeRealAlmacenado(c.texto, en), c.ingles) << '"' << c.texto << '"';
    }
}

// Builds a local date and time from its parts, at midnight unless hours, minutes or seconds are
// given.
FechaHora Momento(int anio, unsigned mes, unsigned dia, int h = 0, int m = 0, int s = 0)
{
    return local_days{year{anio} / mes / dia} + hours{h} + minutes{m} + seconds{s};
}

TEST_F(Formato, MascarasDeFecha)
{
    const FechaHora m = Momento(2024, 3, 5, 14, 7, 9);
    // In the mask, mm is the month in a date part and the minutes after an hour (hh:mm), as is n.
    // A single letter drops the zero padding. AM/PM switches to a 12-hour clock, and "/" becomes
    // the locale's date separator, which is "." for de_DE.
    EXPECT_EQ(FormatoFecha(m, "dd/mm/yyyy", es), "05/03/2024");
    EXPECT_EQ(FormatoFecha(m, "yyyy/mm/dd", es), "2024/03/05");
    EXPECT_EQ(FormatoFecha(m, "HH:MM:SS", es), "14:07:09");
    EXPECT_EQ(FormatoFecha(m, "d/m/yy h:n:s", es), "5/3/24 14:7:9");
    EXPECT_EQ(FormatoFecha(m, "hh:mm AM/PM", es), "02:07 PM");
    EXPECT_EQ(FormatoFecha(m, "\"el\" dd", es), "el 05");
    EXPECT_EQ(FormatoFecha(m, "dd/mm/yyyy", en), "05/03/2024");
    const Regional de = Regional::DeNombres("de_DE", "de_DE");
    EXPECT_EQ(FormatoFecha(m, "dd/mm/yyyy", de), "05.03.2024");
}

TEST_F(Formato, FechaCortaYGeneral)
{
    // The short date follows the locale's order, so en_US puts the month first.
    EXPECT_EQ(FechaCorta(local_days{year{2024} / 3 / 5}, es), "05/03/2024");
    EXPECT_EQ(FechaCorta(local_days{year{2024} / 3 / 5}, en), "03/05/2024");
    EXPECT_EQ(FechaHoraGeneral(Momento(2024, 3, 5, 14, 7, 9), es), "05/03/2024 14:07:09");
    EXPECT_EQ(FechaHoraGeneral(Momento(2024, 3, 5, 14, 7, 9), en), "03/05/2024 02:07:09 PM");
    // The general form leaves out a midnight time and the date of 30 December 1899. In English it
    // uses a 12-hour clock, so 00:00:01 shows as 12:00:01 AM.
    EXPECT_EQ(FechaHoraGeneral(Momento(2024, 3, 5), es), "05/03/2024");
    EXPECT_EQ(FechaHoraGeneral(Momento(1899, 12, 30, 9, 5, 0), es), "09:05:00");
    EXPECT_EQ(FechaHoraGeneral(Momento(2024, 3, 5, 0, 0, 1), en), "03/05/2024 12:00:01 AM");
}

TEST_F(Formato, LeeFechaHora)
{
    const struct {
        const char *texto;
        std::optional<FechaHora> espanol;
        std::optional<FechaHora> ingles;
    } casos[] = {
        {"05/03/2024 14:07:09", Momento(2024, 3, 5, 14, 7, 9), Momento(2024, 5, 3, 14, 7, 9)},
        {"05/03/2024", Momento(2024, 3, 5), Momento(2024, 5, 3)},
        {"2024/03/05", Momento(2024, 3, 5), Momento(2024, 3, 5)},
        {"2024-03-05", Momento(2024, 3, 5), Momento(2024, 3, 5)},
        {"5.3.24", Momento(2024, 3, 5), Momento(2024, 5, 3)},
        {"5/3/99 9:05", Momento(1999, 3, 5, 9, 5), Momento(1999, 5, 3, 9, 5)},
        {"03/05/2024 02:07:09 PM", Momento(2024, 5, 3, 14, 7, 9), Momento(2024, 3, 5, 14, 7, 9)},
        {"03/05/2024 12:00:01 am", Momento(2024, 5, 3, 0, 0, 1), Momento(2024, 3, 5, 0, 0, 1)},
        {"14:07", Momento(1899, 12, 30, 14, 7), Momento(1899, 12, 30, 14, 7)},
        {" 29/02/2024 ", Momento(2024, 2, 29), std::nullopt},
        {"29/02/2023", std::nullopt, std::nullopt},
        {"2024/13/05", std::nullopt, std::nullopt},
        {"13/13/2024", std::nullopt, std::nullopt},
        {"05/03/2024 24:00", std::nullopt, std::nullopt},
        {"05/03/2024 13:00 PM", std::nullopt, std::nullopt},
        {"05/03/2024 10:60", std::nullopt, std::nullopt},
        {"05/03", std::nullopt, std::nullopt},
        {"-001-12-13", std::nullopt, std::nullopt},
        {"13/12/-001", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"hoy", std::nullopt, std::nullopt},
        {"05/03/2024 basura", std::nullopt, std::nullopt},
        {"99999/03/05", std::nullopt, std::nullopt},
    };
    // Day-first or month-first forms follow the locale, while year-first forms are read as
    // year/month/day everywhere. Two-digit years 99 and 24 become 1999 and 2024, and a bare time
    // falls on 30 December 1899. Surrounding spaces are allowed. Impossible dates or times, a
    // missing year, negative or five-digit years, an hour of 13 with PM and trailing words give
    // nullopt.
    for (const auto &c : casos) {
        EXPECT_EQ(LeeFechaHora(c.texto, es), c.espanol) << '"' << c.texto << '"';
        EXPECT_EQ(LeeFechaHora(c.texto, en), c.ingles) << '"' << c.texto << '"';
    }
    // LeeFecha drops the time of day and keeps the date only.
    EXPECT_EQ(LeeFecha("05/03/2024 14:07:09", es), local_days{year{2024} / 3 / 5});
}

TEST_F(Formato, LaFechaGeneralEscritaSeLeeIgual)
{
    // The moments include midnight, printed as a date alone, and noon, so both shortened forms
    // must parse back to the same instant.
    for (const Regional *r : {&es, &en})
        for (FechaHora m : {Momento(2024, 3, 5, 14, 7, 9), Momento(2000, 1, 1), Momento(1999, 12, 31, 0, 0, 1),
                            Momento(2024, 12, 31, 12, 0, 0)})
            EXPECT_EQ(LeeFechaHora(FechaHoraGeneral(m, *r), *r), m) << FechaHoraGeneral(m, *r);
}

TEST_F(Formato, MonedaDelUsuario)
{
    // The Spanish amount has the euro sign after a no-break space, and the minus sign comes before
    // the number. In en_US the dollar sign comes first. Both are rounded to two decimals.
    EXPECT_EQ(FormatoMoneda(1234.567, es), "1.234,57\u00A0€");
    EXPECT_EQ(FormatoMoneda(-5, es), "-5,00\u00A0€");
    EXPECT_EQ(FormatoMoneda(1234.567, en), "$1,234.57");
}

} // namespace
} // namespace telvimar
