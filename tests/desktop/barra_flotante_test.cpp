/*
 * Checks the layout rules of the floating bar, all through free functions on a Configuracion or
 * plain numbers, so no window is created. The tests cover which panels the settings turn on and in
 * what order, and the panels' widths in pixels. They also cover where the clock and the status bar
 * sit inside the border and how the saved position converts between twips and pixels. Two small
 * rules follow, one for closing the bar and one for the menu caption.
 */
#include "config/configuracion.h"
#include "desktop/barra_flotante.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telvimar {
namespace {

// Reduces the panels to their keys so that a whole list can be compared in one expectation.
std::vector<std::string> Claves(const std::vector<PanelBarra> &paneles)
{
    std::vector<std::string> claves;
    for (const PanelBarra &panel : paneles)
        claves.emplace_back(panel.Clave);
    return claves;
}

TEST(BarraFlotante, PanelesSegunLosAjustes)
{
    using V = std::vector<std::string>;
    struct Caso {
        const char *descripcion;
        bool sigPaso, pasos, coste, tarifa, conexion, tiempo;
        V claves;
    };
    const Caso casos[] = {
        {"none: only the light", false, false, false, false, false, false, V{"Bola"}},
        {"the clock's own setting adds no panel", false, false, false, false, false, true, V{"Bola"}},
        {"all, in their order", true, true, true, true, true, false,
         V{"SigPaso", "Pasos", "Coste", "Tarifa", "Conexion", "Bola"}},
        {"some", false, true, false, false, true, false, V{"Pasos", "Conexion", "Bola"}},
    };
    for (const Caso &caso : casos) {
        Configuracion c;
        c.MuestraSigPaso = caso.sigPaso;
        c.MuestraPasos = caso.pasos;
        c.MuestraCoste = caso.coste;
        c.MuestraTarifa = caso.tarifa;
        c.MuestraConexion = caso.conexion;
        c.MuestraTiempo = caso.tiempo;
        // The light panel Bola is always last, and the other panels keep a fixed order whatever
        // subset is on.
        EXPECT_EQ(Claves(PanelesBarra(c)), caso.claves) << caso.descripcion;
    }
}

TEST(BarraFlotante, AnchosDeLosPaneles)
{
    Configuracion c;
    c.MuestraSigPaso = c.MuestraPasos = c.MuestraCoste = c.MuestraTarifa = c.MuestraConexion = true;
    const std::vector<PanelBarra> paneles = PanelesBarra(c);
    // Their widths in the design, 530, 500, 850, 500, 500 and 315 twips.
    const std::vector<int> minimos{35, 33, 56, 33, 33, 21};
    // At 15 twips a pixel, as the position test shows, widths are cut down: 850 twips is 56.67 and
    // gives 56, and 530 gives 35. With no text, a panel is exactly its minimum.
    for (std::size_t i = 0; i < paneles.size(); ++i) {
        EXPECT_EQ(paneles[i].AnchoMinimo, minimos[i]) << paneles[i].Clave;
        EXPECT_EQ(AnchoPanel(paneles[i], 0), minimos[i]) << paneles[i].Clave;
    }
    const PanelBarra &conexion = paneles[4];
    EXPECT_TRUE(conexion.CreceConTexto);
    // The connection panel grows with its text: 200 of text gives 208, well past its minimum of
    // 33.
    EXPECT_EQ(AnchoPanel(conexion, 200), 208);
    EXPECT_FALSE(paneles[0].CreceConTexto);
    // The initial text is the name with four leading spaces.
    EXPECT_EQ(TextoInicialPanel("Casa"), "    Casa");
}

TEST(BarraFlotante, ColocaElRelojYLaBarraDeEstado)
{
    const GeometriaBarra g = ColocaBarra(73, 21, 211, 17);
    // The parts and 120 by 90 twips more: the border, and two pixels between the parts.
    EXPECT_EQ(g.Ancho, 73 + 211 + 8);
    EXPECT_EQ(g.Alto, 21 + 6);
    EXPECT_EQ(g.IzquierdaReloj, 3);
    EXPECT_EQ(g.ArribaReloj, 3);
    EXPECT_EQ(g.IzquierdaEstado, 3 + 73 + 2);
    // With a border of 3: 3 + (21 - 17) / 2 - 1 = 4, which centres the shorter status bar on the
    // clock, one pixel higher. A status bar of 30 would give 3 + (-9) / 2 - 1 = -2, and that
    // result is held at the border.
    EXPECT_EQ(g.ArribaEstado, 3 + (21 - 17) / 2 - 1);
    // The status bar ends at the border on the right.
    EXPECT_EQ(g.IzquierdaEstado + 211, g.Ancho - kBordeBarra);
    // A status bar taller than the clock stays inside the border.
    EXPECT_EQ(ColocaBarra(73, 21, 100, 30).ArribaEstado, kBordeBarra);
}

TEST(BarraFlotante, PosicionEnTwipsYPixeles)
{
    PosicionTwips posicion{1500, 3000, 0, 0};
    // 1500 and 3000 twips divided by 15 give 100 and 200 pixels. Saving (-4, 37) multiplies back
    // to -60 and 555, and the last two fields stay 0.
    EXPECT_EQ(PosicionEnPixeles(posicion), (PuntoPantalla{100, 200}));
    GuardaPosicion(posicion, {-4, 37});
    EXPECT_EQ(posicion, (PosicionTwips{-60, 555, 0, 0}));
}

TEST(BarraFlotante, CerrarlaDevuelveLaVentanaSalvoQueQuedeSoloElIcono)
{
    // Only the pair true, false gives false; every other pair restores the window.
    EXPECT_TRUE(RestauraVentanaAlCerrarBarra(false, false));
    EXPECT_TRUE(RestauraVentanaAlCerrarBarra(false, true));
    EXPECT_TRUE(RestauraVentanaAlCerrarBarra(true, true));
    EXPECT_FALSE(RestauraVentanaAlCerrarBarra(true, false));
    // The menu caption is the action, a space and the connection name.
    EXPECT_EQ(CaptionConectarMenu("Desconectar", "Casa"), "Desconectar Casa");
}

} // namespace
} // namespace telvimar
