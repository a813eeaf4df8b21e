// The yardstick of the start-up benchmark: a bare Qt Widgets program that shows one empty window.
// With --texto the window shows one line of text, which is what the first text on screen costs
// any program (the font set-up an empty window never does).
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Telvimar"));
    ventana.resize(268, 220);
    if (QApplication::arguments().contains(QStringLiteral("--texto")))
        new QLabel(QStringLiteral("00:00:00"), &ventana);
    ventana.show();
    return app.exec();
}
