#include "control/aplicacion.h"

#include "config/claves.h"
#include "config/valores.h"
#include "control/superficie_principal.h"
#include "metering/telefono.h"
#include "metering/tramos.h"
#include "platform/sonido.h"
#include "util/formato.h"
#include "util/textos.h"

#include <algorithm>

namespace telvimar {

namespace {

constexpr int kTextoClaveInicio = 5200;
constexpr int kTextoMostrarSplash = 5201;
constexpr int kTextoEliminar = 1006;
constexpr int kTextoCerrarEnLlamada = 1009;
constexpr std::string_view kTitulo = "Telvimar";
constexpr std::string_view kMascaraLlamadas = "###,###0";

// A value read before the settings are loaded, straight from its key below HKEY_CURRENT_USER.
std::string LeeValorInicial(Registro &registro, std::string_view ruta, std::string_view nombre,
                            std::string_view defecto)
{
    std::string texto(defecto);
    const ClaveAbierta clave(registro, HKEY_CURRENT_USER, ruta);
    if (clave)
        registro.LeerValor(clave.clave(), nombre, texto, defecto);
    return texto;
}

CeldasConexion Celdas(const Contexto &ctx, const Conexion &c)
{
    return {FormatoDinero(c.Gasto, ctx.Configuracion.MascaraDecimales, ctx.Regional), FormatoDuracion(c.TiempoAcumulado),
            FormatoNumero(c.NumeroLlamadas, kMascaraLlamadas, ctx.Regional),
            FechaHoraGeneral(c.UltimaConexion, ctx.Regional), c.NombreTarifa, c.FicheroLog};
}

// The rows of the connection list from the stored records; a dial-up row is dimmed when dial-up
// networking is missing or the phonebook has no entry of its name.
FilasConexiones Filas(Contexto &ctx, bool hayATR, const std::vector<std::string> &entradas)
{
    FilasConexiones filas;
    for (const Conexion &c : ListaConexiones(ctx)) {
        switch (c.TipoConexion) {
        case TipoPeriodo: filas.periodo = Celdas(ctx, c); break;
        case TipoHoy: filas.hoy = Celdas(ctx, c); break;
        case TipoRAS:
        case TipoBBS:
        case TipoVoz:
        case TipoFax: {
            const bool atenuada = c.TipoConexion == TipoRAS &&
                                  (!hayATR || std::find(entradas.begin(), entradas.end(), c.Nombre) == entradas.end());
            filas.conexiones.push_back({c.Nombre, c.TipoConexion, atenuada, Celdas(ctx, c)});
            break;
        }
        default: break;
        }
    }
    return filas;
}

} // namespace

bool LeeArgumentos(const std::vector<std::string> &argumentos, ArgumentosPrograma &salida, std::string &error)
{
    constexpr std::string_view kRegistro = "--registro";
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string_view argumento = argumentos[i];
        std::string ruta;
        if (argumento == kRegistro) {
            if (i + 1 < argumentos.size())
                ruta = argumentos[++i];
        } else if (argumento.starts_with("--registro=")) {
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
    std::int16_t mostrar = -1;
    LeeEntero(LeeValorInicial(registro, CargaTexto(kTextoClaveInicio), CargaTexto(kTextoMostrarSplash), "-1"), mostrar);
    return mostrar != 0;
}

Aplicacion::Aplicacion(std::unique_ptr<Registro> registro, Dialogos &dialogos, Sonido &sonido)
    : registro_(std::move(registro)), ctx_(*registro_, reloj_, dialogos, Regional::DelEntorno()), sonido_(sonido),
      monitor_(reloj_, dialogos)
{
}

Aplicacion::~Aplicacion() = default;

bool Aplicacion::Inicia(const TamanoPantalla &pantalla)
{
    const std::string ruta = std::string(kRutaRaiz) + "\\General";
    monitor_.CompruebaATR(LeeValorInicial(*registro_, ruta, "BackendATR", ""));
    if (monitor_.HayATR())
        monitor_.CreaMotorRAS();
    return CargarOpciones(ctx_, pantalla);
}

void Aplicacion::Une(SuperficiePrincipal &superficie)
{
    superficie_ = &superficie;
    superficie.PonControlHabilitado(true);
    superficie.PulsaModo(ctx_.Configuracion.Modo);
    ActualizaListaConexiones();
    superficie.PonSemaforo(0);
}

void Aplicacion::ActualizaListaConexiones()
{
    if (!superficie_)
        return;
    const bool hayATR = monitor_.HayATR();
    const std::vector<std::string> entradas = hayATR ? monitor_.ListaEntradasRAS() : std::vector<std::string>{};
    superficie_->ActualizaListaConexiones(Filas(ctx_, hayATR, entradas), ctx_.ConexionActual.Nombre);
}

void Aplicacion::SeleccionaUltimaConexion()
{
    if (superficie_)
        superficie_->SeleccionaItem(LeerConexionUltima(ctx_));
}

void Aplicacion::EligeConexion(const std::string &nombre)
{
    ActivaConexion(ctx_, nombre);
    if (superficie_)
        superficie_->PonPanel(SuperficiePrincipal::TarifaSeleccionada, ctx_.ConexionActual.NombreTarifa);
}

void Aplicacion::EligeModo(int modo)
{
    if (modo >= 0 && modo <= 2)
        ctx_.Configuracion.Modo = static_cast<std::uint8_t>(modo);
}

bool Aplicacion::EliminaConexion()
{
    Mensaje pregunta;
    pregunta.texto = TextoRecurso(kTextoEliminar, {{"|1", ctx_.ConexionActual.Nombre}});
    pregunta.icono = Icono::Aviso;
    pregunta.botones = Botones::SiNoCancelar;
    pregunta.botonPorDefecto = 2;
    if (ctx_.Dialogos.Muestra(pregunta) != Boton::Si)
        return true;
    if (!EliminarConexion(ctx_, ctx_.ConexionActual))
        return false;
    // The list then falls back on "Periodo Actual".
    ctx_.ConexionActual.Nombre.clear();
    ActualizaListaConexiones();
    return true;
}

bool Aplicacion::PermiteCierre()
{
    if (!ctx_.RelojEnMarcha)
        return true;
    Mensaje pregunta;
    pregunta.texto = TextoRecurso(kTextoCerrarEnLlamada, {{"|1", kTitulo}});
    pregunta.icono = Icono::Aviso;
    pregunta.botones = Botones::SiNoCancelar;
    pregunta.botonPorDefecto = 2;
    pregunta.titulo = kTitulo;
    return ctx_.Dialogos.Muestra(pregunta) == Boton::Si;
}

void Aplicacion::FinPrograma()
{
    if (ctx_.Configuracion.GuardarConfiguracionAlSalir)
        GuardarOpciones(ctx_);
    else
        GuardarPreferenciaSalir(ctx_);
    sonido_.Reproduce("");
}

} // namespace telvimar
