#include "impresion/composicion_paginas.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace telvimar {

namespace {

constexpr double kPuntosPorPulgada = 72;
// Measures are taken at a printer's resolution: at a screen's, hinting rounds them.
constexpr int kPuntosReferencia = 1200;

const QPaintDevice &DispositivoReferencia()
{
    static const QImage imagen = [] {
        QImage i(1, 1, QImage::Format_Mono);
        const int puntosPorMetro = static_cast<int>(std::lround(kPuntosReferencia / 0.0254));
        i.setDotsPerMeterX(puntosPorMetro);
        i.setDotsPerMeterY(puntosPorMetro);
        return i;
    }();
    return imagen;
}

// Font metrics in points.
class Medidas {
public:
    explicit Medidas(const QFont &fuente)
        : metricas_(fuente, &DispositivoReferencia()), escala_(kPuntosPorPulgada / DispositivoReferencia().logicalDpiY())
    {
    }
    double Ancho(const QString &texto) const { return metricas_.horizontalAdvance(texto) * escala_; }
    double AltoLinea() const { return metricas_.lineSpacing() * escala_; }
    double Ascenso() const { return metricas_.ascent() * escala_; }

private:
    QFontMetricsF metricas_;
    double escala_;
};

// A line as wide as `ancho` at most, and the rest of it after.
void Corta(const QString &linea, const Medidas &medidas, double ancho, std::vector<QString> &renglones)
{
    QString resto = linea;
    while (medidas.Ancho(resto) > ancho && resto.size() > 1) {
        // The most characters that fit, and always at least one, so that every line ends.
        qsizetype cabe = 1;
        qsizetype no = resto.size();
        while (no - cabe > 1) {
            const qsizetype medio = (cabe + no) / 2;
            (medidas.Ancho(resto.left(medio)) <= ancho ? cabe : no) = medio;
        }
        renglones.push_back(resto.left(cabe));
        resto = resto.mid(cabe);
    }
    renglones.push_back(resto);
}

// The font of `puntos` points as the painter's device must be given it to be drawn that size
// through a painter scaled to points.
QFont FuenteEscalada(QFont fuente, double puntos, const QPainter &pintor)
{
    fuente.setPointSizeF(puntos * kPuntosPorPulgada / pintor.device()->logicalDpiY());
    return fuente;
}

QFont FuentePie(QFont fuente)
{
    fuente.setPointSizeF(ComposicionPaginas::kPuntosPie);
    fuente.setBold(false);
    fuente.setItalic(false);
    return fuente;
}

} // namespace

FormatoPagina FormatoPagina::PorDefecto()
{
    FormatoPagina formato;
    formato.fuente = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    formato.fuente.setPointSizeF(10);
    formato.fuente.setBold(false);
    formato.fuente.setItalic(false);
    return formato;
}

ComposicionPaginas::ComposicionPaginas(const std::vector<std::string> &lineas, MarcoPagina marco,
                                       FormatoPagina formato, const std::function<void(int)> &alEmpezarPagina)
    : formato_(std::move(formato)), marco_(std::move(marco))
{
    const Medidas medidas(formato_.fuente);
    altoLinea_ = medidas.AltoLinea();
    ascenso_ = medidas.Ascenso();
    const QSizeF papel = TamanoPuntos();
    const double ancho = papel.width() - 2 * kMargen;
    renglones_.reserve(lineas.size());
    for (const std::string &linea : lineas)
        Corta(QString::fromStdString(linea), medidas, ancho, renglones_);
    // The title and a blank line's gap go above the text.
    const double alto = papel.height() - 2 * kMargen - 1.5 * altoLinea_;
    const auto porPagina = static_cast<std::size_t>(std::max(1.0, std::floor(alto / altoLinea_)));
    std::size_t desde = 0;
    do {
        if (alEmpezarPagina)
            alEmpezarPagina(Paginas() + 1);
        const std::size_t hasta = std::min(renglones_.size(), desde + porPagina);
        paginas_.push_back({desde, hasta});
        desde = hasta;
    } while (desde < renglones_.size());
}

