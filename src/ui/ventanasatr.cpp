/*
 * Opens the dial-up windows on request and ties itself into the dial-up monitor and the call
 * controller. The constructor registers it as the monitor's dial follower and, on a simulated
 * network, as that network's entry editor; the destructor clears both. Every window runs modally
 * through the ejecuta_ function it was given.
 */
#include "ui/ventanasatr.h"

#include "control/contexto.h"
#include "control/control_llamadas.h"
#include "dialup/monitorras.h"
#include "ui/frmConectando.h"
#include "ui/frmEntradaSimulada.h"
#include "ui/frmInfoConexion.h"
#include "ui/frmLogon.h"

#include <QWidget>

namespace telvimar {

VentanasATR::VentanasATR(Contexto &ctx, MonitorRAS &monitor, GanchosMarcado ganchos, EjecutaModal ejecuta)
    : ctx_(ctx), monitor_(monitor), ganchos_(std::move(ganchos)),
      ejecuta_(std::move(ejecuta))
{
    monitor_.FijaSeguimientoMarcado([this](HandleRAS handle) { SigueMarcado(handle); });
    if (RedSimulada *red = Red())
        red->FijaEditor(this);
}

VentanasATR::~VentanasATR()
{
    monitor_.FijaSeguimientoMarcado({});
    if (RedSimulada *red = Red())
        red->FijaEditor(nullptr);
}

void VentanasATR::Une(ControlLlamadas &control, QWidget *principal)
{
    // These hooks hold the controller by reference, so it must outlive them.
    ganchos_.Semaforo = [&control](int estado) { control.Semaforo(estado); };
    ganchos_.DetenControlLlamada = [&control] { control.DetenControlLlamada(); };
    // The codes are the controller's, whoever sets them.
    ganchos_.MarcaCodigosFin = [&control] {
        // The controller's hook is read at each call, so one set on it later still takes effect.
        if (control.Ganchos().MarcaCodigosFin)
            control.Ganchos().MarcaCodigosFin();
    };
    control.Ganchos().MuestraLogon = [this, principal](int indice) { MuestraLogon(indice, principal); };
}

RedSimulada *VentanasATR::Red() { return dynamic_cast<RedSimulada *>(monitor_.Backend()); }

void VentanasATR::MuestraLogon(int indiceEntrada, QWidget *dueno)
{
    if (!monitor_.Motor())
        return;
    frmLogon logon(ctx_, monitor_, ganchos_, dueno);
    logon.NumeroConexionRAS(indiceEntrada);
    // duenoMarcado_ is set only while the logon dialog runs, so a dial it starts gets its progress
    // window owned by that same window; afterwards it is null again.
    duenoMarcado_ = dueno;
    ejecuta_(logon, dueno);
    duenoMarcado_ = nullptr;
}

void VentanasATR::SigueMarcado(HandleRAS handle)
{
    // Owned by the main window, so that it has no taskbar button of its own; centred on the
    // screen.
    frmConectando conectando(ctx_, monitor_, ganchos_, handle, duenoMarcado_);
    ejecuta_(conectando, nullptr);
}

void VentanasATR::MuestraInfoConexion(QWidget *dueno)
{
    RASEngine *motor = monitor_.Motor();
    if (!monitor_.HayATR() || !motor)
        return;
    Connections &conexiones = motor->Connections();
    // The count is read before LimpiaErrorPendiente clears any error the read left.
    const bool hay = conexiones.Count() > 0;
    // Whatever went wrong reading the connections, the click just shows nothing.
    motor->LimpiaErrorPendiente();
    if (!hay)
        return;
    frmInfoConexion info(conexiones.Item(0), monitor_.VelocidadConexion(), dueno);
    ejecuta_(info, dueno);
}

void VentanasATR::NuevaEntrada(QWidget *dueno)
{
    RASEngine *motor = monitor_.Motor();
    if (!motor)
        return;
    try {
        motor->PhoneEntries().AddEntry(dueno);
    } catch (const ExcepcionRAS &e) {
        MuestraErrorRAS(ctx_.Dialogos, *motor, e.Fallo());
    }
}

bool VentanasATR::Edita(void *propietaria, RedSimulada &red, EntradaSimulada &entrada, bool nueva)
{
    // propietaria is the owner widget, passed through the simulated network as an untyped pointer.
    auto *dueno = static_cast<QWidget *>(propietaria);
    frmEntradaSimulada dialogo(red, entrada, nueva, dueno);
    if (ejecuta_(dialogo, dueno) != QDialog::Accepted)
        return false;
    // The entry is overwritten only on acceptance; a cancelled dialog leaves it as it was.
    entrada = dialogo.Entrada();
    return true;
}

} // namespace telvimar
