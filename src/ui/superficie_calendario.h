#pragma once

#include "util/calendario.h"

#include <QWidget>

class QPainter;
class QScrollBar;

namespace telvimar {

class ConjuntoFestivos;

// A picture surface that shows one month calendar and takes the presses on it: a month of the
// tariff editor's holidays page, or the date picker's calendar with its month arrows.
class SuperficieCalendario : public QWidget {
    Q_OBJECT
public:
    explicit SuperficieCalendario(QWidget *parent = nullptr);

    // Sets the calendar up and draws it (DibujaCalendario). `festivos` is read for marks 0.
    void DibujaCalendario(const Calendario &calendario, Marcas marcas, const ConjuntoFestivos *festivos = nullptr);
    // Draws the month of FechaActual again.
    void DibujaMes();

    Calendario &Datos() { return calendario_; }
    const Calendario &Datos() const { return calendario_; }
    Fecha FechaActual() const { return calendario_.FechaActual; }
    // The month arrows, when the calendar has them: a scroll bar from -1 to 1 resting on 0.
    QScrollBar *Flechas() const { return flechas_; }

signals:
    // A left press landed on the surface, after the hit test moved FechaActual.
    void Pulsado();
    // Its second press is not reported as Pulsado.
    void DobleClic();

protected:
    void paintEvent(QPaintEvent *evento) override;
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void ColocaFlechas();

    Calendario calendario_;
    Marcas marcas_ = Marcas::Festivos;
    const ConjuntoFestivos *festivos_ = nullptr;
    QScrollBar *flechas_ = nullptr;
};

// Drawing primitives of the calendars.
// Fills `caja` (shrunk by the bevel's width when `hundirRelleno`), then draws the bevel as
// nested one-pixel frames: raised has its top and left edges white, sunken dark grey.
void DibujaRectangulo(QPainter &pintor, const Rectangulo &caja, std::uint32_t relleno, Bisel bisel, int anchoBisel,
                      bool hundirRelleno);
// The text's top goes at the box's top plus `fraccion` of the box's height minus the same
// fraction of the text's height: 0.5 centres it.
void TextoAlineado(QPainter &pintor, const Rectangulo &caja, const QString &texto, Qt::Alignment horizontal,
                   double fraccion);
void AplicaFuente(QPainter &pintor, const Fuente &fuente);

} // namespace telvimar
