/*
 * Splits what a modem sends into lines trimmed of spaces and matches each line against one table
 * of final results, in words or as digits. The same table tells EsFallo which results carry a
 * service text, and gives ExplicaRespuesta the text to put before the modem's own words. Anade
 * must get the reply in the order it arrives, since a line cut between two reads waits in
 * pendiente_ until its end comes.
 */
#include "line/respuesta_modem.h"

#include "dialup/textosras.h"

#include <cstdint>

namespace telvimar {

namespace {

struct Final {
    std::string_view palabras;
    std::string_view cifra;
    ResultadoModem resultado;
    std::uint32_t texto;  // the dial-up service's text for the same failure
};

// BuscaFinal returns the first row that matches, so both spellings of the missing dial tone lead
// to the same result and text; a zero text marks the results that are no failure.
constexpr Final kFinales[] = {
    {"OK", "0", ResultadoModem::Correcto, 0},
    {"CONNECT", "1", ResultadoModem::Conectado, 0},
    {"NO CARRIER", "3", ResultadoModem::SinPortadora, 679},
    {"ERROR", "4", ResultadoModem::Error, 651},
    {"NO DIALTONE", "6", ResultadoModem::SinTono, 680},
    {"NO DIAL TONE", "6", ResultadoModem::SinTono, 680},
    {"BUSY", "7", ResultadoModem::Ocupado, 676},
    {"NO ANSWER", "8", ResultadoModem::SinRespuesta, 678},
};

const Final *BuscaFinal(std::string_view linea)
{
    for (const Final &f : kFinales) {
        // "CONNECT 33600" gives the speed after the word.
        const bool conDetalle = f.resultado == ResultadoModem::Conectado && linea.starts_with("CONNECT ");
        if (linea == f.palabras || linea == f.cifra || conDetalle)
            return &f;
    }
    return nullptr;
}

} // namespace

void RespuestaModem::Anade(std::string_view datos)
{
    pendiente_ += datos;
    std::size_t fin;
    // A CR LF pair ends the line at the CR and then leaves an empty line, which matches no row and
    // is passed over.
    while ((fin = pendiente_.find_first_of("\r\n")) != std::string::npos) {
        std::string linea = pendiente_.substr(0, fin);
        pendiente_.erase(0, fin + 1);
        const std::size_t desde = linea.find_first_not_of(' ');
        linea = desde == std::string::npos ? std::string() : linea.substr(desde, linea.find_last_not_of(' ') + 1 - desde);
        // Lines after the first final result are still taken out of pendiente_, so it does not
        // grow, but they change nothing.
        if (resultado_ != ResultadoModem::Ninguno)
            continue;
        if (const Final *f = BuscaFinal(linea)) {
            resultado_ = f->resultado;
            palabras_ = linea;
        }
    }
}

bool EsFallo(ResultadoModem resultado)
{
    // The first row with that result decides; Ninguno is in no row and gives false.
    for (const Final &f : kFinales)
        if (f.resultado == resultado)
            return f.texto != 0;
    return false;
}

std::string ExplicaRespuesta(const RespuestaModem &respuesta)
{
    if (respuesta.Resultado() == ResultadoModem::Ninguno)
        return std::string(TextoServicioRAS(630)) + " Compruebe que está encendido y que es el de ese puerto.";
    const Final *f = BuscaFinal(respuesta.Palabras());
    // An answer that ends a command well is still no answer to the one the program asked.
    const char *texto = TextoServicioRAS(f && f->texto ? f->texto : 651);
    return std::string(texto) + " El módem responde: " + respuesta.Palabras();
}

} // namespace telvimar
