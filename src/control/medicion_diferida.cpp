#include "control/medicion_diferida.h"

#include "config/claves.h"
#include "config/configuracion.h"
#include "config/recorrido_claves.h"
#include "config/valores.h"
#include "control/contexto.h"
#include "control/control_llamadas.h"
#include "control/informacion.h"
#include "control/llamada_en_curso.h"
#include "control/opciones.h"
#include "control/superficie_memoria.h"
#include "dialup/monitorras.h"
#include "dialup/redsimulada.h"
#include "metering/contador.h"
#include "metering/tarifas.h"
#include "metering/tramos.h"
#include "platform/portadora.h"
#include "platform/sonido.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "records/resumen_llamadas.h"
#include "util/cadenas.h"
#include "util/formato.h"
#include "util/textos.h"

#include <algorithm>
#include <cstdlib>

namespace telvimar {

namespace {

using std::chrono::seconds;

// Nobody answers: every message is kept for the user to read afterwards, and a question that
// can be cancelled is cancelled, so that nothing is created or changed on the user's behalf.
class DialogosDiferidos final : public Dialogos {
public:
    explicit DialogosDiferidos(ResultadoMedida &resultado) : resultado_(resultado) {}

    Boton Muestra(const Mensaje &mensaje) override
    {
        resultado_.mensajes.push_back(mensaje.texto);
        if (mensaje.icono == Icono::Error)
            resultado_.conErrores = true;
        switch (mensaje.botones) {
        case Botones::AceptarCancelar:
        case Botones::SiNoCancelar:
        case Botones::ReintentarCancelar: return Boton::Cancelar;
        default: return DialogosGuionados::BotonPorDefecto(mensaje);
        }
    }
    bool PideTexto(const std::string &, const std::string &, std::string &) override { return false; }

private:
    ResultadoMedida &resultado_;
};

// The carrier of a BBS call that is known to have lasted.
class PortadoraPresente final : public Portadora {
public:
    bool Legible() override { return true; }
    bool HayPortadora() override { return true; }
};

// A folder of its own, removed with everything in it.
class CarpetaTemporal {
public:
    CarpetaTemporal()
    {
        std::string plantilla = (std::filesystem::temp_directory_path() / "telvimar-XXXXXX").string();
        if (::mkdtemp(plantilla.data()))
            ruta_ = plantilla;
    }
    ~CarpetaTemporal()
    {
        std::error_code ec;
        if (!ruta_.empty())
            std::filesystem::remove_all(ruta_, ec);
    }
    CarpetaTemporal(const CarpetaTemporal &) = delete;
    CarpetaTemporal &operator=(const CarpetaTemporal &) = delete;
    const std::filesystem::path &Ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

// The program without windows, on a clock that only moves when told.
struct Medidor {
    Medidor(Registro &registro, FechaHora inicio, ResultadoMedida &resultado)
        : reloj(inicio), dialogos(resultado), ctx(registro, reloj, dialogos, Regional::DelEntorno())
    {
        ctx.PuertoLegible = true;
        // A call measured here is kept whole or not at all; a call in progress in the hive is
        // the running program's.
        ctx.LlamadaRecuperable = false;
        ctx.RelojLlamada.Canvas(&superficie);
        // Nobody looks at a clock: the band colours need not be followed.
        superficie.relojVisible = false;
    }

    RelojManual reloj;
    DialogosDiferidos dialogos;
    Contexto ctx;
    SuperficieMemoria superficie;
    SonidoMudo sonido;
    PortadoraPresente portadora;
    MonitorRAS monitor{reloj, dialogos};
    ControlLlamadas control{ctx, superficie, monitor, portadora, sonido};

    // Loads the settings as start-up does; the call's own things follow from them.
    bool Arranca(std::string &error)
    {
        if (!CargarOpciones(ctx, TamanoPantalla{})) {
            error = "no se pudo cargar la configuración del registro";
            return false;
        }
        // The call has already happened: no alert cut it short, and it made no sound.
        ctx.Configuracion.AvisarDespuesDeModo = 0;
        control.HabilitarControlLlamadas(true);
        return true;
    }