QPageLayout ComposicionPaginas::Diseno() const
{
    return QPageLayout(QPageSize(QPageSize::A4), formato_.orientacion, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QSizeF ComposicionPaginas::TamanoPuntos() const
{
    return Diseno().fullRect(QPageLayout::Point).size();
}

QString ComposicionPaginas::TextoPagina(int numero)
{
    return QStringLiteral("Página %1").arg(numero);
}

void ComposicionPaginas::DibujaPagina(QPainter &pintor, int numero, double pixelesPorPunto) const
{
    if (numero < 1 || numero > Paginas())
        return;
    const Rango &rango = paginas_[static_cast<std::size_t>(numero - 1)];
    const QSizeF papel = TamanoPuntos();
    const double ancho = papel.width() - 2 * kMargen;

    pintor.save();
    pintor.scale(pixelesPorPunto, pixelesPorPunto);
    pintor.setPen(formato_.color);
    pintor.setFont(FuenteEscalada(formato_.fuente, formato_.fuente.pointSizeF(), pintor));

    const QRectF titulo(kMargen, kMargen, ancho, altoLinea_);
    pintor.drawText(titulo, Qt::AlignRight | Qt::AlignTop,
                    Medidas(formato_.fuente).Ancho(marco_.titulo) > ancho
                        ? QFontMetricsF(formato_.fuente, &DispositivoReferencia())
                              .elidedText(marco_.titulo, Qt::ElideLeft,
                                          ancho * DispositivoReferencia().logicalDpiY() / kPuntosPorPulgada)
                        : marco_.titulo);

    double y = kMargen + 1.5 * altoLinea_ + ascenso_;
    for (std::size_t i = rango.desde; i < rango.hasta; ++i, y += altoLinea_)
        pintor.drawText(QPointF(kMargen, y), renglones_[i]);

    // The footer lies below the bottom margin, where no text goes.
    const QFont pie = FuentePie(formato_.fuente);
    pintor.setFont(FuenteEscalada(pie, kPuntosPie, pintor));
    const double columna = std::round(ancho / 3);
    const double arriba = papel.height() - kMargen + kBajoMargen;
    const double alto = Medidas(pie).AltoLinea();
    pintor.drawText(QRectF(kMargen, arriba, columna, alto), Qt::AlignLeft | Qt::AlignTop, marco_.usuario);
    pintor.drawText(QRectF(kMargen + columna, arriba, columna, alto), Qt::AlignHCenter | Qt::AlignTop, marco_.fecha);
    pintor.drawText(QRectF(kMargen + 2 * columna, arriba, columna, alto), Qt::AlignRight | Qt::AlignTop,
                    TextoPagina(numero));
    pintor.restore();
}

bool ImprimePaginas(const ComposicionPaginas &composicion, QPagedPaintDevice &dispositivo, int desde, int hasta,
                    const std::function<bool(int)> &alImprimirPagina)
{
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        return false;
    const double pixelesPorPunto = dispositivo.logicalDpiY() / kPuntosPorPulgada;
    for (int pagina = std::max(1, desde); pagina <= std::min(hasta, composicion.Paginas()); ++pagina) {
        if (alImprimirPagina && !alImprimirPagina(pagina))
            break;
        if (pagina > std::max(1, desde))
            dispositivo.newPage();
        composicion.DibujaPagina(pintor, pagina, pixelesPorPunto);
    }
    return pintor.end();
}

bool EscribePdf(const ComposicionPaginas &composicion, const QString &ruta, QString &error)
{
    {
        QPdfWriter pdf(ruta);
        pdf.setPageLayout(composicion.Diseno());
        pdf.setResolution(kPuntosReferencia);
        pdf.setCreator(QStringLiteral("Telvimar"));
        if (ImprimePaginas(composicion, pdf, 1, composicion.Paginas()))
            return true;
    }
    const QFileInfo destino(ruta);
    error = destino.isDir() ? QStringLiteral("%1 es una carpeta").arg(ruta)
                            : QStringLiteral("No se puede escribir el archivo %1").arg(ruta);
    return false;
}

} // namespace telvimar
