/*
 * Maps the dial-up service's codes to their Spanish texts and keeps, for each code, the service's
 * latest reason for a failure. Anota stores a reason, and Texto joins it to the code's text, so a
 * reason shows only for a code Anota was given.
 */
#include "dialup/textosras.h"

#include "platform/backendatr.h"

namespace telvimar {

namespace {

struct TextoCodigo {
    std::uint32_t codigo;
    const char *texto;
};

// Searched in order by TextoServicioRAS, and the order carries no meaning. Texto gives
// kRasParametroIncorrecto for a code missing here, even when a reason is stored, except
// kRasComoHacerlo with a reason.
constexpr TextoCodigo kTextos[] = {
    {600, "Hay una operación pendiente."},
    {602, "El puerto ya está abierto."},
    {603, "El búfer es demasiado pequeño."},
    {621, "No se puede abrir el archivo de la agenda telefónica."},
    {623, "No se encuentra la entrada en la agenda telefónica."},
    {624, "No se puede escribir en el archivo de la agenda telefónica."},
    {628, "Se ha cortado la conexión."},
    {629, "El equipo remoto ha cerrado la conexión."},
    {630, "El módem no responde."},
    {633, "El módem ya está en uso o no está configurado."},
    {676, "La línea está ocupada."},
    {678, "No hay respuesta."},
    {679, "No se detecta la portadora."},
    {680, "No hay tono de marcado."},
    {651, "El módem ha informado de un error."},
    {691, "El nombre de usuario o la contraseña no son válidos en el servidor remoto."},
    {730, "La negociación del protocolo no ha terminado."},
    {731, "El protocolo no está configurado."},
};

} // namespace

const char *TextoServicioRAS(std::uint32_t codigo)
{
    for (const auto &t : kTextos)
        if (t.codigo == codigo)
            return t.texto;
    return nullptr;
}

std::uint32_t MotivosRAS::Anota(std::uint32_t codigo, std::string motivo)
{
    // A later reason for the same code replaces the earlier one.
    motivos_[codigo] = std::move(motivo);
    return codigo;
}

std::uint32_t MotivosRAS::Texto(std::uint32_t codigo, std::string &texto) const
{
    const auto m = motivos_.find(codigo);
    // An empty reason counts as none.
    const bool conMotivo = m != motivos_.end() && !m->second.empty();
    // kRasComoHacerlo has no table text, so its reason stands alone; without a reason it falls
    // through and gets kRasParametroIncorrecto.
    if (codigo == kRasComoHacerlo && conMotivo) {
        texto = m->second;
        return kRasCorrecto;
    }
    const char *base = TextoServicioRAS(codigo);
    if (!base)
        return kRasParametroIncorrecto;
    texto = base;
    // Example: code 678 with reason "sin respuesta" and service "pppd" gives "No hay respuesta.
    // (pppd: sin respuesta)".
    if (conMotivo)
        texto += " (" + servicio_ + ": " + m->second + ")";
    return kRasCorrecto;
}

} // namespace telvimar
