/*
 * Builds and runs the floating bar: a clock label and a frame of sunken labels, one per
 * PanelBarra, kept in paneles_ beside their data so panels are found by key. ActualizaSize
 * measures each label, fixes its width and then calls ActualizaPnlStatus, which asks ColocaBarra
 * where clock and frame go and fixes the window to that size; a text that should widen a panel
 * needs ActualizaSize called again. The mouse handlers move the bar from any point through agarre_
 * and movidaPorSistema_, while keys, double clicks and right clicks only emit signals for the main
 * window.
 */
#include "ui/frmBarraFlotante.h"

#include "ui/etiquetareloj.h"
#include "ui/menu_teclado.h"
#include "ui/ventanas.h"
#include "ui/textos_qt.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <qdrawutil.h>

namespace telvimar {

frmBarraFlotante::frmBarraFlotante(const std::vector<PanelBarra> &paneles, PuntoPantalla posicion)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("frmBarraFlotante");
    setWindowTitle(TituloQt());
    // Strong focus lets the bar take the keyboard, so keyPressEvent sees Enter, the menu keys and
    // Alt+F4.
    setFocusPolicy(Qt::StrongFocus);

    lblReloj_ = new EtiquetaReloj(this);
    lblReloj_->setObjectName("lblReloj");
    lblReloj_->setToolTip(QStringLiteral("Tiempo"));
    QFont negrita = lblReloj_->font();
    negrita.setBold(true);
    lblReloj_->setFont(negrita);
    // The clock's size comes from these constants, and ColocaBarra reads it back from the label's
    // width and height.
    lblReloj_->setMinimumSize(kAnchoRelojBarra, kAltoRelojBarra);
    lblReloj_->resize(kAnchoRelojBarra, kAltoRelojBarra);

    pnlStatus_ = new QFrame(this);
    pnlStatus_->setObjectName("pnlStatus");
    auto *fila = new QHBoxLayout(pnlStatus_);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(2);
    for (const PanelBarra &datos : paneles) {
        auto *etiqueta = new QLabel(pnlStatus_);
        etiqueta->setObjectName(QString::fromUtf8(datos.Clave.data(), qsizetype(datos.Clave.size())));
        etiqueta->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        etiqueta->setContentsMargins(2, 0, 2, 0);
        etiqueta->setToolTip(QString::fromUtf8(datos.Consejo.data(), qsizetype(datos.Consejo.size())));
        // Panels are either centred or right-aligned, always vertically centred.
        etiqueta->setAlignment(datos.Centrado ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        fila->addWidget(etiqueta);
        paneles_.push_back({datos, etiqueta});
    }

    move(posicion.X, posicion.Y);
    ActualizaSize();
}

const frmBarraFlotante::Panel *frmBarraFlotante::Busca(std::string_view clave) const
{
    // A linear search; with duplicate keys the first panel wins.
    for (const Panel &panel : paneles_)
        if (panel.datos.Clave == clave)
            return &panel;
    return nullptr;
}

bool frmBarraFlotante::TienePanel(std::string_view clave) const { return Busca(clave) != nullptr; }

void frmBarraFlotante::PonPanel(std::string_view clave, const QString &texto)
{
    if (const Panel *panel = Busca(clave))
        panel->etiqueta->setText(texto);
}

QString frmBarraFlotante::TextoPanel(std::string_view clave) const
{
    const Panel *panel = Busca(clave);
    return panel ? panel->etiqueta->text() : QString();
}

void frmBarraFlotante::PonBola(const QPixmap &imagen, const QString &nombre)
{
    // When the settings leave out the panel keyed "Bola", the picture and its name are dropped.
    if (const Panel *panel = Busca("Bola")) {
        panel->etiqueta->setPixmap(imagen);
        panel->etiqueta->setAccessibleName(nombre);
    }
}

void frmBarraFlotante::ActualizaSize()
{
    const QFontMetrics medidas(pnlStatus_->font());
    int ancho = 0;
    // The width comes from the picture when there is one, otherwise from the live text for panels
    // that grow, otherwise from the sample text, so fixed panels keep their width whatever they
    // show.
    for (const Panel &panel : paneles_) {
        int contenido = 0;
        if (!panel.etiqueta->pixmap().isNull())
            contenido = panel.etiqueta->pixmap().deviceIndependentSize().toSize().width();
        else if (panel.datos.CreceConTexto)
            contenido = medidas.horizontalAdvance(panel.etiqueta->text());
        else
            contenido = medidas.horizontalAdvance(QString::fromUtf8(panel.datos.Muestra.data(),
                                                                   qsizetype(panel.datos.Muestra.size())));
        const int anchoPanel = AnchoPanel(panel.datos, contenido);
        panel.etiqueta->setFixedWidth(anchoPanel);
        ancho += anchoPanel;
    }
    // n panels have n-1 gaps; the max keeps zero panels at 0 rather than minus one gap. Panels 40,
    // 60 and 30 wide with spacing 2 give 130 + 2*2 = 134.
    ancho += pnlStatus_->layout()->spacing() * std::max(0, int(paneles_.size()) - 1);
    pnlStatus_->resize(ancho, pnlStatus_->sizeHint().height());
    ActualizaPnlStatus();
}

// The bar keeps its place and fits its parts.
void frmBarraFlotante::ActualizaPnlStatus()
{
    // The fixed size stops the window from being resized away from the layout ColocaBarra
    // computed.
    const GeometriaBarra g =
        ColocaBarra(lblReloj_->width(), lblReloj_->height(), pnlStatus_->width(), pnlStatus_->height());
    lblReloj_->move(g.IzquierdaReloj, g.ArribaReloj);
    pnlStatus_->move(g.IzquierdaEstado, g.ArribaEstado);
    setFixedSize(g.Ancho, g.Alto);
}

void frmBarraFlotante::PonSiempreVisible(bool siempre)
{
    telvimar::PonSiempreVisible(this, siempre);
}

// ---- Mouse and keys -------------------------------------------------------------------------

void frmBarraFlotante::mousePressEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton) {
        // The grab point is in bar coordinates, and a new press clears any earlier system move.
        agarre_ = evento->position().toPoint();
        movidaPorSistema_ = false;
    }
    evento->accept();
}

