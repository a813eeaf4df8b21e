/*
 * Tests how Regional picks number and date conventions: DeNombres takes a numeric locale name and
 * a time locale name, and DelEntorno reads them from the environment. Names that are empty, C,
 * POSIX or unknown fall back to the Spanish reference, which EsReferencia checks field by field.
 * The Entorno fixture clears the locale variables so that each environment test starts from
 * nothing.
 */
#include "apoyo/entorno.h"
#include "util/regional.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace telvimar {
namespace {

// Expects the reference: a comma decimal, dot thousands, day-month-year dates and a 24-hour clock,
// whose date-time format appends hh:nn:ss to the short date.
void EsReferencia(const Regional &r)
{
    EXPECT_EQ(r.separadorDecimal, ",");
    EXPECT_EQ(r.separadorMiles, ".");
    EXPECT_EQ(r.separadorFecha, "/");
    EXPECT_EQ(r.separadorHora, ":");
    EXPECT_EQ(r.formatoFechaCorta, "dd/mm/yyyy");
    EXPECT_EQ(r.FormatoFechaHora(), "dd/mm/yyyy hh:nn:ss");
    EXPECT_FALSE(r.Reloj12Horas());
}

TEST(Regional, SinLocaleOConCoPosixEsLaReferenciaEspanola)
{
    for (const char *nombre : {"", "C", "POSIX", "C.UTF-8", "C.utf8", "xx_YY", "1234", "basura"}) {
        SCOPED_TRACE(nombre);
        EsReferencia(Regional::DeNombres(nombre, nombre));
    }
}

TEST(Regional, EspanolDelSistemaIgualQueLaReferencia)
{
    for (const char *nombre : {"es_ES", "es_ES.UTF-8", "es_ES@euro"}) {
        SCOPED_TRACE(nombre);
        EsReferencia(Regional::DeNombres(nombre, nombre));
    }
}

TEST(Regional, OtrosLocales)
{
    const Regional en = Regional::DeNombres("en_US.UTF-8", "en_US.UTF-8");
    EXPECT_EQ(en.separadorDecimal, ".");
    EXPECT_EQ(en.separadorMiles, ",");
    EXPECT_EQ(en.formatoFechaCorta, "mm/dd/yyyy");
    EXPECT_TRUE(en.Reloj12Horas());

    const Regional de = Regional::DeNombres("de_DE", "de_DE");
    EXPECT_EQ(de.separadorDecimal, ",");
    EXPECT_EQ(de.separadorMiles, ".");
    EXPECT_EQ(de.separadorFecha, ".");
    EXPECT_EQ(de.formatoFechaCorta, "dd/mm/yyyy");
    EXPECT_FALSE(de.Reloj12Horas());

    const Regional ja = Regional::DeNombres("ja_JP", "ja_JP");
    EXPECT_EQ(ja.formatoFechaCorta, "yyyy/mm/dd");
}

TEST(Regional, NumerosYFechasDeLocalesDistintos)
{
    // The first name governs numbers and the second governs dates: de_DE gives the comma while
    // en_US gives month-first dates, and a C time locale keeps the reference day-first format.
    const Regional r = Regional::DeNombres("de_DE", "en_US");
    EXPECT_EQ(r.separadorDecimal, ",");
    EXPECT_EQ(r.formatoFechaCorta, "mm/dd/yyyy");
    const Regional solo = Regional::DeNombres("en_US", "C");
    EXPECT_EQ(solo.separadorDecimal, ".");
    EXPECT_EQ(solo.formatoFechaCorta, "dd/mm/yyyy");
}

// The locale variables cleared for one test; what was there comes back when it ends.
class Entorno : public ::testing::Test {
protected:
    // Overwrites any current value; the members below restore the variables when the test ends.
    static void Fija(const char *nombre, const char *valor) { ::setenv(nombre, valor, 1); }

private:
    prueba::VariableEntorno todas_{"LC_ALL", nullptr};
    prueba::VariableEntorno numeros_{"LC_NUMERIC", nullptr};
    prueba::VariableEntorno horas_{"LC_TIME", nullptr};
    prueba::VariableEntorno idioma_{"LANG", nullptr};
};

TEST_F(Entorno, SinVariablesEsLaReferencia)
{
    EsReferencia(Regional::DelEntorno());
}

TEST_F(Entorno, LangCuandoNoHayOtra)
{
    Fija("LANG", "en_US.UTF-8");
    EXPECT_EQ(Regional::DelEntorno().separadorDecimal, ".");
    EXPECT_TRUE(Regional::DelEntorno().Reloj12Horas());
}

TEST_F(Entorno, LcNumericYLcTimePorSeparadoSobreLang)
{
    Fija("LANG", "es_ES.UTF-8");
    Fija("LC_NUMERIC", "en_US.UTF-8");
    Fija("LC_TIME", "de_DE.UTF-8");
    const Regional r = Regional::DelEntorno();
    EXPECT_EQ(r.separadorDecimal, ".");
    EXPECT_EQ(r.separadorFecha, ".");
}

// LC_ALL set to C outranks every other variable, so the result is the reference even though all
// the others name en_US.
TEST_F(Entorno, LcAllMandaSobreTodas)
{
    Fija("LANG", "en_US.UTF-8");
    Fija("LC_NUMERIC", "en_US.UTF-8");
    Fija("LC_TIME", "en_US.UTF-8");
    Fija("LC_ALL", "C");
    EsReferencia(Regional::DelEntorno());
}

} // namespace
} // namespace telvimar
