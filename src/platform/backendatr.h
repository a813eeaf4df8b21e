#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace telvimar {

// The handle of an active dial-up connection; 0 stands for none.
using HandleRAS = std::uint32_t;

// Result codes of the dial-up service: 0 is success, anything else the failure.
inline constexpr std::uint32_t kRasCorrecto = 0;
inline constexpr std::uint32_t kRasHandleNoValido = 6;
inline constexpr std::uint32_t kRasParametroIncorrecto = 87;
inline constexpr std::uint32_t kRasNoSoportado = 120;
inline constexpr std::uint32_t kRasYaExiste = 183;
inline constexpr std::uint32_t kRasPendiente = 600;
inline constexpr std::uint32_t kRasPuertoAbierto = 602;
inline constexpr std::uint32_t kRasBufferPequeno = 603;
inline constexpr std::uint32_t kRasAgendaIlegible = 621;
inline constexpr std::uint32_t kRasEntradaNoEncontrada = 623;
inline constexpr std::uint32_t kRasAgendaNoGrabable = 624;
inline constexpr std::uint32_t kRasPuertoDesconectado = 628;
inline constexpr std::uint32_t kRasRemotoCerro = 629;
inline constexpr std::uint32_t kRasModemNoResponde = 630;
inline constexpr std::uint32_t kRasPuertoNoDisponible = 633;
inline constexpr std::uint32_t kRasErrorDelDispositivo = 651;
inline constexpr std::uint32_t kRasSinRespuesta = 678;
inline constexpr std::uint32_t kRasAutentificacionFallida = 691;
inline constexpr std::uint32_t kRasProyeccionIncompleta = 730;
inline constexpr std::uint32_t kRasProtocoloNoConfigurado = 731;

// Connection states of the service.
inline constexpr std::uint32_t kRasConectandoDispositivo = 2;
inline constexpr std::uint32_t kRasDispositivoConectado = 3;
inline constexpr std::uint32_t kRasAutentificando = 5;
// Paused states (4096 on): the dial waits for the user, such as for a password or a PIN, and
// nothing is on the line yet.
inline constexpr std::uint32_t kRasEsperaAlUsuario = 4096;
inline constexpr std::uint32_t kRasEstadoConectado = 8192;
inline constexpr std::uint32_t kRasEstadoDesconectado = 8193;

// One record of the active-connections enumeration.
struct RegistroConexionRAS {
    HandleRAS handle = 0;
    std::string entrada;
};

// A connection's status: its state, the error that stopped the dial (0 none, 600 still
// pending) and the device it runs on.
struct EstadoConexionRAS {
    std::uint32_t estado = 0;
    std::uint32_t error = 0;
    std::string tipoDispositivo;
    std::string nombreDispositivo;
};

// The network protocols a connection may have negotiated, by their service numbers.
enum class ProyeccionRAS : std::uint32_t { AMB = 0x10000, NetBEUI = 0x803F, IPX = 0x802B, IP = 0x8021 };

// What a projection reports: the LAN adapter number (AMB and NetBEUI), the workstation name
// (NetBEUI) and the address (IPX and IP, the client's).
struct DatosProyeccionRAS {
    std::uint8_t lana = 0;
    std::string estacion;
    std::string direccion;
};

// The parameters of a dial, also stored per phonebook entry. An empty entry name dials the
// bare number; an empty number dials the entry's own.
struct ParametrosMarcadoRAS {
    std::string entrada;
    std::string numero;
    std::string numeroRetrollamada;
    std::string usuario;
    std::string contrasena;
    std::string dominio;
};

// The system's dial-up service: the phonebook, the active connections, dialing and hanging
// up. Every operation returns its result code; none throws or shows anything.
class BackendATR {
public:
    virtual ~BackendATR() = default;

    // The name it is chosen by (TELVIMAR_RAS or General\BackendATR).
    virtual std::string Nombre() const = 0;
    // Makes the service ready for use: 0, or the system's error code saying why it cannot be.
    virtual std::uint32_t Prepara() = 0;
    // What went wrong in the last operation that failed, for the user to read.
    virtual const std::string &Detalle() const = 0;

    // Why the service, ready for use, is away for now (stopped, or not started yet); empty
    // while it is there. Meanwhile it lists nothing, and it takes up again when it comes back.
    virtual std::string Ausencia() const { return {}; }

    // Up to `capacidad` records; more than that gives 603 with nothing listed.
    virtual std::uint32_t EnumeraEntradas(std::size_t capacidad, std::vector<std::string> &nombres) = 0;
    virtual std::uint32_t EnumeraConexiones(std::size_t capacidad, std::vector<RegistroConexionRAS> &conexiones) = 0;
    virtual std::uint32_t LeeEstadoConexion(HandleRAS handle, EstadoConexionRAS &estado) = 0;
    virtual std::uint32_t LeeProyeccion(HandleRAS handle, ProyeccionRAS tipo, DatosProyeccionRAS &datos) = 0;
    // What tells this connection from a later one given the same handle (the service started
    // again and numbers from the start, a process id reused); empty when the handle is all the
    // service can tell, or the handle is not listed.
    virtual std::string IdentidadConexion(HandleRAS /*handle*/) { return {}; }

    // Asynchronous dials return at once and are followed by polling the status; synchronous
    // ones return once dialing has ended. A handle may come back even when the result is not 0.
    virtual std::uint32_t Marca(const ParametrosMarcadoRAS &parametros, bool sincrono, HandleRAS &handle) = 0;
    virtual std::uint32_t Cuelga(HandleRAS handle) = 0;
    // A dial with an empty entry name dials the bare number in `numero`. Services that dial only
    // their saved connections cannot; the program then dials numbers on the modem's port.
    virtual bool MarcaNumeros() const { return false; }

    // Reads the entry named in `parametros.entrada`; the password only when one is stored.
    virtual std::uint32_t LeeParametrosMarcado(ParametrosMarcadoRAS &parametros, bool &contrasenaDevuelta) = 0;
    virtual std::uint32_t GuardaParametrosMarcado(const ParametrosMarcadoRAS &parametros, bool quitaContrasena) = 0;

    // The service's own dialogs to create and edit an entry, owned by the window given.
    virtual std::uint32_t CreaEntrada(void *propietaria) = 0;
    virtual std::uint32_t EditaEntrada(void *propietaria, const std::string &entrada) = 0;

    // The service's text for one of its codes (600 and above).
    virtual std::uint32_t TextoError(std::uint32_t codigo, std::string &texto) = 0;
};

} // namespace telvimar
