/*
 * Checks Consejos, the cycle over the tip texts 611 to 637: its range, wrap-around at both ends,
 * the random first tip, a shorter or longer count, and the substitution of the program name. Each
 * test builds its own Consejos, picks a tip with Muestra or Empieza, moves with Siguiente and
 * Anterior, and reads Actual or Texto.
 */
#include "desktop/consejos.h"

#include "util/textos.h"

#include <gtest/gtest.h>

namespace telvimar {
namespace {

TEST(Consejos, SonLosTextos611a637)
{
    const Consejos consejos;
    EXPECT_EQ(consejos.Primero(), 611);
    EXPECT_EQ(consejos.Ultimo(), 637);
    // Every number in the range must have a text, so adding a tip needs a new text as well as a
    // larger count.
    for (int numero = consejos.Primero(); numero <= consejos.Ultimo(); ++numero)
        EXPECT_TRUE(ExisteTexto(numero)) << numero;
}

TEST(Consejos, RecorridoDaLaVueltaPorAmbosExtremos)
{
    struct Caso {
        const char *que;
        int desde;
        int paso;  // +1 Siguiente, -1 Anterior, 0 shown as it is
        int esperado;
    };
    const Caso casos[] = {
        {"Anterior on the first shows the last", 611, -1, 637},
        {"Siguiente on the last shows the first", 637, +1, 611},
        {"Siguiente in the middle", 620, +1, 621},
        {"Anterior in the middle", 620, -1, 619},
        {"the count's own number is the last tip", 610, 0, 637},
        {"a number below the tips is the last tip", 5, 0, 637},
        {"past the last is the first", 638, 0, 611},
        {"far past the last is the first", 9000, 0, 611},
    };
    // Muestra maps numbers outside the range: 610 and anything below it give the last tip, while
    // 638 and beyond give the first.
    for (const Caso &c : casos) {
        Consejos consejos;
        consejos.Muestra(c.desde);
        if (c.paso > 0)
            consejos.Siguiente();
        else if (c.paso < 0)
            consejos.Anterior();
        EXPECT_EQ(consejos.Actual(), c.esperado) << c.que;
    }
}

TEST(Consejos, SiguienteRecorreTodosEnOrdenYVuelveAlPrimero)
{
    Consejos consejos;
    consejos.Muestra(611);
    for (int esperado = 612; esperado <= 637; ++esperado) {
        consejos.Siguiente();
        ASSERT_EQ(consejos.Actual(), esperado);
    }
    consejos.Siguiente();
    EXPECT_EQ(consejos.Actual(), 611);
}

TEST(Consejos, CualquieraPuedeSalirPrimero)
{
    // With 27 tips the first shown is 611 plus r times 27, cut down: 0.5 gives 611 + 13 = 624,
    // 26/27 gives 637, and r just under 1 still stays at 637.
    const std::pair<double, int> casos[] = {{0.0, 611}, {0.5, 624}, {26.0 / 27, 637}, {0.9999999, 637}};
    for (const auto &[r, esperado] : casos) {
        Consejos consejos;
        consejos.Empieza(r);
        EXPECT_EQ(consejos.Actual(), esperado) << r;
    }
}

TEST(Consejos, OtraCuentaCambiaSoloElRecorrido)
{
    // A count of 5 makes 615 the last tip; Empieza(0.99) gives 611 + 4 = 615.
    Consejos consejos(5);
    EXPECT_EQ(consejos.Ultimo(), 615);
    consejos.Muestra(615);
    consejos.Siguiente();
    EXPECT_EQ(consejos.Actual(), 611);
    consejos.Anterior();
    EXPECT_EQ(consejos.Actual(), 615);
    consejos.Empieza(0.99);
    EXPECT_EQ(consejos.Actual(), 615);
}

TEST(Consejos, ElNombreDelProgramaSustituyeAlMarcador)
{
    Consejos consejos;
    consejos.Muestra(611);
    // Tip 611 starts with the program name in place of its marker; tip 614 has no marker and
    // equals the raw text.
    EXPECT_EQ(consejos.Texto().rfind("Telvimar puede permanecer siempre visible", 0), 0u) << consejos.Texto();
    consejos.Muestra(614);
    EXPECT_EQ(consejos.Texto(), CargaTexto(614));
}

TEST(Consejos, UnNumeroSinTextoMuestraTextoVacio)
{
    // A count of 40 reaches 650, which has no text, and Texto gives an empty string instead of
    // failing.
    Consejos consejos(40);
    consejos.Muestra(650);
    EXPECT_EQ(consejos.Texto(), "");
}

} // namespace
} // namespace telvimar
