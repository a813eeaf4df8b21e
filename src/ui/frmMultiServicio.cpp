/*
 * Shows a small wait window with an information icon and one line of text while a line-service
 * code is dialed, filling the VentanaEspera role through MuestraEspera and CierraEspera.
 * MuestraEspera can be called several times in a row: the first call starts a wait cursor, and
 * later calls only change the text, resize and re-center. CierraEspera hides the window and ends
 * the cursor.
 */
#include "ui/frmMultiServicio.h"

#include "ui/cursor_espera.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace telvimar {

frmMultiServicio::frmMultiServicio(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMultiServicio"));
    setWindowTitle(QStringLiteral("Espere un momento, por favor"));
    auto *image1 = new QLabel(this);
    image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    image1->setFixedSize(32, 32);
    lblOperacion_ = new QLabel(this);
    lblOperacion_->setObjectName(QStringLiteral("lblOperacion"));
    auto *todo = new QHBoxLayout(this);
    todo->addWidget(image1);
    todo->addSpacing(8);
    todo->addWidget(lblOperacion_, 1);
}

frmMultiServicio::~frmMultiServicio() = default;

void frmMultiServicio::MuestraEspera(const std::string &texto)
{
    // The cursor is created only once, so repeated calls keep a single wait cursor until
    // CierraEspera resets it.
    if (!cursor_)
        cursor_.emplace();
    lblOperacion_->setText(QString::fromStdString(texto));
    // 3780 x 840 twips, at 15 per pixel, or wider for a longer text.
    setFixedSize(std::max(252, sizeHint().width()), std::max(56, sizeHint().height()));
    CentraVentana(this);
    // While another modal window is active, this one is kept hidden, but its text and size are
    // still updated.
    if (QApplication::activeModalWidget())
        hide();
    else
        show();
}

void frmMultiServicio::CierraEspera()
{
    hide();
    cursor_.reset();
}

} // namespace telvimar
