#include "records/archivo_llamadas.h"

#include "metering/contador.h"
#include "platform/archivo_atomico.h"
#include "platform/editor.h"
#include "records/estado_conexiones.h"
#include "records/periodos.h"
#include "util/cadenas.h"
#include "util/formato.h"
#include "util/telefono.h"
#include "util/textos.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

namespace telvimar {

using namespace std::chrono;

namespace {

// Header columns (from 1).
constexpr int kColPasos = 24;
constexpr int kAnchoPasos = 11;
constexpr int kColInicioPeriodo = 57;
constexpr int kColFinPeriodo = 70;
constexpr int kColLlamadas = 26;
constexpr int kAnchoLlamadas = 9;
constexpr int kColTiempo = 24;
constexpr int kColImporte = 24;
constexpr int kAnchoImporte = 11;
// Lines 3 to 6 hold the fields.
constexpr std::int64_t kPrimeraLineaCampos = 3;
constexpr std::int64_t kUltimaLineaCampos = 6;

constexpr std::int64_t kMaxHorasColumna = 100;

Mensaje MensajeArchivo(std::string texto)
{
    Mensaje m;
    m.texto = std::move(texto);
    m.icono = Icono::Error;
    m.botones = Botones::AnularReintentarOmitir;
    m.botonPorDefecto = 3;
    return m;
}

Boton MensajeAbrir(Dialogos &dialogos, std::string_view ruta, const std::error_code &error)
{
    return dialogos.Muestra(MensajeArchivo("Se ha producido un Error al intentar abrir en el Archivo Log \n" +
                                           std::string(ruta) + "\n(" + error.message() +
                                           ")\nCompruebe que la carpeta (directorio) existe."));
}

// Runs one step of writing a call file; on an error asks the user, and Reintentar runs it again.
// False when the user let the step go.
bool Graba(Dialogos &dialogos, const std::function<std::error_code()> &paso)
{
    for (;;) {
        const std::error_code error = paso();
        if (!error)
            return true;
        const Boton boton = dialogos.Muestra(
            MensajeArchivo("Se ha producido un Error al intentar grabar en el Archivo Log \n(" + error.message() + ")"));
        if (boton != Boton::Reintentar)
            return false;
    }
}

std::string Fecha10(Fecha fecha, const Regional &regional)
{
    return FormatoFecha(FechaHora{fecha}, "dd/mm/yyyy", regional);
}

bool TerminaEnLog(std::string_view ruta)
{
    return ruta.size() >= 4 && IgualSinMayusculas(ruta.substr(ruta.size() - 4), ".LOG");
}

// Decimal digits plus one, keeping their width: "009" → "010", "999" → "1000".
std::string Incrementa(std::string cifras)
{
    for (auto i = cifras.size(); i-- > 0;) {
        if (cifras[i] != '9') {
            ++cifras[i];
            return cifras;
        }
        cifras[i] = '0';
    }
    cifras.insert(cifras.begin(), '1');
    return cifras;
}

std::string LineaUsuario(std::string_view usuario)
{
    return TextoRecurso(802, {{"|1", usuario}});
}

// The step total of header line 3. What is not a plausible count (a word, "1E+300") is a
// damaged field: none.
std::optional<std::int64_t> PasosDeLinea(const std::string &linea, const Regional &regional)
{
    const auto previo = LeeNumero(Columnas(linea, kColPasos, kAnchoPasos), regional);
    if (previo && std::abs(*previo) < 1e15)
        return static_cast<std::int64_t>(*previo);
    return std::nullopt;
}

// The widest value of `ancho` characters in the form of `texto` (sign, decimals): all nines.
std::string MayorQueCabe(std::string_view texto, int ancho, const Regional &r)
{
    const bool negativo = texto.starts_with('-');
    const auto coma = r.separadorDecimal.empty() ? std::string_view::npos : texto.rfind(r.separadorDecimal);
    const std::size_t decimales =
        coma == std::string_view::npos ? 0 : LongitudCaracteres(texto.substr(coma + r.separadorDecimal.size()));
    const std::size_t resto = (negativo ? 1 : 0) + (decimales > 0 ? 1 + decimales : 0);
    const std::size_t enteros = static_cast<std::size_t>(ancho) > resto ? static_cast<std::size_t>(ancho) - resto : 1;
    return (negativo ? "-" : "") + std::string(enteros, '9') +
           (decimales > 0 ? r.separadorDecimal + std::string(decimales, '9') : std::string());
}

// A header number right-aligned in its `ancho` columns, never wider, so that it cannot run into
// what follows it: one too wide is written without its grouping, and one too wide even so
// shows the widest value the columns hold.
template <typename T>
std::string CampoNumero(T valor, const std::string &mascara, int ancho, const Regional &r)
{
    const auto cabe = [&](const std::string &texto) { return LongitudCaracteres(texto) <= static_cast<std::size_t>(ancho); };
    std::string texto = FormatoNumero(valor, mascara, r);
    if (!cabe(texto)) {
        std::string sinGrupos = mascara;
        std::erase(sinGrupos, ',');
        texto = FormatoNumero(valor, sinGrupos, r);
        if (!cabe(texto))
            texto = MayorQueCabe(texto, ancho, r);
    }
    return AlineaDerecha(texto, static_cast<std::size_t>(ancho));
}

// Puts the record's values into the fields of header line `numero` (3 to 6). Line 3's step
// total is the one it holds plus `pasos`; a damaged total starts again from `pasos`.
void PonCampos(const EstadoConexiones &ctx, const Conexion &conexion, std::int64_t pasos, std::int64_t numero,
               std::string &linea)
{
    const Regional &r = ctx.Regional;
    switch (numero) {
    case 3: {
        const std::int64_t total = pasos + PasosDeLinea(linea, r).value_or(0);
        PonColumnas(linea, kColPasos, CampoNumero(total, "###,###,##0", kAnchoPasos, r));
        PonColumnas(linea, kColInicioPeriodo, Fecha10(conexion.PeriodoInicio, r));
        if (const auto ultimo = UltimoDiaPeriodo(conexion.PeriodoInicio, conexion.NumeroPeriodos, conexion.PeriodoDuracion))
            PonColumnas(linea, kColFinPeriodo, Fecha10(*ultimo, r));
        break;
    }
    case 4:
        PonColumnas(linea, kColLlamadas, CampoNumero(conexion.NumeroLlamadas, "#,###,##0", kAnchoLlamadas, r));
        break;
    case 5:
        PonColumnas(linea, kColTiempo, FormatoDuracionAlineada(conexion.TiempoAcumulado));
        break;
    case 6:
        PonColumnas(linea, kColImporte,
                    CampoNumero(conexion.Gasto, "####,##0" + ctx.Configuracion.MascaraDecimales, kAnchoImporte, r));
        break;
    }
}

// The whole header of a new file, its fields filled from the record.
std::vector<std::string> CabeceraDe(const EstadoConexiones &ctx, const Conexion &conexion)
{
    std::vector<std::string> lineas = LineasCabecera(ctx.NombreUsuario);
    // Full lines, as they read back from the file: fields go where a text ended short.
    for (std::string &linea : lineas)
        linea = AjustaIzquierda(linea, kAnchoLinea);
    for (std::int64_t numero = kPrimeraLineaCampos; numero <= kUltimaLineaCampos; ++numero)
        PonCampos(ctx, conexion, 0, numero, lineas[static_cast<std::size_t>(numero - 1)]);
    return lineas;
}

// Why the first nine lines of a file are not a call-file header; nothing when they are one.
// The texts around the fields must be there as written; the fields may hold anything (a damaged
// total starts again), and so may the version of line 1.
std::error_code CompruebaCabecera(const ArchivoLineas &archivo)
{
    const auto hastaCampo = [](const std::string &texto) { return texto.substr(0, texto.find("|1")); };
    const auto etiqueta = [](int texto) { return CargaTexto(texto).substr(0, kColPasos - 1); };
    const std::string guiones(kAnchoLinea, '-');
    const std::string fijos[kLineasCabecera] = {
        hastaCampo(CargaTexto(801)), hastaCampo(CargaTexto(802)), etiqueta(803), etiqueta(804), etiqueta(805),
        etiqueta(806), guiones, AjustaIzquierda(CargaTexto(807), kAnchoLinea), guiones,
    };
    for (std::int64_t numero = 1; numero <= kLineasCabecera; ++numero) {
        std::string linea;
        if (const auto error = archivo.LeerLinea(numero, linea))
            return error;
        if (!linea.starts_with(fijos[numero - 1]))
            return ErrorArchivoLlamadas::CabeceraNoValida;
    }
    return {};
}

// The call file at `ruta`, ready for lines; null with `error` saying why it is not.
std::unique_ptr<ArchivoLineas> AbreComoArchivoLlamadas(EstadoConexiones &ctx, const std::string &ruta,
                                                        const Conexion &conexion, std::error_code &error)
{
    // A new file appears with its whole header or not at all, whatever stops the writing.
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0 && errno == ENOENT &&
        !CreaArchivo(ruta, LineasEnDisco(CabeceraDe(ctx, conexion)), kModoArchivoLlamadas, error) && error != std::errc::file_exists)
        return nullptr;
    auto archivo = ArchivoLineas::Abre(ruta, error);
    if (!archivo)
        return nullptr;
    const std::int64_t longitud = archivo->Longitud(error);
    if (error)
        return nullptr;
    // Writing into a file that is not laid out as a call file would overwrite what is there.
    const std::int64_t incompleta = longitud % kLongitudLinea;
    if (longitud == 0)
        error = EscribirCabecera(ctx, *archivo, conexion);
    else if (longitud < kLineasCabecera * kLongitudLinea)
        error = incompleta != 0 ? ErrorArchivoLlamadas::LongitudNoValida : ErrorArchivoLlamadas::SinCabecera;
    else
        error = CompruebaCabecera(*archivo);
    if (error)
        return nullptr;
    // A call file whose last line was left half written (a disk that filled up under an older
    // version) loses that part line, and is a call file again.
    if (incompleta != 0) {
        if ((error = archivo->QuitaLineaIncompleta()))
            return nullptr;
        Avisa(ctx.Dialogos,
              "El Archivo Log " + ruta + " terminaba en una línea incompleta (" + std::to_string(incompleta) +
                  " bytes), que se ha quitado.",
              Icono::Aviso);
    }
    return archivo;
}

} // namespace

