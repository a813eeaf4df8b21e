#pragma once

#include <QDialog>

#include <functional>

class QPushButton;

namespace telvimar {

// "Estado de la llamada": the number is ringing; the user lifts the handset and either starts
// metering (Hablar) or gives up (Colgar). Either way the window closes and the modem is let go.
class frmEstadoLlamada final : public QDialog {
    Q_OBJECT
public:
    // `hablar` starts metering the call.
    explicit frmEstadoLlamada(std::function<void()> hablar, QWidget *parent = nullptr);

    QPushButton *cmdHablar() const { return cmdHablar_; }
    QPushButton *cmdColgar() const { return cmdColgar_; }

private:
    std::function<void()> hablar_;
    QPushButton *cmdHablar_ = nullptr;
    QPushButton *cmdColgar_ = nullptr;
};

} // namespace telvimar
