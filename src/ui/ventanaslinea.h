#pragma once

#include "line/pausa.h"

#include <functional>

class QDialog;
class QWidget;

namespace telvimar {

struct Contexto;
class ControlLlamadas;
class Marcador;
class MonitorRAS;
struct GanchosMarcado;

// The windows of the telephone line: the voice dialer with its call-state window, and the wait
// window of the line-service codes dialed around the program's own dial-up connections. The
// modem's pauses leave the program painting and ticking, with the user's input held back.
class VentanasLinea final {
public:
    // Shows a modal window over its owner (the screen when null) and gives its result.
    using EjecutaModal = std::function<int(QDialog &dialogo, QWidget *dueno)>;

    VentanasLinea(Contexto &ctx, MonitorRAS &monitor, EjecutaModal ejecuta);

    // The controller's Conectar on a voice connection opens the dialer over `principal`; the
    // codes go before the program's dials and after its connections.
    void Une(ControlLlamadas &control, GanchosMarcado &marcado, QWidget *principal);

    void MuestraMarcadorVoz(ControlLlamadas &control, QWidget *dueno);
    void ServiciosLinea(bool antes, QWidget *dueno);

    // How the pauses serve the program; a test puts its own clock's steps here.
    void FijaPausa(std::function<void()> atiende);

private:
    Marcador NuevoMarcador();

    Contexto &ctx_;
    MonitorRAS &monitor_;
    EjecutaModal ejecuta_;
    Pausa pausa_;
};

} // namespace telvimar
