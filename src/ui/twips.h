#pragma once

#include "config/configuracion.h"

namespace telvimar {

// Sizes kept in twips (settings, the windows' designs) convert at 15 twips per pixel.
constexpr int Pixeles(int twips) { return twips / kTwipsPorPixel; }
constexpr int Twips(int pixeles) { return pixeles * kTwipsPorPixel; }

} // namespace telvimar
