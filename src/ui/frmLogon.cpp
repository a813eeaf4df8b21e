/*
 * Builds the dialog that asks for the user name and password of one dial-up phonebook entry and
 * then starts the dial through the engine held by the MonitorRAS. NumeroConexionRAS must run
 * before Aceptar: it records the entry's index, fills both boxes from the entry and titles the
 * window with its name. Until then the index stays at -1, and Aceptar only closes the dialog.
 * Aceptar closes the dialog first; then Marca may write the typed credentials back into the entry,
 * runs the optional start hook, adds the connection and runs the end hook when the clock is not
 * running. Errors thrown as ExcepcionRAS, or left pending in the engine, go to the program's
 * dialogs.
 */
#include "ui/frmLogon.h"

#include "control/contexto.h"
#include "dialup/monitorras.h"
#include "ui/imagenes.h"
#include "ui/textos_qt.h"
#include "ui/ventanas.h"
#include "util/textos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace telvimar {

// The context, the monitor and the hooks are held by reference, so all three must outlive the
// dialog; the widgets are children of the dialog and go with it.
frmLogon::frmLogon(Contexto &ctx, MonitorRAS &monitor, const GanchosMarcado &ganchos, QWidget *parent)
    : QDialog(parent), ctx_(ctx), monitor_(monitor), ganchos_(ganchos)
{
    setObjectName(QStringLiteral("frmLogon"));
    // Only the title bar's context-help button is removed; the other window flags stay as QDialog
    // set them.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    imgRas_ = new QLabel(this);
    imgRas_->setPixmap(imagenes::Numerada(kIconoLogon).pixmap(32, 32));
    imgRas_->setFixedSize(32, 32);
    lblEscriba_ = new QLabel(TextoQt(851), this);
    lblEscriba_->setWordWrap(true);

    txtNombre_ = new QLineEdit(this);
    txtNombre_->setObjectName(QStringLiteral("txtNombre"));
    txtContrasena_ = new QLineEdit(this);
    txtContrasena_->setObjectName(QStringLiteral("txtContrasena"));
    txtContrasena_->setEchoMode(QLineEdit::Password);
    txtContrasena_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    SeleccionaTodo(txtNombre_);
    SeleccionaTodo(txtContrasena_);
    auto *lblNombre = new QLabel(TextoQt(852), this);
    lblNombre->setBuddy(txtNombre_);
    auto *lblContrasena = new QLabel(TextoQt(853), this);
    lblContrasena->setBuddy(txtContrasena_);

    chkGuardarContrasena_ = new QCheckBox(TextoQt(855), this);
    chkGuardarContrasena_->setObjectName(QStringLiteral("chkGuardarContrasena"));
    // The box starts from the program-wide setting; Marca writes the box's state back to that
    // setting when it runs.
    chkGuardarContrasena_->setChecked(ctx_.Configuracion.GuardarContraseñas);

    cmdAceptar_ = new QPushButton(TextoQt(230), this);
    cmdAceptar_->setObjectName(QStringLiteral("cmdAceptar"));
    // As the default button, Aceptar is pressed by Enter from either text box.
    cmdAceptar_->setDefault(true);
    cmdCancelar_ = new QPushButton(TextoQt(231), this);
    cmdCancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    cmdEditarConexion_ = new QPushButton(TextoQt(854), this);
    cmdEditarConexion_->setObjectName(QStringLiteral("cmdEditarConexion"));
    // Until the connection properties dialog is part of the program there is nothing to open.
    cmdEditarConexion_->setEnabled(static_cast<bool>(ganchos_.PropiedadesConexion));

    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(imgRas_, 0, Qt::AlignTop);
    cabecera->addSpacing(8);
    cabecera->addWidget(lblEscriba_, 1);
    auto *campos = new QGridLayout;
    campos->addWidget(lblNombre, 0, 0);
    campos->addWidget(txtNombre_, 0, 1);
    campos->addWidget(lblContrasena, 1, 0);
    campos->addWidget(txtContrasena_, 1, 1);
    campos->addWidget(chkGuardarContrasena_, 2, 1);
    campos->setColumnMinimumWidth(1, 180);
    auto *izquierda = new QVBoxLayout;
    izquierda->addLayout(cabecera);
    izquierda->addSpacing(6);
    izquierda->addLayout(campos);
    izquierda->addStretch(1);
    auto *botones = new QVBoxLayout;
    botones->addWidget(cmdAceptar_);
    botones->addWidget(cmdCancelar_);
    botones->addSpacing(10);
    botones->addWidget(cmdEditarConexion_);
    botones->addStretch(1);
    auto *todo = new QHBoxLayout(this);
    todo->addLayout(izquierda, 1);
    todo->addSpacing(10);
    todo->addLayout(botones);
    // Taken only after every widget is in the layout; the longer title set later by
    // NumeroConexionRAS does not resize the dialog.
    setFixedSize(sizeHint());

    connect(cmdAceptar_, &QPushButton::clicked, this, &frmLogon::cmdAceptar_Click);
    // Cancelar only rejects: nothing is dialed and neither the entry nor the settings change.
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdEditarConexion_, &QPushButton::clicked, this, [this] {
        // Checked again at click time, so a missing hook turns the click into a no-op rather than
        // a call on an empty function.
        if (ganchos_.PropiedadesConexion)
            ganchos_.PropiedadesConexion(static_cast<QWidget *>(this));
    });
}

