/*
 * Builds the tip-of-the-day dialog: a white framed panel holding a picture, a bold heading and the
 * tip, a column of buttons, and a check box below them. Siguiente and Anterior move the Consejos
 * cursor and then redraw the label through MuestraConsejo. Aceptar is the only path that copies
 * the check box into mostraTip_ before accepting, and a bare Esc is routed to it. The free
 * MuestraConsejo builds the dialog on a random first tip, shows it modally and returns the
 * resulting setting.
 */
#include "ui/frmTip.h"

#include "config/configuracion.h"
#include "desktop/ayuda.h"
#include "ui/ayuda.h"
#include "ui/botones.h"
#include "ui/imagenes.h"
#include "ui/modales.h"
#include "ui/textos_qt.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>

namespace telvimar {

namespace {

constexpr int kTextoTitulo = 600;
constexpr int kTextoSiguiente = 601;
constexpr int kTextoAnterior = 602;
constexpr int kTextoVerCadaVez = 603;
constexpr int kTextoSabiasQue = 604;

} // namespace

// mostraTip_ starts as the caller's value and changes only when Aceptar is pressed.
frmTip::frmTip(bool mostraTip, double r, QWidget *parent) : QDialog(parent), mostraTip_(mostraTip)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(TextoQt(kTextoTitulo));

    // The white, framed area with the picture, "Sabía que..." and the tip.
    auto *lblFondo = new QFrame(this);
    lblFondo->setObjectName(QStringLiteral("lblFondo"));
    lblFondo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblFondo->setAutoFillBackground(true);
    QPalette blanco = lblFondo->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    blanco.setColor(QPalette::WindowText, Qt::black);
    lblFondo->setPalette(blanco);
    auto *imagen = new QLabel(lblFondo);
    imagen->setPixmap(imagenes::Programa().pixmap(40, 40));
    imagen->setAlignment(Qt::AlignTop);
    auto *lblSabiasQue = new QLabel(TextoQt(kTextoSabiasQue), lblFondo);
    lblSabiasQue->setObjectName(QStringLiteral("lblSabiasQue"));
    QFont negrita = lblSabiasQue->font();
    negrita.setBold(true);
    negrita.setPointSizeF(9.75);
    lblSabiasQue->setFont(negrita);
    lblTip_ = new QLabel(lblFondo);
    lblTip_->setObjectName(QStringLiteral("lblTip"));
    lblTip_->setWordWrap(true);
    lblTip_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text, so any markup characters in a tip are shown as typed.
    lblTip_->setTextFormat(Qt::PlainText);
    auto *textos = new QVBoxLayout;
    textos->addWidget(lblSabiasQue);
    textos->addWidget(lblTip_, 1);
    auto *fondo = new QHBoxLayout(lblFondo);
    fondo->addWidget(imagen);
    fondo->addLayout(textos, 1);

    chkVerCadaVez_ = new QCheckBox(TextoQt(kTextoVerCadaVez), this);
    chkVerCadaVez_->setObjectName(QStringLiteral("chkVerCadaVez"));
    // The box opens on the current setting, so pressing Aceptar without touching it keeps that
    // setting.
    chkVerCadaVez_->setChecked(mostraTip);

    cmdAceptar_ = NuevoBoton(TextoQt(230), "cmdAceptar", this);
    auto *cmdSiguiente = NuevoBoton(TextoQt(kTextoSiguiente), "cmdSiguiente", this);
    auto *cmdAnterior = NuevoBoton(TextoQt(kTextoAnterior), "cmdAnterior", this);
    auto *cmdAyuda = NuevoBoton(TextoQt(232), "cmdAyuda", this);
    // As the default button, Aceptar also answers Enter.
    cmdAceptar_->setDefault(true);
    auto *botones = new QVBoxLayout;
    for (QPushButton *b : {cmdAceptar_, cmdSiguiente, cmdAnterior, cmdAyuda})
        botones->addWidget(b);
    botones->addStretch();

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(lblFondo, 1);
    arriba->addLayout(botones);
    auto *capa = new QVBoxLayout(this);
    capa->addLayout(arriba, 1);
    capa->addWidget(chkVerCadaVez_);

    connect(cmdAceptar_, &QPushButton::clicked, this, [this] {
        // The check box is read only here, so the close box, which rejects, leaves mostraTip_ as
        // it was.
        mostraTip_ = chkVerCadaVez_->isChecked();
        accept();
    });
    connect(cmdSiguiente, &QPushButton::clicked, this, [this] {
        consejos_.Siguiente();
        MuestraConsejo();
    });
    connect(cmdAnterior, &QPushButton::clicked, this, [this] {
        consejos_.Anterior();
        MuestraConsejo();
    });
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { MuestraAyuda(kAyudaConsejo, this); });

    // Empieza must run before the first MuestraConsejo so that the label opens on the tip that `r`
    // chose.
    consejos_.Empieza(r);
    MuestraConsejo();
    // 4950 x 2955 twips, as a fixed dialog; wider when the font asks for it.
    setFixedSize(QSize(Pixeles(4950) + 60, Pixeles(2955)).expandedTo(sizeHint()));
}

void frmTip::MuestraConsejo() { lblTip_->setText(Qs(consejos_.Texto())); }

void frmTip::keyPressEvent(QKeyEvent *evento)
{
    // QDialog would reject, dropping the choice; Aceptar is the cancel button.
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        cmdAceptar_->click();
        return;
    }
    // Every key other than a bare Esc gets QDialog's usual handling.
    QDialog::keyPressEvent(evento);
}

bool MuestraConsejo(bool mostraTip, QWidget *dueno, Modales *modales)
{
    // generateDouble returns a value in [0, 1), the range the constructor expects for `r`.
    frmTip tip(mostraTip, QRandomGenerator::global()->generateDouble(), dueno);
    // Any result other than Accepted (the close box, for example) returns the caller's value
    // unchanged.
    if (AbreModal(modales, tip, dueno) != QDialog::Accepted)
        return mostraTip;
    return tip.MostraTip();
}

} // namespace telvimar
