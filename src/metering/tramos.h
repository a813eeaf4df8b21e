#pragma once

#include "metering/tarifas.h"
#include "platform/reloj.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace telvimar {

struct Medicion;
class Dialogos;

// 1 Monday ... 6 Saturday, 7 Sunday or holiday.
using DiaSemana = std::int16_t;

// The schedule's cache, one for the whole program; empty never matches.
struct EstadoTramos {
    std::optional<Fecha> FechaTramo;        // date of the last SetTramoActual
    std::string Tarifa;                     // tariff last loaded
    DiaSemana Dia = 0;                      // day last loaded
    bool DiaCambiado = false;               // a load for another day happened since the last period check
    std::optional<Fecha> FechaDiaSemana;    // DiaSemanaHoy's own cache
    DiaSemana DiaSemanaCalculado = 0;
};

std::string_view ClaveTipoDia(DiaSemana dia);
// The day type of a date: 1..7, holidays count as Sunday.
DiaSemana DiaSemanaDe(Fecha fecha, const ConjuntoFestivos &festivos);
// Today's day type, worked out once per calendar day.
DiaSemana DiaSemanaHoy(Medicion &ctx);
// Seconds since midnight of a local time.
std::int32_t SegundosDelDia(FechaHora momento);

// Fills `lista` with the bands of a tariff's day type, sorted by start then end. Does nothing
// when the tariff and day are those last loaded, unless forced. Runs the period roll-over
// first when the day has changed and no call is metered.
bool CargaTramos(Medicion &ctx, std::string_view tarifa, DiaSemana dia, ListaTramos &lista, bool forzar);
// Sets TramoActual from TramosHoy for now; "error en SetTramoActual" when no band covers it.
bool SetTramoActual(Medicion &ctx);
// The cycle of the band of TramosCiclo in force now, 0 when none; reload refreshes TramosCiclo
// with today's bands (done once when a call starts).
std::int32_t DuracionCicloActual(Medicion &ctx, bool recargar);
// The reduced-rate hours of the "TELECOM 0610" rule.
bool EsHorarioReducido(Medicion &ctx);
bool EsHorarioReducido(DiaSemana dia, int hora);

// The rules a band typed in the band dialog must pass: the text of the first rule broken,
// or empty when the band is accepted.
std::string ReglaTramoIncumplida(std::int32_t inicio, std::int32_t final);
// Applies the rules, showing the broken rule's text; true when the band is accepted.
bool CompruebaTramo(Dialogos &dialogos, std::int32_t inicio, std::int32_t final);

} // namespace telvimar
