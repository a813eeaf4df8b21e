#pragma once

#include "config/configuracion.h"
#include "control/contexto.h"
#include "dialup/monitorras.h"
#include "platform/reloj.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace telvimar {

class Sonido;
class SuperficiePrincipal;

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
    Aplicacion(std::unique_ptr<Registro> registro, Dialogos &dialogos, Sonido &sonido);
    ~Aplicacion();
    Aplicacion(const Aplicacion &) = delete;
    Aplicacion &operator=(const Aplicacion &) = delete;

    Contexto &Ctx() { return ctx_; }
    MonitorRAS &Monitor() { return monitor_; }

    // Start-up before the main window: dial-up networking checked and its engine made, the
    // settings loaded. False when the program must end (the user has been told why).
    bool Inicia(const TamanoPantalla &pantalla);

    // The main window from now on: call control switched on, the mode applied, the list filled.
    void Une(SuperficiePrincipal &superficie);
    // Rebuilds the connection list from the stored records.
    void ActualizaListaConexiones();
    // Selects the connection used last.
    void SeleccionaUltimaConexion();
    // A connection chosen in the list or the combo becomes the current one.
    void EligeConexion(const std::string &nombre);
    void EligeModo(int modo);
    // Asks text 1006 and deletes the current connection; false when it could not be deleted.
    bool EliminaConexion();

    // Asks before abandoning a metered call (text 1009); true when the program may end.
    bool PermiteCierre();
    // The end of the run: the settings saved (all of them, or only the preference to save
    // them), the sound stopped.
    void FinPrograma();

private:
    std::unique_ptr<Registro> registro_;
    RelojSistema reloj_;
    Contexto ctx_;
    Sonido &sonido_;
    MonitorRAS monitor_;
    SuperficiePrincipal *superficie_ = nullptr;
};

} // namespace telvimar
