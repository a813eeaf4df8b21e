/*
 * Holds two orders. precio measures a call against a tariff in the hive; llamada records a call
 * made while the program was closed. Both first remove the common options, then read the rest with
 * LeeOpciones into a map, check the required names, and validate them with LeeInicio and
 * LeeSegundos. Each opens a hive that must already exist. MidePrecio or RegistraLlamada then fills
 * a ResultadoMedida, which Muestra prints and turns into the exit code.
 */
#include "ordenes.h"

#include "config/valores.h"
#include "control/control_llamadas.h"
#include "control/medicion_diferida.h"
#include "util/formato.h"
#include "util/regional.h"
#include "util/telefono.h"

#include <chrono>
#include <cstdio>
#include <map>

namespace telvimar::cli {

namespace {

const std::string kUsoPrecio =
    std::string("Uso: telvimar-cli precio --tarifa NOMBRE --inicio \"AAAA-MM-DD HH:MM:SS\" --duracion SEGUNDOS\n"
                "                         [--negociacion SEGUNDOS] [--registro RUTA]\n"
                "\n"
                "Mide una llamada con una tarifa del registro y muestra sus pasos y su importe.\n"
                "  --inicio        cuándo empezó la llamada\n"
                "  --duracion      cuánto duró en total, en segundos\n"
                "  --negociacion   los segundos de marcado y negociación que se cobran (0 si no se da)\n"
                "El registro solo se lee.\n"
                "\n") +
    std::string(kAyudaOpcionesComunes);

const std::string kUsoLlamada =
    std::string("Uso: telvimar-cli llamada --conexion NOMBRE --inicio \"AAAA-MM-DD HH:MM:SS\" --duracion SEGUNDOS\n"
                "                          [--modo manual|atr|bbs] [--registro RUTA]\n"
                "\n"
                "Anota una llamada hecha con el programa cerrado, como si la hubiera medido: cambian los\n"
                "totales de la conexión, del Periodo Actual y de Hoy, y sus archivos de llamadas.\n"
                "  --inicio   cuándo empezó la llamada; ha de ser de hoy y haber terminado ya\n"
                "  --duracion cuánto duró en total, en segundos\n"
                "  --modo     cómo se habría detectado (si no se da, el que corresponde a la conexión);\n"
                "             en atr y bbs se aplican la negociación y el descarte de llamadas cortas\n"
                "\n") +
    std::string(kAyudaOpcionesComunes);

// A day long enough for any call, and short enough for its milliseconds to fit 32 bits.
constexpr std::int32_t kDuracionMaxima = 2'000'000;

// "--nombre valor" or "--nombre=valor" pairs; false with `error` for a value missing, an option
// given twice, or one not in `validas`.
bool LeeOpciones(const Argumentos &argumentos, std::initializer_list<std::string_view> validas,
                 std::map<std::string, std::string, std::less<>> &opciones, std::string &error)
{
    // Unlike ExtraeOpcion, every argument here must be an allowed option or the value of one, so a
    // positional word is an error.
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        std::string nombre = argumentos[i];
        std::string valor;
        const bool conIgual = nombre.find('=') != std::string::npos;
        if (conIgual) {
            // The split is at the first '=', so "--duracion=95" gives "--duracion" and "95", and a
            // value may itself contain '='.
            valor = nombre.substr(nombre.find('=') + 1);
            nombre.resize(nombre.find('='));
        }
        if (std::find(validas.begin(), validas.end(), nombre) == validas.end()) {
            // A word without a leading dash is reported as an extra argument, not as an unknown
            // option.
            error = (nombre.starts_with("-") ? "opción desconocida: " : "sobra un argumento: ") + argumentos[i];
            return false;
        }
        if (!conIgual) {
            if (i + 1 == argumentos.size()) {
                error = "falta el valor de " + nombre;
                return false;
            }
            // The next argument is taken as the value even when it begins with a dash.
            valor = argumentos[++i];
        }
        if (!opciones.emplace(nombre, valor).second) {
            error = nombre + " está repetida";
            return false;
        }
    }
    return true;
}

bool LeeInicio(const std::string &texto, FechaHora &inicio, std::string &error)
{
    using namespace std::chrono;
    // Digits exactly where the form has them: no sign, no spaces, no year below 1.
    constexpr std::string_view kForma = "0000-00-00 00:00:00";
    // The length is checked first, so the loop below never indexes past the end of the text.
    bool forma = texto.size() == kForma.size();
    for (std::size_t i = 0; forma && i < kForma.size(); ++i)
        forma = kForma[i] == '0' ? texto[i] >= '0' && texto[i] <= '9' : texto[i] == kForma[i];
    const auto numero = [&](std::size_t desde, std::size_t cifras) {
        // stoi runs only when the form matched, so it sees nothing but digits and cannot throw.
        // Otherwise every part is 0, and a < 1 then refuses the text.
        return forma ? std::stoi(texto.substr(desde, cifras)) : 0;
    };
    const int a = numero(0, 4), m = numero(5, 2), d = numero(8, 2), h = numero(11, 2), n = numero(14, 2),
              s = numero(17, 2);
    // fecha.ok() refuses impossible days such as 2023-02-30. Building the date from zeros before
    // the check is harmless.
    const year_month_day fecha{year{a}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!forma || a < 1 || !fecha.ok() || h > 23 || n > 59 || s > 59) {
        error = "hora de inicio no válida: \"" + texto + "\" (se espera AAAA-MM-DD HH:MM:SS)";
        return false;
    }
    // The result is a local wall-clock time, with no time zone applied. E.g. "1998-01-14 10:00:00"
    // becomes local_days{1998/1/14} + 10h.
    inicio = local_days{fecha} + hours{h} + minutes{n} + seconds{s};
    return true;
}

bool LeeSegundos(const std::string &opcion, const std::string &texto, std::int32_t &segundos, std::string &error)
{
    // The accepted range is 0 to kDuracionMaxima inclusive; any text LeeEntero rejects gives the
    // same message.
    if (!LeeEntero(texto, segundos) || segundos < 0 || segundos > kDuracionMaxima) {
        error = opcion + " no válida: \"" + texto + "\" (se esperan segundos, de 0 a " +
                std::to_string(kDuracionMaxima) + ")";
        return false;
    }
    return true;
}

std::string FechaYHora(FechaHora momento, const Regional &regional)
{
    // The locale's short date is followed by a 24-hour time with seconds.
    return FormatoFecha(momento, regional.formatoFechaCorta + " HH:MM:SS", regional);
}

// Shows what the call came to; kFallo when the program met an error on the way, so that a
// script sees the work was not all done.
int Muestra(const ResultadoMedida &r, const std::string &cabecera)
{
    // Every message the measurement collected is printed to stderr before the summary.
    for (const std::string &mensaje : r.mensajes)
        std::fprintf(stderr, "telvimar-cli: %s\n", mensaje.c_str());
    const Regional regional = Regional::DelEntorno();
    std::printf("%s"
                "Inicio:    %s\n"
                "Final:     %s\n"
                "Duración:  %s\n"
                "Pasos:     %d\n"
                "Importe:   %s\n",
                cabecera.c_str(), FechaYHora(r.inicio, regional).c_str(), FechaYHora(r.fin, regional).c_str(),
                FormatoDuracion(r.duracionMs / 1000).c_str(), r.pasos, r.importe.c_str());
    if (r.descartada)
        std::printf("Descartada: más corta que el tiempo de descarte; no se ha anotado.\n");
    // The summary is printed even when there were errors; only the exit code tells them apart.
    return r.conErrores ? Falla("no se ha podido hacer todo; vea los mensajes anteriores") : kHecho;
}

} // namespace