    // Ticks until the call's clock reads `duracionMs`, then ends the call.
    void Recorre(std::int32_t duracionMs)
    {
        while (ctx.RelojEnMarcha && ctx.RelojLlamada.HoraActualLong() + 1000 <= duracionMs) {
            reloj.Avanza(seconds{1});
            control.Tick();
        }
    }

    void Resultado(ResultadoMedida &resultado, bool guardada)
    {
        resultado.inicio = ctx.InicioLlamada;
        resultado.fin = ctx.FinLlamada;
        resultado.duracionMs = ctx.DuracionLlamadaMs;
        resultado.pasos = ctx.PasosLlamada;
        resultado.importe = QuitaEspacios(TextoDinero(ctx, ImporteDePasos(ctx, ctx.PasosLlamada)));
        resultado.descartada = !guardada;
    }
};

// The real spelling of a sub-key, found without regard to case; "" when there is none.
std::string NombreExacto(Registro &registro, Clave padre, std::string_view nombre)
{
    for (const std::string &sub : registro.EnumerarSubclaves(padre))
        if (IgualSinMayusculas(sub, nombre))
            return sub;
    return {};
}

bool CopiaValores(Registro &de, Clave origen, Registro &a, Clave destino)
{
    for (const auto &[nombre, texto] : de.EnumerarValores(origen)) {
        ValorRegistro valor;
        if (!de.LeerValorCrudo(origen, nombre, valor) || !a.EscribirValor(destino, nombre, valor))
            return false;
    }
    return true;
}

bool CopiaArbol(Registro &de, Clave origen, Registro &a, Clave destino)
{
    // The copy of each key on the walk's path; the first is the caller's.
    std::vector<Clave> copias;
    const auto cierraHasta = [&](std::size_t nivel) {
        for (; copias.size() > nivel; copias.pop_back())
            if (copias.size() > 1)
                a.CerrarClave(copias.back());
    };
    const bool copiado = RecorreClaves(de, origen, [&](Clave clave, const std::string &nombre, std::size_t nivel) {
        cierraHasta(nivel);
        Clave copia = destino;
        if (nivel > 0 && !a.CrearClave(copias.back(), nombre, copia))
            return false;
        copias.push_back(copia);
        return CopiaValores(de, clave, a, copia);
    });
    cierraHasta(0);
    return copiado;
}

std::int32_t SegundosDeReloj(std::int32_t negociacion)
{
    return std::clamp(negociacion, 0, 59);
}

} // namespace

bool MidePrecio(Registro &registro, const std::string &tarifa, FechaHora inicio, std::int32_t duracion,
                std::int32_t negociacion, ResultadoMedida &resultado, std::string &error)
{
    if (negociacion < 0 || duracion < SegundosDeReloj(negociacion)) {
        error = "la duración no puede ser menor que la negociación";
        return false;
    }
    const ClaveAbierta raiz(registro, HKEY_CURRENT_USER, kRutaRaiz);
    if (!raiz) {
        error = CargaTexto(5002);
        return false;
    }
    const ClaveAbierta tarifas(registro, raiz.clave(), kClaveTarifas);
    const std::string nombre = tarifas ? NombreExacto(registro, tarifas.clave(), tarifa) : std::string();
    if (nombre.empty() || !EsNombreDeClave(nombre)) {
        error = "tarifa desconocida: " + tarifa;
        return false;
    }

    // The call is metered in a hive of its own holding only the tariffs' values and this
    // tariff, so that nothing of the user's changes.
    CarpetaTemporal carpeta;
    std::string motivo;
    std::unique_ptr<Registro> propio = carpeta.Ruta().empty() ? nullptr : Registro::Abre(carpeta.Ruta() / "registro.sqlite", motivo);
    bool copiada = false;
    if (propio) {
        const ClaveAbierta propiaRaiz(*propio, HKEY_CURRENT_USER, kRutaRaiz);
        const ClaveAbierta propiasTarifas = ClaveAbierta::Crea(*propio, propiaRaiz.clave(), kClaveTarifas);
        const ClaveAbierta origen(registro, tarifas.clave(), nombre);
        const ClaveAbierta destino = ClaveAbierta::Crea(*propio, propiasTarifas.clave(), nombre);
        copiada = propiaRaiz && propiasTarifas && origen && destino &&
                  CopiaValores(registro, tarifas.clave(), *propio, propiasTarifas.clave()) &&
                  CopiaArbol(registro, origen.clave(), *propio, destino.clave());
        if (copiada) {
            Transaccion transaccion(*propio);
            copiada = propio->EscribirValor(propiasTarifas.clave(), "TiempoNegociacion", std::to_string(negociacion)) &&
                      transaccion.Confirma();
        }
    }
    if (!copiada) {
        error = "no se pudo preparar la medida" + (motivo.empty() ? std::string() : ": " + motivo);
        return false;
    }

    Medidor m(*propio, inicio + seconds{negociacion}, resultado);
    const bool preparada = m.Arranca(error) && CrearConexion(m.ctx, "Llamada", TipoBBS) &&
                           propio->EscribirValor(ClaveAbierta(*propio, m.ctx.ClaveRaiz, RutaConexion("Llamada")).clave(),
                                                 "Tarifa", nombre);
    if (!preparada || !ActivaConexion(m.ctx, "Llamada")) {
        if (error.empty())
            error = "no se pudo preparar la medida";
        return false;
    }
    // The price of a call whatever its length: nothing is discarded.
    m.ctx.Configuracion.ConTiempoDescartar = false;
    m.control.Modo(negociacion > 0 ? ModoBBS : ModoManual);
    m.control.IniciaControlLlamada();
    m.Recorre(duracion * 1000);
    m.Resultado(resultado, m.control.DetenControlLlamada());
    return true;
}

namespace {

// A call in the connection's call file that shares time with one from `inicio` to `fin`: one
// line can only be busy with one call at a time.
std::optional<LlamadaArchivo> LlamadaSolapada(const Contexto &ctx, FechaHora inicio, FechaHora fin)
{
    if (ctx.ConexionActual.FicheroLog.empty())
        return std::nullopt;
    std::vector<std::string> lineas;
    std::error_code error;
    // A file that cannot be read is reported when the call is written to it.
    if (!LeerLineas(ctx.ConexionActual.FicheroLog, lineas, error))
        return std::nullopt;
    for (std::size_t i = kLineasCabecera; i < lineas.size(); ++i)
        if (auto llamada = LeeLlamada(lineas[i], ctx.Regional); llamada && llamada->inicio < fin && inicio < llamada->fin)
            return llamada;
    return std::nullopt;
}

} // namespace

bool RegistraLlamada(Registro &registro, const std::string &conexion, FechaHora inicio, std::int32_t duracion,
                     std::optional<std::uint8_t> modo, FechaHora ahora, ResultadoMedida &resultado,
                     std::string &error)
{
    const auto dia = [](FechaHora f) { return std::chrono::floor<std::chrono::days>(f); };
    if (dia(inicio) != dia(ahora) || inicio + seconds{duracion} > ahora) {
        error = "la llamada ha de haber empezado hoy y haber terminado ya";
        return false;
    }
    if (modo && *modo > ModoBBS) {
        error = "modo desconocido";
        return false;
    }

    Medidor m(registro, inicio, resultado);
    Contexto &ctx = m.ctx;
    // The record must exist before start-up touches anything.
    if (!registro.AbrirClave(HKEY_CURRENT_USER, kRutaRaiz, ctx.ClaveRaiz)) {
        error = CargaTexto(5002);
        return false;
    }
    std::string tipo;
    bool existe = false;
    if (EsNombreDeClave(conexion))
        if (const ClaveAbierta clave(registro, ctx.ClaveRaiz, RutaConexion(conexion)); clave) {
            existe = true;
            registro.LeerValor(clave.clave(), "TipoConexion", tipo, "");
        }
    // The whole call reaches the hive in one transaction, or nothing of it does.
    Transaccion todo(registro);
    const bool otraEnCurso = HayLlamadaEnCurso(ctx);
    registro.CerrarClave(ctx.ClaveRaiz);
    ctx.ClaveRaiz = 0;
    std::uint8_t tipoConexion = 0;
    if (!existe || !LeeEntero(tipo, tipoConexion) || tipoConexion < TipoRAS || tipoConexion > TipoFax) {
        error = "conexión desconocida: " + conexion;
        return false;
    }
    // Its call files and totals are the call's until it is ended; a restart of the program ends it.
    if (otraEnCurso) {
        error = "Telvimar está midiendo una llamada, o quedó una sin terminar al cerrarse; "
                "esta se podrá anotar cuando aquella termine";
        return false;
    }
    if (!m.Arranca(error))
        return false;
    if (!ActivaConexion(ctx, conexion)) {
        error = "no se pudo leer la conexión " + conexion;
        return false;
    }
    const std::uint8_t elegido = modo.value_or(tipoConexion == TipoRAS   ? ModoATR
                                                : tipoConexion == TipoBBS ? ModoBBS
                                                                          : ModoManual);
    m.control.Modo(elegido);
    const std::int32_t negociacion = m.control.AplicaNegociacion() ? ctx.Configuracion.TiempoNegociacion : 0;
    if (duracion < SegundosDeReloj(negociacion)) {
        error = "la duración no puede ser menor que la negociación (" + std::to_string(negociacion) + " s)";
        return false;
    }
    if (const auto otra = LlamadaSolapada(ctx, inicio, inicio + seconds{duracion})) {
        const Regional &r = ctx.Regional;
        error = "la llamada coincide en el tiempo con otra de " + conexion + " ya anotada, del " +
                FormatoFecha(otra->inicio, "dd/mm/yyyy", r) + " de " + FormatoFecha(otra->inicio, "HH:MM:SS", r) +
                " a " + FormatoFecha(otra->fin, "HH:MM:SS", r);
        return false;
    }

    // A dial-up call is detected on a simulated network of its own, as the tick would detect
    // it: authenticating at the moment the negotiation time after its start.
    CarpetaTemporal carpeta;
    HandleRAS handle = 0;
    const bool porATR = elegido == ModoATR && tipoConexion != TipoVoz && tipoConexion != TipoFax;
    if (porATR) {
        auto propia = std::make_unique<RedSimulada>(carpeta.Ruta(), m.reloj);
        RedSimulada *red = propia.get();
        m.monitor.UsaBackend(std::move(propia));
        EntradaSimulada entrada;
        entrada.nombre = conexion;
        entrada.numero = ctx.ConexionActual.NumeroTelefono.empty() ? "0" : ctx.ConexionActual.NumeroTelefono;
        ParametrosMarcadoRAS marcado;
        marcado.entrada = conexion;
        const auto autentificacion = std::chrono::milliseconds{RedSimulada::kPasos[5].ms};
        m.reloj.CambiaHora(inicio + seconds{negociacion} - std::chrono::duration_cast<seconds>(autentificacion));
        if (carpeta.Ruta().empty() || !m.monitor.CompruebaATR("") || red->AgregaEntrada(entrada) != kRasCorrecto ||
            red->Marca(marcado, false, handle) != kRasCorrecto) {
            error = "no se pudo simular la conexión de acceso telefónico";
            return false;
        }
        m.reloj.Avanza(autentificacion);
        m.control.Tick();
    } else {
        m.reloj.Avanza(seconds{negociacion});
        m.control.IniciaControlLlamada();
    }
    if (!ctx.RelojEnMarcha) {
        error = "no se pudo medir la llamada";
        return false;
    }
    m.Recorre(duracion * 1000);
    const bool guardada = m.control.DetenControlLlamada();
    if (!todo.Confirma()) {
        error = "no se pudo guardar la llamada en el registro";
        // The hang-up wrote its line to the call files before the hive had the totals.
        if (guardada && !(ctx.ConexionActual.FicheroLog.empty() && ctx.ConexionPeriodo.FicheroLog.empty()))
            error += ", aunque los archivos de llamadas ya la anotan";
        return false;
    }
    m.Resultado(resultado, guardada);
    return true;
}

} // namespace telvimar
