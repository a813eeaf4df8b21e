/*
 * Runs the program outside its windows. Before the settings it reads the arguments and the splash
 * preference; then it checks dial-up networking, loads the settings, rebuilds lost totals and
 * tests the modem port. Une then joins the main window and builds the call controller over it.
 * Until Une has run, superficie_ and control_ are unset and the selection, connecting, deleting
 * and closing methods dereference them, so Une must come first; CompruebaPuerto is the exception,
 * skipping the window while superficie_ is null. FinSesion first keeps the metered call in the
 * hive, then ends like FinPrograma.
 */
#include "control/aplicacion.h"

#include "config/claves.h"
#include "config/valores.h"
#include "control/llamada_en_curso.h"
#include "control/opciones.h"
#include "dialup/redpppd.h"
#include "platform/sonido.h"
#include "records/rehace_totales.h"
#include "util/textos.h"
#include "util/titulo.h"

#include <cstdio>

namespace telvimar {

namespace {

// Ids of texts loaded with CargaTexto or TextoRecurso: the key and value holding the splash
// preference, and the questions asked before deleting a connection and before closing during a
// call.
constexpr int kTextoClaveInicio = 5200;
constexpr int kTextoMostrarSplash = 5201;
constexpr int kTextoEliminar = 1006;
constexpr int kTextoCerrarEnLlamada = 1009;

// A warning asked with Sí, No and Cancelar, No by default; true only for Sí.
bool PreguntaSi(Dialogos &dialogos, std::string texto)
{
    Mensaje pregunta;
    pregunta.texto = std::move(texto);
    pregunta.icono = Icono::Aviso;
    pregunta.botones = Botones::SiNoCancelar;
    pregunta.botonPorDefecto = 2;
    return dialogos.Muestra(pregunta) == Boton::Si;
}

// A value read before the settings are loaded, straight from its key below HKEY_CURRENT_USER.
std::string LeeValorInicial(Registro &registro, std::string_view ruta, std::string_view nombre,
                            std::string_view defecto)
{
    std::string texto(defecto);
    // When the key cannot be opened the default is returned as is; LeerValor is given the same
    // default for a missing value.
    const ClaveAbierta clave(registro, HKEY_CURRENT_USER, ruta);
    if (clave)
        registro.LeerValor(clave.clave(), nombre, texto, defecto);
    return texto;
}

} // namespace

bool LeeArgumentos(const std::vector<std::string> &argumentos, ArgumentosPrograma &salida, std::string &error)
{
    constexpr std::string_view kRegistro = "--registro";
    // Every argument must be one of the two forms. A repeated --registro keeps the last path, and
    // an empty list succeeds with salida unchanged.
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string_view argumento = argumentos[i];
        std::string ruta;
        if (argumento == kRegistro) {
            // A trailing --registro with nothing after it leaves ruta empty and fails below, as
            // does "--registro=" with no path.
            if (i + 1 < argumentos.size())
                ruta = argumentos[++i];
        } else if (argumento.starts_with("--registro=")) {
            // Skips the name and its '=': "--registro=/tmp/hive" gives "/tmp/hive".
            ruta = argumento.substr(kRegistro.size() + 1);
        } else {
            error = "argumento desconocido: " + std::string(argumento);
            return false;
        }
        if (ruta.empty()) {
            error = "falta la ruta del registro tras --registro";
            return false;
        }
        salida.registro = ruta;
    }
    return true;
}

bool LeeMostrarSplash(Registro &registro)
{
    // Starts at -1 and defaults the text to "-1", so a missing key or value reads as non-zero and
    // shows the splash.
    std::int16_t mostrar = -1;
    LeeEntero(LeeValorInicial(registro, CargaTexto(kTextoClaveInicio), CargaTexto(kTextoMostrarSplash), "-1"), mostrar);
    return mostrar != 0;
}

// Members are initialised in declaration order. ctx_ is built from *registro_ and reloj_, and
// portadora_ may bind to puertoSerie_, so these must stay declared before the members that use
// them.
Aplicacion::Aplicacion(std::unique_ptr<Registro> registro, Dialogos &dialogos, Sonido &sonido, Portadora *modem)
    : registro_(std::move(registro)), ctx_(*registro_, reloj_, dialogos, Regional::DelEntorno()), sonido_(sonido),
      portadora_(modem ? *modem : puertoSerie_), monitor_(reloj_, dialogos)
{
}

