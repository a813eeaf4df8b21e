#pragma once

#include <QApplication>

// The one application object of a benchmark that measures windows; they are drawn offscreen
// unless the caller chose a platform.
inline void AplicacionOffscreen()
{
    static int argc = 1;
    static char nombre[] = "bench";
    static char *argv[] = {nombre, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication aplicacion(argc, argv);
}
