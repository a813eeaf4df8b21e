/*
 * Checks how the main window adapts to the platform name. Under wayland the stay-on-top actions
 * are disabled and their tooltips mention Wayland, and the floating bar writes no position into
 * the configuration. The ventana and cfg members come from the Escritorio fixture.
 */
#include "ui/escritorio.h"

#include <QToolBar>

namespace telvimar {
namespace {

class Wayland : public prueba::Escritorio {};

TEST_F(Wayland, SiempreVisibleSeApagaYDiceQueDecideElEscritorio)
{
    struct Caso {
        const char *plataforma;
        bool colocaLaVentana;
    };
    // colocaLaVentana is true where the program can position its own windows: xcb enables the
    // actions, and wayland disables them.
    const Caso casos[] = {{"xcb", true}, {"wayland", false}};
    for (const Caso &caso : casos) {
        // A fresh frmPrincipal for each case keeps one case's AjustaAPlataforma from carrying over
        // to the next.
        frmPrincipal otra{std::make_unique<prueba::AreaGrabadora>()};
        otra.AjustaAPlataforma(caso.plataforma);
        QAction *boton = otra.findChild<QAction *>("tbrSiempreVisible");
        for (const char *nombre : {"mnuVerSiempreVisible", "mnuBarraFlotanteSiempreVisible"}) {
            const QAction *item = otra.findChild<QAction *>(nombre);
            EXPECT_EQ(item->isEnabled(), caso.colocaLaVentana) << caso.plataforma << " " << nombre;
            EXPECT_EQ(item->toolTip().contains("Wayland"), !caso.colocaLaVentana) << caso.plataforma << " " << nombre;
        }
        ASSERT_NE(boton, nullptr);
        EXPECT_EQ(boton->isEnabled(), caso.colocaLaVentana) << caso.plataforma;
        EXPECT_EQ(boton->toolTip().contains("Wayland"), !caso.colocaLaVentana) << caso.plataforma;
    }
}

// There the bar's position is not where the desktop put it: the one saved in an X session is
// kept for the next.
TEST_F(Wayland, LaBarraNoGuardaUnaPosicionQueNoEsLaSuya)
{
    ventana.AjustaAPlataforma("wayland");
    // The position saved earlier is (1500, 3000). Moving the floating bar to (250, 120) under
    // wayland and then docking it must leave both values as they were.
    cfg.PosicionBarra = {1500, 3000, 0, 0};
    ventana.PonBarraFlotante(true);
    ventana.Barra()->move(250, 120);
    ventana.PonBarraFlotante(false);
    EXPECT_EQ(cfg.PosicionBarra.Left, 1500);
    EXPECT_EQ(cfg.PosicionBarra.Top, 3000);
}

} // namespace
} // namespace telvimar
