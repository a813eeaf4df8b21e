#pragma once

#include <QIcon>

#include <string>

namespace telvimar {

// The icon the desktop's icon theme gives the file's kind; none when the file does not exist.
QIcon IconoArchivo(const std::string &ruta);

} // namespace telvimar
