#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace telvimar {

struct Contexto;
class Marcador;

// "Marcador": the voice dialer. It dials the number through the modem and waits in the call's
// state window for the user to talk or hang up; then the modem is let go and it closes.
class frmMarcadorTelefono final : public QDialog {
    Q_OBJECT
public:
    // `esperaLlamada` shows the call's state window modally once the number is ringing.
    frmMarcadorTelefono(Contexto &ctx, std::vector<std::string> tarifas, Marcador &marcador,
                        std::function<void()> esperaLlamada, QWidget *parent = nullptr);

    void cmdMarcar_Click();

    QLineEdit *txtNumeroTelefono() const { return txtNumeroTelefono_; }
    QComboBox *cboTarifa() const { return cboTarifa_; }
    QPushButton *cmdMarcar() const { return cmdMarcar_; }
    QPushButton *cmdNumero(int i) const { return cmdNumero_[static_cast<std::size_t>(i)]; }
    QRadioButton *optMarcarPor(int i) const { return optMarcarPor_[static_cast<std::size_t>(i)]; }

private:
    void txtNumeroTelefono_Change();
    void TeclaPulsada(int i);

    Contexto &ctx_;
    Marcador &marcador_;
    std::function<void()> esperaLlamada_;
    QLineEdit *txtNumeroTelefono_ = nullptr;
    QComboBox *cboTarifa_ = nullptr;
    QPushButton *cmdMarcar_ = nullptr;
    std::array<QPushButton *, 12> cmdNumero_{};
    std::array<QRadioButton *, 2> optMarcarPor_{};
};

} // namespace telvimar
