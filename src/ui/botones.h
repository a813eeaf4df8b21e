#pragma once

#include <QPushButton>

namespace telvimar {

// A dialog's button with its control name; Enter presses only the one made default.
inline QPushButton *NuevoBoton(const QString &texto, const char *nombre, QWidget *padre)
{
    auto *boton = new QPushButton(texto, padre);
    boton->setObjectName(QLatin1String(nombre));
    boton->setAutoDefault(false);
    return boton;
}

} // namespace telvimar
