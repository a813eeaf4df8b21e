#include <QCoreApplication>
#include <gtest/gtest.h>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using Aplicacion = QApplication;
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
using Aplicacion = QGuiApplication;
#else
using Aplicacion = QCoreApplication;
#endif

// Qt objects (timers, sockets, files) need an application object even in headless tests.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Aplicacion app(argc, argv);
    return RUN_ALL_TESTS();
}
