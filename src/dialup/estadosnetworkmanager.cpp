/*
 * Translates NetworkManager's view of a connection into the dial-up service's terms. EstadoMarcado
 * turns the active connection's state into one dial-up state, and while the connection activates
 * it uses the device's state instead. FalloDeMotivo turns the pair of end reasons into a dial-up
 * error code and a Spanish text. It looks at the device's reason first, and at the active
 * connection's reason only when the device's is no failure. Both reason tables map each known
 * reason number to a code and a text. An unknown reason still comes out as a failure, with its
 * number in the text.
 */
#include "dialup/estadosnetworkmanager.h"

#include "platform/backendatr.h"

#include <array>

namespace telvimar {

namespace {

// NetworkManager's device states.
constexpr std::uint32_t kDispositivoConfigurando = 50;
// The device waits here for the user's secrets; EstadoMarcado reports this as the paused state,
// not as a dialing phase.
constexpr std::uint32_t kDispositivoPideSecretos = 60;
constexpr std::uint32_t kDispositivoConfigurandoIP = 70;
// EstadoMarcado treats this state and every higher one as the end of the dial.
constexpr std::uint32_t kDispositivoDesactivando = 110;

// The dial-up states they stand for.
constexpr std::uint32_t kRasProyectando = 10;
// Reported for every device state from 71 to 109, after IP configuration and before deactivating.
constexpr std::uint32_t kRasProyectado = 18;

// Busy line, no carrier and no dial tone keep codes of their own, so the user learns which of the
// three happened.
constexpr std::uint32_t kRasLineaOcupada = 676;
constexpr std::uint32_t kRasSinPortadora = 679;
constexpr std::uint32_t kRasSinTono = 680;

// One row of a reason table: NetworkManager's reason number, the dial-up code it becomes, and the
// text returned as FalloNM::motivo.
struct Motivo {
    std::uint32_t numero;
    std::uint32_t codigo;
    const char *texto;
};

// NMDeviceStateReason.
constexpr Motivo kMotivosDispositivo[] = {
    {4, kRasProtocoloNoConfigurado, "no se pudo configurar el dispositivo"},
    {5, kRasProtocoloNoConfigurado, "no hay configuración IP disponible"},
    {6, kRasProtocoloNoConfigurado, "la configuración IP ha caducado"},
    {7, kRasAutentificacionFallida, "faltan los secretos (usuario o contraseña)"},
    {12, kRasModemNoResponde, "no se pudo iniciar PPP"},
    {13, kRasRemotoCerro, "PPP se ha desconectado"},
    {14, kRasAutentificacionFallida, "PPP ha fallado"},
    {15, kRasProtocoloNoConfigurado, "no se pudo iniciar DHCP"},
    {16, kRasProtocoloNoConfigurado, "error de DHCP"},
    {17, kRasProtocoloNoConfigurado, "DHCP ha fallado"},
    {23, kRasLineaOcupada, "el módem está ocupado"},
    {24, kRasSinTono, "el módem no tiene tono de marcado"},
    {25, kRasSinPortadora, "el módem no detecta portadora"},
    {26, kRasSinRespuesta, "se agotó el tiempo de marcado del módem"},
    {27, kRasModemNoResponde, "el módem no pudo marcar"},
    {28, kRasModemNoResponde, "no se pudo inicializar el módem"},
    {29, kRasSinRespuesta, "no se pudo elegir el APN"},
    {30, kRasSinRespuesta, "el módem no busca red"},
    {31, kRasSinRespuesta, "la red denegó el registro"},
    {32, kRasSinRespuesta, "se agotó el tiempo de registro en la red"},
    {33, kRasSinRespuesta, "no se pudo registrar en la red"},
    {34, kRasAutentificacionFallida, "falló la comprobación del PIN"},
    {36, kRasPuertoDesconectado, "se ha quitado el dispositivo"},
    {37, kRasPuertoDesconectado, "el equipo entra en reposo"},
    {38, kRasPuertoDesconectado, "se ha borrado la conexión"},
    {40, kRasPuertoDesconectado, "se ha perdido la portadora"},
    {43, kRasModemNoResponde, "no se encuentra el módem"},
    {44, kRasModemNoResponde, "falló la conexión Bluetooth"},
    {45, kRasModemNoResponde, "no hay tarjeta SIM"},
    {46, kRasAutentificacionFallida, "la tarjeta SIM pide el PIN"},
    {47, kRasAutentificacionFallida, "la tarjeta SIM pide el PUK"},
    {48, kRasModemNoResponde, "la tarjeta SIM no es válida"},
    {52, kRasModemNoResponde, "ModemManager no está disponible"},
    {57, kRasModemNoResponde, "el módem ha fallado"},
    {59, kRasAutentificacionFallida, "el PIN de la SIM es incorrecto"},
};

// NMActiveConnectionStateReason.
constexpr Motivo kMotivosActiva[] = {
    {3, kRasPuertoDesconectado, "el dispositivo se ha desconectado"},
    {4, kRasPuertoDesconectado, "el servicio se ha detenido"},
    {5, kRasProtocoloNoConfigurado, "la configuración IP no es válida"},
    {6, kRasSinRespuesta, "se agotó el tiempo de conexión"},
    {9, kRasAutentificacionFallida, "faltan los secretos (usuario o contraseña)"},
    {10, kRasAutentificacionFallida, "el inicio de sesión ha fallado"},
    {11, kRasPuertoDesconectado, "se ha borrado la conexión"},
    {14, kRasPuertoDesconectado, "se ha quitado el dispositivo"},
};

// Reasons that are no failure: none given, or someone hung up.
constexpr std::uint32_t kDispositivoSinMotivo[] = {0, 39};
constexpr std::uint32_t kActivaSinMotivo[] = {0, 1, 2};

// Scans the table in order and returns the first row with that number, or null so the caller falls
// back to a text built from the number.
template <std::size_t N>
const Motivo *Busca(const Motivo (&tabla)[N], std::uint32_t numero)
{
    for (const Motivo &m : tabla)
        if (m.numero == numero)
            return &m;
    return nullptr;
}

template <std::size_t N>
bool Contiene(const std::uint32_t (&lista)[N], std::uint32_t numero)
{
    for (const std::uint32_t n : lista)
        if (n == numero)
            return true;
    return false;
}

} // namespace

// Exact, case-sensitive match against the six type names, so "GSM" or " gsm" is not a dial-up
// type.
bool EsTipoAccesoTelefonico(std::string_view tipo)
{
    constexpr std::array<std::string_view, 6> kTipos = {"gsm", "cdma", "pppoe", "bluetooth", "serial", "ppp"};
    for (const std::string_view t : kTipos)
        if (t == tipo)
            return true;
    return false;
}

std::uint32_t EstadoMarcado(std::uint32_t estadoActiva, std::uint32_t estadoDispositivo)
{
    switch (estadoActiva) {
    case kNMActivando:
        break;
    case kNMActivada:
        return kRasEstadoConectado;
    case kNMDesactivando:
    case kNMDesactivada:
        return kRasEstadoDesconectado;
    // Any other active state, 0 included, gives 0: no dial-up state at all.
    default:
        return 0;
    }
    // The checks run from the highest threshold down, so each device state lands in exactly one
    // range: while activating, device state 90 gives kRasProyectado and 70 gives kRasProyectando.
    if (estadoDispositivo >= kDispositivoDesactivando)
        return kRasEstadoDesconectado;
    if (estadoDispositivo > kDispositivoConfigurandoIP)
        return kRasProyectado;
    if (estadoDispositivo == kDispositivoConfigurandoIP)
        return kRasProyectando;
    // NetworkManager waits for the user to give a PIN or a password before anything is dialed;
    // authentication on the line is part of configuring IP, where PPP runs.
    if (estadoDispositivo == kDispositivoPideSecretos)
        return kRasEsperaAlUsuario;
    if (estadoDispositivo == kDispositivoConfigurando)
        return kRasDispositivoConectado;
    if (estadoDispositivo == kDispositivoPreparando)
        return kRasConectandoDispositivo;
    // Device states below preparing, states between the named ones such as 45 or 65, and 0 for a
    // connection without a device all give 0.
    return 0;
}

// Example: for {dispositivo 39, activa 10}, 39 is in the device's no-failure list, so the active
// reason decides, and 10 gives kRasAutentificacionFallida with "el inicio de sesión ha fallado".
FalloNM FalloDeMotivo(const MotivoFinNM &motivo)
{
    if (!Contiene(kDispositivoSinMotivo, motivo.dispositivo)) {
        if (const Motivo *m = Busca(kMotivosDispositivo, motivo.dispositivo))
            return {m->codigo, m->texto};
        // A device reason in neither the list nor the table, say 99, still counts as a failure:
        // kRasPuertoDesconectado with "motivo de dispositivo 99".
        return {kRasPuertoDesconectado, "motivo de dispositivo " + std::to_string(motivo.dispositivo)};
    }
    if (!Contiene(kActivaSinMotivo, motivo.activa)) {
        if (const Motivo *m = Busca(kMotivosActiva, motivo.activa))
            return {m->codigo, m->texto};
        return {kRasPuertoDesconectado, "motivo de conexión " + std::to_string(motivo.activa)};
    }
    // When both reasons are no failure, e.g. {0, 0}, the result is code 0 with an empty text.
    return {};
}

} // namespace telvimar
