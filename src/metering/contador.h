#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace telvimar {

struct Contexto;
class SuperficiePrincipal;

// The meter's state: one for the whole program, since one call is metered at a time.
struct EstadoContador {
    // TiempoAcumulado of ConexionActual, ConexionPeriodo and ConexionHoy when the call started.
    std::array<std::int32_t, 3> TiempoInicial{};
    // Milliseconds of the cycle that ends with the next step; 0: no step falls due.
    std::int32_t CicloActual = 0;
    // The last look-up found no band covering the time of day.
    bool SinTramo = false;
    std::uint32_t TickSiguientePaso = 0;
    std::uint32_t TickActual = 0;
    std::int32_t MsHastaPaso = 0;
    // The money last added to the totals.
    double ImportePaso = 0;
    // What the status bar shows now.
    std::int16_t PasosMostrados = 0;
    std::string TextoSigPaso;
    // Phase of the "TELEFONICA 0610" rule.
    std::uint32_t TickCambioFase = 0;
    bool FaseEspecial = false;
};

// A call counts no more steps than its 16-bit counter holds: once there, the meter charges
// nothing more, so the steps and the money of the call always agree.
inline constexpr std::int16_t kPasosMaximos = std::numeric_limits<std::int16_t>::max();

// A call is metered from now (true), or no longer (false). Starting resets the call's
// duration, steps and steps shown, and takes the three totals' connection time as the call's
// base.
void PonRelojEnMarcha(Contexto &ctx, bool enMarcha);

// Starts metering at TickActual, after PonRelojEnMarcha(true): the clock from the negotiation
// seconds when they apply, the initial steps of the band in force charged at once, and the
// first step one cycle after the call's (backdated) start.
void IniciaContador(Contexto &ctx, bool conNegociacion);
// Charges the initial steps of TramoActual to the call and the three totals.
void CargaPasosIniciales(Contexto &ctx);
// The length of the next cycle by the rule of the current connection's tariff class.
std::int32_t CicloSiguiente(Contexto &ctx);
// The metering of one tick: charges every step whose cycle has run out (saving the totals
// after each), shows steps, cost and the countdown, and keeps the totals' time current.
// `trasLeerTick` runs right after the tick count is read. True when it charged a step; the
// call's line is the caller's to write, since a write may wait on a message.
bool ActualizaContador(Contexto &ctx, SuperficiePrincipal &superficie, const std::function<void()> &trasLeerTick = {});
// Milliseconds from now to the next tick: just after the next whole second of what a tick
// shows (the countdown to the next step while one falls due, else the call clock while a call
// is metered, else the wall clock), so that every second is shown once and a step is shown
// in the tick that resets its countdown. From 6 to 1005.
std::int32_t MsHastaSiguienteTick(const Contexto &ctx);
// Milliseconds from now to just after the wall clock's next whole minute. From 6 to 60005.
std::int32_t MsHastaSiguienteMinuto(const Contexto &ctx);
// Paints the clock in the colours of the band in force, when the settings ask for it and the
// clock is on screen.
void ColoreaReloj(Contexto &ctx, SuperficiePrincipal &superficie);
// Writes ConexionActual, ConexionPeriodo and ConexionHoy in one hive transaction: all three
// or none; while a call is metered, the call in progress goes with them.
bool GuardaAcumulados(Contexto &ctx);
// Stops the clock and fixes the call's duration and end.
void TerminaContador(Contexto &ctx);
// The call's time added to the three totals, for a call that is kept.
void AcumulaTiempoLlamada(Contexto &ctx);

// The money of `pasos` steps: PrecioPaso × FactorIVA each, as typed, in double precision, so
// that totals added step by step agree to the cent with the steps times the price.
double ImporteDePasos(const Contexto &ctx, std::int32_t pasos);
// The countdown to the next step: minutes and seconds, or tenths below one second ("0,7").
std::string TextoCuentaAtras(std::int32_t ms);

} // namespace telvimar
