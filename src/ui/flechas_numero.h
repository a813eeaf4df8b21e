#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QScrollBar>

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

// A vertical scroll bar steps down from its top arrow; beside a number its top arrow must add,
// as on a spin control. The step is mirrored before the value takes it.
inline void ArribaSuma(QScrollBar *barra)
{
    barra->setInvertedAppearance(true);
    QObject::connect(barra, &QAbstractSlider::actionTriggered, barra, [barra](int accion) {
        switch (accion) {
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderSingleStepSub:
        case QAbstractSlider::SliderPageStepAdd:
        case QAbstractSlider::SliderPageStepSub:
            barra->setSliderPosition(2 * barra->value() - barra->sliderPosition());
            break;
        default: break;
        }
    });
}

// The scroll bar that sets the read-only number box `caja`, from 1 to 999, to go beside it in
// `padre`: the box shows its value, and its upper arrow adds, as on a spin control.
inline QScrollBar *BarraDeNumero(QLineEdit *caja, QWidget *padre)
{
    auto *barra = new QScrollBar(Qt::Vertical, padre);
    barra->setRange(1, 999);
    ArribaSuma(barra);
    barra->setFixedHeight(caja->sizeHint().height());
    caja->installEventFilter(new FlechasNumero(barra, barra));
    QObject::connect(barra, &QScrollBar::valueChanged, caja,
                     [caja](int valor) { caja->setText(QString::number(valor)); });
    return barra;
}

} // namespace telvimar
