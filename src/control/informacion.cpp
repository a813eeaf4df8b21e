/*
 * Turns the stored connection records into the text cells of the main window's connection list,
 * and keeps the minimised title and the three totals current. FilasDeConexiones gives each record
 * the period row, today's row or a connection row of its own, with CeldasDe formatting its cells.
 * ActualizaInformacion compares what it would show with the CacheInformacion kept in ctx.Control
 * and writes only what differs. ResetActualizaInformacion empties that cache so the next refresh
 * writes everything.
 */
#include "control/informacion.h"

#include "control/contexto.h"
#include "control/titulo_minimizado.h"
#include "util/cadenas.h"
#include "util/formato.h"
#include "util/telefono.h"

#include <algorithm>

namespace telvimar {

namespace {

constexpr std::string_view kMascaraLlamadas = "###,###0";

// Pairs one of the three totals with the list row its cells go to; the reference is used only
// within one ActualizaInformacion call.
struct FilaAcumulado {
    const Conexion &conexion;
    SuperficiePrincipal::Fila fila;
};

} // namespace

std::string TextoDinero(const Contexto &ctx, double importe)
{
    return FormatoDinero(importe, ctx.Configuracion.MascaraDecimales, ctx.Regional);
}

CeldasConexion CeldasDe(const Contexto &ctx, const Conexion &c)
{
    CeldasConexion celdas;
    celdas.gasto = TextoDinero(ctx, c.Gasto);
    celdas.tiempo = FormatoDuracion(c.TiempoAcumulado);
    celdas.llamadas = FormatoNumero(c.NumeroLlamadas, kMascaraLlamadas, ctx.Regional);
    celdas.ultima = FechaHoraGeneral(c.UltimaConexion, ctx.Regional);
    celdas.tarifa = c.NombreTarifa;
    celdas.archivoLog = c.FicheroLog;
    return celdas;
}

FilasConexiones FilasDeConexiones(Contexto &ctx, bool hayATR, const std::vector<std::string> &entradasRAS)
{
    FilasConexiones filas;
    for (const Conexion &c : ListaConexiones(ctx)) {
        // Records of any other kind add no row; if several period or today records appear, the
        // last one listed fills that row.
        switch (c.TipoConexion) {
        case TipoPeriodo:
            filas.periodo = CeldasDe(ctx, c);
            break;
        case TipoHoy:
            filas.hoy = CeldasDe(ctx, c);
            break;
        case TipoRAS:
        case TipoBBS:
        case TipoVoz:
        case TipoFax: {
            FilaConexion fila;
            fila.nombre = c.Nombre;
            fila.tipoConexion = c.TipoConexion;
            fila.atenuada = c.TipoConexion == TipoRAS &&
                            (!hayATR || std::find(entradasRAS.begin(), entradasRAS.end(), c.Nombre) == entradasRAS.end());
            fila.celdas = CeldasDe(ctx, c);
            filas.conexiones.push_back(std::move(fila));
            break;
        }
        default:
            break;
        }
    }
    return filas;
}

std::string TituloMinimizado(const Contexto &ctx, const SuperficiePrincipal &superficie)
{
    return TituloMinimizado(ctx.Configuracion,
                            {ctx.RelojLlamada.Texto(), superficie.TextoPanel(SuperficiePrincipal::SiguientePaso),
                             superficie.TextoPanel(SuperficiePrincipal::Pasos),
                             superficie.TextoPanel(SuperficiePrincipal::Coste), ctx.ConexionActual.NombreTarifa,
                             ctx.ConexionActual.Nombre});
}

void ResetActualizaInformacion(Contexto &ctx)
{
    CacheInformacion &cache = ctx.Control.Informacion;
    // A counter of 0 also lets the next unforced ActualizaInformacion pass its every-ActualizaLC
    // check.
    ctx.Control.TicksDesdeActualizacion = 0;
    cache.Titulo.clear();
    cache.Tiempo.fill(-1);
    cache.Gasto.fill(-1.0);
}

void ActualizaInformacion(Contexto &ctx, SuperficiePrincipal &superficie, bool forzar)
{
    EstadoControl &control = ctx.Control;
    CacheInformacion &cache = control.Informacion;
    std::string titulo = TituloMinimizado(ctx, superficie);
    // The title is checked on every call, ahead of the ActualizaLC throttle below.
    if (titulo != cache.Titulo) {
        cache.Titulo = std::move(titulo);
        superficie.PonTituloMinimizado(cache.Titulo);
    }
    // Clamped to at least 1 so the modulo never divides by zero; with ActualizaLC 5, unforced
    // refreshes pass when the counter is 0, 5, 10 and so on.
    const std::int32_t cada = std::max<std::int32_t>(ctx.Configuracion.ActualizaLC, 1);
    if (!forzar && control.TicksDesdeActualizacion % cada != 0)
        return;
    control.TicksDesdeActualizacion = 0;

    const bool detalles = superficie.VistaDetalles();
    const FilaAcumulado filas[] = {{ctx.ConexionActual, SuperficiePrincipal::Fila::Conexion},
                                   {ctx.ConexionPeriodo, SuperficiePrincipal::Fila::Periodo},
                                   {ctx.ConexionHoy, SuperficiePrincipal::Fila::Hoy}};
    for (std::size_t i = 0; i < std::size(filas); ++i) {
        const Conexion &c = filas[i].conexion;
        // With no current connection (empty name) its row is skipped and its cache slots are left
        // as they were.
        if (i == 0 && c.Nombre.empty())
            continue;
        // The cache follows the value even outside details view, so a later switch to details
        // rewrites a cell only once its value changes or after a reset.
        if (c.TiempoAcumulado != cache.Tiempo[i]) {
            cache.Tiempo[i] = c.TiempoAcumulado;
            if (detalles)
                superficie.PonCelda(filas[i].fila, SuperficiePrincipal::Tiempo, FormatoDuracion(c.TiempoAcumulado));
        }
        if (c.Gasto != cache.Gasto[i]) {
            cache.Gasto[i] = c.Gasto;
            if (detalles)
                superficie.PonCelda(filas[i].fila, SuperficiePrincipal::Gasto, TextoDinero(ctx, c.Gasto));
        }
    }
}

} // namespace telvimar
