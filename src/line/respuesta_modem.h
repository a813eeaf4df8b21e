#pragma once

#include <string>
#include <string_view>

namespace telvimar {

// A modem's final result to a command, whether in words or (after ATV0) as its number.
enum class ResultadoModem { Ninguno, Correcto, Conectado, SinPortadora, Error, SinTono, Ocupado, SinRespuesta };

// What a modem answers to one command, gathered as it arrives in lines ended by CR or LF. The
// echo of the command and lines that end nothing (RING) are passed over; the first final result
// is kept.
class RespuestaModem {
public:
    void Anade(std::string_view datos);
    ResultadoModem Resultado() const { return resultado_; }
    // The modem's own words for the result ("BUSY").
    const std::string &Palabras() const { return palabras_; }

private:
    std::string pendiente_;
    ResultadoModem resultado_ = ResultadoModem::Ninguno;
    std::string palabras_;
};

// A result that says the dial did not get through (busy, no dial tone, ...).
bool EsFallo(ResultadoModem resultado);
// The result in the user's words, with the modem's own ("La línea está ocupada. El módem
// responde: BUSY"); no result at all says the modem does not answer.
std::string ExplicaRespuesta(const RespuestaModem &respuesta);

} // namespace telvimar
