/*
 * Maps pppd's progress and exit status into dial-up terms. EstadoPppd gives the state of one dial
 * from how far its link is and whether it was ever up. FalloDeSalida turns an exit status into a
 * dial-up error code with pppd's meaning in Spanish, adding the status number to the text.
 */
#include "dialup/estadospppd.h"

#include "platform/backendatr.h"

namespace telvimar {

namespace {

// pppd's exit statuses, as its manual tells them.
constexpr int kSalidaCorrecta = 0;
// Like a clean exit (0), this status is no failure only when the call had been up; before that it
// means the dial never connected.
constexpr int kSalidaPedidaPorUsuario = 5;

struct Salida {
    int estado;
    std::uint32_t codigo;
    const char *texto;
};

// Covers statuses 1 to 4 and 6 to 21; 0 and 5 are settled before the table is scanned.
constexpr Salida kSalidas[] = {
    {1, kRasErrorDelDispositivo, "error fatal"},
    {2, kRasProtocoloNoConfigurado, "error en las opciones"},
    {3, kRasErrorDelDispositivo, "pppd no es setuid-root y no lo ha iniciado root"},
    {4, kRasErrorDelDispositivo, "el núcleo no admite PPP"},
    {6, kRasPuertoNoDisponible, "no se pudo bloquear el puerto serie"},
    {7, kRasModemNoResponde, "no se pudo abrir el puerto serie"},
    {8, kRasModemNoResponde, "falló el guion de conexión"},
    {9, kRasModemNoResponde, "no se pudo ejecutar la orden de la opción pty"},
    {10, kRasProyeccionIncompleta, "falló la negociación PPP"},
    {11, kRasAutentificacionFallida, "el otro extremo no se ha autentificado"},
    {12, kRasPuertoDesconectado, "el enlace estuvo inactivo demasiado tiempo"},
    {13, kRasPuertoDesconectado, "se alcanzó el tiempo máximo de conexión"},
    {14, kRasPuertoDesconectado, "se negoció una retrollamada"},
    {15, kRasPuertoDesconectado, "el otro extremo no responde"},
    {16, kRasPuertoDesconectado, "el módem ha colgado"},
    {17, kRasProyeccionIncompleta, "se ha detectado un bucle en la línea serie"},
    {18, kRasModemNoResponde, "falló el guion de inicio"},
    {19, kRasAutentificacionFallida, "falló la autentificación ante el otro extremo"},
    {20, kRasPuertoDesconectado, "se alcanzó el límite de tráfico"},
    {21, kRasAutentificacionFallida, "falló la autentificación del número llamante"},
};

} // namespace

std::uint32_t EstadoPppd(EnlacePppd enlace, bool estuvoConectada)
{
    if (enlace == EnlacePppd::Arriba)
        return kRasEstadoConectado;
    // Once a call has been up, any link short of Arriba ends it, so (Negociando, true) gives
    // kRasEstadoDesconectado while (Negociando, false) gives kRasAutentificando.
    if (estuvoConectada || enlace == EnlacePppd::Libre)
        return kRasEstadoDesconectado;
    return enlace == EnlacePppd::Negociando ? kRasAutentificando : kRasConectandoDispositivo;
}

FalloPppd FalloDeSalida(int estado, bool estuvoConectada)
{
    if (estado == kSalidaPedidaPorUsuario)
        return estuvoConectada ? FalloPppd{} : FalloPppd{kRasPuertoDesconectado, "se le pidió que terminara"};
    if (estado == kSalidaCorrecta)
        return estuvoConectada ? FalloPppd{} : FalloPppd{kRasPuertoDesconectado, "terminó sin conectar"};
    // Example: status 16 gives kRasPuertoDesconectado with "el módem ha colgado (estado de salida
    // 16)"; a status missing from the table, say 99, gives the same code with "estado de salida
    // 99".
    for (const Salida &s : kSalidas)
        if (s.estado == estado)
            return {s.codigo, s.texto + std::string(" (estado de salida ") + std::to_string(estado) + ")"};
    return {kRasPuertoDesconectado, "estado de salida " + std::to_string(estado)};
}

} // namespace telvimar
