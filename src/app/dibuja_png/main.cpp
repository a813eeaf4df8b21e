// dibuja_png: a build step. Draws an SVG picture as PNG at its own size and at twice its size,
// so that the program loads its pictures without the SVG library; or, with --lado, as a square
// PNG of that many pixels a side, for the icon sizes a desktop asks for.
//
//   dibuja_png ENTRADA.svg SALIDA.png SALIDA@2x.png
//   dibuja_png --lado N ENTRADA.svg SALIDA.png

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char kUso[] = "Uso: dibuja_png ENTRADA.svg SALIDA.png SALIDA@2x.png\n"
                        "     dibuja_png --lado N ENTRADA.svg SALIDA.png\n";

bool Dibuja(QSvgRenderer &svg, QSize tamano, const QString &salida)
{
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter pintor(&imagen);
    svg.render(&pintor);
    pintor.end();
    return imagen.save(salida, "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    const bool conLado = argc == 5 && std::string_view(argv[1]) == "--lado";
    const int lado = conLado ? std::atoi(argv[2]) : 0;
    if ((argc != 4 && !conLado) || (conLado && lado <= 0)) {
        std::fputs(kUso, stderr);
        return 2;
    }
    const char *entrada = argv[conLado ? 3 : 1];
    // Text in a picture needs fonts, and fonts need an application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(entrada));
    if (!svg.isValid()) {
        std::fprintf(stderr, "dibuja_png: %s no es un SVG válido\n", entrada);
        return 1;
    }
    std::vector<std::pair<QSize, const char *>> salidas;
    if (conLado)
        salidas = {{QSize(lado, lado), argv[4]}};
    else
        salidas = {{svg.defaultSize(), argv[2]}, {svg.defaultSize() * 2, argv[3]}};
    for (const auto &[tamano, salida] : salidas) {
        if (!Dibuja(svg, tamano, QString::fromLocal8Bit(salida))) {
            std::fprintf(stderr, "dibuja_png: no se pudo escribir %s\n", salida);
            return 1;
        }
    }
    return 0;
}
