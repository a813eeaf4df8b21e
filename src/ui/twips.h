#pragma once

namespace telvimar {

// Sizes kept in twips (settings, the windows' designs) convert at 15 twips per pixel.
constexpr int kTwipsPorPixel = 15;

constexpr int Pixeles(int twips) { return twips / kTwipsPorPixel; }

} // namespace telvimar