std::vector<std::string> LineasCabecera(std::string_view usuario)
{
    const std::string menor(kVersionMenorArchivo);
    const std::string guiones(kAnchoLinea, '-');
    return {
        TextoRecurso(801, {{"|1", std::to_string(kVersionMayorArchivo) + "." + menor},
                           {"|2", std::string(11 - menor.size(), ' ')}}),
        LineaUsuario(usuario),
        CargaTexto(803),
        CargaTexto(804),
        CargaTexto(805),
        CargaTexto(806),
        guiones,
        CargaTexto(807),
        guiones,
    };
}

std::string TextoDuracionLlamada(std::int32_t ms)
{
    ms = std::max(ms, 0);
    const std::int32_t s = ms / 1000;
    if (s < kMaxHorasColumna * 3600)
        return FormatoHHMMSS(ms);
    const std::int32_t dias = s / 86400;
    const std::int32_t horas = s % 86400 / 3600;
    const std::int32_t minutos = s % 3600 / 60;
    char texto[32];
    std::snprintf(texto, sizeof texto, "%dd%02d:%02d", dias, horas, minutos);
    return AlineaDerecha(texto, 8);
}

std::int32_t SegundosDuracionLlamada(std::string_view columna)
{
    const auto d = columna.find('d');
    if (d == std::string_view::npos)
        return SegundosDeDuracion(columna);
    const std::string dias = QuitaEspacios(columna.substr(0, d));
    const std::int32_t horas = SegundosDeDuracion(std::string(columna.substr(d + 1)) + ":00");
    if (dias.empty() || dias.size() > 3 || dias.find_first_not_of("0123456789") != std::string::npos || horas < 0 ||
        horas >= 86400)
        return -1;
    return std::stoi(dias) * 86400 + horas;
}

