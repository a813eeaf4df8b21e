#include "ui/frmConectando.h"

#include "config/configuracion.h"
#include "control/contexto.h"
#include "dialup/monitorras.h"
#include "ui/imagenes.h"
#include "ui/textos_qt.h"
#include "util/textos.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace telvimar {

namespace {

constexpr int kAnchoTwips = 5460;
constexpr int kAltoListaTwips = 1500;
// What the window grows by besides the list.
constexpr int kMargenDetallesTwips = 300;

} // namespace

frmConectando::frmConectando(Contexto &ctx, MonitorRAS &monitor, const GanchosMarcado &ganchos, HandleRAS handle,
                             QWidget *parent)
    : QDialog(parent), ctx_(ctx), monitor_(monitor), ganchos_(ganchos), handle_(handle)
{
    setObjectName(QStringLiteral("frmConectando"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromStdString(TextoRecurso(900, {{"|1", ctx_.ConexionActual.Nombre}})));

    imgIcono_ = new QLabel(this);
    imgIcono_->setFixedSize(32, 32);
    PonIcono(kIconoMarcando);
    lblEstado_ = new QLabel(this);
    lblEstado_->setObjectName(QStringLiteral("lblEstado"));
    lblEstado_->setWordWrap(true);
    lblEstado_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cmdCancelar_ = new QPushButton(TextoQt(231), this);
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar_->setAutoDefault(false);
    cmdDetalles_ = new QPushButton(TextoQt(902), this);
    cmdDetalles_->setObjectName(QStringLiteral("cmdDetalles"));
    cmdDetalles_->setAutoDefault(false);
    // The etched line of the two separators: the button shadow over the 3-D highlight.
    linSeparadora_ = new QFrame(this);
    linSeparadora_->setFrameShape(QFrame::HLine);
    linSeparadora_->setFrameShadow(QFrame::Sunken);
    lstEstado_ = new QListWidget(this);
    lstEstado_->setObjectName(QStringLiteral("lstEstado"));
    lstEstado_->setAccessibleName(QStringLiteral("Estado"));
    lstEstado_->setFixedHeight(Pixeles(kAltoListaTwips));
    lstEstado_->setWordWrap(true);
    lstEstado_->setSelectionMode(QAbstractItemView::NoSelection);
    lstEstado_->setFocusPolicy(Qt::NoFocus);
    linSeparadora_->hide();
    lstEstado_->hide();

    auto *estado = new QHBoxLayout;
    estado->addWidget(imgIcono_, 0, Qt::AlignTop);
    estado->addSpacing(6);
    estado->addWidget(lblEstado_, 1);
    auto *botones = new QVBoxLayout;
    botones->addWidget(cmdCancelar_);
    botones->addWidget(cmdDetalles_);
    estado->addSpacing(6);
    estado->addLayout(botones);
    auto *todo = new QVBoxLayout(this);
    todo->setSizeConstraint(QLayout::SetFixedSize);
    todo->addLayout(estado);
    todo->addWidget(linSeparadora_);
    todo->addWidget(lstEstado_);
    lblEstado_->setFixedWidth(Pixeles(kAnchoTwips) - 32 - cmdCancelar_->sizeHint().width() - 40);
    // Room for the longest state, which takes three lines.
    lblEstado_->setMinimumHeight(lblEstado_->fontMetrics().lineSpacing() * 3);

    Timer1_ = new QTimer(this);
    Timer1_->setInterval(kIntervaloMs);
    connect(Timer1_, &QTimer::timeout, this, &frmConectando::Timer1_Timer);
    connect(cmdCancelar_, &QPushButton::clicked, this, &frmConectando::cmdCancelar_Click);
    connect(cmdDetalles_, &QPushButton::clicked, this, [this] { ConDetalles(!conDetalles_); });

    if (ganchos_.Semaforo)
        ganchos_.Semaforo(1);
}

bool frmConectando::Timer1Activo() const { return Timer1_->isActive(); }

void frmConectando::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Only the first time: a message box shown from here gives the window back the focus
    // without a new dial to follow.
    if (activada_)
        return;
    activada_ = true;
    cursor_.emplace(Qt::BusyCursor);
    monitor_.ConexionMarcada(handle_);
    Timer1_->start();
}

