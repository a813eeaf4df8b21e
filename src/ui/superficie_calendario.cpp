/*
 * Draws a month calendar on a widget and turns left presses on it into moves of the current date.
 * DibujaCalendario stores the calendar, the mark mode and the holiday set, makes the month-arrow
 * scroll bar when the calendar asks for arrows, and schedules a repaint. paintEvent lays
 * everything out from CalculaGeometria at the widget's current size. It paints in layers, each
 * covering the one before: frame and bands, title and weekday initials, weekend columns, holidays,
 * the selected day, the day numbers, and the grid lines last.
 */
#include "ui/superficie_calendario.h"

#include "metering/tarifas.h"
#include "ui/colores.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace telvimar {

namespace {

QRectF Qr(const Rectangulo &r) { return QRectF(r.x, r.y, r.ancho, r.alto); }

constexpr std::uint32_t kGrisBisel = ColorRGB(92, 92, 92);
constexpr std::uint32_t kBlanco = ColorRGB(255, 255, 255);

// Shrinks the painter's font until a line of it fits `alto` pixels: a small surface still
// shows every row whole.
void AjustaAlto(QPainter &pintor, double alto)
{
    QFont f = pintor.font();
    // QFontInfo gives the pixel size the font really resolves to, even when it was set in points,
    // so the loop can step it down a pixel at a time; it stops at 6 pixels, so on a very small
    // surface a line may still be taller than alto.
    int pixeles = QFontInfo(f).pixelSize();
    while (pixeles > 6 && QFontMetricsF(f).height() > alto) {
        f.setPixelSize(--pixeles);
    }
    pintor.setFont(f);
}

} // namespace

void DibujaRectangulo(QPainter &pintor, const Rectangulo &caja, std::uint32_t relleno, Bisel bisel, int anchoBisel,
                      bool hundirRelleno)
{
    QRectF r = Qr(caja);
    // Without a bevel the width is 0, whatever anchoBisel says: the fill is not shrunk and no
    // frame is drawn.
    const int ancho = bisel == Bisel::Ninguno ? 0 : anchoBisel;
    pintor.fillRect(hundirRelleno ? r.adjusted(ancho, ancho, -ancho, -ancho) : r, ColorQt(relleno));
    if (ancho <= 0)
        return;
    const QColor claro = ColorQt(kBlanco), oscuro = ColorQt(kGrisBisel);
    // Sunken swaps the two colours, putting the dark edges top and left.
    const QColor &arribaIzquierda = bisel == Bisel::Realzado ? claro : oscuro;
    const QColor &abajoDerecha = bisel == Bisel::Realzado ? oscuro : claro;
    for (int i = 0; i < ancho; ++i) {
        // Ring i is inset i pixels, and the extra -1 puts the right and bottom lines on the last
        // pixel inside the box; a width of 2 draws two nested rings, at insets 0 and 1.
        const QRectF marco = r.adjusted(i, i, -i - 1, -i - 1);
        pintor.setPen(arribaIzquierda);
        pintor.drawLine(marco.topLeft(), marco.topRight());
        pintor.drawLine(marco.topLeft(), marco.bottomLeft());
        pintor.setPen(abajoDerecha);
        pintor.drawLine(marco.bottomLeft(), marco.bottomRight());
        pintor.drawLine(marco.topRight(), marco.bottomRight());
    }
}

void TextoAlineado(QPainter &pintor, const Rectangulo &caja, const QString &texto, Qt::Alignment horizontal,
                   double fraccion)
{
    const QFontMetricsF medidas(pintor.font());
    const double alto = medidas.height();
    // For a box at y 10 that is 30 high and a 12-pixel line at fraccion 0.5, the top is 10 + 15 -
    // 6 = 19, so the line spans 19 to 31 around the centre 25; fraccion 0 puts it at the top, 1 at
    // the bottom.
    const double arriba = caja.y + fraccion * caja.alto - fraccion * alto;
    pintor.drawText(QRectF(caja.x, arriba, caja.ancho, alto), static_cast<int>(horizontal | Qt::AlignTop), texto);
}

