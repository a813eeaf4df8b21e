#pragma once

#include <QColor>

#include <cstdint>

namespace telvimar {

// Colours as the program stores them: red + 256 × green + 65536 × blue. A value with the top
// bit set names a colour of the desktop's palette (only the tooltip background is known).
QColor ColorQt(std::uint32_t valor);
std::uint32_t ColorGuardado(const QColor &color);

} // namespace telvimar