std::string LineaLlamada(const EstadoConexiones &ctx, FechaHora fin)
{
    const Conexion &c = ctx.ConexionActual;
    const Regional &r = ctx.Regional;
    const Configuracion &cfg = ctx.Configuracion;
    const double importe = ImporteDePasos(ctx, ctx.PasosLlamada);
    return AjustaIzquierda(c.TipoConexion == TipoVoz ? c.NumeroTelefono : c.Nombre, 12) +
           AjustaIzquierda(c.NombreTarifa, 14) +
           FormatoFecha(ctx.InicioLlamada, "dd/mm/yyyy", r) + " " +
           FormatoFecha(ctx.InicioLlamada, "HH:MM:SS", r) + " " +
           FormatoFecha(fin, "HH:MM:SS", r) + " " +
           TextoDuracionLlamada(ctx.DuracionLlamadaMs) +
           AlineaDerecha(FormatoNumero(ctx.PasosLlamada, "##,##0", r), 6) +
           AlineaDerecha(FormatoNumero(importe, "###,##0" + cfg.MascaraDecimales, r), 10);
}

std::unique_ptr<ArchivoLineas> AbrirArchivoLlamadas(EstadoConexiones &ctx, std::string_view ruta, const Conexion &conexion)
{
    if (ruta.empty())
        return nullptr;
    for (;;) {
        std::error_code error;
        if (auto archivo = AbreComoArchivoLlamadas(ctx, std::string(ruta), conexion, error))
            return archivo;
        if (MensajeAbrir(ctx.Dialogos, ruta, error) != Boton::Reintentar)
            return nullptr;
    }
}

