#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace telvimar {

struct Contexto;
class frmPrincipal;

// Every modal window of the program opens the same way: the hourglass while it is made ready,
// the main window's always-on-top state suspended while it is shown (so that it never covers
// the dialog), centred over its owner, and counted in ModalesAbiertos while it is open.
class Modales {
public:
    // Until the main window exists, modal windows centre on the screen and nothing is counted.
    void Asocia(Contexto &ctx, frmPrincipal &principal);

    // The window a modal window opened now belongs to: the modal window open, else the main
    // window, else the active window; null when there is none.
    QWidget *Dueno() const;
    // Shows the dialog modally, centred over `dueno` (the screen when null), and gives its result.
    int Ejecuta(QDialog &dialogo, QWidget *dueno);

private:
    Contexto *ctx_ = nullptr;
    frmPrincipal *principal_ = nullptr;
};

// Call detection as the main window switches it round a modal window; empty while there is
// no call controller.
struct InterruptorControl {
    std::function<bool()> Habilitado;
    std::function<void(bool)> Habilitar;
};

// Call detection off for as long as it lives, then put back as it was.
class ControlSuspendido {
public:
    explicit ControlSuspendido(const InterruptorControl &control)
        : control_(control), habilitado_(control.Habilitado ? control.Habilitado() : false)
    {
        if (control_.Habilitar)
            control_.Habilitar(false);
    }
    ~ControlSuspendido()
    {
        if (control_.Habilitar)
            control_.Habilitar(habilitado_);
    }
    ControlSuspendido(const ControlSuspendido &) = delete;
    ControlSuspendido &operator=(const ControlSuspendido &) = delete;

private:
    const InterruptorControl &control_;
    bool habilitado_;
};

// Through `modales` in the program; a window made without them (in a test) runs it plainly.
int AbreModal(Modales *modales, QDialog &dialogo, QWidget *dueno);

} // namespace telvimar
