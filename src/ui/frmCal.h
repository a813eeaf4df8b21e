#pragma once

#include "platform/reloj.h"

#include <QDialog>

namespace telvimar {

class SuperficieCalendario;

// The date picker: one month with the chosen day marked, arrows for the month, the keyboard
// for days, weeks and months.
class frmCal final : public QDialog {
    Q_OBJECT
public:
    explicit frmCal(const Reloj &reloj, QWidget *parent = nullptr);

    // The date chosen; until Aceptar, the one set.
    FechaHora Fecha() const { return fecha_; }
    void PonFecha(FechaHora fecha);

    SuperficieCalendario *Superficie() const { return Picture1_; }

    // What a window that asks for a date does: the picker over it on `fecha`; the date chosen,
    // or `fecha` again when the user cancels.
    static FechaHora PideFecha(const Reloj &reloj, QWidget *dueno, FechaHora fecha);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void Acepta();
    void MueveFlechas(int valor);

    SuperficieCalendario *Picture1_ = nullptr;
    FechaHora fecha_{};
};

} // namespace telvimar
