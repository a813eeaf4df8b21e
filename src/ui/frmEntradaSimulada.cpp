/*
 * Builds the dialog that edits one phonebook entry of the simulated network. The constructor fills
 * line edits and a failure combo from the given entry, Entrada() reads them back over a copy of
 * that entry, and accept() asks the network about the result before closing. The RedSimulada is
 * held by reference, must outlive the dialog, and supplies both the failure texts and the check. A
 * non-empty problem leaves the dialog open with its text in a red label, so Aceptar can be pressed
 * again after editing.
 */
#include "ui/frmEntradaSimulada.h"

#include "ui/textos_qt.h"
#include "ui/ventanas.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace telvimar {

frmEntradaSimulada::frmEntradaSimulada(RedSimulada &red, const EntradaSimulada &entrada, bool nueva, QWidget *parent)
    : QDialog(parent), red_(red), entrada_(entrada), nueva_(nueva)
{
    setObjectName(QStringLiteral("frmEntradaSimulada"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A new entry has no name yet, so only the caption for an existing entry quotes its name.
    setWindowTitle(nueva ? QStringLiteral("Nueva entrada de la red simulada")
                         : QStringLiteral("Entrada %1 de la red simulada").arg(Qs(entrada.nombre)));

    auto *aviso = new QLabel(QStringLiteral("Esta agenda es la de la red de acceso telefónico simulada de Telvimar: "
                                            "sus llamadas no usan el módem."),
                             this);
    aviso->setWordWrap(true);

    // Each box starts with its field's text, is at least 240 pixels wide and goes through
    // SeleccionaTodo; capturing this makes every box a child of the dialog.
    const auto caja = [this](const std::string &texto) {
        auto *c = new QLineEdit(Qs(texto), this);
        c->setMinimumWidth(240);
        SeleccionaTodo(c);
        return c;
    };
    txtNombre_ = caja(entrada.nombre);
    txtNombre_->setObjectName(QStringLiteral("txtNombre"));
    // The name is how the program's connections know the entry: it stays as it is.
    txtNombre_->setEnabled(nueva);
    txtNumero_ = caja(entrada.numero);
    txtNumero_->setObjectName(QStringLiteral("txtNumero"));
    txtUsuario_ = caja(entrada.usuario);
    txtUsuario_->setObjectName(QStringLiteral("txtUsuario"));
    txtDominio_ = caja(entrada.dominio);
    txtDispositivo_ = caja(entrada.dispositivo);
    txtTipoDispositivo_ = caja(entrada.tipoDispositivo);
    cboFalla_ = new QComboBox(this);
    cboFalla_->setObjectName(QStringLiteral("cboFalla"));
    // Each item's data holds a failure code: 0 for the no-failure item, and for every other item
    // the code from RedSimulada::Fallas() shown beside the network's text for it.
    cboFalla_->addItem(QStringLiteral("Ninguno: las llamadas conectan"), 0u);
    for (const FallaSimulada &f : RedSimulada::Fallas()) {
        std::string texto;
        red_.TextoError(f.codigo, texto);
        cboFalla_->addItem(QStringLiteral("%1: %2").arg(f.codigo).arg(Qs(texto)), f.codigo);
    }
    // findData gives -1 when the entry's code is not in the list, and max turns that into index 0.
    // For example, an entry with falla 7 that Fallas() lacks opens on "Ninguno".
    cboFalla_->setCurrentIndex(std::max(0, cboFalla_->findData(entrada.falla)));

    // Hidden until accept() finds a problem; after that it stays shown and holds the latest text.
    lblProblema_ = new QLabel(this);
    lblProblema_->setObjectName(QStringLiteral("lblProblema"));
    lblProblema_->setWordWrap(true);
    lblProblema_->setStyleSheet(QStringLiteral("color: #b00000"));
    lblProblema_->hide();

    auto *botones = new QDialogButtonBox(this);
    cmdAceptar_ = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    cmdAceptar_->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar_->setDefault(true);
    botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    connect(botones, &QDialogButtonBox::accepted, this, &frmEntradaSimulada::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &frmEntradaSimulada::reject);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Nombre de la entrada:"), txtNombre_);
    campos->addRow(QStringLiteral("Número de &teléfono:"), txtNumero_);
    campos->addRow(QStringLiteral("Nombre de &usuario:"), txtUsuario_);
    campos->addRow(QStringLiteral("&Dominio:"), txtDominio_);
    campos->addRow(QStringLiteral("D&ispositivo:"), txtDispositivo_);
    campos->addRow(QStringLiteral("Tipo de dis&positivo:"), txtTipoDispositivo_);
    campos->addRow(QStringLiteral("&Fallo simulado:"), cboFalla_);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(aviso);
    todo->addLayout(campos);
    todo->addWidget(lblProblema_);
    todo->addWidget(botones);
    // SetFixedSize holds the dialog at its layout's size, so showing the problem label grows the
    // window instead of squeezing the fields.
    todo->setSizeConstraint(QLayout::SetFixedSize);
}

EntradaSimulada frmEntradaSimulada::Entrada() const
{
    // Starts from the entry passed in, so any field without a box here keeps its value.
    EntradaSimulada e = entrada_;
    e.nombre = txtNombre_->text().toStdString();
    // Only the number is trimmed; the other texts are taken exactly as typed.
    e.numero = txtNumero_->text().trimmed().toStdString();
    e.usuario = txtUsuario_->text().toStdString();
    e.dominio = txtDominio_->text().toStdString();
    e.dispositivo = txtDispositivo_->text().toStdString();
    e.tipoDispositivo = txtTipoDispositivo_->text().toStdString();
    // Gives back the code stored as item data in the constructor, which is 0 for the no-failure
    // item.
    e.falla = cboFalla_->currentData().toUInt();
    return e;
}

void frmEntradaSimulada::accept()
{
    // The network judges the entry as the boxes hold it now, told whether it is new; an empty
    // string means nothing is wrong.
    const std::string problema = red_.ProblemaEntrada(Entrada(), nueva_);
    if (problema.empty()) {
        QDialog::accept();
        return;
    }
    // A problem keeps the dialog open, and the label shows the most recent problem.
    lblProblema_->setText(Qs(problema));
    lblProblema_->show();
}

} // namespace telvimar
