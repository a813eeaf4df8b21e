#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QScrollBar>
#include <QWheelEvent>

namespace telvimar {

// The up and down arrows in the number box step the scroll bar beside it.
class FlechasNumero final : public QObject {
public:
    FlechasNumero(QScrollBar *barra, QObject *parent) : QObject(parent), barra_(barra) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            const int paso = tecla == Qt::Key_Up ? 1 : tecla == Qt::Key_Down ? -1 : 0;
            if (paso != 0) {
                const int valor = barra_->value() + paso;
                if (valor >= barra_->minimum() && valor <= barra_->maximum())
                    barra_->setValue(valor);
                return true;
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QScrollBar *barra_;
};

// A vertical scroll bar steps down from its top arrow; beside a number its top arrow, the Up
// key and the wheel turned up must add, as on a spin control. Owned by the bar it turns.
class ArribaSuma final : public QObject {
public:
    explicit ArribaSuma(QScrollBar *barra) : QObject(barra), barra_(barra)
    {
        barra->setInvertedAppearance(true);
        barra->installEventFilter(this);
        connect(barra, &QAbstractSlider::actionTriggered, this, &ArribaSuma::Invierte);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::Wheel)
            return QObject::eventFilter(objeto, evento);
        // The wheel moves the slider itself; as a step it is turned round like the arrows.
        if (const int giro = static_cast<QWheelEvent *>(evento)->angleDelta().y(); giro != 0)
            barra_->triggerAction(giro > 0 ? QAbstractSlider::SliderSingleStepSub
                                           : QAbstractSlider::SliderSingleStepAdd);
        return true;
    }

private:
    // By now the slider has taken the step and been held inside the range, so the step is taken
    // again from the value, the other way.
    void Invierte(int accion)
    {
        int paso = 0;
        switch (accion) {
        case QAbstractSlider::SliderSingleStepAdd: paso = -barra_->singleStep(); break;
        case QAbstractSlider::SliderSingleStepSub: paso = barra_->singleStep(); break;
        case QAbstractSlider::SliderPageStepAdd: paso = -barra_->pageStep(); break;
        case QAbstractSlider::SliderPageStepSub: paso = barra_->pageStep(); break;
        default: return;
        }
        barra_->setSliderPosition(barra_->value() + paso);
    }

    QScrollBar *barra_;
};

// The scroll bar that sets the number box `caja`, from `minimo` to `maximo`, to go beside it in
// `padre`: the box shows its value, and its upper arrow adds, as on a spin control.
inline QScrollBar *BarraDeNumero(QLineEdit *caja, QWidget *padre, int minimo = 1, int maximo = 999)
{
    auto *barra = new QScrollBar(Qt::Vertical, padre);
    barra->setRange(minimo, maximo);
    new ArribaSuma(barra);
    barra->setFixedHeight(caja->sizeHint().height());
    caja->installEventFilter(new FlechasNumero(barra, barra));
    QObject::connect(barra, &QScrollBar::valueChanged, caja,
                     [caja](int valor) { caja->setText(QString::number(valor)); });
    return barra;
}

} // namespace telvimar