std::error_code EscribirCabecera(EstadoConexiones &ctx, ArchivoLineas &archivo, const Conexion &conexion)
{
    return archivo.EscribirLineasEn(1, CabeceraDe(ctx, conexion));
}

void ActualizaCabecera(EstadoConexiones &ctx, ArchivoLineas *archivo, const Conexion &conexion, std::int64_t pasos)
{
    if (!archivo)
        return;
    Dialogos &dialogos = ctx.Dialogos;

    Graba(dialogos, [&] { return archivo->EscribirLineaEn(2, LineaUsuario(ctx.NombreUsuario)); });

    // Each line is read, its fields put in, and written back; a line that cannot be read is left alone.
    for (std::int64_t numero = kPrimeraLineaCampos; numero <= kUltimaLineaCampos; ++numero) {
        std::string linea;
        if (!Graba(dialogos, [&] { return archivo->LeerLinea(numero, linea); }))
            continue;
        PonCampos(ctx, conexion, pasos, numero, linea);
        Graba(dialogos, [&] { return archivo->EscribirLineaEn(numero, linea); });
    }
}

std::optional<std::int64_t> PasosCabecera(EstadoConexiones &ctx, const ArchivoLineas &archivo)
{
    std::string linea;
    if (archivo.LeerLinea(3, linea))
        return std::nullopt;
    return PasosDeLinea(linea, ctx.Regional);
}

bool EscribirLlamadaEn(EstadoConexiones &ctx, ArchivoLineas &archivo, const Conexion &conexion, std::int64_t numero,
                       std::string_view linea, std::optional<std::int64_t> pasos)
{
    if (pasos)
        ActualizaCabecera(ctx, &archivo, conexion, *pasos);
    return Graba(ctx.Dialogos, [&] { return archivo.EscribirLineaEn(numero, linea); });
}

std::string NombreSiguienteArchivo(std::string_view ruta)
{
    std::string extension;
    if (TerminaEnLog(ruta)) {
        extension = ruta.substr(ruta.size() - 4);
        ruta.remove_suffix(4);
    }
    std::size_t cifras = 0;
    while (cifras < ruta.size() && std::isdigit(static_cast<unsigned char>(ruta[ruta.size() - 1 - cifras])))
        ++cifras;
    std::string nombre(ruta);
    // Fewer than three digits are part of the name; a longer number grows instead of wrapping,
    // so a name never comes round again.
    if (cifras < 3)
        nombre += "000";
    else
        nombre = nombre.substr(0, nombre.size() - cifras) + Incrementa(nombre.substr(nombre.size() - cifras));
    return nombre + extension;
}

