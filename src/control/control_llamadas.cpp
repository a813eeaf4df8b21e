#include "control/control_llamadas.h"

#include "config/claves.h"
#include "control/acumulados.h"
#include "control/avisos.h"
#include "control/contexto.h"
#include "control/informacion.h"
#include "control/llamada_en_curso.h"
#include "dialup/marcado.h"
#include "dialup/monitorras.h"
#include "metering/contador.h"
#include "metering/tramos.h"
#include "platform/portadora.h"
#include "records/archivo_llamadas.h"
#include "records/periodos.h"
#include "util/formato.h"
#include "util/textos.h"

#include <limits>

namespace telvimar {

namespace {

constexpr int kTextoConectar = 1001;
constexpr int kTextoDesconectar = 1002;
constexpr int kTextoIniciar = 1003;
constexpr int kTextoParar = 1004;
constexpr int kTextoMarcar = 1005;
constexpr int kTextoSinConexion = 5012;

bool EsLlamadaDeVoz(const Conexion &c)
{
    return c.TipoConexion == TipoVoz || c.TipoConexion == TipoFax;
}

void Llama(const std::function<void()> &gancho)
{
    if (gancho)
        gancho();
}

// A flag raised for as long as this lives, however the scope is left.
class Bandera {
public:
    explicit Bandera(bool &bandera) : bandera_(bandera) { bandera_ = true; }
    ~Bandera() { bandera_ = false; }
    Bandera(const Bandera &) = delete;
    Bandera &operator=(const Bandera &) = delete;

private:
    bool &bandera_;
};

} // namespace

std::filesystem::path DispositivoModem(Registro &registro, Clave raiz, int puerto)
{
    std::string asignado;
    if (raiz)
        if (const ClaveAbierta general(registro, raiz, "General"); general)
            registro.LeerValor(general.clave(), "DispositivoCOM" + std::to_string(puerto), asignado, "");
    return DispositivoPuerto(puerto, asignado);
}

std::filesystem::path DispositivoModem(Contexto &ctx)
{
    return DispositivoModem(ctx.Registro, ctx.ClaveRaiz, ctx.Configuracion.PuertoCOM);
}

bool EsLlamadaDescartada(const Contexto &ctx, std::uint8_t modo)
{
    const Configuracion &cfg = ctx.Configuracion;
    return cfg.ConTiempoDescartar && static_cast<std::int64_t>(ctx.DuracionLlamadaMs) < cfg.TiempoDescartar * 1000LL &&
           modo != ModoManual && !EsLlamadaDeVoz(ctx.ConexionActual);
}

ControlLlamadas::ControlLlamadas(Contexto &ctx, SuperficiePrincipal &superficie, MonitorRAS &monitor,
                                 Portadora &portadora, Sonido &sonido, GanchosControl ganchos)
    : ctx_(ctx), superficie_(superficie), monitor_(monitor), portadora_(portadora), sonido_(sonido),
      ganchos_(std::move(ganchos))
{
}

std::uint8_t ControlLlamadas::Modo() const
{
    return ctx_.Configuracion.Modo;
}

bool ControlLlamadas::RelojEnMarcha() const
{
    return ctx_.RelojEnMarcha;
}

bool ControlLlamadas::HabilitarControlLlamadas() const
{
    return ctx_.Control.HabilitarControlLlamadas;
}

bool ControlLlamadas::AplicaNegociacion() const
{
    // A voice or fax call is timed from the answer, whatever the mode.
    return Modo() != ModoManual && !EsLlamadaDeVoz(ctx_.ConexionActual);
}

bool ControlLlamadas::HayPortadora()
{
    return ctx_.PuertoLegible && portadora_.HayPortadora();
}

void ControlLlamadas::MensajeError(const std::string &texto)
{
    Avisa(ctx_.Dialogos, texto);
}

// A hang-up the service refuses leaves the line up, and the call metered: the user is told why
// and how to hang it up. A connection already gone needs no hang-up.
void ControlLlamadas::Cuelga(std::uint32_t handle)
{
    BackendATR *backend = monitor_.Backend();
    if (handle == 0 || !backend)
        return;
    const std::uint32_t r = backend->Cuelga(handle);
    if (r == kRasCorrecto || r == kRasHandleNoValido)
        return;
    if (RASEngine *motor = monitor_.Motor()) {
        motor->RASError().Anota(r);
        MuestraErrorRAS(ctx_.Dialogos, *motor, {NumeroErrorRAS(r), "Desconectar", "RAS Failure"});
        return;
    }
    std::string texto;
    if (backend->TextoError(r, texto) != kRasCorrecto)
        texto = "Error " + std::to_string(r);
    Avisa(ctx_.Dialogos, texto, Icono::Error);
}

void ControlLlamadas::IniciaControlLlamada()
{
    if (Modo() == ModoATR && ctx_.ConexionActual.TipoConexion == TipoRAS) {
        IniciaPorATR();
        return;
    }
    ReiniciaAvisos();
    IniciaLlamada(false, AplicaNegociacion());
}

void ControlLlamadas::ReiniciaAvisos()
{
    ctx_.Control.NumeroAviso = 1;
    ctx_.Control.DesconectarAhora = false;
    ctx_.Contador.FaseEspecial = false;
}

// The dial-up connection just detected, whatever connection was chosen in the window.
void ControlLlamadas::IniciaPorATR()
{
    ReiniciaAvisos();
    const std::string nombre = monitor_.NombreConexionRAS();
    if (!ExisteConexion(ctx_, nombre)) {
        TocaSonido(ctx_, sonido_, SonidoAvisoLeve);
        Mensaje m;
        m.texto = TextoRecurso(kTextoSinConexion, {{"|1", nombre}});
        m.icono = Icono::Error;
        m.botones = Botones::SiNoCancelar;
        m.titulo = "Conexion no existente";
        m.modalSistema = true;
        if (ctx_.Dialogos.Muestra(m) == Boton::Si) {
            if (ganchos_.AbreAsistente)
                ganchos_.AbreAsistente(nombre);
            ActualizaListaConexiones();
        } else {
            HabilitarControlLlamadas(false);
        }
        return;
    }
    if (!ActivaConexion(ctx_, nombre)) {
        MensajeError("error en IniciaControlLlamada " + nombre);
        return;
    }
    superficie_.SeleccionaItem(nombre);
    if (superficie_.BarraFlotanteVisible()) {
        if (ctx_.Configuracion.MuestraConexion)
            superficie_.PonPanelBarra("Conexion", nombre);
        superficie_.AjustaBarraFlotante();
    }
    superficie_.PonCaptionInicio(CargaTexto(kTextoDesconectar));
    IniciaLlamada(true, true);
}

// The part of a start common to every mode, from the copies of the totals on.
void ControlLlamadas::IniciaLlamada(bool porATR, bool conNegociacion)
{
    EstadoControl &control = ctx_.Control;
    const Configuracion &cfg = ctx_.Configuracion;
    if (!porATR) {
        Semaforo(2);
        superficie_.PonCaptionInicio(CargaTexto(kTextoParar));
        superficie_.SeleccionaItem(ctx_.ConexionActual.Nombre);
    }
    control.SinMasAvisos = false;
    EscribeLlamadaPendiente(ctx_);
    // telvimar-cli may have recorded a call since they were read.
    for (Conexion *c : ctx_.Acumulados())
        LeerConexion(ctx_, std::string(c->Nombre), *c);
    // The button stops this call, whatever row was chosen before it.
    if (Modo() != ModoBBS)
        superficie_.HabilitaInicio(true);
    ctx_.InicioLlamada = ctx_.Reloj.Ahora() - std::chrono::seconds(conNegociacion ? cfg.TiempoNegociacion : 0);

    const Fecha dia = std::chrono::floor<std::chrono::days>(ctx_.InicioLlamada);
    for (Conexion *c : ctx_.Acumulados())
        ActualizaPeriodoInicio(ctx_, *c, dia);
    // Taken after the roll-over: discarding the call must not bring back the old period.
    const auto acumulados = ctx_.Acumulados();
    for (std::size_t i = 0; i < acumulados.size(); ++i)
        control.CopiasAcumulados[i] = *acumulados[i];
    AbrirArchivosLlamadas(ctx_);
    HabilitaMenusConfiguracion(false);
    ctx_.Contador.TickActual = ctx_.Reloj.Tick();
    superficie_.SeleccionaItem(ctx_.ConexionActual.Nombre);
    MuestraLlamadaEnLista();

    PonRelojEnMarcha(ctx_, true);
    TomaTiemposIniciales(ctx_);
    superficie_.PonRelojEnMarcha(true);
    control.ContadorConectado = porATR ? 0 : 99;
    SumaGasto(ctx_, IniciaContador(ctx_, conNegociacion));
    // What the start charged is saved at once, with what a restart needs to go on with the call.
    const HandleRAS handle = porATR ? monitor_.HandleConexionRAS() : 0;
    AnotaLlamadaEnCurso(ctx_, porATR, handle, monitor_.ConexionMarcada(), monitor_.IdentidadConexion(handle));
    GuardaAcumulados(ctx_);
    ResetActualizaInformacion(ctx_);
    ActualizaInformacion(ctx_, superficie_, true);
    // From the first tick on, the ticks follow this call's seconds.
    ProgramaTick();
    if (cfg.ActLogsCadaPaso) {
        // A dial-up call's first line already shows the negotiation seconds.
        if (porATR)
            ctx_.DuracionLlamadaMs = ctx_.RelojLlamada.HoraActualLong();
        EscribeLineaEnCurso();
    }
    TocaSonido(ctx_, sonido_, SonidoInicio);
}

// The call counted in the three totals, and shown in their rows.
void ControlLlamadas::MuestraLlamadaEnLista()
{
    const std::pair<Conexion *, SuperficiePrincipal::Fila> filas[] = {
        {&ctx_.ConexionActual, SuperficiePrincipal::Fila::Conexion},
        {&ctx_.ConexionPeriodo, SuperficiePrincipal::Fila::Periodo},
        {&ctx_.ConexionHoy, SuperficiePrincipal::Fila::Hoy}};
    for (const auto &[conexion, fila] : filas) {
        if (conexion->NumeroLlamadas < std::numeric_limits<std::int16_t>::max())
            ++conexion->NumeroLlamadas;
        conexion->UltimaConexion = ctx_.InicioLlamada;
        const CeldasConexion celdas = CeldasDe(ctx_, *conexion);
        superficie_.PonCelda(fila, SuperficiePrincipal::Llamadas, celdas.llamadas);
        superficie_.PonCelda(fila, SuperficiePrincipal::Ultima, celdas.ultima);
    }
}

bool ControlLlamadas::DetenControlLlamada()
{
    if (!ctx_.RelojEnMarcha)
        return false;
    const Configuracion &cfg = ctx_.Configuracion;
    ctx_.Control.LineaCaida = false;
    PonRelojEnMarcha(ctx_, false);
    superficie_.PonRelojEnMarcha(false);
    Semaforo(0);
    TerminaContador(ctx_);
    if (superficie_.BarraFlotanteVisible())
        superficie_.PonTextoReloj(ctx_.RelojLlamada.Texto());
    TocaSonido(ctx_, sonido_, SonidoFin);
    superficie_.PonCaptionInicio(CaptionInicio());
    if (Modo() == ModoATR) {
        Llama(ganchos_.CierraProgramasAlDesconectar);
        if (monitor_.ConexionMarcada() != 0)
            Llama(ganchos_.MarcaCodigosFin);
    }

    const bool guardada = TerminaLlamada(ctx_, Modo());

    HabilitaMenusConfiguracion(true);
    ActualizaListaConexiones();
    HabilitaInicioSegunFila();
    if (cfg.BarraCerrarAlDesconectar && superficie_.BarraFlotanteVisible())
        superficie_.CierraBarraFlotante();
    if (Modo() == ModoATR) {
        Cuelga(monitor_.ConexionMarcada());
        monitor_.ConexionMarcada(0);
        monitor_.SondeaRAS();
    }
    return guardada;
}

void ControlLlamadas::RecuperaLlamadaEnCurso()
{
    if (!HayLlamadaEnCurso(ctx_)) {
        ctx_.LlamadaPorRecuperar = false;
        return;
    }
    LlamadaEnCurso llamada;
    if (!LeeLlamadaEnCurso(ctx_, llamada)) {
        // Its totals were saved with every step; only its line is lost.
        MensajeError("No se puede leer la llamada que quedó en curso al cerrarse el programa; no se anotará "
                     "en los archivos de llamadas.");
        ctx_.Registro.BorrarClave(ctx_.ClaveRaiz, kClaveLlamadaEnCurso);
    } else if (!llamada.Terminada && SigueLaLinea(llamada) && ActivaConexion(ctx_, llamada.Conexion)) {
        // The periods roll over once the call has ended.
        ReanudaLlamada(llamada);
        ctx_.LlamadaPorRecuperar = false;
        return;
    } else {
        FinalizaLlamadaEnCurso(ctx_, llamada);
    }
    // The roll-over start-up left for after the call.
    ctx_.LlamadaPorRecuperar = false;
    ActualizaPeriodos(ctx_);
    LeerConexion(ctx_, kConexionPeriodo, ctx_.ConexionPeriodo);
    LeerConexion(ctx_, kConexionHoy, ctx_.ConexionHoy);
    ActualizaListaConexiones();
}

bool ControlLlamadas::SigueLaLinea(const LlamadaEnCurso &llamada)
{
    // The machine was started again: whatever is up now was dialed since.
    if (llamada.Arranque.empty() || llamada.Arranque != ctx_.Reloj.Arranque())
        return false;
    if (llamada.PorATR)
        return monitor_.SigueActiva(llamada.Handle, llamada.Conexion, llamada.Identidad);
    if (llamada.Modo == ModoBBS)
        return HayPortadora();
    // A call started by hand has no line to look at: it ends where it was last saved.
    return false;
}

void ControlLlamadas::ReanudaLlamada(const LlamadaEnCurso &llamada)
{
    Modo(llamada.Modo);
    if (llamada.Marcada != 0)
        monitor_.ConexionMarcada(llamada.Marcada);
    ReiniciaAvisos();
    ctx_.Control.SinMasAvisos = false;
    ReanudaLlamadaEnCurso(ctx_, llamada);
    Semaforo(2);
    superficie_.PonCaptionInicio(CargaTexto(llamada.PorATR ? kTextoDesconectar : kTextoParar));
    superficie_.SeleccionaItem(ctx_.ConexionActual.Nombre);
    HabilitaMenusConfiguracion(false);
    superficie_.PonRelojEnMarcha(true);
    // The programs to launch were launched by the run that started the call.
    ctx_.Control.ContadorConectado = 99;
    ResetActualizaInformacion(ctx_);
    ActualizaInformacion(ctx_, superficie_, true);
}

void ControlLlamadas::cmdInicio_Click()
{
    const std::uint8_t tipo = ctx_.ConexionActual.TipoConexion;
    if (ctx_.RelojEnMarcha) {
        if (Modo() == ModoManual) {
            DetenControlLlamada();
        } else if (tipo == TipoRAS) {
            // The meter stops on the tick that finds the connection gone.
            superficie_.PonCursorEspera(true);
            const std::uint32_t marcada = monitor_.ConexionMarcada();
            Cuelga(marcada != 0 ? marcada : monitor_.SondeaRAS());
            superficie_.HabilitaInicio(HabilitarControlLlamadas());
            superficie_.PonCursorEspera(false);
        } else if (tipo == TipoBBS) {
            // With the carrier still up, the carrier would start a new call at once.
            if (HayPortadora())
                Modo(ModoManual);
            DetenControlLlamada();
        } else if (EsLlamadaDeVoz(ctx_.ConexionActual)) {
            DetenControlLlamada();
        }
        return;
    }
    const std::optional<FilaLista> fila = superficie_.FilaSeleccionada();
    if (!fila || fila->atenuada || !EsFilaDeConexion(fila->clave))
        return;
    if (Modo() != ModoManual || tipo == TipoVoz) {
        Conectar(ctx_.ConexionActual);
        return;
    }
    superficie_.PonPanel(SuperficiePrincipal::SiguientePaso, "00:00");
    superficie_.CambiaWinEstadoAlConectar();
    IniciaControlLlamada();
}

void ControlLlamadas::Conectar(const Conexion &conexion)
{
    switch (conexion.TipoConexion) {
    case TipoRAS: {
        const int indice = monitor_.IndiceEntradaRAS(conexion.Nombre);
        if (indice >= 0 && ganchos_.MuestraLogon)
            ganchos_.MuestraLogon(indice);
        break;
    }
    case TipoBBS:
    case TipoFax:
        IniciaControlLlamada();
        break;
    case TipoVoz:
        Llama(ganchos_.MuestraMarcadorVoz);
        if (ctx_.RelojEnMarcha)
            superficie_.CambiaWinEstadoAlConectar();
        break;
    default:
        break;
    }
}

void ControlLlamadas::Modo(std::uint8_t modo)
{
    // Without a carrier to watch, BBS calls are started and stopped by hand.
    if (modo == ModoBBS && !ctx_.PuertoLegible)
        modo = ModoManual;
    ctx_.Configuracion.Modo = modo;
    switch (modo) {
    case ModoATR:
        superficie_.PulsaModo(ModoATR);
        superficie_.HabilitaInicio(true);
        superficie_.HabilitaModo(ModoATR, true);
        superficie_.HabilitaModo(ModoManual, true);
        if (ctx_.PuertoLegible)
            superficie_.HabilitaModo(ModoBBS, true);
        break;
    case ModoBBS:
        // The carrier starts and stops calls.
        superficie_.PulsaModo(ModoBBS);
        superficie_.HabilitaInicio(false);
        if (ctx_.PuertoLegible)
            superficie_.HabilitaModo(ModoBBS, true);
        superficie_.HabilitaModo(ModoManual, true);
        break;
    case ModoManual:
        superficie_.HabilitaInicio(HabilitarControlLlamadas());
        superficie_.PulsaModo(ModoManual);
        superficie_.HabilitaModo(ModoManual, true);
        break;
    default:
        break;
    }
    superficie_.PonCaptionInicio(CaptionInicio());
}

void ControlLlamadas::CambiaModo()
{
    const std::uint8_t tipo = ctx_.ConexionActual.TipoConexion;
    if (tipo != TipoRAS) {
        Modo(tipo == TipoBBS ? ModoBBS : ModoManual);
        superficie_.HabilitaModo(ModoATR, false);
        superficie_.HabilitaModo(ModoBBS, tipo == TipoBBS && ctx_.PuertoLegible);
    } else if (monitor_.HayATR()) {
        Modo(ModoATR);
        superficie_.HabilitaModo(ModoATR, true);
        if (ctx_.PuertoLegible)
            superficie_.HabilitaModo(ModoBBS, true);
    } else {
        Modo(ModoManual);
    }
}

std::string ControlLlamadas::CaptionInicio() const
{
    switch (ctx_.ConexionActual.TipoConexion) {
    case TipoRAS: return CargaTexto(Modo() != ModoManual ? kTextoConectar : kTextoIniciar);
    case TipoBBS:
    case TipoFax: return CargaTexto(kTextoIniciar);
    case TipoVoz: return CargaTexto(kTextoMarcar);
    default: return {};
    }
}

void ControlLlamadas::CambiaCaptioncmdInicio(const std::optional<FilaLista> &fila)
{
    if (ctx_.RelojEnMarcha)
        return;
    if (!fila) {
        superficie_.HabilitaInicio(false);
        return;
    }
    superficie_.SeleccionaItem(fila->texto);
    superficie_.EnfocaLista();
    if (fila->clave == kClaveFilaNueva) {
        superficie_.PonCaptionConectar("Crear");
        superficie_.HabilitaInicio(false);
        return;
    }
    if (fila->clave == kClaveFilaPeriodo || fila->clave == kClaveFilaHoy) {
        superficie_.HabilitaInicio(false);
        return;
    }
    if (!ActivaConexion(ctx_, fila->texto)) {
        MensajeError("error en CambiaCaptioncmdInicio");
        return;
    }
    CambiaModo();
    superficie_.HabilitaConexiones(!fila->atenuada);
    if (Modo() != ModoBBS)
        superficie_.HabilitaInicio(!fila->atenuada && HabilitarControlLlamadas());
    const std::string caption = CaptionInicio();
    superficie_.PonCaptionInicio(caption);
    superficie_.PonCaptionConectar(caption);
}

void ControlLlamadas::HabilitaInicioSegunFila()
{
    const std::optional<FilaLista> fila = superficie_.FilaSeleccionada();
    superficie_.HabilitaInicio(Modo() != ModoBBS && fila && !fila->atenuada && EsFilaDeConexion(fila->clave) &&
                               HabilitarControlLlamadas());
}

void ControlLlamadas::HabilitaMenusConfiguracion(bool habilitados)
{
    superficie_.HabilitaMenusConfiguracion(habilitados);
    if (ctx_.PuertoLegible)
        superficie_.HabilitaModo(ModoBBS, habilitados);
}

void ControlLlamadas::Semaforo(int estado)
{
    ctx_.Control.Semaforo = estado;
    superficie_.PonSemaforo(estado);
}

void ControlLlamadas::HabilitarControlLlamadas(bool habilitar)
{
    ctx_.Control.HabilitarControlLlamadas = habilitar;
    superficie_.PonControlHabilitado(habilitar);
    if (habilitar)
        Semaforo(0);
    ProgramaTick();
}

void ControlLlamadas::ProgramaTick()
{
    // With detection off the tick only starts the new day, and a minute late is soon enough.
    superficie_.ProgramaTick(ctx_.Control.HabilitarControlLlamadas ? MsHastaSiguienteTick(ctx_)
                                                                   : MsHastaSiguienteMinuto(ctx_));
}

void ControlLlamadas::ActualizaListaConexiones()
{
    const bool hayATR = monitor_.HayATR();
    const std::vector<std::string> entradas = hayATR ? monitor_.ListaEntradasRAS() : std::vector<std::string>{};
    superficie_.ActualizaListaConexiones(FilasDeConexiones(ctx_, hayATR, entradas), ctx_.ConexionActual.Nombre);
}

void ControlLlamadas::Tick()
{
    EstadoControl &control = ctx_.Control;
    // Set before the work: a message raised below runs the event loop, and under it the ticks
    // go on.
    ProgramaTick();
    if (control.EnTick) {
        // The tick that raised the message waits for the user; the call goes on being metered.
        if (control.HabilitarControlLlamadas)
            MideLlamada(true);
        ProgramaTick();
        return;
    }
    {
        const Bandera enTick(control.EnTick);
        // Whatever the clock shows or how it is coloured, and even while no line is watched,
        // "Hoy" and the periods start again with the day.
        if (ActualizaPeriodosSiCambiaDia(ctx_))
            ActualizaListaConexiones();
        if (control.HabilitarControlLlamadas) {
            SigueAusenciaServicio();
            TrabajoDelTick();
        }
    }
    // However long this tick took, the next one falls just after the next second shown.
    ProgramaTick();
}

void ControlLlamadas::SigueAusenciaServicio()
{
    const std::string ausencia = monitor_.HayATR() ? monitor_.AusenciaServicio() : std::string();
    if (ausencia == ausenciaMostrada_)
        return;
    ausenciaMostrada_ = ausencia;
    superficie_.PonAvisoServicio(
        ausencia.empty() ? std::string() : ausencia + ": sus conexiones se vigilarán en cuanto vuelva.");
    ActualizaListaConexiones();
}

void ControlLlamadas::TrabajoDelTick()
{
    EstadoControl &control = ctx_.Control;
    ColoreaReloj(ctx_, superficie_);
    if (ctx_.Configuracion.AvisarDespuesDeModo != 0 && ctx_.RelojEnMarcha && !control.SinMasAvisos)
        CompruebaAvisoTiempo(ctx_, sonido_);

    switch (Modo()) {
    case ModoATR:
        monitor_.SondeaRAS();
        // From authentication on, whoever dialed the connection.
        if (const std::uint32_t estado = monitor_.EstadoRAS();
            !ctx_.RelojEnMarcha && estado > 4 && estado != kRasEstadoDesconectado && estado != kRasEsperaAlUsuario) {
            Semaforo(1);
            IniciaPorATR();
        }
        break;
    case ModoBBS:
        if (!ctx_.RelojEnMarcha && HayPortadora())
            IniciaControlLlamada();
        break;
    default:
        break;
    }
    MideLlamada(false);
    if (!ctx_.RelojEnMarcha)
        return;

    // The first seconds of a dial-up connection: the light turns green when it is up, and on
    // the fifth tick up the window takes its state for connecting and the programs start.
    if (control.ContadorConectado < 5) {
        monitor_.SondeaRAS();
        if (monitor_.EstadoRAS() == kRasEstadoConectado) {
            Semaforo(2);
            if (++control.ContadorConectado == 5) {
                superficie_.CambiaWinEstadoAlConectar();
                superficie_.ProcesaMensajesPendientes();
                Llama(ganchos_.LanzaProgramasAlConectar);
            }
        }
    }
    // The call may have ended while a message was up; the button would then dial a new one.
    if (control.DesconectarAhora && ctx_.RelojEnMarcha)
        cmdInicio_Click();
}

void ControlLlamadas::MideLlamada(bool anidado)
{
    EstadoControl &control = ctx_.Control;
    if (!ctx_.RelojEnMarcha || control.EnMedicion)
        return;
    bool cobrado = false;
    {
        const Bandera enMedicion(control.EnMedicion);
        if (anidado && !control.LineaCaida && Modo() == ModoATR)
            monitor_.SondeaRAS();
        if (!control.LineaCaida && SeCortoLaLinea()) {
            ctx_.RelojLlamada.Refresh();
            ctx_.RelojLlamada.EnMarcha(false);
            control.LineaCaida = true;
        }
        if (control.LineaCaida) {
            if (!anidado)
                DetenControlLlamada();
            return;
        }
        AvisosContadorPrincipal avisos(ctx_, superficie_);
        cobrado = ActualizaContador(ctx_, avisos, [this] {
            ActualizaInformacion(ctx_, superficie_, false);
            ++ctx_.Control.TicksDesdeActualizacion;
        });
        if (!ctx_.RelojEnMarcha)
            return;
        ActualizaTiemposAcumulados(ctx_);
        GuardaRelojLlamadaEnCurso(ctx_);
        ActualizaInformacion(ctx_, superficie_, false);
    }
    if (cobrado && ctx_.Configuracion.ActLogsCadaPaso) {
        ctx_.DuracionLlamadaMs = ctx_.RelojLlamada.HoraActualLong();
        EscribeLineaEnCurso();
    }
}

bool ControlLlamadas::SeCortoLaLinea()
{
    switch (Modo()) {
    case ModoATR: {
        // A voice call dialed here goes on through the telephone set, with no dial-up
        // connection to follow: the user stops it.
        const std::uint32_t estado = monitor_.EstadoRAS();
        return (estado == kRasEstadoDesconectado || estado == 0) && !EsLlamadaDeVoz(ctx_.ConexionActual);
    }
    case ModoBBS: return !HayPortadora();
    default: return false;
    }
}

void ControlLlamadas::EscribeLineaEnCurso()
{
    if (ctx_.Control.EscribiendoLinea)
        return;
    const Bandera escribiendo(ctx_.Control.EscribiendoLinea);
    EscribirLlamada(ctx_, false);
}

} // namespace telvimar
