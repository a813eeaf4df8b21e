#pragma once

#include "desktop/ayuda.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace telvimar {

struct Contexto;
class CajaNumero;
class DialogosComunes;

// The band dialog: the hours, steps, cycle and clock colours of one band of a tariff.
class frmTramo final : public QDialog {
    Q_OBJECT
public:
    frmTramo(Contexto &ctx, DialogosComunes &comunes, QWidget *parent = nullptr);

    // The band shown; after the dialog closes, the band accepted, or "" when cancelled.
    const std::string &strTramo() const { return strTramo_; }
    void PonStrTramo(std::string_view tramo);
    // Limits the hours offered for a new band between `anterior` and `siguiente` (the bands
    // before and after it; `siguiente` empty when there is none), showing each hour at its
    // upper limit.
    void Restringe(std::string_view anterior, std::string_view siguiente);
    // Limits the start's hour and minute, as for the first and the last band.
    void LimitaInicio(int horaMaxima, int minutoMaximo);

    // Help on the band dialog; without it the Ayuda button is disabled.
    void PonAyuda(std::function<void(int contexto, QWidget *sobre)> ayuda);
    static constexpr int kContextoAyuda = kAyudaTramo;

    // The clock colours of the sample, 0x00BBGGRR.
    std::uint32_t ColorFondo() const { return fondo_; }
    std::uint32_t ColorDigitos() const { return digitos_; }
    // Opens the colour dialog on the digits (true) or on the background.
    void EligeColor(bool digitos);

    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Acepta();
    void PintaMuestra();

    Contexto &ctx_;
    DialogosComunes &comunes_;
    std::string strTramo_;
    std::uint32_t fondo_ = 0;
    std::uint32_t digitos_ = 0x00FF00;
    std::function<void(int, QWidget *)> ayuda_;

    CajaNumero *txtPasosIniciales_ = nullptr;
    QLineEdit *txtDuracionCiclo_ = nullptr;
    CajaNumero *txtInicio_[2] = {};
    CajaNumero *txtFinal_[2] = {};
    QLabel *lblReloj_ = nullptr;
    QMenu *mnuColor_ = nullptr;
    QPushButton *cmdAyuda_ = nullptr;
};

} // namespace telvimar
