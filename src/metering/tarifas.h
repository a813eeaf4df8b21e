#pragma once

#include "config/registro.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

struct Entorno;

// One time band of a day type.
struct Tramo {
    std::int32_t Inicio = 0;          // seconds since midnight
    std::int32_t Final = 0;           // seconds since midnight; 86400 stands for 24:00
    std::int16_t PasosIniciales = 0;  // steps charged when a call starts inside the band
    std::int32_t DuracionCiclo = 0;   // milliseconds from one step to the next
    std::uint32_t BackColor = 0;      // clock colours, 0x00BBGGRR
    std::uint32_t ForeColor = 0;

    bool operator==(const Tramo &) const = default;
};

// Band lists are numbered from 1 in the program's texts; in memory they are plain vectors.
using ListaTramos = std::vector<Tramo>;

// The tariff's key below the root: "Tarifas\<nombre>".
std::string RutaTarifa(std::string_view nombre);
inline constexpr std::string_view kUltimoTramo = "UltimoTramo";
inline constexpr std::string_view kTramoPorDefecto = "0;86400;2;180000;0;65280";
inline constexpr std::string_view kTarifaEjemplo = "TarifaEjemplo";
// Day-type keys of a tariff: Monday to Friday, Saturday, Sunday and holidays.
inline constexpr std::string_view kLAV = "LAV";
inline constexpr std::string_view kSAB = "SAB";
inline constexpr std::string_view kDOM = "DOM";
inline constexpr std::string_view kTiposDia[] = {kLAV, kSAB, kDOM};

// Band string -> band; a missing or non-numeric field reads as 0.
Tramo strATramo(std::string_view texto);

// The meter charges on a one-second tick: a cycle is 0 (no further step) or at least a second.
inline constexpr std::int32_t kCicloMinimoMs = 1000;
bool CicloMedible(std::int32_t ms);
// The band as the meter uses it: a cycle it cannot meter (negative, or below a second), which
// only a hand edit of the hive leaves, falls back to the default band's cycle.
Tramo TramoMedible(Tramo tramo);
// Band -> band string with start and end zero-padded to five digits, so that sorting the
// strings as text sorts the bands by start and then by end.
std::string TramoAStr(const Tramo &tramo);

// Reserved names metered by their own rules; compared without regard to case.
bool EsTarifaEspecial(std::string_view nombre);
// 1 for "TELECOM 0610", 2 for "TELEFONICA 0610", 0 for any other name.
std::int16_t ClaseTarifaDe(std::string_view nombre);
// Whether the whole text reads as a number ("0610", "12,5", " -3.5 "); such names are refused.
bool EsNumero(std::string_view texto);

// The holiday set: day numbers (days since 30 December 1899) kept ascending without
// duplicates; the single entry 0 means no holidays.
class ConjuntoFestivos {
public:
    // From the stored text: day numbers joined by ";". Reading stops at the first empty or
    // non-numeric field.
    void LeeFestivos(std::string_view texto);
    // The non-zero days joined by ";"; empty text for an empty set.
    std::string EscribeFestivos() const;
    bool EsFestivo(std::int32_t dia) const;
    void AgregaFestivo(std::int32_t dia);
    void QuitaFestivo(std::int32_t dia);
    // Merges a ";"-separated list of day numbers into the set.
    void FusionaFestivos(std::string_view lista);
    const std::vector<std::int32_t> &Dias() const { return dias_; }

private:
    std::vector<std::int32_t> dias_{0};
};

// The tariffs in the hive, below `Tarifas` of the root key. Every operation opens and closes
// the keys it needs; none caches anything.
bool CreaTarifa(Entorno &ctx, std::string_view nombre);
bool ExisteTarifa(Entorno &ctx, std::string_view nombre);
// The first tariff in the hive's order; "" when there is none.
std::string PrimeraTarifa(Entorno &ctx);
// Every tariff name in the hive's order; a combo box selects the first.
std::vector<std::string> ListaTarifas(Entorno &ctx);
bool EliminaTarifa(Entorno &ctx, std::string_view nombre);
// Copies only when the source exists and the target does not.
bool CopiaTarifa(Entorno &ctx, std::string_view origen, std::string_view destino);

// The rules a new, copied or renamed tariff name must pass. Trims `nombre`; false without a
// message when it is empty; otherwise false after showing text 5021 (reserved name), 5018
// (a number), a message for a backslash, or 5019 (already exists).
bool CompruebaNombreTarifa(Entorno &ctx, std::string &nombre);

} // namespace telvimar
