#pragma once

#include <string>
#include <string_view>

namespace telvimar {

// The Qt platform the program asks for before it starts, from the variables QT_QPA_PLATFORM,
// WAYLAND_DISPLAY and DISPLAY (null or empty when unset); empty leaves Qt's own choice. In a
// Wayland session with XWayland it runs on X: there the floating bar goes back to where it was
// left and "Siempre Visible" keeps it on top, which Wayland leaves to the desktop. The user's
// own QT_QPA_PLATFORM is always kept.
std::string PlataformaGrafica(const char *qtQpaPlatform, const char *waylandDisplay, const char *display);

// Whether windows on that Qt platform go where the program puts them and stay on top when
// asked; on Wayland the desktop decides both.
bool ColocaSusVentanas(std::string_view plataforma);

} // namespace telvimar