int OrdenPrecio(Argumentos argumentos)
{
    if (PideAyuda(argumentos)) {
        std::fputs(kUsoPrecio.c_str(), stdout);
        return kHecho;
    }
    OpcionesComunes comunes;
    std::map<std::string, std::string, std::less<>> o;
    std::string error;
    // The common options are removed first; otherwise --registro would fall outside LeeOpciones'
    // list of allowed names.
    if (!ExtraeOpcionesComunes(argumentos, comunes, error) ||
        !LeeOpciones(argumentos, {"--tarifa", "--inicio", "--duracion", "--negociacion"}, o, error))
        return UsoIncorrecto(error, kUsoPrecio);
    // The required names are checked after parsing, so an unknown or repeated option is reported
    // first.
    for (const char *obligada : {"--tarifa", "--inicio", "--duracion"})
        if (!o.contains(obligada))
            return UsoIncorrecto(std::string("falta ") + obligada, kUsoPrecio);
    FechaHora inicio;
    std::int32_t duracion = 0, negociacion = 0;
    // When --negociacion is absent, it keeps its value of 0.
    if (!LeeInicio(o["--inicio"], inicio, error) || !LeeSegundos("--duracion", o["--duracion"], duracion, error) ||
        (o.contains("--negociacion") && !LeeSegundos("--negociacion", o["--negociacion"], negociacion, error)))
        return UsoIncorrecto(error, kUsoPrecio);

    // debeExistir is true, so a mistyped --registro path is reported as missing.
    const auto registro = AbreRegistro(comunes, true, error);
    if (!registro)
        return Falla(error);
    ResultadoMedida resultado;
    if (!MidePrecio(*registro, o["--tarifa"], inicio, duracion, negociacion, resultado, error))
        return Falla(error);
    return Muestra(resultado, "Tarifa:    " + o["--tarifa"] + "\n");
}

