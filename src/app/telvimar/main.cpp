#include "ui/frmPrincipal.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("telvimar");
    QApplication::setApplicationDisplayName("Telvimar");
    telvimar::frmPrincipal ventana;
    ventana.ActualizaListaConexiones({}, {});
    ventana.show();
    return app.exec();
}
