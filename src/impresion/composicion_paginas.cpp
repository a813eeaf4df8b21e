#include "impresion/composicion_paginas.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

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

// The most characters at the start of `texto` that fit in `ancho`, and always at least one, so
// that every line ends. The search starts at `pista` (the previous cut of the line) and
// measures only about that much, so a line of millions of characters is cut in time in
// proportion to its length.
qsizetype Cabe(QStringView texto, const Medidas &medidas, double ancho, qsizetype pista)
{
    const auto entra = [&](qsizetype n) { return medidas.Ancho(texto.first(n).toString()) <= ancho; };
    // first(cabe) fits, or cabe is 1; first(no) does not, or no is past the end.
    qsizetype cabe = 1;
    qsizetype no = std::clamp<qsizetype>(pista, 1, texto.size());
    if (entra(no)) {
        cabe = no;
        for (qsizetype paso = 1;; paso *= 2) {
            no = cabe + paso;
            if (no > texto.size()) {
                no = texto.size() + 1;
                break;
            }
            if (!entra(no))
                break;
            cabe = no;
        }
    } else {
        while (no / 2 > 1 && !entra(no / 2))
            no /= 2;
        cabe = std::max<qsizetype>(1, no / 2);
    }
    while (no - cabe > 1) {
        const qsizetype medio = (cabe + no) / 2;
        (entra(medio) ? cabe : no) = medio;
    }
    return cabe;
}

// A line cut into pieces as wide as `ancho` at most.
void Corta(const QString &linea, const Medidas &medidas, double ancho, std::vector<QString> &renglones)
{
    // Far more characters than any line that fits the page.
    constexpr qsizetype kPrimeraPista = 1024;
    qsizetype pista = kPrimeraPista;
    QStringView resto(linea);
    while (resto.size() > 1) {
        const qsizetype cabe = Cabe(resto, medidas, ancho, pista);
        if (cabe >= resto.size())
            break;
        renglones.push_back(resto.first(cabe).toString());
        resto = resto.sliced(cabe);
        pista = cabe;
    }
    renglones.push_back(resto.toString());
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
    // Only a regular file is written, through a symbolic link if need be; opening a device may
    // act on it, and a file with other names would change under each of them.
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat st {};
    if (::stat(nombre.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            error = QStringLiteral("%1 es una carpeta").arg(ruta);
        else if (!S_ISREG(st.st_mode))
            error = QStringLiteral("%1 no es un archivo sino un dispositivo, una tubería (FIFO) o un socket").arg(ruta);
        else if (st.st_nlink > 1)
            error = QStringLiteral("%1 tiene otros nombres (enlaces duros), que cambiarían con él: bórrelo o elija "
                                   "otro nombre")
                        .arg(ruta);
        if (!error.isEmpty())
            return false;
    }
    // Written in place, so the file keeps its mode and a new one gets the umask's.
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("No se puede escribir el archivo %1: %2").arg(ruta, archivo.errorString());
        return false;
    }
    bool bien;
    {
        QPdfWriter pdf(&archivo);
        pdf.setPageLayout(composicion.Diseno());
        pdf.setResolution(kPuntosReferencia);
        pdf.setCreator(QStringLiteral("Telvimar"));
        bien = ImprimePaginas(composicion, pdf, 1, composicion.Paginas());
    }
    // The PDF writer does not report a disk that filled up under it: the file does.
    QString motivo = QStringLiteral("no se pudieron componer las páginas");
    errno = 0;
    if (bien && !(archivo.flush() && archivo.error() == QFileDevice::NoError && ::fsync(archivo.handle()) == 0)) {
        bien = false;
        // The file's own text loses the system's reason when a write went through in part.
        motivo = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : archivo.errorString();
    }
    if (bien) {
        archivo.close();
        return true;
    }
    // What was written is no PDF, and a reader would take it for a damaged one.
    const QString escrito = QFileInfo(ruta).canonicalFilePath();
    archivo.resize(0);
    archivo.close();
    QFile::remove(escrito);
    error = QStringLiteral("No se puede escribir el archivo %1: %2").arg(ruta, motivo);
    return false;
}

} // namespace telvimar
