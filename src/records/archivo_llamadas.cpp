#include "records/archivo_llamadas.h"

#include "control/contexto.h"
#include "metering/contador.h"
#include "metering/telefono.h"
#include "records/periodos.h"
#include "util/cadenas.h"
#include "util/formato.h"
#include "util/textos.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>

namespace telvimar {

using namespace std::chrono;

namespace {

// Header columns (from 1).
constexpr int kColPasos = 24;
constexpr int kAnchoPasos = 11;
constexpr int kColInicioPeriodo = 57;
constexpr int kColFinPeriodo = 70;
constexpr int kColLlamadas = 26;
constexpr int kColTiempo = 24;
constexpr int kColImporte = 24;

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

std::string LineaLlamada(const Contexto &ctx, FechaHora fin)
{
    const Conexion &c = ctx.ConexionActual;
    const Regional &r = ctx.Regional;
    const Configuracion &cfg = ctx.Configuracion;
    const float importe = ImporteDePasos(ctx, ctx.PasosLlamada);
    return AjustaIzquierda(c.TipoConexion == TipoVoz ? c.NumeroTelefono : c.Nombre, 12) +
           AjustaIzquierda(c.NombreTarifa, 14) +
           FormatoFecha(ctx.InicioLlamada, "dd/mm/yyyy", r) + " " +
           FormatoFecha(ctx.InicioLlamada, "HH:MM:SS", r) + " " +
           FormatoFecha(fin, "HH:MM:SS", r) + " " +
           TextoDuracionLlamada(ctx.DuracionLlamadaMs) +
           AlineaDerecha(FormatoNumero(ctx.PasosLlamada, "##,##0", r), 6) +
           AlineaDerecha(FormatoNumero(importe, "###,##0" + cfg.MascaraDecimales, r), 10);
}

std::unique_ptr<ArchivoLineas> AbrirArchivoLlamadas(Contexto &ctx, std::string_view ruta, const Conexion &conexion)
{
    if (ruta.empty())
        return nullptr;
    for (;;) {
        std::error_code error;
        auto archivo = ArchivoLineas::Abre(std::string(ruta), error);
        std::int64_t longitud = 0;
        if (archivo) {
            longitud = archivo->Longitud(error);
            // Writing into a file that is not laid out in whole lines would overwrite what is there.
            if (!error && longitud % kLongitudLinea != 0)
                error = ErrorArchivoLlamadas::LongitudNoValida;
            else if (!error && longitud > 0 && longitud < kLineasCabecera * kLongitudLinea)
                error = ErrorArchivoLlamadas::SinCabecera;
        }
        if (!error) {
            if (longitud == 0)
                EscribirCabecera(ctx, *archivo, conexion);
            return archivo;
        }
        archivo.reset();
        if (MensajeAbrir(ctx.Dialogos, ruta, error) != Boton::Reintentar)
            return nullptr;
    }
}

void EscribirCabecera(Contexto &ctx, ArchivoLineas &archivo, const Conexion &conexion)
{
    for (const auto &linea : LineasCabecera(ctx.NombreUsuario))
        (void)archivo.EscribirLinea(linea);
    ActualizaCabecera(ctx, &archivo, conexion, 0);
}

void ActualizaCabecera(Contexto &ctx, ArchivoLineas *archivo, const Conexion &conexion, std::int64_t pasos)
{
    if (!archivo)
        return;
    Dialogos &dialogos = ctx.Dialogos;
    const Regional &r = ctx.Regional;

    Graba(dialogos, [&] { return archivo->EscribirLineaEn(2, LineaUsuario(ctx.NombreUsuario)); });

    // Each line is read, its fields put in, and written back; a line that cannot be read is left alone.
    auto actualiza = [&](std::int64_t numero, const std::function<void(std::string &)> &pon) {
        std::string linea;
        if (!Graba(dialogos, [&] { return archivo->LeerLinea(numero, linea); }))
            return;
        pon(linea);
        Graba(dialogos, [&] { return archivo->EscribirLineaEn(numero, linea); });
    };

    actualiza(3, [&](std::string &linea) {
        // A damaged total starts again.
        const std::int64_t total = pasos + PasosDeLinea(linea, r).value_or(0);
        PonColumnas(linea, kColPasos, AlineaDerecha(FormatoNumero(total, "###,###,##0", r), kAnchoPasos));
        PonColumnas(linea, kColInicioPeriodo, Fecha10(conexion.PeriodoInicio, r));
        if (const auto ultimo = UltimoDiaPeriodo(conexion.PeriodoInicio, conexion.NumeroPeriodos, conexion.PeriodoDuracion))
            PonColumnas(linea, kColFinPeriodo, Fecha10(*ultimo, r));
    });
    actualiza(4, [&](std::string &linea) {
        PonColumnas(linea, kColLlamadas, AlineaDerecha(FormatoNumero(conexion.NumeroLlamadas, "#,###,##0", r), 9));
    });
    actualiza(5, [&](std::string &linea) {
        PonColumnas(linea, kColTiempo, FormatoDuracionAlineada(conexion.TiempoAcumulado));
    });
    actualiza(6, [&](std::string &linea) {
        PonColumnas(linea, kColImporte,
                    AlineaDerecha(FormatoNumero(conexion.Gasto, "####,##0" + ctx.Configuracion.MascaraDecimales, r), 11));
    });
}

std::optional<std::int64_t> PasosCabecera(Contexto &ctx, const ArchivoLineas &archivo)
{
    std::string linea;
    if (archivo.LeerLinea(3, linea))
        return std::nullopt;
    return PasosDeLinea(linea, ctx.Regional);
}

void EscribirLlamadaEn(Contexto &ctx, ArchivoLineas &archivo, const Conexion &conexion, std::int64_t numero,
                       std::string_view linea, std::optional<std::int64_t> pasos)
{
    if (pasos)
        ActualizaCabecera(ctx, &archivo, conexion, *pasos);
    Graba(ctx.Dialogos, [&] { return archivo.EscribirLineaEn(numero, linea); });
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

std::string SiguienteArchivoLlamadas(Contexto &ctx, std::string_view ruta, const Conexion &conexion, bool crear)
{
    std::string siguiente = NombreSiguienteArchivo(ruta);
    if (crear)
        AbrirArchivoLlamadas(ctx, siguiente, conexion);
    return siguiente;
}

bool AbrirArchivosLlamadas(Contexto &ctx)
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

void EscribirLlamada(Contexto &ctx, bool actualizaCabeceras)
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

void CerrarArchivosLlamadas(Contexto &ctx)
{
    ctx.ArchivoPeriodo.reset();
    ctx.ArchivoConexion.reset();
    ctx.LineaPeriodo = 0;
    ctx.LineaConexion = 0;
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
    QStringList argumentos = QProcess::splitCommand(QString::fromStdString(editor));
    const QString programa = argumentos.isEmpty() ? QString() : argumentos.takeFirst();
    const bool existe = programa.contains('/') ? QFileInfo(programa).isFile()
                                               : !programa.isEmpty() && !QStandardPaths::findExecutable(programa).isEmpty();
    if (!existe) {
        aviso(TextoRecurso(5005, {{"|1", editor}}));
        return;
    }
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos << QString::fromStdString(ruta));
    if (!proceso.startDetached())
        aviso(proceso.errorString().toStdString());
}

} // namespace telvimar