Aplicacion::~Aplicacion() = default;

std::string Aplicacion::LeeGeneral(std::string_view nombre) const
{
    return LeeValorInicial(*registro_, std::string(kRutaRaiz) + "\\General", nombre, "");
}

void Aplicacion::CompruebaATR()
{
    monitor_.CompruebaATR(LeeGeneral("BackendATR"));
    if (auto *pppd = dynamic_cast<RedPppd *>(monitor_.Backend()))
        pppd->FijaEditor([this] { return ctx_.Configuracion.Editor; });
    if (monitor_.HayATR())
        monitor_.CreaMotorRAS();
}

bool Aplicacion::CargaOpciones(const TamanoPantalla &pantalla, const std::string &cambiosPerdidos)
{
    if (!CargarOpciones(ctx_, pantalla))
        return false;
    // Totals are rebuilt only when the hive reported lost changes. The port is checked last
    // because its device comes from the loaded PuertoCOM.
    if (!cambiosPerdidos.empty())
        RehaceTotalesPerdidos(cambiosPerdidos);
    CompruebaPuerto();
    return true;
}

void Aplicacion::RehaceTotalesPerdidos(const std::string &cambiosPerdidos)
{
    std::string texto = cambiosPerdidos + " Los totales de las conexiones se han vuelto a calcular con las líneas de sus "
                                   "archivos de llamadas.";
    const std::vector<std::string> ilegibles = RehaceTotales(ctx_);
    // With ilegibles {"A", "B"} this appends " No se han podido leer los de A, B: sus totales
    // quedan como estaban."; with none, only the first two sentences are written to stderr and
    // shown.
    for (std::size_t i = 0; i < ilegibles.size(); ++i)
        texto += (i == 0 ? " No se han podido leer los de " : ", ") + ilegibles[i];
    if (!ilegibles.empty())
        texto += ": sus totales quedan como estaban.";
    std::fprintf(stderr, "telvimar: %s\n", texto.c_str());
    Avisa(ctx_.Dialogos, texto, Icono::Aviso);
}

void Aplicacion::CompruebaPuerto()
{
    const std::filesystem::path dispositivo = DispositivoModem(ctx_);
    // The serial port gets the device even when a test's modem is in use; readability is asked of
    // portadora_, whichever it is.
    puertoSerie_.Dispositivo(dispositivo);
    ctx_.PuertoLegible = portadora_.Legible();
    // Cleared first so that a reason from an earlier check does not survive once the port reads.
    ctx_.MotivoPuertoIlegible.clear();
    if (!ctx_.PuertoLegible)
        ctx_.MotivoPuertoIlegible = "No se puede vigilar la portadora del módem: el puerto COM" +
                                    std::to_string(ctx_.Configuracion.PuertoCOM) + " (" + dispositivo.string() +
                                    ") no se puede leer (" + portadora_.Motivo() + ").";
    if (superficie_)
        MuestraPuerto();
}

void Aplicacion::MuestraPuerto()
{
    superficie_->HabilitaModo(ModoBBS, ctx_.PuertoLegible);
    superficie_->ExplicaModoBBS(ctx_.MotivoPuertoIlegible);
}

void Aplicacion::Une(SuperficiePrincipal &superficie)
{
    superficie_ = &superficie;
    const Configuracion &c = ctx_.Configuracion;
    ctx_.RelojLlamada.Canvas(&superficie);
    ctx_.RelojLlamada.BackColor(static_cast<std::uint32_t>(c.BackColorReloj));
    ctx_.RelojLlamada.ForeColor(static_cast<std::uint32_t>(c.ForeColorReloj));
    // The controller keeps ctx_, the window, the monitor, the carrier and the sound by reference
    // for as long as control_ lives.
    control_ = std::make_unique<ControlLlamadas>(ctx_, superficie, monitor_, portadora_, sonido_);
    control_->HabilitarControlLlamadas(true);
    // Port availability is shown before the stored mode is applied; Modo turns a stored BBS mode
    // into manual when the port cannot be read.
    MuestraPuerto();
    control_->Modo(c.Modo);
    control_->ActualizaListaConexiones();
    control_->Semaforo(0);
    // Last, after the list is filled and the mode set, since a resumed call selects its row and
    // sets the mode it was metered in.
    control_->RecuperaLlamadaEnCurso();
}

