/*
 * Keeps the accumulated time and spending of each connection in ctx.Acumulados() in step with the
 * running call, and fills the main counter's step, cost and countdown panels. TomaTiemposIniciales
 * copies each TiempoAcumulado into ctx.Contador.TiempoInicial. The two time updaters then rebuild
 * every total from that copy with TiempoMas, pairing connection and copy by index, so repeated
 * calls recompute rather than pile up. GuardaAcumulados stores the connections, plus the call in
 * progress while the clock runs, as one registry group.
 */
#include "control/acumulados.h"

#include "control/contexto.h"
#include "control/informacion.h"
#include "control/llamada_en_curso.h"
#include "control/superficie_principal.h"
#include "metering/tramos.h"

namespace telvimar {

void TomaTiemposIniciales(Contexto &ctx)
{
    const auto acumulados = ctx.Acumulados();
    for (std::size_t i = 0; i < acumulados.size(); ++i)
        ctx.Contador.TiempoInicial[i] = acumulados[i]->TiempoAcumulado;
}

void SumaGasto(Contexto &ctx, double importe)
{
    for (Conexion *c : ctx.Acumulados())
        c->Gasto += importe;
}

void ActualizaTiemposAcumulados(Contexto &ctx)
{
    // Integer division drops the fraction: a reading of 61500 gives 61 seconds, added to each
    // connection's initial time.
    const std::int32_t segundos = ctx.RelojLlamada.HoraActualLong() / 1000;
    const auto acumulados = ctx.Acumulados();
    for (std::size_t i = 0; i < acumulados.size(); ++i)
        acumulados[i]->TiempoAcumulado = TiempoMas(ctx.Contador.TiempoInicial[i], segundos);
}

void AcumulaTiempoLlamada(Contexto &ctx)
{
    const auto acumulados = ctx.Acumulados();
    for (std::size_t i = 0; i < acumulados.size(); ++i)
        acumulados[i]->TiempoAcumulado = TiempoMas(ctx.Contador.TiempoInicial[i], ctx.DuracionLlamadaMs / 1000);
}

bool GuardaAcumulados(Contexto &ctx)
{
    // Every write joins one group, and Confirma's result becomes the function's, telling whether
    // the whole group was committed.
    Transaccion transaccion(ctx.Registro);
    for (Conexion *c : ctx.Acumulados())
        GuardarConexion(ctx, *c);
    if (ctx.RelojEnMarcha)
        GuardaLlamadaEnCurso(ctx);
    return transaccion.Confirma();
}

// Panels 2 and 3 and their floating-bar copies.
void AvisosContadorPrincipal::MuestraPasos()
{
    const Configuracion &cfg = ctx_.Configuracion;
    const std::string pasos = " " + std::to_string(ctx_.PasosLlamada);
    const std::string coste = TextoDinero(ctx_, ImporteDePasos(ctx_, ctx_.PasosLlamada));
    superficie_.PonPanel(SuperficiePrincipal::Pasos, pasos);
    superficie_.PonPanel(SuperficiePrincipal::Coste, coste);
    if (superficie_.BarraFlotanteVisible()) {
        if (cfg.MuestraPasos)
            superficie_.PonPanelBarra("Pasos", pasos);
        if (cfg.MuestraCoste)
            superficie_.PonPanelBarra("Coste", coste);
    }
}

void AvisosContadorPrincipal::PasoCobrado(double importe)
{
    SumaGasto(ctx_, importe);
    // Spending is added before saving so the stored totals already include this step's charge.
    GuardaAcumulados(ctx_);
    ActualizaInformacion(ctx_, superficie_, true);
}

void AvisosContadorPrincipal::Respira()
{
    superficie_.ProcesaMensajesPendientes();
}

void AvisosContadorPrincipal::MuestraCuentaAtras(const std::string &texto)
{
    superficie_.PonPanel(SuperficiePrincipal::SiguientePaso, texto);
    if (superficie_.BarraFlotanteVisible() && ctx_.Configuracion.MuestraSigPaso)
        superficie_.PonPanelBarra("SigPaso", texto);
}

void ColoreaReloj(Contexto &ctx, SuperficiePrincipal &superficie)
{
    // Nothing is recoloured when the option is off or the clock is hidden.
    if (!ctx.Configuracion.ColoresRelojSegunTarifa || !superficie.RelojVisible())
        return;
    // The current band is chosen again only when today's bands load; otherwise the colours below
    // come from the TramoActual already held.
    if (CargaTramos(ctx, ctx.ConexionActual.NombreTarifa, DiaSemanaHoy(ctx), ctx.TramosHoy, false))
        SetTramoActual(ctx);
    ctx.RelojLlamada.BackColor(ctx.TramoActual.BackColor);
    ctx.RelojLlamada.ForeColor(ctx.TramoActual.ForeColor);
    ctx.RelojLlamada.Refresh();
}

} // namespace telvimar