void frmBarraFlotante::mouseMoveEvent(QMouseEvent *evento)
{
    // Moves are ignored without a recorded press, without the left button held, or once the
    // desktop has taken over the drag.
    if (!agarre_ || !(evento->buttons() & Qt::LeftButton) || movidaPorSistema_)
        return;
    const QPoint recorrido = evento->position().toPoint() - *agarre_;
    // Below the drag distance a press is still a click, so double and right clicks do not nudge
    // the bar.
    if (recorrido.manhattanLength() < QApplication::startDragDistance())
        return;
    // The desktop drags the bar as by a caption when it can; otherwise it follows the pointer.
    if (windowHandle() && windowHandle()->startSystemMove()) {
        movidaPorSistema_ = true;
        return;
    }
    // Subtracting the grab point keeps it under the pointer: grabbed at (10,5) with the pointer at
    // (300,200), the bar goes to (290,195).
    move(evento->globalPosition().toPoint() - *agarre_);
}

void frmBarraFlotante::mouseReleaseEvent(QMouseEvent *evento)
{
    if (evento->button() == Qt::LeftButton)
        agarre_.reset();
    else if (evento->button() == Qt::RightButton)
        emit MenuPedido(evento->globalPosition().toPoint());
    evento->accept();
}

void frmBarraFlotante::mouseDoubleClickEvent(QMouseEvent *evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // Forgetting the grab keeps the double click's second press from turning into a drag.
    agarre_.reset();
    if (lblReloj_->geometry().contains(evento->position().toPoint()))
        emit RestaurarPedido();
    else if (pnlStatus_->geometry().contains(evento->position().toPoint()))
        emit AyudaPedida(kContextoAyuda);
}

void frmBarraFlotante::keyPressEvent(QKeyEvent *evento)
{
    // Alt+F4 delivered to the bar hides it instead of closing it.
    if (evento->key() == Qt::Key_F4 && evento->modifiers() == Qt::AltModifier) {
        hide();
        return;
    }
    if (EsTeclaMenu(evento)) {
        emit MenuPedido(PuntoMenuTeclado(this));
        return;
    }
    const bool intro = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // Only the keypad modifier is allowed, for keypad Enter; Enter with any other modifier goes to
    // the base handler.
    if (intro && !(evento->modifiers() & ~Qt::KeypadModifier)) {
        emit RestaurarPedido();
        return;
    }
    QWidget::keyPressEvent(evento);
}

// Closing it from the desktop (Alt+F4 through the window manager) only hides it; it comes back
// from the notification icon or the main window.
void frmBarraFlotante::closeEvent(QCloseEvent *evento)
{
    // Only closes from the window system are turned into a hide; close() called by the program
    // still closes the bar.
    if (evento->spontaneous()) {
        evento->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(evento);
}

void frmBarraFlotante::moveEvent(QMoveEvent *evento)
{
    QWidget::moveEvent(evento);
    emit Movida(pos());
}

// A raised border all round, as a window without a caption has.
void frmBarraFlotante::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    // Passing false draws the panel raised, kBordeBarra wide, and fills it with the window brush.
    qDrawShadePanel(&pintor, rect(), palette(), false, kBordeBarra, &palette().brush(QPalette::Window));
}

} // namespace telvimar
