/*
 * Checks that CargaTraduccionesQt makes Qt's own strings follow the user's language. Each case
 * sets LC_ALL, LC_MESSAGES and LANG for the length of the test, loads the translator, and checks
 * how Qt's Cancel button text comes out. The translator is dropped at the end of the test, so the
 * other tests see Qt untranslated.
 */
#include "ui/traducciones_qt.h"

#include "apoyo/entorno.h"

#include <QApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace telvimar {
namespace {

using prueba::VariableEntorno;

// One locale setting per variable; a null variable prints as empty.
struct CasoIdioma {
    const char *lcAll, *lcMessages, *lang;
    const char *cancelar;  // how Qt's own buttons then say "Cancel"
};

// gtest picks up this overload to name a parameter case in its output.
void PrintTo(const CasoIdioma &caso, std::ostream *salida)
{
    *salida << "LC_ALL=" << (caso.lcAll ? caso.lcAll : "") << " LC_MESSAGES=" << (caso.lcMessages ? caso.lcMessages : "")
            << " LANG=" << (caso.lang ? caso.lang : "");
}

class TraduccionesQt : public ::testing::TestWithParam<CasoIdioma> {};

TEST_P(TraduccionesQt, QtHablaElIdiomaDelUsuario)
{
    const CasoIdioma &caso = GetParam();
    const VariableEntorno lcAll("LC_ALL", caso.lcAll);
    const VariableEntorno lcMessages("LC_MESSAGES", caso.lcMessages);
    const VariableEntorno lang("LANG", caso.lang);
    // Removed afterwards: the other tests see Qt as it comes.
    const std::unique_ptr<QTranslator> traduccion(CargaTraduccionesQt(*qApp));
    // A translator is expected only when the expected text is not English. "C", "POSIX", or no
    // variables at all give no translator.
    EXPECT_EQ(traduccion != nullptr, QLatin1String(caso.cancelar) != QLatin1String("Cancel"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(caso.cancelar));
}

// LC_ALL takes precedence over LANG, and so does LC_MESSAGES. So es_ES in either one gives Spanish
// under an English LANG, while LC_ALL=C gives English under a Spanish LANG.
INSTANTIATE_TEST_SUITE_P(
    Entornos, TraduccionesQt,
    ::testing::Values(CasoIdioma{"es_ES.UTF-8", nullptr, "en_US.UTF-8", "Cancelar"},
                      CasoIdioma{nullptr, "es_ES.UTF-8", "en_US.UTF-8", "Cancelar"},
                      CasoIdioma{nullptr, nullptr, "es_ES.UTF-8", "Cancelar"},
                      CasoIdioma{nullptr, nullptr, "de_DE@euro", "Abbrechen"},
                      CasoIdioma{"C", nullptr, "es_ES.UTF-8", "Cancel"},
                      CasoIdioma{"POSIX", nullptr, nullptr, "Cancel"},
                      CasoIdioma{nullptr, nullptr, nullptr, "Cancel"}));

} // namespace
} // namespace telvimar
