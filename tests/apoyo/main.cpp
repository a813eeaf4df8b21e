#include <QCoreApplication>
#include <gtest/gtest.h>

#ifdef QT_WIDGETS_LIB
#include <QApplication>
using Aplicacion = QApplication;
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
