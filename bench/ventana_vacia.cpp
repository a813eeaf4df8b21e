// The yardstick of the start-up benchmark: a bare Qt Widgets program that shows one empty window.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Telvimar"));
    ventana.resize(268, 220);
    ventana.show();
    return app.exec();
}
