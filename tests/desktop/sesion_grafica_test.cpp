/*
 * Checks the choice of graphics platform from the three values passed in, and which platforms let
 * the program place its own windows.
 */
#include "desktop/sesion_grafica.h"

#include <gtest/gtest.h>

namespace telvimar {
namespace {

TEST(SesionGrafica, EnWaylandConXWaylandVaPorXSalvoQueElUsuarioElija)
{
    struct Caso {
        const char *qpa;
        const char *wayland;
        const char *display;
        const char *plataforma;
    };
    const Caso casos[] = {
        {nullptr, "wayland-0", ":0", "xcb"},
        {"", "wayland-0", ":0", "xcb"},
        // Wayland alone: natively, if Qt can.
        {nullptr, "wayland-0", nullptr, ""},
        {nullptr, "wayland-0", "", ""},
        // An X session.
        {nullptr, nullptr, ":0", ""},
        {nullptr, "", ":0", ""},
        {nullptr, nullptr, nullptr, ""},
        // The user's choice stands.
        {"wayland", "wayland-0", ":0", ""},
        {"offscreen", nullptr, nullptr, ""},
    };
    // xcb is chosen only when qpa is unset or empty and both wayland and display are non-empty;
    // every other case returns an empty string.
    for (const Caso &c : casos)
        EXPECT_EQ(PlataformaGrafica(c.qpa, c.wayland, c.display), c.plataforma)
            << (c.qpa ? c.qpa : "-") << " " << (c.wayland ? c.wayland : "-") << " " << (c.display ? c.display : "-");
}

TEST(SesionGrafica, SoloWaylandDejaLaColocacionAlEscritorio)
{
    // Only the Wayland platforms leave window placement to the desktop; the others, offscreen and
    // minimal included, let the program place its windows.
    for (const char *plataforma : {"wayland", "wayland-egl"})
        EXPECT_FALSE(ColocaSusVentanas(plataforma)) << plataforma;
    for (const char *plataforma : {"xcb", "offscreen", "minimal"})
        EXPECT_TRUE(ColocaSusVentanas(plataforma)) << plataforma;
}

} // namespace
} // namespace telvimar
