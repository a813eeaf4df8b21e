#pragma once

#include "desktop/consejos.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace telvimar {

// The tip of the day. Aceptar, also the cancel button answering Esc, keeps the check box's
// choice in MostraTip(); the close box leaves the setting as it was.
class frmTip final : public QDialog {
    Q_OBJECT
public:
    // `r` in [0, 1) picks the first tip.
    frmTip(bool mostraTip, double r, QWidget *parent = nullptr);

    bool MostraTip() const { return mostraTip_; }
    const Consejos &Consejo() const { return consejos_; }

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void MuestraConsejo();

    Consejos consejos_;
    bool mostraTip_;
    QLabel *lblTip_ = nullptr;
    QCheckBox *chkVerCadaVez_ = nullptr;
    QPushButton *cmdAceptar_ = nullptr;
};

class Modales;

// The tip window, modal over `dueno`, starting on a tip picked at random: the new MostraTip.
bool MuestraConsejo(bool mostraTip, QWidget *dueno, Modales *modales);

} // namespace telvimar
