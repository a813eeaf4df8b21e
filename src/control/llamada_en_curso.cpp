#include "control/llamada_en_curso.h"

#include "config/claves.h"
#include "config/valores.h"
#include "control/acumulados.h"
#include "control/contexto.h"
#include "control/control_llamadas.h"
#include "metering/contador.h"
#include "metering/tramos.h"
#include "records/archivo_llamadas.h"
#include "util/cp1252.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <type_traits>
#include <vector>

namespace telvimar {

namespace {

// The start of a call line that names the call: connection, tariff, date and start time.
constexpr std::size_t kAnchoIdentidad = 45;

std::string Texto(double valor)
{
    char texto[32];
    const auto fin = std::to_chars(texto, texto + sizeof texto, valor).ptr;
    return std::string(texto, fin);
}

template <class T>
std::string Texto(T valor)
{
    return std::to_string(valor);
}

// A moment as the count of its clock's units since the epoch.
template <class Reloj, class Duracion>
std::string Texto(std::chrono::time_point<Reloj, Duracion> valor)
{
    return Texto(valor.time_since_epoch().count());
}
std::string Texto(bool valor) { return TextoFlag(valor); }
std::string Texto(const std::optional<std::int64_t> &valor) { return valor ? Texto(*valor) : std::string(); }

template <class T>
std::string Texto(const std::array<T, 3> &valores)
{
    return Texto(valores[0]) + ";" + Texto(valores[1]) + ";" + Texto(valores[2]);
}

bool Lee(std::string_view texto, std::int64_t &valor) { return LeeEntero(texto, valor); }
bool Lee(std::string_view texto, std::int32_t &valor) { return LeeEntero(texto, valor); }
bool Lee(std::string_view texto, std::int16_t &valor) { return LeeEntero(texto, valor); }
bool Lee(std::string_view texto, std::uint32_t &valor) { return LeeEntero(texto, valor); }
bool Lee(std::string_view texto, std::uint8_t &valor) { return LeeEntero(texto, valor); }
bool Lee(std::string_view texto, bool &valor) { return LeeFlag(texto, valor); }

bool Lee(std::string_view texto, double &valor)
{
    return std::from_chars(texto.data(), texto.data() + texto.size(), valor).ptr == texto.data() + texto.size();
}

template <class Reloj, class Duracion>
bool Lee(std::string_view texto, std::chrono::time_point<Reloj, Duracion> &valor)
{
    std::int64_t cuenta = 0;
    if (!Lee(texto, cuenta))
        return false;
    valor = std::chrono::time_point<Reloj, Duracion>{Duracion{cuenta}};
    return true;
}

bool Lee(std::string_view texto, std::optional<std::int64_t> &valor)
{
    std::int64_t numero = 0;
    if (texto.empty())
        valor.reset();
    else if (Lee(texto, numero))
        valor = numero;
    else
        return false;
    return true;
}

template <class T>
bool Lee(std::string_view texto, std::array<T, 3> &valores)
{
    for (std::size_t i = 0; i < valores.size(); ++i) {
        const std::size_t fin = std::min(texto.find(';'), texto.size());
        if (!Lee(texto.substr(0, fin), valores[i]) || (i + 1 < valores.size()) == (fin == texto.size()))
            return false;
        texto.remove_prefix(std::min(fin + 1, texto.size()));
    }
    return true;
}

// The fields that change while the call runs, by their value names.
template <class Campo>
bool RecorreCamposDelMomento(LlamadaEnCurso &l, const Campo &campo)
{
    return campo("Pasos", l.Pasos) && campo("MsReloj", l.MsReloj) && campo("SiguientePasoMs", l.SiguientePasoMs) &&
           campo("CicloActual", l.CicloActual) && campo("CambioFaseMs", l.CambioFaseMs) &&
           campo("FaseEspecial", l.FaseEspecial);
}

// Every field by its value name, for writing and for reading back.
template <class Campo>
bool RecorreCampos(LlamadaEnCurso &l, const Campo &campo)
{
    return campo("Conexion", l.Conexion) && campo("Modo", l.Modo) && campo("PorATR", l.PorATR) &&
           campo("Handle", l.Handle) && campo("Marcada", l.Marcada) && campo("Inicio", l.Inicio) &&
           campo("Cero", l.Cero) && campo("TiempoInicial", l.TiempoInicial) &&
           campo("LlamadasAntes", l.LlamadasAntes) && campo("GastoAntes", l.GastoAntes) &&
           campo("UltimaAntes", l.UltimaAntes) && campo("ArchivoPeriodo", l.ArchivoPeriodo) &&
           campo("ArchivoConexion", l.ArchivoConexion) && campo("LineaPeriodo", l.LineaPeriodo) &&
           campo("LineaConexion", l.LineaConexion) && RecorreCamposDelMomento(l, campo) &&
           campo("Terminada", l.Terminada) && campo("Linea", l.Linea) &&
           campo("PasosPeriodoAntes", l.PasosPeriodoAntes) && campo("PasosConexionAntes", l.PasosConexionAntes) &&
           campo("PeriodoEscrito", l.PeriodoEscrito) && campo("ConexionEscrito", l.ConexionEscrito);
}

// Which line the call is on; a call kept by an older version has them empty.
template <class Campo>
bool RecorreCamposDeLinea(LlamadaEnCurso &l, const Campo &campo)
{
    return campo("Arranque", l.Arranque) && campo("Identidad", l.Identidad);
}

// Every field, or only those that change while the call runs. Nothing while the hive cannot
// keep the call (Escribe and Borra then succeed doing nothing).
bool Escribe(Contexto &ctx, LlamadaEnCurso &llamada, bool soloDelMomento = false)
{
    if (!ctx.LlamadaRecuperable)
        return true;
    const ClaveAbierta clave = ClaveAbierta::Crea(ctx.Registro, ctx.ClaveRaiz, kClaveLlamadaEnCurso);
    const auto escribe = [&](std::string_view nombre, const auto &valor) {
        if constexpr (std::is_same_v<std::decay_t<decltype(valor)>, std::string>)
            return ctx.Registro.EscribirValor(clave.clave(), nombre, valor);
        else
            return ctx.Registro.EscribirValor(clave.clave(), nombre, Texto(valor));
    };
    return clave && (soloDelMomento ? RecorreCamposDelMomento(llamada, escribe)
                                    : RecorreCampos(llamada, escribe) && RecorreCamposDeLinea(llamada, escribe));
}

bool Borra(Contexto &ctx)
{
    return !ctx.LlamadaRecuperable || !HayLlamadaEnCurso(ctx) ||
           ctx.Registro.BorrarClave(ctx.ClaveRaiz, kClaveLlamadaEnCurso);
}

// The line of a call file that this call is to take: its own line, unless the file has changed
// meanwhile so that the line now holds another call (another program recorded one there), or
// lies past the file's end; then the line after the last.
std::int64_t LineaDeLaLlamada(const ArchivoLineas &archivo, std::int64_t numero, std::string_view identidad)
{
    std::error_code error;
    const std::int64_t ultima = archivo.Longitud(error) / kLongitudLinea;
    std::string linea;
    if (error || numero > ultima + 1)
        return ultima + 1;
    if (numero <= ultima && (archivo.LeerLinea(numero, linea) || !linea.starts_with(identidad)))
        return ultima + 1;
    return numero;
}

// The start of the call's line as a call file gives it back: a letter the file cannot hold
// reads as "?".
std::string IdentidadEnDisco(const Contexto &ctx)
{
    return Utf8DeCp1252(LineaEnDisco(LineaLlamada(ctx, ctx.InicioLlamada)).substr(0, kAnchoIdentidad));
}

// Opens a call file of the call again, at the call's line, which `numero` then holds. A file
// that already has the finished call is left alone: the user may have moved it since.
void ReabreArchivo(Contexto &ctx, const std::string &ruta, const Conexion &conexion, bool escrito,
                   std::int64_t &numero, std::unique_ptr<ArchivoLineas> &archivo, std::int64_t &linea)
{
    archivo = escrito ? nullptr : AbrirArchivoLlamadas(ctx, ruta, conexion);
    linea = 0;
    if (!archivo)
        return;
    linea = numero = LineaDeLaLlamada(*archivo, numero, IdentidadEnDisco(ctx));
}

void ReabreArchivos(Contexto &ctx, LlamadaEnCurso &l)
{
    ReabreArchivo(ctx, l.ArchivoPeriodo, ctx.ConexionPeriodo, l.PeriodoEscrito, l.LineaPeriodo, ctx.ArchivoPeriodo,
                  ctx.LineaPeriodo);
    ReabreArchivo(ctx, l.ArchivoConexion, ctx.ConexionActual, l.ConexionEscrito, l.LineaConexion,
                  ctx.ArchivoConexion, ctx.LineaConexion);
}

// The line goes to each file that does not hold it yet, its header brought to the step total
// it had before the call plus the call's steps, so that a header written before a kill is not
// counted twice; each file done is noted at once. True when no open file still lacks it: one
// that could not take it (a full disk) is tried again later.
bool EscribeArchivosPendientes(Contexto &ctx, LlamadaEnCurso &l)
{
    bool todos = true;
    const auto escribe = [&](ArchivoLineas *archivo, const Conexion &conexion, std::int64_t numero,
                             const std::optional<std::int64_t> &antes, bool &escrito) {
        if (escrito || !archivo)
            return;
        const std::int64_t total = antes.value_or(0) + ctx.PasosLlamada;
        const std::optional<std::int64_t> ahora = PasosCabecera(ctx, *archivo);
        escrito = EscribirLlamadaEn(ctx, *archivo, conexion, numero, l.Linea, ahora ? total - *ahora : total);
        todos = todos && escrito;
        if (escrito)
            Escribe(ctx, l);
    };
    escribe(ctx.ArchivoPeriodo.get(), ctx.ConexionPeriodo, ctx.LineaPeriodo, l.PasosPeriodoAntes, l.PeriodoEscrito);
    escribe(ctx.ArchivoConexion.get(), ctx.ConexionActual, ctx.LineaConexion, l.PasosConexionAntes,
            l.ConexionEscrito);
    return todos;
}

std::optional<std::int64_t> PasosAntes(Contexto &ctx, const ArchivoLineas *archivo)
{
    return archivo ? PasosCabecera(ctx, *archivo) : std::nullopt;
}

// The three totals as the call found them, for a discard to put back.
void CopiaAcumuladosAntes(Contexto &ctx, const LlamadaEnCurso &l)
{
    const auto acumulados = ctx.Acumulados();
    for (std::size_t i = 0; i < acumulados.size(); ++i) {
        Conexion &copia = ctx.Control.CopiasAcumulados[i];
        copia = *acumulados[i];
        copia.NumeroLlamadas = l.LlamadasAntes[i];
        copia.Gasto = l.GastoAntes[i];
        copia.UltimaConexion = l.UltimaAntes[i];
        copia.TiempoAcumulado = l.TiempoInicial[i];
    }
}

} // namespace

void AnotaLlamadaEnCurso(Contexto &ctx, bool porATR, HandleRAS handle, HandleRAS marcada, std::string identidad)
{
    // Whatever a failed hive left of an earlier call is not this call's.
    Borra(ctx);
    LlamadaEnCurso l;
    l.Conexion = ctx.ConexionActual.Nombre;
    l.Modo = ctx.Configuracion.Modo;
    l.PorATR = porATR;
    l.Handle = handle;
    l.Marcada = marcada;
    l.Arranque = ctx.Reloj.Arranque();
    l.Identidad = std::move(identidad);
    l.Inicio = ctx.InicioLlamada;
    l.Cero = ctx.Reloj.AhoraMs() - std::chrono::milliseconds{ctx.RelojLlamada.HoraActualLong()};
    l.TiempoInicial = ctx.Contador.TiempoInicial;
    for (std::size_t i = 0; i < ctx.Control.CopiasAcumulados.size(); ++i) {
        const Conexion &antes = ctx.Control.CopiasAcumulados[i];
        l.LlamadasAntes[i] = antes.NumeroLlamadas;
        l.GastoAntes[i] = antes.Gasto;
        l.UltimaAntes[i] = antes.UltimaConexion;
    }
    if (ctx.ArchivoPeriodo)
        l.ArchivoPeriodo = ctx.ConexionPeriodo.FicheroLog;
    if (ctx.ArchivoConexion)
        l.ArchivoConexion = ctx.ConexionActual.FicheroLog;
    l.LineaPeriodo = ctx.LineaPeriodo;
    l.LineaConexion = ctx.LineaConexion;
    l.PasosPeriodoAntes = PasosAntes(ctx, ctx.ArchivoPeriodo.get());
    l.PasosConexionAntes = PasosAntes(ctx, ctx.ArchivoConexion.get());
    ctx.Control.Llamada = std::move(l);
}

bool GuardaLlamadaEnCurso(Contexto &ctx)
{
    if (!ctx.LlamadaRecuperable)
        return true;
    LlamadaEnCurso &l = ctx.Control.Llamada;
    const EstadoContador &m = ctx.Contador;
    const std::uint32_t cero = ctx.RelojLlamada.HoraInicialLong();
    l.Pasos = ctx.PasosLlamada;
    l.MsReloj = ctx.RelojLlamada.HoraActualLong();
    l.SiguientePasoMs = MsEntre(cero, m.TickSiguientePaso);
    l.CicloActual = m.CicloActual;
    l.CambioFaseMs = MsEntre(cero, m.TickCambioFase);
    l.FaseEspecial = m.FaseEspecial;
    // The rest was written with the call's first save.
    return Escribe(ctx, l, HayLlamadaEnCurso(ctx));
}

void GuardaRelojLlamadaEnCurso(Contexto &ctx)
{
    if (!ctx.LlamadaRecuperable)
        return;
    LlamadaEnCurso &l = ctx.Control.Llamada;
    l.MsReloj = ctx.RelojLlamada.HoraActualLong();
    if (const ClaveAbierta clave(ctx.Registro, ctx.ClaveRaiz, kClaveLlamadaEnCurso); clave)
        ctx.Registro.EscribirValor(clave.clave(), "MsReloj", Texto(l.MsReloj));
}

bool HayLlamadaEnCurso(Contexto &ctx)
{
    return static_cast<bool>(ClaveAbierta(ctx.Registro, ctx.ClaveRaiz, kClaveLlamadaEnCurso));
}

bool LeeLlamadaEnCurso(Contexto &ctx, LlamadaEnCurso &llamada)
{
    const ClaveAbierta clave(ctx.Registro, ctx.ClaveRaiz, kClaveLlamadaEnCurso);
    LlamadaEnCurso leida;
    const bool bien = clave && RecorreCampos(leida, [&](std::string_view nombre, auto &valor) {
        std::string texto;
        if (!ctx.Registro.LeerValor(clave.clave(), nombre, texto, ""))
            return false;
        if constexpr (std::is_same_v<std::decay_t<decltype(valor)>, std::string>) {
            valor = std::move(texto);
            return true;
        } else {
            return Lee(texto, valor);
        }
    });
    if (!bien)
        return false;
    RecorreCamposDeLinea(leida, [&](std::string_view nombre, std::string &valor) {
        ctx.Registro.LeerValor(clave.clave(), nombre, valor, "");
        return true;
    });
    llamada = std::move(leida);
    return true;
}

namespace {

// The final totals, and for a kept call its line, in one transaction; then its files.
void CierraLlamada(Contexto &ctx, bool descartada)
{
    LlamadaEnCurso &l = ctx.Control.Llamada;
    {
        Transaccion transaccion(ctx.Registro);
        GuardaAcumulados(ctx);
        if (descartada) {
            Borra(ctx);
        } else {
            l.Terminada = true;
            l.Pasos = ctx.PasosLlamada;
            l.Linea = LineaLlamada(ctx, ctx.FinLlamada);
            Escribe(ctx, l);
        }
        transaccion.Confirma();
    }
    const bool escrita = descartada || EscribeArchivosPendientes(ctx, l);
    CerrarArchivosLlamadas(ctx);
    // A line some file could not take keeps the call in the hive, for the next call or start.
    if (escrita)
        Borra(ctx);
}

} // namespace

bool TerminaLlamada(Contexto &ctx, std::uint8_t modo)
{
    const bool descartada = EsLlamadaDescartada(ctx, modo);
    if (descartada) {
        const auto acumulados = ctx.Acumulados();
        for (std::size_t i = 0; i < acumulados.size(); ++i)
            *acumulados[i] = ctx.Control.CopiasAcumulados[i];
    } else {
        AcumulaTiempoLlamada(ctx);
    }
    CierraLlamada(ctx, descartada);
    return !descartada;
}

void FinalizaLlamadaEnCurso(Contexto &ctx, const LlamadaEnCurso &llamada)
{
    LlamadaEnCurso &l = ctx.Control.Llamada;
    l = llamada;
    // A connection deleted meanwhile keeps nothing of the call but its line in the period's file.
    Conexion conexion;
    if (!LeerConexion(ctx, l.Conexion, conexion)) {
        conexion.Nombre = l.Conexion;
        l.ArchivoConexion.clear();
    }
    ctx.ConexionActual = std::move(conexion);
    ctx.InicioLlamada = l.Inicio;
    ctx.PasosLlamada = l.Pasos;
    ctx.Contador.TiempoInicial = l.TiempoInicial;
    ctx.DuracionLlamadaMs = l.MsReloj;
    ctx.FinLlamada = ctx.InicioLlamada + std::chrono::seconds{ctx.DuracionLlamadaMs / 1000};
    ReabreArchivos(ctx, l);
    if (l.Terminada) {
        const bool escrita = EscribeArchivosPendientes(ctx, l);
        CerrarArchivosLlamadas(ctx);
        if (escrita)
            Borra(ctx);
        return;
    }
    CopiaAcumuladosAntes(ctx, l);
    TerminaLlamada(ctx, l.Modo);
}

void EscribeLlamadaPendiente(Contexto &ctx)
{
    LlamadaEnCurso l;
    if (!HayLlamadaEnCurso(ctx) || !LeeLlamadaEnCurso(ctx, l) || !l.Terminada)
        return;
    Conexion actual = std::move(ctx.ConexionActual);
    FinalizaLlamadaEnCurso(ctx, l);
    ctx.ConexionActual = std::move(actual);
}

void ReanudaLlamadaEnCurso(Contexto &ctx, const LlamadaEnCurso &l)
{
    EstadoContador &m = ctx.Contador;
    ctx.Control.Llamada = l;
    CopiaAcumuladosAntes(ctx, l);
    ctx.InicioLlamada = l.Inicio;
    ctx.RelojEnMarcha = true;
    ctx.PasosLlamada = l.Pasos;
    ctx.DuracionLlamadaMs = 0;
    m.TiempoInicial = l.TiempoInicial;
    // The call's cycles follow the bands of the tariff as a start loads them.
    DuracionCicloActual(ctx, true);

    // The clock reads the time since the call's start on the wall clock, whatever the tick did
    // while the program was not running (a restart of the machine starts it again).
    const auto transcurridos = (ctx.Reloj.AhoraMs() - l.Cero).count();
    ctx.RelojLlamada.Reanuda(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(transcurridos, l.MsReloj, std::numeric_limits<std::int32_t>::max())));
    ctx.RelojLlamada.EnMarcha(true);
    const std::uint32_t cero = ctx.RelojLlamada.HoraInicialLong();
    m.TickActual = ctx.Reloj.Tick();
    m.TickSiguientePaso = cero + static_cast<std::uint32_t>(l.SiguientePasoMs);
    m.CicloActual = l.CicloActual;
    m.SinTramo = l.CicloActual == 0;
    m.TickCambioFase = cero + static_cast<std::uint32_t>(l.CambioFaseMs);
    m.FaseEspecial = l.FaseEspecial;
    // The panels show the call's steps and cost at the first tick.
    m.PasosMostrados = -1;
    m.TextoSigPaso.clear();
    ctx.RelojLlamada.Refresh();
    ReabreArchivos(ctx, ctx.Control.Llamada);
    // The call may have moved to other lines of its files meanwhile.
    Escribe(ctx, ctx.Control.Llamada);
}

} // namespace telvimar