void frmConectando::ConDetalles(bool conDetalles)
{
    if (conDetalles == conDetalles_)
        return;
    conDetalles_ = conDetalles;
    linSeparadora_->setVisible(conDetalles);
    lstEstado_->setVisible(conDetalles);
    cmdDetalles_->setText(TextoQt(conDetalles ? 903 : 902));
    layout()->activate();
}

void frmConectando::PonIcono(int numero)
{
    icono_ = numero;
    imgIcono_->setPixmap(imagenes::Numerada(numero).pixmap(32, 32));
}

void frmConectando::MuestraEstado(const std::string &texto)
{
    const QString t = QString::fromStdString(texto);
    lblEstado_->setText(QString::fromStdString(TextoRecurso(908, {{"|1", texto}})));
    lstEstado_->addItem(t);
    lstEstado_->scrollToBottom();
}

void frmConectando::reject()
{
    cmdCancelar_Click();
}

void frmConectando::cmdCancelar_Click()
{
    MuestraEstado(CargaTexto(907));
    if (const std::uint32_t r = monitor_.Backend()->Cuelga(monitor_.ConexionMarcada()); r != kRasCorrecto) {
        RASEngine &motor = *monitor_.Motor();
        motor.RASError().Anota(r);
        // No tick while the message is on screen: it would find the same failure again.
        Timer1_->stop();
        const bool contado = MuestraErrorRAS(ctx_.Dialogos, motor, {NumeroErrorRAS(r), "cmdCancelar", "RAS Failure"});
        Timer1_->start();
        // A failure that stays pending keeps the dial followed until its state cannot be read.
        if (!contado)
            return;
    }
    cancelado_ = true;
}

void frmConectando::Timer1_Timer()
{
    if (cancelado_) {
        if (ganchos_.Semaforo)
            ganchos_.Semaforo(0);
        OlvidaMarcada();
        Descarga();
        return;
    }
    PonIcono(animacion_.Siguiente());

    EstadoConexionRAS estado;
    if (const std::uint32_t r = monitor_.Backend()->LeeEstadoConexion(monitor_.ConexionMarcada(), estado);
        r != kRasCorrecto) {
        Falla(r, true);
        return;
    }
    estadoLeido_ = estado.estado;
    if (estado.error != kRasCorrecto && estado.error != kRasPendiente) {
        Falla(estado.error, false);
        return;
    }
    if (estado.estado != ultimoEstado_) {
        ultimoEstado_ = estado.estado;
        MuestraEstado(monitor_.TextoEstadoRAS(estado.estado));
    }
    if (estado.estado == kRasEstadoConectado) {
        PonIcono(kIconoConectado);
        Descarga();
    }
}

void frmConectando::Falla(std::uint32_t codigo, bool sinEstado)
{
    // The report below waits for the user: a tick meanwhile would report the failure again.
    Timer1_->stop();
    if (ganchos_.Semaforo)
        ganchos_.Semaforo(0);
    if (ctx_.RelojEnMarcha && ganchos_.DetenControlLlamada)
        ganchos_.DetenControlLlamada();
    RASError &error = monitor_.Motor()->RASError();
    error.ErrorNumber(codigo);
    if (!sinEstado) {
        MuestraEstado(error.fcnRASErrorString());
    } else if (ultimoEstadoFallo_ != estadoLeido_) {
        // The state the dial was last seen in.
        ultimoEstadoFallo_ = estadoLeido_;
        MuestraEstado(monitor_.TextoEstadoRAS(estadoLeido_));
    }
    if (const HandleRAS marcada = monitor_.ConexionMarcada())
        monitor_.Backend()->Cuelga(marcada);
    OlvidaMarcada();
    InformaFalloMarcado(ctx_.Dialogos, error, codigo);
    Descarga();
}

void frmConectando::OlvidaMarcada()
{
    // The line is hung up: the program follows no connection of its own, and must not hang up
    // another program's at exit. A dial that connects stays the program's own, metered or not.
    monitor_.ConexionMarcada(0);
}

void frmConectando::Descarga()
{
    Timer1_->stop();
    cursor_.reset();
    QDialog::done(Accepted);
}

} // namespace telvimar