void frmLogon::NumeroConexionRAS(int indice)
{
    indice_ = indice;
    // The entry is looked up by index each time. For example, index 2 fills the boxes with entry
    // 2's stored user name and password, and that entry's name replaces "|1" in text 850 for the
    // title.
    const PhoneEntry &entrada = monitor_.Motor()->PhoneEntries(indice);
    txtNombre_->setText(QString::fromStdString(entrada.UserName()));
    txtContrasena_->setText(QString::fromStdString(entrada.Password()));
    strNombreConexionRAS_ = entrada.EntryName();
    setWindowTitle(QString::fromStdString(TextoRecurso(850, {{"|1", strNombreConexionRAS_}})));
}

void frmLogon::cmdAceptar_Click()
{
    // The dialog leaves the screen now; the dial goes on behind the progress window.
    done(Accepted);
    // Reached after done(), so when there is no engine or NumeroConexionRAS was never called
    // (index still -1), the dialog simply closes without dialing.
    RASEngine *motor = monitor_.Motor();
    if (!motor || indice_ < 0)
        return;
    // An ExcepcionRAS from Marca is shown through MuestraErrorRAS with its failure code instead of
    // leaving the slot.
    try {
        Marca();
    } catch (const ExcepcionRAS &e) {
        MuestraErrorRAS(ctx_.Dialogos, *motor, e.Fallo());
    }
}

void frmLogon::Marca()
{
    RASEngine &motor = *monitor_.Motor();
    // The boxes are still readable here: done() only hid the dialog and did not destroy its
    // widgets.
    const std::string usuario = txtNombre_->text().toStdString();
    const std::string contrasena = txtContrasena_->text().toStdString();
    // The password goes to the dial-up service's own store, never to the program's settings.
    ctx_.Configuracion.GuardarContraseñas = chkGuardarContrasena_->isChecked();
    // The credentials are written into the phonebook entry only when the box is checked; when it
    // is unchecked, the entry keeps whatever it already held.
    if (chkGuardarContrasena_->isChecked()) {
        PhoneEntry &entrada = motor.PhoneEntries(indice_);
        entrada.UserName(usuario);
        entrada.Password(contrasena);
    }
    // Both hooks are optional; an unset one is skipped.
    if (ganchos_.MarcaCodigosInicio)
        ganchos_.MarcaCodigosInicio();

    // The typed credentials go to the new connection whether or not they were saved in the entry.
    motor.Connections().AddConnection(strNombreConexionRAS_, "", "", usuario, contrasena, "", true);

    // The end hook runs only while ctx_.RelojEnMarcha is false.
    if (!ctx_.RelojEnMarcha && ganchos_.MarcaCodigosFin)
        ganchos_.MarcaCodigosFin();
    // A failure the engine records instead of throwing is shown here; a FalloRAS that converts to
    // false counts as no failure.
    if (const FalloRAS pendiente = motor.ErrorPendiente())
        MuestraErrorRAS(ctx_.Dialogos, motor, pendiente);
}

} // namespace telvimar
