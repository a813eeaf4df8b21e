#pragma once

#include "config/configuracion.h"
#include "control/contexto.h"
#include "control/control_llamadas.h"
#include "dialup/monitorras.h"
#include "platform/portadora.h"
#include "platform/reloj.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

class Sonido;

// What telvimar's command line asks for.
struct ArgumentosPrograma {
    std::filesystem::path registro;  // the hive; empty for the default one
};
// Reads `--registro PATH` and `--registro=PATH`; false with the reason for anything else.
bool LeeArgumentos(const std::vector<std::string> &argumentos, ArgumentosPrograma &salida, std::string &error);

// Whether start-up shows the splash, read from the hive before the settings are: only a stored
// 0 hides it; a missing or unreadable value shows it.
bool LeeMostrarSplash(Registro &registro);

// The running program without its windows: the hive, the clock, the program's context,
// dial-up networking and the sound, from start-up to the end of the run. The main window
// plugs in through SuperficiePrincipal; the program's windows or a test's scripted dialogs
// answer its questions.
class Aplicacion {
public:
    // `modem`: a test's modem; null for the serial port the settings name.
    Aplicacion(std::unique_ptr<Registro> registro, Dialogos &dialogos, Sonido &sonido, Portadora *modem = nullptr);
    ~Aplicacion();
    Aplicacion(const Aplicacion &) = delete;
    Aplicacion &operator=(const Aplicacion &) = delete;

    Contexto &Ctx() { return ctx_; }
    MonitorRAS &Monitor() { return monitor_; }
    // Null until the main window is there.
    ControlLlamadas *Control() { return control_.get(); }

    // Start-up before the main window, in two steps: dial-up networking checked and its engine
    // made; then the settings loaded, false when the program must end (the user has been told
    // why).
    void CompruebaATR();
    // `cambiosPerdidos`: what the hive had lost when it was opened; then the loading tells it, and
    // takes the connections' totals again from their call files.
    bool CargaOpciones(const TamanoPantalla &pantalla, const std::string &cambiosPerdidos = {});
    // Whether the modem's port, as the settings name it, can be read for its carrier, and why
    // not. Done by loading the settings; the first run's wizard, which comes inside the
    // loading, asks for it again before it offers the kinds of connection; so do the options
    // when the port changes, and the main window, once there, shows the answer.
    void CompruebaPuerto();

    // The main window from now on: its clock, the call controller over it with call control
    // switched on and the stored mode applied, the connection list filled, and a call that a
    // killed run left behind taken up again or ended.
    void Une(SuperficiePrincipal &superficie);
    // The clock takes the colours the settings give it: the band's in force when they follow the
    // tariff, else the stored ones.
    void AplicaColoresReloj();
    // Selects the connection used last and prepares the start button for it.
    void SeleccionaUltimaConexion();
    // A connection chosen in the list or the combo becomes the current one, and the mode and
    // the start button follow its kind.
    void EligeConexion(const std::string &nombre);
    // Connects, dials or starts the current connection by its kind.
    void Conecta();
    // Asks text 1006 and deletes the current connection; false when it could not be deleted.
    bool EliminaConexion();

    // Asks before abandoning a metered call (text 1009), which is stopped when the answer is
    // Sí; true when the program may end.
    bool PermiteCierre();
    // The end of the run: the settings saved (all of them, or only the preference to save
    // them), the sound stopped.
    void FinPrograma();
    // The call in progress, if any, kept in the hive as it stands now, for the next start.
    void GuardaLlamadaParaDespues();
    // The end of the run asked from outside: the call in progress is not stopped but kept for
    // the next start, which takes it up again or ends it; then FinPrograma.
    void FinSesion();

private:
    // A value of General read straight from the hive, "" when missing.
    std::string LeeGeneral(std::string_view nombre) const;
    void RehaceTotalesPerdidos(const std::string &cambiosPerdidos);
    // Selects the row of that name; its row when there is one.
    std::optional<FilaLista> SeleccionaFila(const std::string &nombre);

    std::unique_ptr<Registro> registro_;
    RelojSistema reloj_;
    Contexto ctx_;
    Sonido &sonido_;
    PortadoraSerie puertoSerie_{{}};
    Portadora &portadora_;
    MonitorRAS monitor_;
    SuperficiePrincipal *superficie_ = nullptr;
    std::unique_ptr<ControlLlamadas> control_;

    // Whether BBS mode can be chosen, and why not, on the main window.
    void MuestraPuerto();
};

} // namespace telvimar