void Aplicacion::AplicaColoresReloj()
{
    const Configuracion &c = ctx_.Configuracion;
    const bool segunTarifa = c.ColoresRelojSegunTarifa;
    const auto fondo = static_cast<std::uint32_t>(c.BackColorReloj);
    const auto digitos = static_cast<std::uint32_t>(c.ForeColorReloj);
    ctx_.RelojLlamada.BackColor(segunTarifa ? ctx_.TramoActual.BackColor : fondo);
    ctx_.RelojLlamada.ForeColor(segunTarifa ? ctx_.TramoActual.ForeColor : digitos);
}

std::optional<FilaLista> Aplicacion::SeleccionaFila(const std::string &nombre)
{
    superficie_->SeleccionaItem(nombre);
    std::optional<FilaLista> fila = superficie_->FilaSeleccionada();
    // When no row has this name the selection may rest on another row. The row is returned only
    // when its text matches; nullopt makes CambiaCaptioncmdInicio disable the start button.
    if (fila && fila->texto == nombre)
        return fila;
    return std::nullopt;
}

// A call taken up at start-up keeps its own row, where its totals run.
void Aplicacion::SeleccionaUltimaConexion()
{
    if (ctx_.RelojEnMarcha)
        superficie_->SeleccionaItem(ctx_.ConexionActual.Nombre);
    else
        control_->CambiaCaptioncmdInicio(SeleccionaFila(LeerConexionUltima(ctx_)));
}

void Aplicacion::EligeConexion(const std::string &nombre)
{
    control_->CambiaCaptioncmdInicio(SeleccionaFila(nombre));
}

void Aplicacion::Conecta()
{
    control_->Conectar(ctx_.ConexionActual);
    // A BBS or fax connection starts metering inside Conectar, so the window takes its connected
    // state only when the clock is then running.
    if (ctx_.RelojEnMarcha)
        superficie_->CambiaWinEstadoAlConectar();
}

bool Aplicacion::EliminaConexion()
{
    // Any answer but Sí keeps the connection and reports success.
    if (!PreguntaSi(ctx_.Dialogos, TextoRecurso(kTextoEliminar, {{"|1", ctx_.ConexionActual.Nombre}})))
        return true;
    if (!EliminarConexion(ctx_, ctx_.ConexionActual))
        return false;
    // The list then falls back on "Periodo Actual", which the start button cannot start.
    ctx_.ConexionActual.Nombre.clear();
    control_->ActualizaListaConexiones();
    control_->CambiaCaptioncmdInicio(superficie_->FilaSeleccionada());
    return true;
}

bool Aplicacion::PermiteCierre()
{
    if (!ctx_.RelojEnMarcha)
        return true;
    if (!PreguntaSi(ctx_.Dialogos, TextoRecurso(kTextoCerrarEnLlamada, {{"|1", kTitulo}})))
        return false;
    // The tick goes on while the question is on screen: the line may have dropped meanwhile,
    // and the start button would then dial or start a new call instead of stopping this one.
    if (!ctx_.RelojEnMarcha)
        return true;
    control_->cmdInicio_Click();
    // A dial-up call in dial-up mode is hung up by the button and would only stop at the next
    // tick; stopped here, and only if it still runs, so that no call is written twice.
    if (ctx_.RelojEnMarcha && ctx_.ConexionActual.TipoConexion == TipoRAS)
        control_->DetenControlLlamada();
    return true;
}

void Aplicacion::FinPrograma()
{
    if (ctx_.Configuracion.GuardarConfiguracionAlSalir)
        GuardarOpciones(ctx_);
    else
        GuardarPreferenciaSalir(ctx_);
    // An empty name stops whatever sound is playing.
    sonido_.Reproduce("");
}

void Aplicacion::GuardaLlamadaParaDespues()
{
    if (!ctx_.RelojEnMarcha)
        return;
    // Refreshed first so that the saved time is the current one, not the last tick's.
    ctx_.RelojLlamada.Refresh();
    GuardaRelojLlamadaEnCurso(ctx_);
}

void Aplicacion::FinSesion()
{
    GuardaLlamadaParaDespues();
    FinPrograma();
}

} // namespace telvimar
