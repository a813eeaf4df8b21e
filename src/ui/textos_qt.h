#pragma once

#include "util/textos.h"
#include "util/titulo.h"

#include <QString>

#include <string>

namespace telvimar {

// The engine's texts are UTF-8 std::strings; widgets take QStrings.
inline QString Qs(const std::string &texto) { return QString::fromStdString(texto); }
inline std::string Ss(const QString &texto) { return texto.toStdString(); }

// A numbered text for a widget.
inline QString TextoQt(int numero) { return Qs(CargaTexto(numero)); }

// The program's title on windows and message boxes.
inline QString TituloQt() { return QString::fromUtf8(kTitulo); }

} // namespace telvimar
