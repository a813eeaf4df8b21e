#pragma once

#include "metering/reloj_llamada.h"
#include "records/conexiones.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

// The totals cells of a row of the connection list, already formatted for display.
struct CeldasConexion {
    std::string gasto;
    std::string tiempo;
    std::string llamadas;
    std::string ultima;
    std::string tarifa;
    std::string archivoLog;
};

// One row of the user's own connections.
struct FilaConexion {
    std::string nombre;
    int tipoConexion = 4;   // 4 dial-up, 5 BBS, 6 voice, 7 fax; also the row's picture
    bool atenuada = false;  // a dial-up row whose phonebook entry cannot be used
    CeldasConexion celdas;
};

// Everything the connection list shows; "Periodo Actual", "Hoy" and "Nueva Conexión" follow the
// user's connections.
struct FilasConexiones {
    std::vector<FilaConexion> conexiones;
    CeldasConexion periodo;
    CeldasConexion hoy;
};

// The keys of the list's own rows; a connection's row has "RAS0", "BBS1", ...
inline constexpr std::string_view kClaveFilaPeriodo = kConexionPeriodo;
inline constexpr std::string_view kClaveFilaHoy = kConexionHoy;
inline constexpr std::string_view kClaveFilaNueva = "NC";

// A row of one of the user's connections, not a totals row or "Nueva Conexión".
inline bool EsFilaDeConexion(std::string_view clave)
{
    return !clave.empty() && clave != kClaveFilaPeriodo && clave != kClaveFilaHoy && clave != kClaveFilaNueva;
}

// A row of the list as the start button sees it.
struct FilaLista {
    std::string clave;       // one of the keys above
    std::string texto;       // the name shown
    bool atenuada = false;
};

// The main window as the call controller, the tick and the meter see it. The program's window
// implements it with widgets and a test with a recorder, so the engine never sees a widget.
// Texts are UTF-8. The clock label itself is the LienzoReloj this interface extends.
class SuperficiePrincipal : public LienzoReloj {
public:
    // Rows whose cells change during a call: the metered connection's, "Periodo Actual", "Hoy".
    enum class Fila { Conexion, Periodo, Hoy };
    // Cells of a row, numbered as the list's columns after the name.
    enum Columna { Gasto = 1, Tiempo, Llamadas, Ultima, Tarifa, ArchivoLog };
    // Status bar panels with text.
    enum Panel { SiguientePaso = 1, Pasos, Coste, TarifaSeleccionada };

    // The start button `cmdInicio`.
    virtual void PonCaptionInicio(const std::string &texto) = 0;
    virtual std::string TextoInicio() const = 0;
    virtual void HabilitaInicio(bool habilitado) = 0;
    virtual bool InicioHabilitado() const = 0;
    // The first item of the list's context menu (`mnupuConexionConectar`).
    virtual void PonCaptionConectar(const std::string &texto) = 0;

    virtual void PonPanel(Panel panel, const std::string &texto) = 0;
    virtual std::string TextoPanel(Panel panel) const = 0;
    // The traffic light, 0 no call, 1 a dial-up connection is being established, 2 call in
    // progress: the status bar's ball, the notification icon while it is in use, and the
    // floating bar's "Bola" panel while the bar is shown.
    virtual void PonSemaforo(int estado) = 0;

    // The clock is on screen: the window restored, or the floating bar shown.
    virtual bool RelojVisible() const = 0;

    // Rebuilds the list, keeping the selected row; with none selected, selects conexionActual,
    // or "Periodo Actual" when that is empty too.
    virtual void ActualizaListaConexiones(const FilasConexiones &filas, const std::string &conexionActual) = 0;
    // Selects the row of that exact text, scrolls it into view and makes it the row the start
    // button acts on; nothing when there is none.
    virtual void SeleccionaItem(const std::string &nombre) = 0;
    // The selected row; none when nothing is selected.
    virtual std::optional<FilaLista> FilaSeleccionada() const = 0;
    // Gives the list the focus when it is visible and the window is the active one.
    virtual void EnfocaLista() = 0;
    virtual void PonCelda(Fila fila, Columna columna, const std::string &texto) = 0;
    // The totals are written into the list only while it shows its details.
    virtual bool VistaDetalles() const = 0;

    // While a call is metered the selection stays on its row and the context menu is not offered.
    virtual void PonRelojEnMarcha(bool enMarcha) = 0;
    // Call detection on or off: the timer `HiTimer1` stops, until the next ProgramaTick; the
    // window's icon, the notification icon (while in use) shows the "forbidden" picture while it
    // is off, and the items `mnuMiniIconoDeshabilitar` and `mnuOpcionesDeshabilitar` read
    // "Deshabilitar" (text 1008) or "Habilitar" (text 1007).
    virtual void PonControlHabilitado(bool habilitado) = 0;
    // The next tick of `HiTimer1` in `ms` milliseconds: each tick sets the next one, so that the
    // ticks follow the clock instead of drifting from it. Switching detection off stops it.
    virtual void ProgramaTick(std::int32_t ms) = 0;
    // Enables or disables together the items that change the configuration: Opciones >
    // Configuración, Tarifas and Modo, the icon menu's Modo and Deshabilitar, the toolbar's
    // Opciones, dial-up and manual mode and Propiedades buttons, and the combo. The BBS mode
    // button is set apart, with HabilitaModo, since it stays off where the port cannot be read.
    virtual void HabilitaMenusConfiguracion(bool habilitados) = 0;
    // Modes: 0 manual, 1 dial-up, 2 BBS. Presses the mode's toolbar button and ticks only its
    // item in both Modo menus.
    virtual void PulsaModo(int modo) = 0;
    // The mode's toolbar button and its items in both Modo menus.
    virtual void HabilitaModo(int modo, bool habilitado) = 0;
    // Why BBS mode is not offered, told by its button and items; empty when it is.
    virtual void ExplicaModoBBS(const std::string &motivo) = 0;
    // The combo of connections `cboConexiones`.
    virtual void HabilitaConexiones(bool habilitado) = 0;
    // The minimised title changed: the caption while the window is minimised, and the
    // notification icon's tooltip while the icon is in use.
    virtual void PonTituloMinimizado(const std::string &titulo) = 0;

    // A notice that the dial-up service is away for now, in the status bar and the
    // notification icon's tooltip; empty takes it away.
    virtual void PonAvisoServicio(const std::string &texto) = 0;

    // The mouse pointer: hourglass or normal.
    virtual void PonCursorEspera(bool espera) = 0;
    // Lets queued window messages (paints, clicks, timers) run before going on.
    virtual void ProcesaMensajesPendientes() = 0;
    // Takes the window state chosen for connecting (the setting AlConectar).
    virtual void CambiaWinEstadoAlConectar() = 0;

    // The floating bar. Until the program has one, the window reports it hidden and these do
    // nothing.
    virtual bool BarraFlotanteVisible() const { return false; }
    // A panel of the bar by its key: "Conexion", "SigPaso", "Pasos", "Coste".
    virtual void PonPanelBarra(std::string_view /*clave*/, const std::string & /*texto*/) {}
    // The bar fits its size to its panels' texts.
    virtual void AjustaBarraFlotante() {}
    virtual void CierraBarraFlotante() {}
};

} // namespace telvimar
