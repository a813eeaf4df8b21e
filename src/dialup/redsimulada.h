#pragma once

#include "platform/backendatr.h"
#include "platform/reloj.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

// An entry of the simulated phonebook. The stored password is kept apart, in a file only the
// user can read; here only whether there is one.
struct EntradaSimulada {
    std::string nombre;
    std::string numero;
    std::string dispositivo = "Módem estándar";
    std::string tipoDispositivo = "modem";
    std::string usuario;
    std::string dominio;
    std::string numeroRetrollamada;
    std::uint32_t falla = 0;  // the code every dial of this entry fails with; 0 none
    bool conContrasena = false;
};

// An active connection of the simulated network, as its file keeps it.
struct ConexionSimulada {
    HandleRAS handle = 0;
    std::string entrada;
    std::string numero;  // the number dialed
    std::string dispositivo;
    std::string tipoDispositivo;
    std::int64_t inicioMs = 0;  // wall clock, milliseconds since 1970
    std::uint32_t falla = 0;
    std::int64_t corteMs = 0;  // when the line dropped; 0 while it holds
};

// A failure a simulated entry can be asked to dial into.
struct FallaSimulada {
    std::uint32_t codigo;
    std::uint32_t estado;  // the state the dial is in when it fails
    int ms;                // when it fails, counted from the dial
};

class RedSimulada;

// The dialog in which the user writes an entry of the simulated network; the program's windows
// supply it.
class EditorEntradaSimulada {
public:
    virtual ~EditorEntradaSimulada() = default;
    // Lets the user change `entrada` of `red` (a new one when `nueva`; otherwise its name stays)
    // in a dialog over the window `propietaria`, until the network finds nothing wrong with it
    // (ProblemaEntrada) or the user cancels. True when the user accepted.
    virtual bool Edita(void *propietaria, RedSimulada &red, EntradaSimulada &entrada, bool nueva) = 0;
};

// A dial-up network simulated in files under one folder, shared by every process of the user:
// the phonebook, the stored passwords (mode 0600) and the active connections. Each change is
// made under an exclusive lock and lands by renaming a complete new file, so processes acting
// at once never lose each other's changes nor read half a file.
//
// A dial's state is never stored: it follows from the dial's start time and the wall clock,
// so every process polling it sees the same state at the same moment.
class RedSimulada final : public BackendATR {
public:
    // The dial's timeline: state and the millisecond it begins.
    struct Paso {
        int ms;
        std::uint32_t estado;
    };
    static constexpr Paso kPasos[] = {{0, 0},     {250, 1},    {500, 2},    {2500, 3},  {2750, 4},
                                      {3000, 5},  {5000, 14},  {5500, 18},  {6000, kRasEstadoConectado}};
    static constexpr std::uint32_t kEstadoConectandoDispositivo = 2;
    // How long a dropped line or a failed dial stays listed before it is gone.
    static constexpr int kMsHastaLiberar = 3000;

    RedSimulada(std::filesystem::path carpeta, const Reloj &reloj);

    // ras-simulado in the program's folder of user settings.
    static std::filesystem::path CarpetaPorDefecto();
    // The failures an entry can be given, or null when `codigo` is not one of them.
    static const FallaSimulada *BuscaFalla(std::uint32_t codigo);
    static const std::vector<FallaSimulada> &Fallas();

    const std::filesystem::path &Carpeta() const { return carpeta_; }
    // What went wrong with the files in the last operation that failed, for the user to read.
    const std::string &Detalle() const override { return detalle_; }

    // BackendATR
    std::string Nombre() const override { return "simulado"; }
    std::uint32_t Prepara() override;
    std::uint32_t EnumeraEntradas(std::size_t capacidad, std::vector<std::string> &nombres) override;
    std::uint32_t EnumeraConexiones(std::size_t capacidad, std::vector<RegistroConexionRAS> &conexiones) override;
    std::uint32_t LeeEstadoConexion(HandleRAS handle, EstadoConexionRAS &estado) override;
    std::uint32_t LeeProyeccion(HandleRAS handle, ProyeccionRAS tipo, DatosProyeccionRAS &datos) override;
    std::uint32_t Marca(const ParametrosMarcadoRAS &parametros, bool sincrono, HandleRAS &handle) override;
    std::uint32_t Cuelga(HandleRAS handle) override;
    bool MarcaNumeros() const override { return true; }
    std::uint32_t LeeParametrosMarcado(ParametrosMarcadoRAS &parametros, bool &contrasenaDevuelta) override;
    std::uint32_t GuardaParametrosMarcado(const ParametrosMarcadoRAS &parametros, bool quitaContrasena) override;
    // Without an editor the service has no entry dialogs: 120.
    std::uint32_t CreaEntrada(void *propietaria) override;
    std::uint32_t EditaEntrada(void *propietaria, const std::string &entrada) override;
    std::uint32_t TextoError(std::uint32_t codigo, std::string &texto) override;

    // What a user does to the network from outside the program. Each returns 0 or a result
    // code, with Detalle() saying what was wrong.
    std::uint32_t LeeAgenda(std::vector<EntradaSimulada> &entradas);
    std::uint32_t AgregaEntrada(const EntradaSimulada &entrada);
    // Replaces what the entry of that name holds; its stored password stays.
    std::uint32_t CambiaEntrada(const EntradaSimulada &entrada);
    std::uint32_t BorraEntrada(std::string_view nombre);
    // What is wrong with an entry before it is added (`nueva`) or changed; empty when nothing.
    std::string ProblemaEntrada(const EntradaSimulada &entrada, bool nueva);

    // The dialog of the entry dialogs; null leaves the service without them.
    void FijaEditor(EditorEntradaSimulada *editor) { editor_ = editor; }
    std::uint32_t LeeConexiones(std::vector<ConexionSimulada> &conexiones);
    // The line drops: the connection shows as disconnected for a moment and is then gone.
    std::uint32_t Corta(HandleRAS handle);

    // The status a connection has at `ahoraMs`, and whether it is still listed then.
    static EstadoConexionRAS EstadoEn(const ConexionSimulada &conexion, std::int64_t ahoraMs);
    static bool Listada(const ConexionSimulada &conexion, std::int64_t ahoraMs);

private:
    struct Datos;
    std::int64_t AhoraMs() const;
    std::uint32_t LeeConexion(HandleRAS handle, ConexionSimulada &conexion, std::int64_t &ahora);
    template <class Cambio>
    std::uint32_t Modifica(Cambio &&cambio);
    // Reads the three files. Readers take no lock: every file is replaced whole, so each
    // reads as one version. The polls read only the connections, which is all they need.
    std::uint32_t Carga(Datos &datos);
    // The phonebook and which entries have a password stored.
    std::uint32_t CargaAgenda(Datos &datos);
    std::uint32_t CargaConexiones(Datos &datos);
    std::uint32_t Guarda(const Datos &antes, const Datos &despues);

    std::filesystem::path carpeta_;
    const Reloj &reloj_;
    std::string detalle_;
    EditorEntradaSimulada *editor_ = nullptr;
};

} // namespace telvimar
