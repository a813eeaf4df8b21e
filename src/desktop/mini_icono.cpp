/*
 * Maps traffic-light states and mouse events to icon pictures and program actions. CTaskBar
 * forwards each icon change to the notification area only when one existed at construction, and
 * keeps the area's answer as its last result.
 */
#include "desktop/mini_icono.h"

#include "control/titulo_minimizado.h"

namespace telvimar {

ImagenIcono ImagenSemaforo(int estado)
{
    switch (estado) {
    case 1:
        return ImagenIcono::Semaforo1;
    case 2:
        return ImagenIcono::Semaforo2;
    default:
        return ImagenIcono::Semaforo0;
    }
}

void CTaskBar::AddIcon(const std::string &consejo, ImagenIcono imagen)
{
    // Without an area nothing is called, and resultado_ keeps whatever it held before.
    if (disponible_)
        resultado_ = area_.Anade(imagen, ConsejoIcono(consejo));
}

void CTaskBar::ChangeIcon(ImagenIcono imagen)
{
    if (disponible_)
        resultado_ = area_.CambiaImagen(imagen);
}

void CTaskBar::ChangeMessage(const std::string &consejo)
{
    if (disponible_)
        resultado_ = area_.CambiaConsejo(ConsejoIcono(consejo));
}

void CTaskBar::DeleteIcon()
{
    if (disponible_)
        resultado_ = area_.Quita();
}

AccionIcono AccionRaton(RatonIcono raton, bool hayModalesAbiertos)
{
    // The modal check comes before the button, so even a left click does nothing while a modal
    // window is open.
    if (hayModalesAbiertos)
        return AccionIcono::Ninguna;
    switch (raton) {
    case RatonIcono::ClicIzquierdo:
        return AccionIcono::Abrir;
    case RatonIcono::BotonDerechoSoltado:
        return AccionIcono::Menu;
    default:
        return AccionIcono::Ninguna;
    }
}

} // namespace telvimar
