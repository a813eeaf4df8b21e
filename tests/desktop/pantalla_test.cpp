/*
 * Checks window centring within a screen zone, over an owner when one is given, with the result
 * clamped to the zone. Also checks that DirectorioWindows returns an existing folder path ending
 * in a slash.
 */
#include "desktop/pantalla.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace telvimar {
namespace {

TEST(CentraVentana, CentraYMantieneDentroDeLaPantalla)
{
    const RectanguloPantalla pantalla{0, 0, 1024, 768};
    struct Caso {
        const char *que;
        int ancho, alto;
        std::optional<RectanguloPantalla> dueno;
        RectanguloPantalla zona;
        PuntoPantalla esperado;
    };
    // Examples: (1024 - 268) / 2 = 378. An owner at (100, 100) sized 400 by 300 gives 100 + (400 -
    // 200) / 2 = 200. A window 1200 wide keeps its right edge at 1024, so it starts at -176. The
    // far owner's result is clamped to 1014, 758 instead of wrapping.
    const Caso casos[] = {
        {"on the screen", 268, 220, {}, pantalla, {378, 274}},
        {"odd leftovers are cut", 267, 221, {}, pantalla, {378, 273}},
        {"over its owner", 200, 100, RectanguloPantalla{100, 100, 400, 300}, pantalla, {200, 200}},
        {"an owner at the left edge: not off the screen", 400, 300, RectanguloPantalla{-50, 10, 100, 100}, pantalla, {0, 0}},
        {"an owner at the bottom right: back inside", 300, 200, RectanguloPantalla{900, 700, 200, 100}, pantalla, {724, 568}},
        {"wider than the screen: starts before it", 1200, 100, {}, pantalla, {-176, 334}},
        {"the screen of a second monitor", 200, 100, {}, RectanguloPantalla{1024, 0, 800, 600}, {1324, 250}},
        {"an owner far off does not wrap", 10, 10, RectanguloPantalla{2147483000, 2147483000, 600, 600}, pantalla, {1014, 758}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CentraVentana(c.ancho, c.alto, c.dueno, c.zona), c.esperado) << c.que;
}

TEST(DirectorioWindows, EsUnaCarpetaConBarraFinal)
{
    const std::string carpeta = DirectorioWindows();
    ASSERT_FALSE(carpeta.empty());
    EXPECT_EQ(carpeta.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(carpeta)) << carpeta;
}

} // namespace
} // namespace telvimar
