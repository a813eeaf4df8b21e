/*
 * A QLabel that shows the call clock in a sunken panel, keeping its colours in the palette's
 * Window and WindowText roles. It turns a left click, or Enter, Return or Space, into the Pulsado
 * signal and draws a focus frame while it holds the focus. After each resize it picks the largest
 * whole point size from 24 down to 6 at which "00:00:00" fits.
 */
#include "ui/etiquetareloj.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace telvimar {

namespace {
constexpr double kPuntosMaximos = 24.0;
constexpr double kPuntosMinimos = 6.0;
// The widest text the clock shows; the font is chosen so that it fits.
const QString kTextoMasAncho = QStringLiteral("00:00:00");
} // namespace

EtiquetaReloj::EtiquetaReloj(QWidget *parent)
    : QLabel(parent)
{
    setText(kTextoMasAncho);
    setAlignment(Qt::AlignCenter);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("Haga clic para obtener información adicional"));
    PonColores(Qt::black, QColor(0x00, 0xFF, 0x00));
}

void EtiquetaReloj::PonColores(const QColor &fondo, const QColor &digitos)
{
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, fondo);
    paleta.setColor(QPalette::WindowText, digitos);
    setPalette(paleta);
}

QColor EtiquetaReloj::Fondo() const { return palette().color(QPalette::Window); }

QColor EtiquetaReloj::Digitos() const { return palette().color(QPalette::WindowText); }

void EtiquetaReloj::mouseReleaseEvent(QMouseEvent *evento)
{
    // Only a left release still inside the label counts, so pressing and dragging off it emits
    // nothing; the base class sees every release.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit Pulsado();
    QLabel::mouseReleaseEvent(evento);
}

void EtiquetaReloj::keyPressEvent(QKeyEvent *evento)
{
    const int tecla = evento->key();
    // Any modifier other than the keypad one, such as Shift+Space, lets the key through; the
    // keypad's Enter carries the keypad modifier and still counts.
    if (!(evento->modifiers() & ~Qt::KeypadModifier) &&
        (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space)) {
        emit Pulsado();
        return;
    }
    QLabel::keyPressEvent(evento);
}

// A label draws no focus of its own; the clock that takes it shows where the keys go.
void EtiquetaReloj::paintEvent(QPaintEvent *evento)
{
    QLabel::paintEvent(evento);
    if (!hasFocus())
        return;
    QStylePainter pintor(this);
    QStyleOptionFocusRect opcion;
    opcion.initFrom(this);
    opcion.rect = contentsRect().adjusted(1, 1, -1, -1);
    opcion.backgroundColor = Fondo();
    pintor.drawPrimitive(QStyle::PE_FrameFocusRect, opcion);
}

void EtiquetaReloj::resizeEvent(QResizeEvent *evento)
{
    QLabel::resizeEvent(evento);
    AjustaLetra();
}

void EtiquetaReloj::AjustaLetra()
{
    // Two pixels are kept clear at each side and one above and below: a contents area of 100 by 30
    // leaves 96 by 28.
    const QRect hueco = contentsRect().adjusted(2, 1, -2, -1);
    QFont letra = font();
    // Sizes are tried largest first and the first at which "00:00:00" fits both ways wins; when
    // none fits, the loop ends with 6 points set.
    for (double puntos = kPuntosMaximos; puntos >= kPuntosMinimos; puntos -= 1.0) {
        letra.setPointSizeF(puntos);
        const QFontMetrics medidas(letra);
        if (medidas.horizontalAdvance(kTextoMasAncho) <= hueco.width() && medidas.height() <= hueco.height())
            break;
    }
    if (letra != font())
        setFont(letra);
}

} // namespace telvimar
