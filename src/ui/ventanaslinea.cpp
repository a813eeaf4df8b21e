#include "ui/ventanaslinea.h"

#include "control/contexto.h"
#include "control/control_llamadas.h"
#include "dialup/marcado.h"
#include "dialup/monitorras.h"
#include "line/marcador.h"
#include "line/servicios_linea.h"
#include "metering/tarifas.h"
#include "metering/tramos.h"
#include "records/conexiones.h"
#include "ui/frmEstadoLlamada.h"
#include "ui/frmMarcadorTelefono.h"
#include "ui/frmMultiServicio.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace telvimar {

namespace {

// A moment of the pauses: the windows repaint and the timers fire, while the user's clicks and
// keys wait until the modem has had its commands.
void AtiendeUnMomento()
{
    QEventLoop bucle;
    QTimer::singleShot(50, &bucle, &QEventLoop::quit);
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

VentanasLinea::VentanasLinea(Contexto &ctx, MonitorRAS &monitor, EjecutaModal ejecuta)
    : ctx_(ctx), monitor_(monitor), ejecuta_(std::move(ejecuta)), pausa_(ctx.Reloj, AtiendeUnMomento)
{
}

void VentanasLinea::Une(ControlLlamadas &control, GanchosMarcado &marcado, QWidget *principal)
{
    control.Ganchos().MuestraMarcadorVoz = [this, &control, principal] { MuestraMarcadorVoz(control, principal); };
    control.Ganchos().MarcaCodigosFin = [this, principal] { ServiciosLinea(false, principal); };
    marcado.MarcaCodigosInicio = [this, principal] { ServiciosLinea(true, principal); };
}

void VentanasLinea::FijaPausa(std::function<void()> atiende)
{
    pausa_ = Pausa(ctx_.Reloj, std::move(atiende));
}

Marcador VentanasLinea::NuevoMarcador()
{
    // The settings may have named another port since the last dial.
    return Marcador(DispositivoModem(ctx_), monitor_.HayATR() ? monitor_.Backend() : nullptr, pausa_);
}

void VentanasLinea::MuestraMarcadorVoz(ControlLlamadas &control, QWidget *dueno)
{
    Marcador marcador = NuevoMarcador();
    const auto hablar = [this, &control] {
        // The number and tariff chosen in the dialer are the connection's from now on.
        GuardarConexion(ctx_, ctx_.ConexionActual);
        ActivaConexion(ctx_, ctx_.ConexionActual.Nombre);
        control.IniciaControlLlamada();
    };
    const auto esperaLlamada = [this, hablar] {
        frmEstadoLlamada estado(hablar);
        ejecuta_(estado, nullptr);
    };
    frmMarcadorTelefono marcadorVoz(ctx_, ListaTarifas(ctx_), marcador, esperaLlamada, dueno);
    ejecuta_(marcadorVoz, dueno);
}

void VentanasLinea::ServiciosLinea(bool antes, QWidget *dueno)
{
    Marcador marcador = NuevoMarcador();
    frmMultiServicio espera(dueno);
    telvimar::ServiciosLinea(antes, ctx_.Configuracion, ctx_.Dialogos, espera, marcador, pausa_);
}

} // namespace telvimar
