/*
 * A modal date picker around a SuperficieCalendario: the surface draws a month from its Calendario
 * data, and this dialog moves Datos().FechaActual with the keys, the scroll arrows and PonFecha,
 * redrawing after each change. fecha_ holds the result; the constructor and PonFecha set it, and
 * only Acepta replaces it with the surface's date, so cancelling leaves the date that was set.
 * PideFecha wraps building, PonFecha and exec for callers.
 */
#include "ui/frmCal.h"

#include "config/configuracion.h"
#include "ui/superficie_calendario.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace telvimar {

frmCal::frmCal(const Reloj &reloj, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCal"));
    setWindowTitle(QStringLiteral("Calendario"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Picture1_ = new SuperficieCalendario(this);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    Picture1_->setFixedSize(Pixeles(3615), Pixeles(2265));
    Picture1_->setFocusPolicy(Qt::StrongFocus);
    // The filter lets the arrow and page keys reach eventFilter before the surface handles them.
    Picture1_->installEventFilter(this);
    fecha_ = FechaHora{reloj.Hoy()};
    Picture1_->DibujaCalendario(PreparaSelectorFecha(reloj.Hoy()), Marcas::Seleccion);
    connect(Picture1_->Flechas(), &QScrollBar::valueChanged, this, &frmCal::MueveFlechas);
    connect(Picture1_, &SuperficieCalendario::DobleClic, this, &frmCal::Acepta);

    auto *cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar->setDefault(true);
    auto *Command1 = new QPushButton(QStringLiteral("Cancelar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (QPushButton *boton : {cmdAceptar, Command1})
        boton->setMinimumSize(Pixeles(1170), Pixeles(330));
    connect(cmdAceptar, &QPushButton::clicked, this, &frmCal::Acepta);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(Command1);
    botones->addStretch();
    auto *todo = new QVBoxLayout(this);
    todo->setContentsMargins(0, 0, 0, 6);
    todo->addWidget(Picture1_);
    todo->addLayout(botones);
    todo->setSizeConstraint(QLayout::SetFixedSize);
    Picture1_->setFocus();
}

void frmCal::PonFecha(FechaHora fecha)
{
    fecha_ = fecha;
    // The surface gets the day only; fecha_ keeps the time of day until Acepta replaces it.
    Picture1_->Datos().FechaActual = std::chrono::floor<std::chrono::days>(fecha);
    Picture1_->DibujaMes();
}

void frmCal::Acepta()
{
    fecha_ = FechaHora{Picture1_->FechaActual()};
    accept();
}

void frmCal::MueveFlechas(int valor)
{
    // Setting the bar back to 0 below emits valueChanged(0) again, and this return makes that call
    // a no-op. Centring on 0 turns each click into a one-step move: value 1 moves forward one
    // month.
    if (valor == 0)
        return;
    Calendario &c = Picture1_->Datos();
    c.FechaActual = MueveFecha(c.FechaActual, valor, 0);
    Picture1_->Flechas()->setValue(0);
    Picture1_->DibujaMes();
}

bool frmCal::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Picture1_ && evento->type() == QEvent::KeyPress) {
        int meses = 0, dias = 0;
        // Arrows move by one day or one week and the page keys by one month; any other key goes on
        // to the surface, and a handled key is consumed.
        switch (static_cast<QKeyEvent *>(evento)->key()) {
        case Qt::Key_Left: dias = -1; break;
        case Qt::Key_Right: dias = 1; break;
        case Qt::Key_Up: dias = -7; break;
        case Qt::Key_Down: dias = 7; break;
        case Qt::Key_PageUp: meses = -1; break;
        case Qt::Key_PageDown: meses = 1; break;
        default: return QDialog::eventFilter(objeto, evento);
        }
        Calendario &c = Picture1_->Datos();
        c.FechaActual = MueveFecha(c.FechaActual, meses, dias);
        Picture1_->DibujaMes();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

FechaHora frmCal::PideFecha(const Reloj &reloj, QWidget *dueno, FechaHora fecha)
{
    // On cancel, fecha_ still holds the date set by PonFecha, so the caller gets `fecha` back.
    frmCal cal(reloj, dueno);
    cal.PonFecha(fecha);
    cal.exec();
    return cal.Fecha();
}

} // namespace telvimar
