#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace telvimar {

// A window's or a screen's place on the desktop, in pixels.
struct Rectangulo {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const Rectangulo &) const = default;
};

struct Punto {
    int Left = 0;
    int Top = 0;
    bool operator==(const Punto &) const = default;
};

// Where a window of `ancho` x `alto` goes to be centred over its owner, or over the screen
// without one (or when the owner is minimised): centred, moved right and down to the screen's
// top left corner when it would start off it, and back left and up when it would end past
// the screen's right or bottom edge (a window larger than the screen thus starts before it).
Punto CentraVentana(int ancho, int alto, const std::optional<Rectangulo> &dueno, const Rectangulo &pantalla);

// Waits that many milliseconds doing nothing; zero or less returns at once.
void Espera(std::int32_t ms);

// The folder of the system's own programs, ending in "/"; empty when the system does not say.
std::string DirectorioWindows();

} // namespace telvimar