std::string SiguienteArchivoLlamadas(EstadoConexiones &ctx, std::string_view ruta, const Conexion &conexion, bool crear)
{
    std::string siguiente = NombreSiguienteArchivo(ruta);
    if (crear)
        AbrirArchivoLlamadas(ctx, siguiente, conexion);
    return siguiente;
}

bool AbrirArchivosLlamadas(EstadoConexiones &ctx)
{
    auto abre = [&](const Conexion &conexion, std::unique_ptr<ArchivoLineas> &archivo, std::int64_t &linea) {
        archivo = AbrirArchivoLlamadas(ctx, conexion.FicheroLog, conexion);
        linea = 0;
        if (!archivo)
            return;
        std::error_code error;
        const std::int64_t longitud = archivo->Longitud(error);
        if (error)
            archivo.reset();
        else
            linea = longitud / kLongitudLinea + 1;
    };
    abre(ctx.ConexionPeriodo, ctx.ArchivoPeriodo, ctx.LineaPeriodo);
    abre(ctx.ConexionActual, ctx.ArchivoConexion, ctx.LineaConexion);
    return ctx.ArchivoPeriodo && ctx.ArchivoConexion;
}

void EscribirLlamada(EstadoConexiones &ctx, bool actualizaCabeceras)
{
    const FechaHora fin = actualizaCabeceras ? ctx.FinLlamada : ctx.InicioLlamada + seconds{ctx.DuracionLlamadaMs / 1000};
    const std::string linea = LineaLlamada(ctx, fin);
    const auto pasos = actualizaCabeceras ? std::optional<std::int64_t>(ctx.PasosLlamada) : std::nullopt;
    auto escribe = [&](ArchivoLineas *archivo, const Conexion &conexion, std::int64_t numero) {
        if (archivo)
            EscribirLlamadaEn(ctx, *archivo, conexion, numero, linea, pasos);
    };
    escribe(ctx.ArchivoPeriodo.get(), ctx.ConexionPeriodo, ctx.LineaPeriodo);
    escribe(ctx.ArchivoConexion.get(), ctx.ConexionActual, ctx.LineaConexion);
}

void CerrarArchivosLlamadas(EstadoConexiones &ctx)
{
    ctx.ArchivoPeriodo.reset();
    ctx.ArchivoConexion.reset();
    ctx.LineaPeriodo = 0;
    ctx.LineaConexion = 0;
}

void PonTotalesCabecera(std::vector<std::string> &lineas, std::int64_t pasos, std::int64_t llamadas,
                        std::int32_t segundos, double importe, const Regional &regional,
                        std::string_view mascaraDecimales)
{
    if (lineas.size() < static_cast<std::size_t>(kUltimaLineaCampos))
        return;
    PonColumnas(lineas[2], kColPasos, CampoNumero(pasos, "###,###,##0", kAnchoPasos, regional));
    PonColumnas(lineas[3], kColLlamadas, CampoNumero(llamadas, "#,###,##0", kAnchoLlamadas, regional));
    PonColumnas(lineas[4], kColTiempo, FormatoDuracionAlineada(segundos));
    PonColumnas(lineas[5], kColImporte,
                CampoNumero(importe, "####,##0" + std::string(mascaraDecimales), kAnchoImporte, regional));
}

bool CargarArchivoEnLista(Dialogos &dialogos, const std::string &ruta, std::vector<std::string> &lista)
{
    std::error_code error;
    if (LeerLineas(ruta, lista, error))
        return true;
    Avisa(dialogos, error == std::errc::no_such_file_or_directory ? "Archivo no encontrado\n" + ruta : error.message());
    return false;
}

void EditarArchivo(Dialogos &dialogos, const std::string &ruta, const std::string &editor)
{
    auto aviso = [&](std::string texto) {
        Avisa(dialogos, std::move(texto), Icono::Aviso);
    };
    if (!ExisteArchivo(ruta)) {
        aviso(TextoRecurso(5004, {{"|1", ruta}}));
        return;
    }
    if (std::string problema = AbreEnEditor(editor, ruta); !problema.empty())
        aviso(std::move(problema));
}

} // namespace telvimar
