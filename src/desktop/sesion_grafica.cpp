/*
 * Chooses the Qt platform from the session's variables, and tells whether that platform lets the
 * program place its windows.
 */
#include "desktop/sesion_grafica.h"

namespace telvimar {

namespace {

bool Puesta(const char *variable) { return variable && *variable; }

} // namespace

std::string PlataformaGrafica(const char *qtQpaPlatform, const char *waylandDisplay, const char *display)
{
    if (Puesta(qtQpaPlatform))
        return {};
    // Both WAYLAND_DISPLAY and DISPLAY set means XWayland is available, so "xcb" is asked for.
    return Puesta(waylandDisplay) && Puesta(display) ? "xcb" : "";
}

bool ColocaSusVentanas(std::string_view plataforma) { return !plataforma.starts_with("wayland"); }

} // namespace telvimar
