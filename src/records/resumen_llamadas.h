#pragma once

#include "config/configuracion.h"
#include "platform/reloj.h"
#include "records/visor_llamadas.h"
#include "util/regional.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

// One call line of a call file, read whole.
struct LlamadaArchivo {
    std::string conexion;
    std::string tarifa;
    FechaHora inicio{};
    // The "Final" column on the day it falls: the call's length says how many midnights it
    // crossed.
    FechaHora fin{};
    ValoresLlamada valores;
};
// None when the line is damaged: a date or time that does not read, or a duration, steps or
// amount that do not convert.
std::optional<LlamadaArchivo> LeeLlamada(std::string_view linea, const Regional &regional);

// The calls of one day: those that started on it, wherever they ended.
struct DiaResumen {
    Fecha dia{};
    TotalesLlamadas totales;
};

// One call file, one billing period.
struct PeriodoResumen {
    std::filesystem::path ruta;
    // The period's dates as the header gives them; none when they do not read.
    std::optional<Fecha> inicio;
    std::optional<Fecha> ultimoDia;
    std::vector<DiaResumen> dias; // in date order, only days with calls
    TotalesLlamadas totales;
    std::int64_t ilegibles = 0;   // damaged call lines, left out of every sum
    std::vector<LlamadaArchivo> llamadas;
    std::string error;            // why the file could not be read; then it counts nothing
};

// The call files of a connection, oldest first: the numbered files that came before the one
// named (as SiguienteArchivoLlamadas numbered them), then the one named. Only files that exist.
std::vector<std::filesystem::path> ArchivosPeriodos(const std::filesystem::path &actual);

// What a step costs, tax included. The money of a set of calls is their steps at this cost,
// as the connection's totals and the call file's header count it, rounded only when shown:
// adding the lines' amounts, each rounded, would drift from them by cents.
struct CostePaso {
    double precio = 0;
    double factorIVA = 1;
    double De(std::int64_t pasos) const { return static_cast<double>(pasos) * precio * factorIVA; }
};
// The cost of a step with the price and tax of the settings, as typed.
CostePaso CostePasoDe(const Configuracion &configuracion);

PeriodoResumen ResumePeriodo(const std::filesystem::path &ruta, const Regional &regional, const CostePaso &coste);
// Every period of the connection whose current call file is `actual`, oldest first.
std::vector<PeriodoResumen> ResumeLlamadas(const std::filesystem::path &actual, const Regional &regional,
                                           const CostePaso &coste);

// "1 línea ilegible", "3 líneas ilegibles".
std::string TextoIlegibles(std::int64_t ilegibles);

// The period's money at its end if the rest of it goes on at the pace of its days so far,
// today included; none when today is outside the period or its dates are unknown.
std::optional<double> PrevisionPeriodo(const PeriodoResumen &periodo, Fecha hoy);

} // namespace telvimar
