#pragma once

#include "dialup/marcado.h"
#include "dialup/redsimulada.h"

#include <functional>

class QDialog;
class QWidget;

namespace telvimar {

struct Contexto;
class ControlLlamadas;
class MonitorRAS;

// The windows of dial-up networking, opened where the rest of the program asks for them: the
// logon dialog and the progress window of a dial, the connection information, and the entry
// dialogs of the simulated network. It plugs into the monitor while it lives.
class VentanasATR final : private EditorEntradaSimulada {
public:
    // Shows a modal window over its owner (the screen when null) and gives its result.
    using EjecutaModal = std::function<int(QDialog &dialogo, QWidget *dueno)>;

    VentanasATR(Contexto &ctx, MonitorRAS &monitor, GanchosMarcado ganchos, EjecutaModal ejecuta);
    ~VentanasATR() override;
    VentanasATR(const VentanasATR &) = delete;
    VentanasATR &operator=(const VentanasATR &) = delete;

    // Dials through the call controller: its traffic light, its stop and its line-service codes
    // for the end; and the controller's Conectar opens the logon dialog here, over `principal`.
    void Une(ControlLlamadas &control, QWidget *principal);

    // The logon dialog for the phonebook entry at that index, which dials it on Aceptar.
    void MuestraLogon(int indiceEntrada, QWidget *dueno);
    // The information of the first active connection, when there is one.
    void MuestraInfoConexion(QWidget *dueno);
    // The dial-up service's new-entry dialog over `dueno`; a failure is shown.
    void NuevaEntrada(QWidget *dueno);

    GanchosMarcado &Ganchos() { return ganchos_; }

private:
    // Follows a dial of the program's own in the progress window until the dial has ended.
    void SigueMarcado(HandleRAS handle);
    RedSimulada *Red();

    // EditorEntradaSimulada
    bool Edita(void *propietaria, RedSimulada &red, EntradaSimulada &entrada, bool nueva) override;

    Contexto &ctx_;
    MonitorRAS &monitor_;
    GanchosMarcado ganchos_;
    EjecutaModal ejecuta_;
    QWidget *duenoMarcado_ = nullptr;
};

} // namespace telvimar
