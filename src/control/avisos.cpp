/*
 * Reads and writes the "active;file" sound settings and plays the controller's sounds through
 * them. Also raises the time alert, checked on each tick of a metered call. The alert's state
 * lives in ctx.Control: NumeroAviso says which multiple of the interval is due next, and the
 * answers set SinMasAvisos or DesconectarAhora for the controller to act on.
 */
#include "control/avisos.h"

#include "control/contexto.h"
#include "platform/sonido.h"
#include "util/cadenas.h"
#include "util/formato.h"
#include "util/textos.h"

#include <limits>

namespace telvimar {

namespace {

constexpr int kTextoTranscurridos = 1010;
constexpr int kTextoDesconectar = 1011;
constexpr int kTextoRepetirAviso = 1012;

Mensaje Aviso(std::string texto, Botones botones, int botonPorDefecto)
{
    Mensaje m;
    m.texto = std::move(texto);
    m.icono = Icono::Aviso;
    m.botones = botones;
    m.botonPorDefecto = botonPorDefecto;
    m.modalSistema = true;
    return m;
}

} // namespace

AjusteSonido LeeAjusteSonido(const std::string &ajuste)
{
    // Field 1 as a number, where non-zero means active, and field 2 as the file: "1;ding.wav"
    // gives {true, "ding.wav"}. A missing or non-numeric first field reads as inactive.
    return {NumeroInicial(Campo(ajuste, 1, ";")).value_or(0) != 0, Campo(ajuste, 2, ";")};
}

std::string EscribeAjusteSonido(const AjusteSonido &ajuste)
{
    return (ajuste.Activo ? "1;" : "0;") + ajuste.Archivo;
}

void TocaSonido(const Contexto &ctx, Sonido &sonido, int tipo)
{
    const Configuracion &cfg = ctx.Configuracion;
    const std::string *ajuste = nullptr;
    std::string archivo;
    switch (tipo) {
    case SonidoInicio: ajuste = &cfg.SonidoInicio; break;
    case SonidoFin: ajuste = &cfg.SonidoFin; break;
    case SonidoAvisoLeve: ajuste = &cfg.SonidoAvisoLeve; break;
    // The time alert's sound is a bare file name with no active flag.
    case SonidoDespuesDe: archivo = cfg.SonidoDespuesDe; break;
    default: return;
    }
    if (ajuste) {
        const AjusteSonido leido = LeeAjusteSonido(*ajuste);
        if (!leido.Activo)
            return;
        archivo = leido.Archivo;
    }
    // An empty name would stop whatever is playing rather than play nothing.
    if (!archivo.empty())
        sonido.Reproduce(archivo);
}

void CompruebaAvisoTiempo(Contexto &ctx, Sonido &sonido)
{
    const Configuracion &cfg = ctx.Configuracion;
    EstadoControl &control = ctx.Control;
    // An interval of no time at all would raise an alert on every tick.
    if (cfg.AvisarDespuesDeMs <= 0)
        return;
    // The threshold is the interval times NumeroAviso: with 600000 ms it is passed at 600000 ms,
    // then at 1200000 ms. The product is 64-bit so it cannot overflow.
    const std::int64_t alcanzado = static_cast<std::int64_t>(cfg.AvisarDespuesDeMs) * control.NumeroAviso;
    if (alcanzado >= ctx.RelojLlamada.HoraActualLong())
        return;

    // Minutes are truncated: 90000 ms shows as 1.
    const std::string transcurridos = TextoRecurso(kTextoTranscurridos, {{"|1", alcanzado / 60000}});
    const std::int32_t intervalo = cfg.AvisarDespuesDeMs / 60000;
    const bool desconecta = cfg.AvisarDespuesDeModo == 2 && cfg.Modo == ModoATR;
    if (cfg.AvisarDespuesDeModo == 1 || (cfg.AvisarDespuesDeModo == 2 && !desconecta)) {
        TocaSonido(ctx, sonido, SonidoDespuesDe);
        const Mensaje m = Aviso(transcurridos + TextoRecurso(kTextoRepetirAviso, {{"|1", intervalo}}), Botones::SiNo, 1);
        if (ctx.Dialogos.Muestra(m) == Boton::No)
            control.SinMasAvisos = true;
    } else if (desconecta) {
        if (cfg.ConfirmarDesconectar) {
            const Mensaje m =
                Aviso(transcurridos + TextoRecurso(kTextoDesconectar, {{"|1", intervalo}}), Botones::SiNoCancelar, 2);
            // No changes nothing, so the question comes back at the next interval.
            switch (ctx.Dialogos.Muestra(m)) {
            case Boton::Si: control.DesconectarAhora = true; break;
            case Boton::Cancelar: control.SinMasAvisos = true; break;
            default: break;
            }
        } else {
            control.DesconectarAhora = true;
        }
    }
    // Advanced once per alert whatever the answer, so a late tick catches up one interval at a
    // time; at the int16 limit the threshold stops growing.
    if (control.NumeroAviso < std::numeric_limits<std::int16_t>::max())
        ++control.NumeroAviso;
}

} // namespace telvimar
