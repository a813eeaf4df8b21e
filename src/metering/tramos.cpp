/*
 * Works out which band of a tariff is in force now. DiaSemanaHoy maps today to a day type, with
 * holidays counting as Sunday. CargaTramos reads that day type's bands from the hive into a sorted
 * list, and TramoEnVigor picks the band covering the current second. EstadoTramos in Medicion is
 * the shared cache: it records the last tariff, day and dates handled, so the bands are reread
 * only when these change or a reload is forced. SetTramoActual fills TramosHoy and TramoActual,
 * while DuracionCicloActual keeps its own TramosCiclo for the call being metered.
 */
#include "metering/tramos.h"

#include "config/claves.h"
#include "metering/medicion.h"
#include "util/cadenas.h"

#include <algorithm>
#include <utility>

namespace telvimar {

namespace {

const Tramo *TramoEnVigor(const ListaTramos &lista, std::int32_t segundo)
{
    // Both bounds are inclusive and the first match wins: with one band ending at 28800 and the
    // next starting there, second 28800 belongs to the earlier band.
    const auto it = std::find_if(lista.begin(), lista.end(),
                                 [&](const Tramo &t) { return t.Inicio <= segundo && segundo <= t.Final; });
    return it == lista.end() ? nullptr : &*it;
}

std::int32_t SegundoActual(Medicion &ctx)
{
    return SegundosDelDia(ctx.Reloj.Ahora());
}

} // namespace

std::string_view ClaveTipoDia(DiaSemana dia)
{
    // Holidays reach here as 7 from DiaSemanaDe, so they read the DOM key.
    if (dia == 6)
        return kSAB;
    if (dia == 7)
        return kDOM;
    return kLAV;
}

DiaSemana DiaSemanaDe(Fecha fecha, const ConjuntoFestivos &festivos)
{
    if (festivos.EsFestivo(NumeroDia(fecha)))
        return 7;
    // iso_encoding numbers Monday 1 to Sunday 7, the same scale as DiaSemana.
    return static_cast<DiaSemana>(std::chrono::weekday(fecha).iso_encoding());
}

DiaSemana DiaSemanaHoy(Medicion &ctx)
{
    // Worked out once per calendar day: a holiday set for today takes effect tomorrow.
    EstadoTramos &estado = ctx.EstadoTramos;
    const Fecha hoy = ctx.Reloj.Hoy();
    if (estado.FechaDiaSemana != hoy) {
        estado.FechaDiaSemana = hoy;
        estado.DiaSemanaCalculado = DiaSemanaDe(hoy, ctx.Festivos);
    }
    return estado.DiaSemanaCalculado;
}

std::int32_t SegundosDelDia(FechaHora momento)
{
    return static_cast<std::int32_t>((momento - std::chrono::floor<std::chrono::days>(momento)).count());
}

bool CargaTramos(Medicion &ctx, std::string_view tarifa, DiaSemana dia, ListaTramos &lista, bool forzar)
{
    EstadoTramos &estado = ctx.EstadoTramos;
    // The roll-over waits while a call is metered and runs on the first load after the call ends.
    if (estado.DiaCambiado && !ctx.RelojEnMarcha) {
        estado.DiaCambiado = false;
        ctx.CambiaDeDia();
    }
    if (tarifa == estado.Tarifa && dia == estado.Dia && !forzar)
        return true;
    // Only a change of day marks a roll-over; a change of tariff alone does not.
    if (dia != estado.Dia) {
        estado.DiaCambiado = true;
        estado.Dia = dia;
    }
    // The cache takes the tariff and day before the key is opened, so it records them even when
    // the load below fails.
    estado.Tarifa = std::string(tarifa);

    const std::string ruta = RutaTarifa(tarifa) + "\\" + std::string(ClaveTipoDia(dia));
    const ClaveAbierta clave(ctx.Registro, ctx.ClaveRaiz, ruta);
    // On failure lista is left as it was.
    if (tarifa.empty() || !clave)
        return false;
    // Padded band strings sort as text by start and then by end.
    std::vector<std::pair<std::string, Tramo>> tramos;
    for (const auto &[nombre, texto] : ctx.Registro.EnumerarValores(clave.clave())) {
        if (IgualSinMayusculas(nombre, kUltimoTramo))
            continue;
        // The cycle is replaced before the sort key is built, so the key shows the band as
        // metered.
        const Tramo t = TramoMedible(strATramo(texto));
        tramos.emplace_back(TramoAStr(t), t);
    }
    // Example: t1 "28800;86400;..." and t2 "0;28800;..." order as "00000;28800" before
    // "28800;86400"; identical bands keep hive order.
    std::stable_sort(tramos.begin(), tramos.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    lista.clear();
    for (const auto &par : tramos)
        lista.push_back(par.second);
    return true;
}

bool SetTramoActual(Medicion &ctx)
{
    const Fecha hoy = ctx.Reloj.Hoy();
    if (ctx.EstadoTramos.FechaTramo != hoy) {
        CargaTramos(ctx, ctx.TarifaMedida(), DiaSemanaHoy(ctx), ctx.TramosHoy, false);
        // Set whatever CargaTramos returned, so the load is not retried until the date changes.
        ctx.EstadoTramos.FechaTramo = hoy;
    }
    if (const Tramo *t = TramoEnVigor(ctx.TramosHoy, SegundoActual(ctx))) {
        ctx.TramoActual = *t;
        return true;
    }
    Avisa(ctx.Dialogos, "error en SetTramoActual");
    return false;
}

std::int32_t DuracionCicloActual(Medicion &ctx, bool recargar)
{
    if (recargar) {
        // Starts from today's bands so that TramosCiclo still holds them if the forced reload
        // fails.
        ctx.TramosCiclo = ctx.TramosHoy;
        CargaTramos(ctx, ctx.TarifaMedida(), DiaSemanaHoy(ctx), ctx.TramosCiclo, true);
    }
    const Tramo *t = TramoEnVigor(ctx.TramosCiclo, SegundoActual(ctx));
    return t ? t->DuracionCiclo : 0;
}

bool EsHorarioReducido(DiaSemana dia, int hora)
{
    if (dia == 7)
        return true;
    // Saturday is at normal rate from 08:00 to 12:59 and reduced otherwise.
    if (dia == 6)
        return !(hora >= 8 && hora <= 12);
    // On weekdays, hora 18 (up to 18:59) is normal rate; hours before 8 and from 19 on are
    // reduced.
    return hora < 8 || hora > 18;
}

bool EsHorarioReducido(Medicion &ctx)
{
    // Whole hours since midnight: second 30615 gives hora 8.
    return EsHorarioReducido(DiaSemanaHoy(ctx), SegundoActual(ctx) / 3600);
}

std::string ReglaTramoIncumplida(std::int32_t inicio, std::int32_t final)
{
    // 86280 is 23:58:00, so a start of exactly 23:58 passes and any later second fails; 120 is
    // 00:02:00, and a start equal to the end passes.
    if (inicio >= 86281)
        return "El Inicio del Tramo no puede superar a 23:58";
    if (final < 120)
        return "El Final del Tramo no puede ser inferior a 00:02 ";
    if (final < inicio)
        return "El Inicio del Tramo ha de ser inferior al Final";
    return {};
}

bool CompruebaTramo(Dialogos &dialogos, std::int32_t inicio, std::int32_t final)
{
    const std::string regla = ReglaTramoIncumplida(inicio, final);
    if (regla.empty())
        return true;
    Avisa(dialogos, regla, Icono::Informacion);
    return false;
}

} // namespace telvimar
