/*
 * Converts between the stored red-low packed colour numbers and QColor, with one special value
 * taken from the tooltip palette.
 */
#include "ui/colores.h"

#include "util/calendario.h"

#include <QPalette>
#include <QToolTip>

namespace telvimar {

QColor ColorQt(std::uint32_t valor)
{
    if (valor == kColorFondoInfo)
        return QToolTip::palette().color(QPalette::ToolTipBase);
    // Bits above 23 are dropped: 0x0000FF gives pure red, 0xFF0000 pure blue.
    return QColor(static_cast<int>(valor & 0xFF), static_cast<int>((valor >> 8) & 0xFF),
                  static_cast<int>((valor >> 16) & 0xFF));
}

std::uint32_t ColorGuardado(const QColor &color)
{
    return ColorRGB(color.red(), color.green(), color.blue());
}

} // namespace telvimar