int OrdenLlamada(Argumentos argumentos)
{
    if (PideAyuda(argumentos)) {
        std::fputs(kUsoLlamada.c_str(), stdout);
        return kHecho;
    }
    OpcionesComunes comunes;
    std::map<std::string, std::string, std::less<>> o;
    std::string error;
    if (!ExtraeOpcionesComunes(argumentos, comunes, error) ||
        !LeeOpciones(argumentos, {"--conexion", "--inicio", "--duracion", "--modo"}, o, error))
        return UsoIncorrecto(error, kUsoLlamada);
    for (const char *obligada : {"--conexion", "--inicio", "--duracion"})
        if (!o.contains(obligada))
            return UsoIncorrecto(std::string("falta ") + obligada, kUsoLlamada);
    FechaHora inicio;
    std::int32_t duracion = 0;
    if (!LeeInicio(o["--inicio"], inicio, error) || !LeeSegundos("--duracion", o["--duracion"], duracion, error))
        return UsoIncorrecto(error, kUsoLlamada);
    // With no --modo the optional stays empty and is passed on as not given.
    std::optional<std::uint8_t> modo;
    if (o.contains("--modo")) {
        const std::map<std::string, std::uint8_t, std::less<>> modos = {
            {"manual", ModoManual}, {"atr", ModoATR}, {"bbs", ModoBBS}};
        const auto it = modos.find(o["--modo"]);
        if (it == modos.end())
            return UsoIncorrecto("modo desconocido: " + o["--modo"] + " (manual, atr o bbs)", kUsoLlamada);
        modo = it->second;
    }

    const auto registro = AbreRegistro(comunes, true, error);
    if (!registro)
        return Falla(error);
    // The clock is read once here and passed to RegistraLlamada along with the call.
    const auto ahora = RelojSistema().Ahora();
    ResultadoMedida resultado;
    if (!RegistraLlamada(*registro, o["--conexion"], inicio, duracion, modo, ahora, resultado, error))
        return Falla(error);
    return Muestra(resultado, "Conexión:  " + o["--conexion"] + "\n");
}

} // namespace telvimar::cli
