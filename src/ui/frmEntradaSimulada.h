#pragma once

#include "dialup/redsimulada.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace telvimar {

// A phonebook entry of the simulated dial-up network, new or to be changed. Aceptar keeps the
// dialog open, saying why, while the network finds something wrong with the entry.
class frmEntradaSimulada final : public QDialog {
    Q_OBJECT
public:
    frmEntradaSimulada(RedSimulada &red, const EntradaSimulada &entrada, bool nueva, QWidget *parent = nullptr);

    // The entry as the dialog holds it now.
    EntradaSimulada Entrada() const;

    QLineEdit *txtNombre() const { return txtNombre_; }
    QLineEdit *txtNumero() const { return txtNumero_; }
    QLineEdit *txtUsuario() const { return txtUsuario_; }
    QComboBox *cboFalla() const { return cboFalla_; }
    QLabel *lblProblema() const { return lblProblema_; }
    QPushButton *cmdAceptar() const { return cmdAceptar_; }

public slots:
    void accept() override;

private:
    RedSimulada &red_;
    EntradaSimulada entrada_;
    bool nueva_;
    QLineEdit *txtNombre_ = nullptr;
    QLineEdit *txtNumero_ = nullptr;
    QLineEdit *txtUsuario_ = nullptr;
    QLineEdit *txtDominio_ = nullptr;
    QLineEdit *txtDispositivo_ = nullptr;
    QLineEdit *txtTipoDispositivo_ = nullptr;
    QComboBox *cboFalla_ = nullptr;
    QLabel *lblProblema_ = nullptr;
    QPushButton *cmdAceptar_ = nullptr;
};

} // namespace telvimar
