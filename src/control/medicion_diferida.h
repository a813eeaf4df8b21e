#pragma once

#include "platform/reloj.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace telvimar {

class Registro;

// A call metered after the fact, second by second on a clock of its own, through the same
// controller, meter and tick as a call metered live.

// What a metered call came to, as the program shows it.
struct ResultadoMedida {
    FechaHora inicio{};          // the call's start as the call files show it
    FechaHora fin{};
    std::int32_t duracionMs = 0;
    std::int16_t pasos = 0;
    std::string importe;         // the money text, without the alignment
    bool descartada = false;     // shorter than the discard time: nothing was kept
    // Messages the program showed on the way, for the user to read.
    std::vector<std::string> mensajes;
    // One of them was an error: part of the work was not done (a call file that could not be
    // opened or written, say).
    bool conErrores = false;
};

// The price of a call on a tariff of the hive: `inicio` is when the call began and `duracion`
// its whole length in seconds, of which `negociacion` seconds went to dialing and negotiating.
// The hive is only read. False with `error` for an unknown tariff or a duration shorter than
// the negotiation.
bool MidePrecio(Registro &registro, const std::string &tarifa, FechaHora inicio, std::int32_t duracion,
                std::int32_t negociacion, ResultadoMedida &resultado, std::string &error);

// Records a call of a connection of the hive that the program did not see, as if it had metered
// it live: the connection's totals, "Periodo Actual", "Hoy" and the call files change. `modo`
// is 0 manual, 1 dial-up or 2 BBS; none takes the mode the connection's kind selects. Time
// alerts do not cut such a call short. The call must have begun today and be over by `ahora`,
// since "Hoy" and the billing periods only move forward. The hive takes the whole call in one
// transaction at its end, or nothing of it. False with `error` for an unknown connection, a
// call outside that time, a call that the program is metering or left unfinished, or a hive
// that did not take it.
bool RegistraLlamada(Registro &registro, const std::string &conexion, FechaHora inicio, std::int32_t duracion,
                     std::optional<std::uint8_t> modo, FechaHora ahora, ResultadoMedida &resultado,
                     std::string &error);

} // namespace telvimar
