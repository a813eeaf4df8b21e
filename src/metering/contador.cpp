#include "metering/contador.h"

#include "metering/medicion.h"
#include "metering/tramos.h"
#include "util/formato.h"
#include "util/telefono.h"

#include <algorithm>
#include <limits>

namespace telvimar {

namespace {

constexpr std::int32_t kFaseOrdinariaMs = 960000;  // 16 minutes of band cycles...
constexpr std::int32_t kFaseEspecialMs = 840000;   // ...then 14 minutes without steps
constexpr std::int32_t kCiclosBandaTelecomMs = 720001;
constexpr std::int32_t kCicloTelecomReducidoMs = 310000;
constexpr std::int32_t kCicloTelecomNormalMs = 240000;
constexpr int kPasosPorRespiro = 100;
// How far into the next second a tick is set: a timer may wake a moment early.
constexpr std::int32_t kMargenTickMs = 5;

// Milliseconds until kMargenTickMs after `posicion` (milliseconds counted forward) next reaches
// a whole multiple of `periodo`: from kMargenTickMs + 1 to `periodo` + kMargenTickMs.
std::int32_t HastaMultiplo(std::int64_t posicion, std::int64_t periodo)
{
    const std::int64_t pasado = (posicion % periodo + periodo) % periodo;
    return static_cast<std::int32_t>(periodo - pasado + kMargenTickMs);
}

std::int32_t HastaSegundo(std::int64_t posicion) { return HastaMultiplo(posicion, 1000); }

// `a` comes before `b` on the wrapping tick.
bool Antes(std::uint32_t a, std::uint32_t b)
{
    return MsEntre(b, a) < 0;
}

// The countdown when its text changed: tenths change every tick; minutes and seconds are told
// only when they change.
void MuestraCuentaAtras(EstadoContador &m, AvisosContador &avisos)
{
    const std::string texto = TextoCuentaAtras(m.MsHastaPaso);
    if (m.MsHastaPaso > 999 && texto == m.TextoSigPaso)
        return;
    m.TextoSigPaso = texto;
    avisos.MuestraCuentaAtras(texto);
}

// "TELEFONICA 0610": 16 minutes after the clock's zero the pending step is dropped and the next
// one falls 14 minutes later; after it, band cycles for 16 minutes; and so on.
void AplicaFaseEspecial(Medicion &ctx)
{
    EstadoContador &m = ctx.Contador;
    if (Antes(m.TickCambioFase, m.TickActual) && !m.FaseEspecial) {
        m.FaseEspecial = true;
        m.TickCambioFase += kFaseEspecialMs;
        m.TickSiguientePaso = m.TickCambioFase;
        m.CicloActual = kFaseEspecialMs;
        m.SinTramo = false;
    }
    if (Antes(m.TickCambioFase, m.TickActual) && m.FaseEspecial) {
        m.FaseEspecial = false;
        m.TickCambioFase += kFaseOrdinariaMs;
        m.CicloActual = DuracionCicloActual(ctx, false);
        m.SinTramo = m.CicloActual == 0;
    }
}

// The next cycle, noting whether a band covers the time of day.
std::int32_t CicloDeTramo(Medicion &ctx)
{
    const std::int32_t ciclo = CicloSiguiente(ctx);
    ctx.Contador.SinTramo = ciclo == 0;
    return ciclo;
}

} // namespace

std::int32_t TiempoMas(std::int32_t inicial, std::int32_t segundos)
{
    using Limites = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{inicial} + segundos, Limites::min(), Limites::max()));
}

double ImporteDePasos(const Entorno &ctx, std::int32_t pasos)
{
    const Configuracion &c = ctx.Configuracion;
    return pasos * RealDecimal(c.PrecioPaso) * RealDecimal(c.FactorIVA);
}

std::string TextoCuentaAtras(std::int32_t ms)
{
    if (ms > 999)
        return FormatoMMSS(ms);
    return FormatoHHMMSSmmm(ms).substr(7, 3);
}

void PonRelojEnMarcha(Medicion &ctx, bool enMarcha)
{
    ctx.RelojEnMarcha = enMarcha;
    if (!enMarcha)
        return;
    ctx.DuracionLlamadaMs = 0;
    ctx.PasosLlamada = 0;
    // Nothing of this call is shown yet: the first tick shows its steps and cost, even when
    // the last call ended on as many steps as this one starts with.
    ctx.Contador.PasosMostrados = -1;
}

