// dibuja_png: a build step. Draws an SVG picture as PNG at its own size and at twice its size,
// so that the program loads its pictures without the SVG library.
//
//   dibuja_png ENTRADA.svg SALIDA.png SALIDA@2x.png

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool Dibuja(QSvgRenderer &svg, qreal escala, const QString &salida)
{
    QImage imagen(svg.defaultSize() * escala, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    svg.render(&pintor);
    pintor.end();
    return imagen.save(salida, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("Uso: dibuja_png ENTRADA.svg SALIDA.png SALIDA@2x.png\n", stderr);
        return 2;
    }
    // Text in a picture needs fonts, and fonts need an application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "dibuja_png: %s no es un SVG válido\n", argv[1]);
        return 1;
    }
    for (const int escala : {1, 2}) {
        if (!Dibuja(svg, escala, QString::fromLocal8Bit(argv[1 + escala]))) {
            std::fprintf(stderr, "dibuja_png: no se pudo escribir %s\n", argv[1 + escala]);
            return 1;
        }
    }
    return 0;
}