void AplicaFuente(QPainter &pintor, const Fuente &fuente)
{
    // Starting from the application's font keeps its family when Nombre is empty; the pen set last
    // is the colour later text takes.
    QFont f = QApplication::font();
    if (!fuente.Nombre.empty())
        f.setFamily(QString::fromStdString(fuente.Nombre));
    f.setPointSizeF(fuente.Tamano);
    f.setBold(fuente.Negrita);
    f.setItalic(fuente.Cursiva);
    pintor.setFont(f);
    pintor.setPen(ColorQt(fuente.Color));
}

SuperficieCalendario::SuperficieCalendario(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole widget itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SuperficieCalendario::DibujaCalendario(const Calendario &calendario, Marcas marcas, const ConjuntoFestivos *festivos)
{
    calendario_ = calendario;
    marcas_ = marcas;
    festivos_ = festivos;
    // The bar is made on the first calendar that asks for arrows and kept afterwards, owned by
    // this widget as its parent.
    if (calendario_.AnchoFlechas > 0 && !flechas_) {
        flechas_ = new QScrollBar(Qt::Horizontal, this);
        flechas_->setObjectName(QStringLiteral("HScroll1"));
        flechas_->setRange(-1, 1);
        flechas_->setSingleStep(1);
        flechas_->setPageStep(1);
        flechas_->setValue(0);
        flechas_->setFocusPolicy(Qt::NoFocus);
    }
    // A later calendar without arrows only hides the existing bar.
    if (flechas_) {
        flechas_->setVisible(calendario_.AnchoFlechas > 0);
        ColocaFlechas();
    }
    DibujaMes();
}

void SuperficieCalendario::DibujaMes()
{
    // Only schedules a repaint; the drawing happens in paintEvent.
    update();
}

void SuperficieCalendario::ColocaFlechas()
{
    if (!flechas_ || calendario_.AnchoFlechas <= 0)
        return;
    // Placed from the current size, so resizeEvent keeps the arrows in place as the widget changes
    // size.
    const GeometriaMes g = CalculaGeometria(calendario_, width(), height());
    flechas_->setGeometry(Qr(g.Flechas).toRect());
}

void SuperficieCalendario::resizeEvent(QResizeEvent *)
{
    ColocaFlechas();
}

void SuperficieCalendario::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    const Calendario &c = calendario_;
    const int ancho = width(), alto = height();
    const GeometriaMes g = CalculaGeometria(c, ancho, alto);
    const auto rectangulo = [&](const Rectangulo &r, std::uint32_t color) {
        DibujaRectangulo(pintor, r, color, Bisel::Ninguno, 0, false);
    };

    // Frame: the window's background, a black line round it, the title band and the grid.
    pintor.fillRect(rect(), palette().color(QPalette::Window));
    pintor.setPen(Qt::black);
    pintor.drawLine(0, 0, ancho - 1, 0);
    pintor.drawLine(0, alto - 2, ancho - 1, alto - 2);
    pintor.drawLine(ancho - 2, 0, ancho - 2, alto - 1);
    pintor.drawLine(0, 0, 0, alto - 1);
    rectangulo(g.BandaTitulo, c.ColorTitulo);
    rectangulo(g.Cuadricula, c.ColorCuadricula);
    // A surface too small for any row keeps just the frame and the two bands.
    if (g.AltoFila <= 0)
        return;

    AplicaFuente(pintor, c.FuenteTitulo);
    AjustaAlto(pintor, g.BandaTitulo.alto);
    TextoAlineado(pintor, g.ZonaTitulo, QString::fromStdString(TextoTitulo(c)), Qt::AlignHCenter, 0.5);

    AplicaFuente(pintor, c.FuenteSemana);
    AjustaAlto(pintor, g.AltoFila);
    for (int k = 0; k < 7; ++k)
        TextoAlineado(pintor, g.Celda(0, k), QString::fromStdString(InicialColumna(c, k)), Qt::AlignHCenter, 0.5);

    // Weekend columns, over the rows that hold a Saturday or a Sunday of the month.
    const std::pair<int, std::uint32_t> finde[] = {{7, c.ColorSabado}, {1, c.ColorDomingo}};
    // 7 and 1 are the weekday numbers handed to ColumnaDiaSemana for the Saturday and Sunday
    // colours.
    for (const auto &[dia, color] : finde) {
        // A weekend colour equal to the title's is left unpainted.
        if (color == c.ColorTitulo)
            continue;
        const int columna = ColumnaDiaSemana(c, dia);
        const int primera = g.PrimeraFilaColumna(columna), ultima = g.UltimaFilaColumna(columna);
        // Row 0 is the header, so 0 means the column has no day row to paint.
        if (primera == 0)
            continue;
        Rectangulo zona = g.Celda(primera, columna);
        // One rectangle covers rows primera to ultima: rows 1 to 5 give 5 rows of height.
        zona.alto = static_cast<double>(ultima - primera + 1) * g.AltoFila;
        rectangulo(zona, color);
    }

    const std::chrono::year_month_day ymd{c.FechaActual};
    // Holidays show in red unless only the selection is marked, and only when a holiday set was
    // given.
    if (marcas_ != Marcas::Seleccion && festivos_) {
        for (int dia = 1; dia <= g.Dias; ++dia) {
            const Fecha fecha = std::chrono::local_days{ymd.year() / ymd.month() / std::chrono::day(dia)};
            if (festivos_->EsFestivo(NumeroDia(fecha)))
                rectangulo(g.CeldaDia(dia), kColorRojo);
        }
    }
    // FechaActual's day is drawn unless only holidays are marked, with the calendar's own bevel
    // style and width.
    if (marcas_ != Marcas::Festivos)
        DibujaRectangulo(pintor, g.CeldaDia(static_cast<int>(static_cast<unsigned>(ymd.day()))), c.ColorSeleccion,
                         c.EstiloSeleccion, c.AnchoSeleccion, false);

    AplicaFuente(pintor, c.FuenteDias);
    AjustaAlto(pintor, g.AltoFila);
    for (int dia = 1; dia <= g.Dias; ++dia)
        TextoAlineado(pintor, g.CeldaDia(dia), QString::number(dia), Qt::AlignHCenter, 0.5);

    pintor.setPen(Qt::black);
    // Column lines start below the header row, so the weekday initials have none between them;
    // each x is rounded to a whole pixel.
    const double arriba = g.Cuadricula.y + g.AltoFila, abajo = g.Cuadricula.y + g.Cuadricula.alto;
    for (int k = 1; k < 7; ++k) {
        const double x = std::round(g.Cuadricula.x + k * g.AnchoColumna);
        pintor.drawLine(QPointF(x, arriba), QPointF(x, abajo));
    }
    // Rows 1 to Filas - 1 get a line at their top, the one under the header included.
    for (int fila = 1; fila < g.Filas; ++fila) {
        const double y = g.Cuadricula.y + static_cast<double>(fila) * g.AltoFila;
        pintor.drawLine(QPointF(g.Cuadricula.x, y), QPointF(g.Cuadricula.x + g.Cuadricula.ancho, y));
    }
}

void SuperficieCalendario::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evento);
    const QPointF punto = evento->position();
    // The surface is repainted only when the hit test reports a change.
    if (PulsaCalendario(calendario_, width(), height(), punto.x(), punto.y()))
        DibujaMes();
    // Pulsado follows every left press, whether or not the date moved.
    emit Pulsado();
}

void SuperficieCalendario::mouseDoubleClickEvent(QMouseEvent *evento)
{
    // The second press of a double click is not a press of its own: double-clicking a day
    // of the holidays page changes it once.
    if (evento->button() == Qt::LeftButton)
        emit DobleClic();
}

} // namespace telvimar
