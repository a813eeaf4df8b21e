#pragma once

#include "config/registro.h"
#include "platform/reloj.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

struct EstadoConexiones;

// Kinds of connection; the value is also the picture index of the connection lists.
inline constexpr std::uint8_t TipoSinTipo = 1;  // a stored record without a kind: shown nowhere
inline constexpr std::uint8_t TipoPeriodo = 2;  // "Periodo Actual": period totals, key "Telvim"
inline constexpr std::uint8_t TipoHoy = 3;      // "Hoy": today's totals
inline constexpr std::uint8_t TipoRAS = 4;
inline constexpr std::uint8_t TipoBBS = 5;
inline constexpr std::uint8_t TipoVoz = 6;
inline constexpr std::uint8_t TipoFax = 7;

// Billing-period units.
inline constexpr std::uint8_t PeriodoAño = 0;
inline constexpr std::uint8_t PeriodoTrimestre = 1;
inline constexpr std::uint8_t PeriodoMes = 2;
inline constexpr std::uint8_t PeriodoSemana = 3;
inline constexpr std::uint8_t PeriodoDia = 4;

// The connection's key below the root: "Conexiones\<nombre>".
std::string RutaConexion(std::string_view nombre);
inline constexpr std::string_view kConexionPeriodo = "Telvim";
inline constexpr std::string_view kConexionHoy = "Hoy";

// The record of one connection, copied by value wherever it is handed on.
struct Conexion {
    std::string Nombre;
    std::uint8_t TipoConexion = TipoSinTipo;
    std::string NombreTarifa;
    std::int16_t ClaseTarifa = 0;          // 1 "TELECOM 0610", 2 "TELEFONICA 0610"; never stored
    std::string NumeroTelefono;
    std::int32_t TiempoAcumulado = 0;      // seconds in the current billing period
    std::int16_t NumeroLlamadas = 0;
    double Gasto = 0;
    std::string FicheroLog;                // call file; empty writes none
    std::uint8_t PeriodoDuracion = PeriodoTrimestre;
    std::int16_t NumeroPeriodos = 1;
    Fecha PeriodoInicio{};
    FechaHora UltimaConexion{};

    bool operator==(const Conexion &) const = default;
};

bool ExisteConexion(EstadoConexiones &ctx, std::string_view nombre);
// Fills `conexion` from the stored record. A tariff that no longer exists is replaced by the
// first one (text 5015), or, with none at all, the sample tariff is offered (text 5016) until
// the user accepts it or cancels; cancelling sets ctx.FinSolicitado and returns false.
bool LeerConexion(EstadoConexiones &ctx, std::string_view nombre, Conexion &conexion);
// Rewrites the whole stored record in one transaction; never creates its key.
bool GuardarConexion(EstadoConexiones &ctx, Conexion &conexion);
bool CrearConexion(EstadoConexiones &ctx, std::string_view nombre, std::uint8_t tipo);
// Deletes the stored record; its call file stays on disk.
bool EliminarConexion(EstadoConexiones &ctx, const Conexion &conexion);
// Every stored record in the hive's order, totals records included.
std::vector<Conexion> ListaConexiones(EstadoConexiones &ctx);
int NumeroConexiones(EstadoConexiones &ctx);
// The first record of the user's (kind above 3); "" when there is none.
std::string PrimeraConexion(EstadoConexiones &ctx);
// The connection to select at start-up: ConexionUltima when it exists, else the first one.
std::string LeerConexionUltima(EstadoConexiones &ctx);
void GuardarConexionUltima(EstadoConexiones &ctx);
void LeeGuardarContraseñas(EstadoConexiones &ctx);
void EscribeGuardarContraseñas(EstadoConexiones &ctx);
// Rolls every stored record's billing period forward to today.
void ActualizaPeriodos(EstadoConexiones &ctx);
// The same at the first change of day while no call is metered; true when it ran.
bool ActualizaPeriodosSiCambiaDia(EstadoConexiones &ctx);
// Makes the named connection current and sets its band in force.
bool ActivaConexion(EstadoConexiones &ctx, std::string_view nombre);
// The records' part of start-up: the current connection and its band, the totals records
// (created when missing), the period roll-over (not while LlamadaPorRecuperar says a killed
// run left a call behind) and ConexionPeriodo/ConexionHoy loaded.
// False when the user chose to end the program.
bool IniciaConexiones(EstadoConexiones &ctx);

} // namespace telvimar
