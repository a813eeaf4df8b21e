#pragma once

#include <QString>

#include <ostream>

// QStrings in test failures read as text.
inline void PrintTo(const QString &texto, std::ostream *salida) { *salida << '"' << texto.toStdString() << '"'; }
