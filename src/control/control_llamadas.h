#pragma once

#include "config/configuracion.h"
#include "config/registro.h"
#include "control/ganchos.h"
#include "control/superficie_principal.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace telvimar {

struct Contexto;
struct Conexion;
struct LlamadaEnCurso;
class MonitorRAS;
class Portadora;
class Sonido;

// The device of the modem's serial port PuertoCOM: TELVIMAR_COMn, else the hive value
// General\DispositivoCOMn, else /dev/ttyS(n-1).
std::filesystem::path DispositivoModem(Contexto &ctx);
// The same for port `puerto`, with the hive's root key `raiz` (0: no hive).
std::filesystem::path DispositivoModem(Registro &registro, Clave raiz, int puerto);

// The call just ended is too short to keep: discarding is on, it lasted less than the discard
// time, it was started in mode `modo` other than Manual, and it is not a voice or fax call.
bool EsLlamadaDescartada(const Contexto &ctx, std::uint8_t modo);

// The call controller and the one-second tick: it starts and stops the metering of calls,
// watches the line in the current mode, and keeps the main window in step. All its state
// lives in the context; this object only ties the context to the window and the outside world.
//
// The main window makes one at load and drives it: Tick() from its timer, which each tick sets
// again (every second while call detection is on, every minute for the change of day while it
// is off), cmdInicio_Click() from the start button, CambiaCaptioncmdInicio() when a row
// is chosen, Modo() from the mode buttons and menus.
class ControlLlamadas {
public:
    ControlLlamadas(Contexto &ctx, SuperficiePrincipal &superficie, MonitorRAS &monitor, Portadora &portadora,
                    Sonido &sonido, GanchosControl ganchos = {});

    // Starts metering a call: in dial-up mode with a dial-up connection chosen, the dial-up
    // connection that is being established; otherwise ConexionActual.
    void IniciaControlLlamada();
    // Stops metering: the call is discarded when too short, or written to the call files.
    // True when it was kept.
    bool DetenControlLlamada();
    // At start-up, a call that a killed run left behind: taken up again while its line is
    // still up (a dial-up connection, a modem carrier), otherwise ended as its hang-up would
    // have ended it.
    void RecuperaLlamadaEnCurso();
    // The start button: stops the call in progress (in dial-up mode by hanging up), or starts
    // or dials the selected connection.
    void cmdInicio_Click();
    // Starts a connection by its kind: dials a dial-up entry, meters a BBS or fax call at once,
    // opens the voice dialer for a voice connection.
    void Conectar(const Conexion &conexion);
    // One tick of the timer HiTimer1.
    void Tick();

    std::uint8_t Modo() const;
    // BBS becomes Manual while the modem's port cannot be read.
    void Modo(std::uint8_t modo);
    // Sets the mode from the current connection's kind.
    void CambiaModo();
    // The caption the start button takes while no call is metered.
    std::string CaptionInicio() const;
    // Prepares the start button for a row chosen in the list (or none).
    void CambiaCaptioncmdInicio(const std::optional<FilaLista> &fila);
    void HabilitaMenusConfiguracion(bool habilitados);
    void Semaforo(int estado);
    bool HabilitarControlLlamadas() const;
    void HabilitarControlLlamadas(bool habilitar);
    bool RelojEnMarcha() const;
    // The time of a call is charged from when the modem started dialing.
    bool AplicaNegociacion() const;
    // A carrier is present on the modem's line.
    bool HayPortadora();
    // Rebuilds the connection list from the stored records.
    void ActualizaListaConexiones();
    // The next tick: on the next second shown, or with detection off on the next minute.
    void ProgramaTick();

    // Where the features around the controller plug in.
    GanchosControl &Ganchos() { return ganchos_; }

private:
    // What a tick does besides the change of day, while call detection is on.
    void TrabajoDelTick();
    // The call in progress: ends it when its line is gone, else charges what fell due. A tick
    // `anidado` under a message only stops the clock at a hang-up, for the tick that raised the
    // message may be using the call files.
    void MideLlamada(bool anidado);
    // The line of the call in progress is gone (in dial-up mode as of the last poll).
    bool SeCortoLaLinea();
    // With ActLogsCadaPaso, the call's line as it stands.
    void EscribeLineaEnCurso();
    void ReiniciaAvisos();
    // The start button once a call is over: enabled when the selected row is a connection
    // that can be started.
    void HabilitaInicioSegunFila();
    void IniciaPorATR();
    void IniciaLlamada(bool porATR, bool conNegociacion);
    bool SigueLaLinea(const LlamadaEnCurso &llamada);
    void ReanudaLlamada(const LlamadaEnCurso &llamada);
    void MuestraLlamadaEnLista();
    // The dial-up service gone away for now, or back: said once in the window, and the
    // connection list follows it.
    void SigueAusenciaServicio();
    void Cuelga(std::uint32_t handle);
    void MensajeError(const std::string &texto);

    Contexto &ctx_;
    SuperficiePrincipal &superficie_;
    MonitorRAS &monitor_;
    Portadora &portadora_;
    Sonido &sonido_;
    GanchosControl ganchos_;
    std::string ausenciaMostrada_;
};

} // namespace telvimar
