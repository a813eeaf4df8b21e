/*
 * Rebuilds the stored records' totals from their current call files. Records with a file of their
 * own are summed and saved first. The summaries of the user's connections are kept, and their days
 * are added into each "Hoy" record. Last, the new totals are copied by name into the program's
 * in-memory records.
 */
#include "records/rehace_totales.h"

#include "records/conexiones.h"
#include "records/estado_conexiones.h"
#include "records/periodos.h"
#include "records/resumen_llamadas.h"

#include <algorithm>
#include <limits>

namespace telvimar {

namespace {

void PonTotales(Conexion &conexion, const TotalesLlamadas &totales)
{
    // Counts beyond the field's range stop at its maximum rather than wrapping: 40000 calls are
    // stored as 32767.
    conexion.NumeroLlamadas =
        static_cast<std::int16_t>(std::min<std::int64_t>(totales.llamadas, std::numeric_limits<std::int16_t>::max()));
    conexion.TiempoAcumulado =
        static_cast<std::int32_t>(std::min<std::int64_t>(totales.segundos, std::numeric_limits<std::int32_t>::max()));
    conexion.Gasto = totales.importe;
}

} // namespace

std::vector<std::string> RehaceTotales(EstadoConexiones &ctx)
{
    std::vector<std::string> ilegibles;
    std::vector<Conexion> conexiones = ListaConexiones(ctx);
    std::vector<PeriodoResumen> deUsuario;
    for (Conexion &c : conexiones) {
        // "Hoy" records are left for the second loop, which sums them from the other records'
        // days.
        if (c.TipoConexion == TipoHoy || c.FicheroLog.empty())
            continue;
        PeriodoResumen periodo = ResumePeriodo(c.FicheroLog, ctx.Regional, CostePasoDe(ctx.Configuracion));
        if (!periodo.error.empty()) {
            ilegibles.push_back(c.Nombre);
            continue;
        }
        PonTotales(c, periodo.totales);
        GuardarConexion(ctx, c);
        // Only kinds above TipoHoy feed "Hoy"; kinds 1 and 2 are rebuilt from their own files but
        // not added into it.
        if (c.TipoConexion > TipoHoy)
            deUsuario.push_back(std::move(periodo));
    }
    for (Conexion &c : conexiones) {
        if (c.TipoConexion != TipoHoy)
            continue;
        const std::optional<Fecha> fin = FinPeriodo(c.PeriodoInicio, c.NumeroPeriodos, c.PeriodoDuracion);
        TotalesLlamadas hoy;
        for (const PeriodoResumen &periodo : deUsuario)
            for (const DiaResumen &dia : periodo.dias)
                if (dia.dia >= c.PeriodoInicio && (!fin || dia.dia < *fin)) {
                    hoy.llamadas += dia.totales.llamadas;
                    hoy.segundos += dia.totales.segundos;
                    hoy.importe += dia.totales.importe;
                }
        PonTotales(c, hoy);
        GuardarConexion(ctx, c);
    }
    // Only the three totals fields are copied, so the other fields of the in-memory records keep
    // their values.
    for (Conexion *enUso : {&ctx.ConexionActual, &ctx.ConexionPeriodo, &ctx.ConexionHoy}) {
        const auto guardada = std::find_if(conexiones.begin(), conexiones.end(),
                                           [&](const Conexion &c) { return c.Nombre == enUso->Nombre; });
        if (!enUso->Nombre.empty() && guardada != conexiones.end()) {
            enUso->NumeroLlamadas = guardada->NumeroLlamadas;
            enUso->TiempoAcumulado = guardada->TiempoAcumulado;
            enUso->Gasto = guardada->Gasto;
        }
    }
    return ilegibles;
}

} // namespace telvimar
