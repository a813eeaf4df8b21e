#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace telvimar {

struct Entorno;
struct Medicion;

// The meter's state: one for the whole program, since one call is metered at a time.
struct EstadoContador {
    // TiempoAcumulado of the three totals (ConexionActual, ConexionPeriodo, ConexionHoy) when
    // the call started.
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

// What the meter tells while it meters a tick: the controller adds the money to the totals,
// saves them and shows what changed.
class AvisosContador {
public:
    virtual ~AvisosContador() = default;
    // The call's steps are not those shown: the status bar's steps and cost are out of date.
    virtual void MuestraPasos() = 0;
    // One step was charged, costing `importe`; the next step is already set.
    virtual void PasoCobrado(double importe) = 0;
    // Many steps were charged in a row: the program answers the user a moment. The meter
    // charges nothing more when the call was stopped meanwhile.
    virtual void Respira() = 0;
    // The countdown to the next step, when its text changed.
    virtual void MuestraCuentaAtras(const std::string &texto) = 0;
};

// A call is metered from now (true), or no longer (false). Starting resets the call's
// duration, steps and steps shown.
void PonRelojEnMarcha(Medicion &ctx, bool enMarcha);

// Starts metering at TickActual, after PonRelojEnMarcha(true): the clock from the negotiation
// seconds when they apply, the initial steps of the band in force charged at once, and the
// first step one cycle after the call's (backdated) start. The money of the initial steps.
double IniciaContador(Medicion &ctx, bool conNegociacion);
// The length of the next cycle by the rule of the measured tariff's class.
std::int32_t CicloSiguiente(Medicion &ctx);
// The metering of one tick: charges every step whose cycle has run out, telling each one,
// and the steps and the countdown when they change. `trasLeerTick` runs right after the tick
// count is read. True when it charged a step; the call's line is the caller's to write, since
// a write may wait on a message.
bool ActualizaContador(Medicion &ctx, AvisosContador &avisos, const std::function<void()> &trasLeerTick = {});
// Milliseconds from now to the next tick: just after the next whole second of what a tick
// shows (the countdown to the next step while one falls due, else the call clock while a call
// is metered, else the wall clock), so that every second is shown once and a step is shown
// in the tick that resets its countdown. From 6 to 1005.
std::int32_t MsHastaSiguienteTick(const Medicion &ctx);
// Milliseconds from now to just after the wall clock's next whole minute. From 6 to 60005.
std::int32_t MsHastaSiguienteMinuto(const Medicion &ctx);
// Stops the clock and fixes the call's duration and end.
void TerminaContador(Medicion &ctx);
// A total's time with the call's seconds added; a total at the end of its 32 bits stays there
// (years of calls, or a hand-edited value) instead of turning negative.
std::int32_t TiempoMas(std::int32_t inicial, std::int32_t segundos);

// The money of `pasos` steps: PrecioPaso × FactorIVA each, as typed, in double precision, so
// that totals added step by step agree to the cent with the steps times the price.
double ImporteDePasos(const Entorno &ctx, std::int32_t pasos);
// The countdown to the next step: minutes and seconds, or tenths below one second ("0,7").
std::string TextoCuentaAtras(std::int32_t ms);

} // namespace telvimar
