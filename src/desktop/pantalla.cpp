#include "desktop/pantalla.h"

#include <chrono>
#include <thread>
#include <unistd.h>

namespace telvimar {

PuntoPantalla CentraVentana(int ancho, int alto, const std::optional<RectanguloPantalla> &dueno,
                            const RectanguloPantalla &pantalla)
{
    const RectanguloPantalla &referencia = dueno ? *dueno : pantalla;
    // 64 bits: the sums of far-off coordinates must not wrap.
    std::int64_t left = std::int64_t{referencia.Left} + (std::int64_t{referencia.Width} - ancho) / 2;
    std::int64_t top = std::int64_t{referencia.Top} + (std::int64_t{referencia.Height} - alto) / 2;
    if (left < pantalla.Left)
        left = pantalla.Left;
    if (top < pantalla.Top)
        top = pantalla.Top;
    const std::int64_t derecha = std::int64_t{pantalla.Left} + pantalla.Width;
    const std::int64_t abajo = std::int64_t{pantalla.Top} + pantalla.Height;
    if (left + ancho > derecha)
        left = derecha - ancho;
    if (top + alto > abajo)
        top = abajo - alto;
    return {static_cast<int>(left), static_cast<int>(top)};
}

void Espera(std::int32_t ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string DirectorioWindows()
{
    // The standard search path of the system's utilities, "/bin:/usr/bin" and the like; its
    // last folder is the one that holds them all on today's systems.
    const std::size_t largo = ::confstr(_CS_PATH, nullptr, 0);
    if (largo == 0)
        return {};
    std::string ruta(largo, '\0');
    ::confstr(_CS_PATH, ruta.data(), largo);
    ruta.resize(largo - 1);
    std::string carpeta = ruta.substr(ruta.rfind(':') + 1);
    if (carpeta.empty())
        return {};
    if (carpeta.back() != '/')
        carpeta += '/';
    return carpeta;
}

} // namespace telvimar
