#pragma once

#include "dialup/marcado.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace telvimar {

struct Contexto;
class MonitorRAS;

// "Conectar a": the user name and password for a phonebook entry, then the dial itself. Aceptar
// hides the dialog and dials behind the progress window; whoever opened it unloads it.
class frmLogon final : public QDialog {
    Q_OBJECT
public:
    frmLogon(Contexto &ctx, MonitorRAS &monitor, const GanchosMarcado &ganchos, QWidget *parent = nullptr);

    // The phonebook entry to dial, by its index in the engine's last enumeration.
    void NumeroConexionRAS(int indice);
    const std::string &NombreConexionRAS() const { return strNombreConexionRAS_; }

    void cmdAceptar_Click();

    QLineEdit *txtNombre() const { return txtNombre_; }
    QLineEdit *txtContrasena() const { return txtContrasena_; }
    QCheckBox *chkGuardarContrasena() const { return chkGuardarContrasena_; }
    QPushButton *cmdAceptar() const { return cmdAceptar_; }
    QPushButton *cmdCancelar() const { return cmdCancelar_; }
    QPushButton *cmdEditarConexion() const { return cmdEditarConexion_; }

private:
    void Marca();

    Contexto &ctx_;
    MonitorRAS &monitor_;
    const GanchosMarcado &ganchos_;
    int indice_ = -1;
    std::string strNombreConexionRAS_;

    QLabel *imgRas_ = nullptr;
    QLabel *lblEscriba_ = nullptr;
    QLineEdit *txtNombre_ = nullptr;
    QLineEdit *txtContrasena_ = nullptr;
    QCheckBox *chkGuardarContrasena_ = nullptr;
    QPushButton *cmdAceptar_ = nullptr;
    QPushButton *cmdCancelar_ = nullptr;
    QPushButton *cmdEditarConexion_ = nullptr;
};

} // namespace telvimar
