/*
 * Checks CTaskBar driving an AreaGrabadora, which records each call, can report that no area
 * exists and can refuse changes. It then checks the mapping from traffic-light state to image and
 * from mouse event to action.
 */
#include "apoyo/area_grabadora.h"
#include "desktop/mini_icono.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telvimar {
namespace {

using prueba::AreaGrabadora;


TEST(CTaskBar, SinAreaNoHaceNada)
{
    AreaGrabadora area;
    // With no area at construction, every call is dropped and nothing reaches the area.
    area.hay = false;
    CTaskBar icono(area);
    EXPECT_FALSE(icono.Disponible());
    icono.AddIcon("Telvimar", ImagenIcono::Semaforo0);
    icono.ChangeIcon(ImagenIcono::Semaforo1);
    icono.ChangeMessage("x");
    icono.DeleteIcon();
    EXPECT_TRUE(area.llamadas.empty());
}

TEST(CTaskBar, LlevaCadaCambioAlAreaYGuardaSuRespuesta)
{
    AreaGrabadora area;
    CTaskBar icono(area);
    ASSERT_TRUE(icono.Disponible());
    icono.AddIcon("Telvimar", ImagenIcono::Semaforo0);
    EXPECT_EQ(area.consejo, "Telvimar");
    EXPECT_TRUE(icono.UltimoResultado());

    // A change the area refuses is remembered and nothing else happens.
    area.acepta = false;
    // The refused image still reaches the area, and UltimoResultado reports the refusal.
    icono.ChangeIcon(ImagenIcono::Prohibido);
    EXPECT_EQ(area.imagen, ImagenIcono::Prohibido);
    EXPECT_FALSE(icono.UltimoResultado());
    area.acepta = true;

    // A 70-character message arrives cut to 63 characters.
    icono.ChangeMessage(std::string(70, 'a'));
    EXPECT_EQ(area.consejo, std::string(63, 'a'));
    icono.DeleteIcon();
    EXPECT_EQ(area.llamadas, (std::vector<std::string>{"Anade", "CambiaImagen", "CambiaConsejo", "Quita"}));
}

TEST(CTaskBar, DisponibleSeDecideAlCrearlo)
{
    AreaGrabadora area;
    CTaskBar icono(area);
    // Disponible keeps the answer it got at construction, while TieneTaskBar reflects the area's
    // current state.
    area.hay = false;
    EXPECT_TRUE(icono.Disponible());
    EXPECT_FALSE(icono.TieneTaskBar());
}

TEST(MiniIcono, ImagenDeCadaEstadoDelSemaforo)
{
    EXPECT_EQ(ImagenSemaforo(0), ImagenIcono::Semaforo0);
    EXPECT_EQ(ImagenSemaforo(1), ImagenIcono::Semaforo1);
    EXPECT_EQ(ImagenSemaforo(2), ImagenIcono::Semaforo2);
    // A state outside 0 to 2, such as 7, shows the first image.
    EXPECT_EQ(ImagenSemaforo(7), ImagenIcono::Semaforo0);
}

TEST(MiniIcono, RatonSoloCuentaSinVentanasModales)
{
    struct Caso {
        RatonIcono raton;
        bool modales;
        AccionIcono accion;
    };
    const Caso casos[] = {
        {RatonIcono::ClicIzquierdo, false, AccionIcono::Abrir},
        {RatonIcono::BotonDerechoSoltado, false, AccionIcono::Menu},
        {RatonIcono::Otro, false, AccionIcono::Ninguna},
        {RatonIcono::ClicIzquierdo, true, AccionIcono::Ninguna},
        {RatonIcono::BotonDerechoSoltado, true, AccionIcono::Ninguna},
    };
    // While modal windows are open, every mouse event does nothing. Otherwise a left click opens
    // the window and releasing the right button shows the menu.
    for (const Caso &caso : casos)
        EXPECT_EQ(AccionRaton(caso.raton, caso.modales), caso.accion)
            << static_cast<int>(caso.raton) << " " << caso.modales;
}

} // namespace
} // namespace telvimar
