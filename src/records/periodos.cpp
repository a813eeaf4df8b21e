/*
 * Works out where billing periods end and rolls stored connection records into their next period.
 * FinPeriodo gives a period's end from its start, count and unit, and ActualizaPeriodoInicio uses
 * it to decide one record's roll-over. ActualizaPeriodos applies that to every stored record,
 * saves the changed ones and copies them into the program's current, period and today records.
 * ActualizaPeriodosSiCambiaDia, reached from CambiaDeDia, runs the roll-over at most once a day
 * and not while a call is metered or a call is waiting to be recovered.
 */
#include "records/periodos.h"

#include "records/archivo_llamadas.h"
#include "records/conexiones.h"
#include "records/estado_conexiones.h"
#include "util/cadenas.h"
#include "util/textos.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace telvimar {

using namespace std::chrono;

namespace {

Fecha SumaMeses(Fecha inicio, int meses)
{
    const year_month_day ymd{inicio};
    const year_month destino = year_month{ymd.year(), ymd.month()} + months{meses};
    // The day is clamped to the destination month's last day, so day 31 plus three months into a
    // 30-day month gives day 30; year_month's arithmetic carries the months into the year.
    const day ultimo = year_month_day_last{destino.year(), month_day_last{destino.month()}}.day();
    return local_days{destino / std::min(ymd.day(), ultimo)};
}

} // namespace

std::optional<Fecha> FinPeriodo(Fecha inicio, int numero, int unidad)
{
    if (numero < 1)
        return std::nullopt;
    switch (unidad) {
    case PeriodoAño: return SumaMeses(inicio, 12 * numero);
    case PeriodoTrimestre: return SumaMeses(inicio, 3 * numero);
    case PeriodoMes: return SumaMeses(inicio, numero);
    case PeriodoSemana: return inicio + days{7 * numero};
    case PeriodoDia: return inicio + days{numero};
    default: return std::nullopt;
    }
}

std::optional<Fecha> UltimoDiaPeriodo(Fecha inicio, int numero, int unidad)
{
    const auto fin = FinPeriodo(inicio, numero, unidad);
    if (!fin)
        return std::nullopt;
    return *fin - days{1};
}

bool ActualizaPeriodoInicio(EstadoConexiones &ctx, Conexion &conexion, Fecha hoy)
{
    const auto fin = FinPeriodo(conexion.PeriodoInicio, conexion.NumeroPeriodos, conexion.PeriodoDuracion);
    if (!fin) {
        // A unit from 0 to 4 that still failed means a count below one, so the unit's own text
        // (5100 plus the unit) names it; any other unit is shown by its number.
        const std::string unidad = conexion.PeriodoDuracion <= PeriodoDia
                                       ? CargaTexto(5100 + conexion.PeriodoDuracion)
                                       : "unidades " + std::to_string(conexion.PeriodoDuracion);
        Avisa(ctx.Dialogos, "error ActualizaPeriodoInicio.\nerror número " +
                                std::to_string(static_cast<int>(std::errc::invalid_argument)) +
                                "\nEl periodo de la conexión " + conexion.Nombre + " no es válido (" +
                                std::to_string(conexion.NumeroPeriodos) + " " + unidad + ").");
        return false;
    }
    auto ponACero = [&] {
        conexion.TiempoAcumulado = 0;
        conexion.NumeroLlamadas = 0;
        conexion.Gasto = 0;
    };
    bool cambiado = false;
    // A one-day day period restarts on today's date however many days were missed; "Hoy" returns
    // here, so it never reaches the end check below and never gets a new call file.
    if (conexion.PeriodoDuracion == PeriodoDia) {
        if (conexion.PeriodoInicio != hoy && conexion.NumeroPeriodos == 1) {
            conexion.PeriodoInicio = hoy;
            ponACero();
            cambiado = true;
        }
        if (IgualSinMayusculas(conexion.Nombre, kConexionHoy))
            return cambiado;
    }
    if (hoy >= *fin) {
        // The new period starts on the old end, not on today, so the period boundaries stay on the
        // dates the first start set.
        conexion.PeriodoInicio = *fin;
        ponACero();
        if (!conexion.FicheroLog.empty())
            conexion.FicheroLog = SiguienteArchivoLlamadas(ctx, conexion.FicheroLog, conexion, true);
        cambiado = true;
    }
    return cambiado;
}

void ActualizaPeriodos(EstadoConexiones &ctx)
{
    const Fecha hoy = ctx.Reloj.Hoy();
    // Set before the loop, so ActualizaPeriodosSiCambiaDia does not run the roll-over again the
    // same day, even for a record that failed.
    ctx.DiaPeriodos = hoy;
    for (Conexion &conexion : ListaConexiones(ctx)) {
        if (!ActualizaPeriodoInicio(ctx, conexion, hoy))
            continue;
        GuardarConexion(ctx, conexion);
        // The records in memory show the new period at once, not only after the next call.
        for (Conexion *enMemoria : ctx.Acumulados())
            if (!enMemoria->Nombre.empty() && enMemoria->Nombre == conexion.Nombre)
                *enMemoria = conexion;
    }
}

void EstadoConexiones::CambiaDeDia()
{
    ActualizaPeriodosSiCambiaDia(*this);
}

bool ActualizaPeriodosSiCambiaDia(EstadoConexiones &ctx)
{
    // An empty DiaPeriodos never equals today, so the first check of a run always rolls the
    // periods over when the other two conditions allow it.
    if (ctx.RelojEnMarcha || ctx.LlamadaPorRecuperar || ctx.DiaPeriodos == ctx.Reloj.Hoy())
        return false;
    ActualizaPeriodos(ctx);
    return true;
}

} // namespace telvimar
