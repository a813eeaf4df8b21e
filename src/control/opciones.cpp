#include "control/opciones.h"

#include "config/configuracion.h"
#include "config/origen_ayuda.h"
#include "control/contexto.h"
#include "control/llamada_en_curso.h"
#include "platform/usuario.h"

namespace telvimar {

namespace {

// A first run, or no connection of the user's beside the two totals records: the
// new-connection wizard. Start-up ends, saving nothing, when it leaves no connection.
bool CompruebaPrimeraEjecucion(Contexto &ctx)
{
    Configuracion &c = ctx.Configuracion;
    constexpr int kRegistrosTotales = 2;
    if (!c.PrimeraVez && NumeroConexiones(ctx) > kRegistrosTotales)
        return true;
    c.PrimeraVez = false;
    if (!ctx.AsistentePrimeraEjecucion)
        return true;
    ctx.AsistentePrimeraEjecucion();
    if (NumeroConexiones(ctx) > kRegistrosTotales)
        return true;
    ctx.FinSolicitado = true;
    return false;
}

} // namespace

bool CargarOpciones(Contexto &ctx, const TamanoPantalla &pantalla)
{
    if (!LeerOpciones(ctx, pantalla))
        return false;
    ctx.Festivos.LeeFestivos(ctx.Configuracion.DiasFestivos);
    // Before the period roll-over, which may start call files with their header.
    ctx.NombreUsuario = NombreUsuarioSistema();
    // A call left behind by a killed run stays in the periods it started in until it is ended.
    ctx.LlamadaPorRecuperar = HayLlamadaEnCurso(ctx);
    if (!IniciaConexiones(ctx))
        return false;
    if (!CompruebaPrimeraEjecucion(ctx))
        return false;
    CompruebaFicheroAyuda(ctx);
    return true;
}

bool GuardarOpciones(Contexto &ctx)
{
    Transaccion transaccion(ctx.Registro);
    ctx.Configuracion.DiasFestivos = ctx.Festivos.EscribeFestivos();
    EscribirOpciones(ctx);
    GuardarConexionUltima(ctx);
    EscribeGuardarContraseñas(ctx);
    transaccion.Confirma();
    return true;
}

} // namespace telvimar