double IniciaContador(Medicion &ctx, bool conNegociacion)
{
    EstadoContador &m = ctx.Contador;
    const std::int32_t negociacion = conNegociacion ? ctx.Configuracion.TiempoNegociacion : 0;
    ctx.RelojLlamada.Inicializar(negociacion);
    ctx.RelojLlamada.EnMarcha(true);
    m.TickCambioFase = ctx.RelojLlamada.HoraInicialLong() + kFaseOrdinariaMs;
    m.FaseEspecial = false;
    ctx.PasosLlamada = std::max<std::int16_t>(ctx.TramoActual.PasosIniciales, 0);
    m.ImportePaso = ImporteDePasos(ctx, ctx.PasosLlamada);
    m.CicloActual = DuracionCicloActual(ctx, true);
    m.SinTramo = m.CicloActual == 0;
    // The negotiation time was part of the first cycle; a negative result charges at the first
    // tick the steps that fell due while the modem negotiated.
    if (m.CicloActual > 0)
        m.CicloActual -= negociacion * 1000;
    m.TickSiguientePaso = m.TickActual + static_cast<std::uint32_t>(m.CicloActual);
    // The clock shows where the call starts at once, not at the first tick.
    ctx.RelojLlamada.Refresh();
    return m.ImportePaso;
}

std::int32_t CicloSiguiente(Medicion &ctx)
{
    if (ctx.ClaseTarifaMedida() == 1 && ctx.RelojLlamada.HoraActualLong() >= kCiclosBandaTelecomMs)
        return EsHorarioReducido(ctx) ? kCicloTelecomReducidoMs : kCicloTelecomNormalMs;
    return DuracionCicloActual(ctx, false);
}

bool ActualizaContador(Medicion &ctx, AvisosContador &avisos, const std::function<void()> &trasLeerTick)
{
    EstadoContador &m = ctx.Contador;
    const bool sinTramo = m.SinTramo;

    m.TickActual = ctx.Reloj.Tick();
    if (trasLeerTick)
        trasLeerTick();
    if (ctx.PasosLlamada != m.PasosMostrados) {
        m.CicloActual = CicloDeTramo(ctx);
        m.PasosMostrados = ctx.PasosLlamada;
        avisos.MuestraPasos();
    }
    ctx.RelojLlamada.Refresh();
    if (ctx.ClaseTarifaMedida() == 2)
        AplicaFaseEspecial(ctx);

    // While no band covers the time of day nothing falls due; the first tick that finds a band
    // again starts a fresh cycle from now, so the hours without a band are never charged.
    if (sinTramo) {
        if (m.CicloActual == 0)
            m.CicloActual = CicloDeTramo(ctx);
        if (m.CicloActual != 0)
            m.TickSiguientePaso = m.TickActual + static_cast<std::uint32_t>(m.CicloActual);
    }

    // Every step missed while ticks did not run is charged now, each with the cycle in force
    // when it is charged.
    int repeticiones = 0;
    while (m.CicloActual != 0 && Antes(m.TickSiguientePaso, m.TickActual) && ctx.PasosLlamada < kPasosMaximos) {
        ++ctx.PasosLlamada;
        m.ImportePaso = ImporteDePasos(ctx, 1);
        m.CicloActual = CicloDeTramo(ctx);
        m.TickSiguientePaso += static_cast<std::uint32_t>(m.CicloActual);
        // Told with the next step already set, so that what is saved then never charges this
        // one again after a restart.
        avisos.PasoCobrado(m.ImportePaso);
        if (++repeticiones % kPasosPorRespiro == 0) {
            avisos.Respira();
            // The user may have stopped the call meanwhile: nothing more is charged to it.
            if (!ctx.RelojEnMarcha)
                return true;
        }
    }

    // A step charged now shows in the tick that resets its countdown, not one tick later.
    if (ctx.PasosLlamada != m.PasosMostrados) {
        m.PasosMostrados = ctx.PasosLlamada;
        avisos.MuestraPasos();
    }
    m.MsHastaPaso = MsEntre(m.TickActual, m.TickSiguientePaso);
    if (m.CicloActual != 0 && ctx.PasosLlamada < kPasosMaximos)
        MuestraCuentaAtras(m, avisos);
    return repeticiones > 0;
}

std::int32_t MsHastaSiguienteTick(const Medicion &ctx)
{
    const EstadoContador &m = ctx.Contador;
    const std::uint32_t ahora = ctx.Reloj.Tick();
    // The countdown shows whole seconds left, so its next second starts a millisecond after a
    // whole second is left.
    if (ctx.RelojEnMarcha && m.CicloActual != 0)
        return HastaSegundo(-std::int64_t{MsEntre(ahora, m.TickSiguientePaso)} - 1);
    if (ctx.RelojEnMarcha)
        return HastaSegundo(MsEntre(ctx.RelojLlamada.HoraInicialLong(), ahora));
    return HastaSegundo(ctx.Reloj.AhoraMs().time_since_epoch().count());
}

std::int32_t MsHastaSiguienteMinuto(const Medicion &ctx)
{
    return HastaMultiplo(ctx.Reloj.AhoraMs().time_since_epoch().count(), 60000);
}

void TerminaContador(Medicion &ctx)
{
    ctx.RelojLlamada.EnMarcha(false);
    ctx.RelojLlamada.Refresh();
    ctx.DuracionLlamadaMs = ctx.RelojLlamada.HoraActualLong();
    ctx.FinLlamada = ctx.InicioLlamada + std::chrono::seconds(ctx.DuracionLlamadaMs / 1000);
}

} // namespace telvimar
