#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace telvimar {

// A window's or a screen's place on the desktop, in pixels.
struct RectanguloPantalla {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const RectanguloPantalla &) const = default;
};

// A point on the desktop, in pixels.
struct PuntoPantalla {
    int X = 0;
    int Y = 0;
    bool operator==(const PuntoPantalla &) const = default;
};

// Where a window of `ancho` x `alto` goes to be centred over its owner, or over the screen
// without one (or when the owner is minimised): centred, moved right and down to the screen's
// top left corner when it would start off it, and back left and up when it would end past
// the screen's right or bottom edge (a window larger than the screen thus starts before it).
PuntoPantalla CentraVentana(int ancho, int alto, const std::optional<RectanguloPantalla> &dueno,
                            const RectanguloPantalla &pantalla);

// Waits that many milliseconds doing nothing; zero or less returns at once.
void Espera(std::int32_t ms);

// The folder of the system's own programs, ending in "/"; empty when the system does not say.
std::string DirectorioWindows();

} // namespace telvimar
