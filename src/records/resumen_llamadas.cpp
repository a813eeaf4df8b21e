/*
 * Reads the call files a connection's calls are written to and sums them by day and by period.
 * LeeLlamada parses one fixed-column line, and ResumePeriodo reads one file, groups its calls into
 * days kept in date order and prices the steps through CostePaso. ArchivosPeriodos walks back
 * through the numbered files with ArchivoAnterior, so ResumeLlamadas can summarise them oldest
 * first. PrevisionPeriodo projects a period's money from its summary.
 */
#include "records/resumen_llamadas.h"

#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "util/cadenas.h"
#include "util/formato.h"

#include <algorithm>
#include <cctype>

namespace telvimar {

namespace {

using std::chrono::days;
using std::chrono::seconds;

// Columns of a call line (from 1).
constexpr int kColConexion = 1;
constexpr int kAnchoConexion = 12;
constexpr int kColTarifa = 13;
constexpr int kAnchoTarifa = 14;
constexpr int kColFecha = 27;
constexpr int kAnchoFecha = 10;
constexpr int kColInicio = 38;
constexpr int kColFinal = 47;
constexpr int kAnchoHora = 8;
// The period's dates in header line 3.
constexpr int kColPeriodoInicio = 57;
constexpr int kColPeriodoFin = 70;

// Half of this is how far MomentoFinal lets the Final column stray from the estimated end before
// moving it by a day.
constexpr seconds kDia = days(1);

// Call files write their dates "dd/mm/yyyy" and times "HH:MM:SS" in that order whatever the
// locale, which gives only the separators; so they are read in that order, not the locale's.
std::optional<int> Cifras(std::string_view texto, std::size_t desde, std::size_t cuantas)
{
    // Each of the `cuantas` characters must be a digit inside the text; a short or damaged field
    // gives none rather than a partial value.
    int valor = 0;
    for (std::size_t i = desde; i < desde + cuantas; ++i) {
        if (i >= texto.size() || !std::isdigit(static_cast<unsigned char>(texto[i])))
            return std::nullopt;
        valor = valor * 10 + (texto[i] - '0');
    }
    return valor;
}

bool Separadores(std::string_view texto, std::size_t a, std::size_t b)
{
    const auto separa = [&](std::size_t i) {
        // A separator may be any character but a digit or a space, so "/", ".", "-" and ":" all
        // pass while a blank column does not.
        return i < texto.size() && !std::isdigit(static_cast<unsigned char>(texto[i])) && texto[i] != ' ';
    };
    return separa(a) && separa(b);
}

std::optional<Fecha> LeeFechaArchivo(std::string_view texto)
{
    const auto dia = Cifras(texto, 0, 2), mes = Cifras(texto, 3, 2), ano = Cifras(texto, 6, 4);
    if (!dia || !mes || !ano || !Separadores(texto, 2, 5))
        return std::nullopt;
    const std::chrono::year_month_day fecha{std::chrono::year{*ano}, std::chrono::month(static_cast<unsigned>(*mes)),
                                            std::chrono::day(static_cast<unsigned>(*dia))};
    // ok() rejects a month outside 1 to 12 and a day the month does not have, such as day 31 of a
    // 30-day month.
    if (!fecha.ok())
        return std::nullopt;
    return Fecha{fecha};
}

std::optional<seconds> LeeHora(std::string_view texto)
{
    const auto h = Cifras(texto, 0, 2), m = Cifras(texto, 3, 2), s = Cifras(texto, 6, 2);
    if (!h || !m || !s || !Separadores(texto, 2, 5) || *h > 23 || *m > 59 || *s > 59)
        return std::nullopt;
    return std::chrono::hours(*h) + std::chrono::minutes(*m) + seconds(*s);
}

// The end time falls on the day that puts it nearest to the start plus the call's length, so a
// call past midnight, or of several days, ends on the right one.
FechaHora MomentoFinal(FechaHora inicio, seconds horaFinal, std::int32_t segundos)
{
    const FechaHora estimado = inicio + seconds(std::max(segundos, 0));
    FechaHora fin = std::chrono::floor<days>(estimado) + horaFinal;
    // A call started at 23:59:00 and lasting 30 s is estimated to end at 23:59:30; a Final of
    // 00:00:05 first lands on that same day, more than half a day before the estimate, so a day is
    // added.
    if (fin < estimado - kDia / 2)
        fin += kDia;
    else if (fin > estimado + kDia / 2)
        fin -= kDia;
    // The end is never before the start, even when the Final column disagrees with the call's
    // length.
    return std::max(fin, inicio);
}

// The previous file in the numbering of NombreSiguienteArchivo, whatever its extension.
std::optional<std::filesystem::path> ArchivoAnterior(const std::filesystem::path &ruta)
{
    const std::string texto = ruta.string();
    std::string nombre = texto;
    std::string extension;
    // The extension keeps the case it was written in and is added back to every candidate.
    if (nombre.size() >= 4 && IgualSinMayusculas(std::string_view(nombre).substr(nombre.size() - 4), ".LOG")) {
        extension = nombre.substr(nombre.size() - 4);
        nombre.resize(nombre.size() - 4);
    }
    std::size_t cifras = 0;
    while (cifras < nombre.size() && std::isdigit(static_cast<unsigned char>(nombre[nombre.size() - 1 - cifras])))
        ++cifras;
    // Fewer than three trailing digits is not a numbered name, so the walk back ends there.
    if (cifras < 3)
        return std::nullopt;
    const std::string raiz = nombre.substr(0, nombre.size() - cifras);
    const std::string numero = nombre.substr(nombre.size() - cifras);
    // The whole run of digits counts once past 999; the first numbered file follows the
    // unnumbered one.
    std::vector<std::string> candidatos;
    if (std::stoull(numero.substr(numero.size() - 3)) == 0 && cifras == 3)
        candidatos.push_back(raiz + extension);
    // Up to 18 digits stay within stoull's range; the previous number is padded back to three
    // digits, so 005 gives 004 and 1000 gives 999.
    if (cifras <= 18 && std::stoull(numero) > 0) {
        std::string anterior = std::to_string(std::stoull(numero) - 1);
        anterior.insert(0, anterior.size() < 3 ? 3 - anterior.size() : 0, '0');
        candidatos.push_back(raiz + anterior + extension);
    }
    // A candidate is accepted only when NombreSiguienteArchivo turns it into exactly this name, so
    // the walk back follows only names that numbering would have produced.
    for (const std::string &candidato : candidatos)
        if (!candidato.empty() && NombreSiguienteArchivo(candidato) == texto)
            return candidato;
    return std::nullopt;
}

} // namespace

std::optional<LlamadaArchivo> LeeLlamada(std::string_view linea, const Regional &regional)
{
    const auto fecha = LeeFechaArchivo(Columnas(linea, kColFecha, kAnchoFecha));
    const auto horaInicio = LeeHora(Columnas(linea, kColInicio, kAnchoHora));
    const auto horaFinal = LeeHora(Columnas(linea, kColFinal, kAnchoHora));
    if (!fecha || !horaInicio || !horaFinal)
        return std::nullopt;
    const ValoresLlamada valores = LeeValoresLlamada(linea, regional);
    if (!valores.legible)
        return std::nullopt;
    const FechaHora inicio = *fecha + *horaInicio;
    return LlamadaArchivo{QuitaEspacios(Columnas(linea, kColConexion, kAnchoConexion)),
                          QuitaEspacios(Columnas(linea, kColTarifa, kAnchoTarifa)), inicio,
                          MomentoFinal(inicio, *horaFinal, valores.segundos), valores};
}

std::vector<std::filesystem::path> ArchivosPeriodos(const std::filesystem::path &actual)
{
    std::vector<std::filesystem::path> archivos;
    // The current file is listed only if it exists, but its name still starts the walk back.
    if (ExisteArchivo(actual.string()))
        archivos.push_back(actual);
    // A file the user removed leaves a gap, not the end of the history.
    for (auto anterior = ArchivoAnterior(actual); anterior; anterior = ArchivoAnterior(*anterior))
        if (ExisteArchivo(anterior->string()))
            archivos.push_back(*anterior);
    // The files were collected newest first.
    std::reverse(archivos.begin(), archivos.end());
    return archivos;
}

PeriodoResumen ResumePeriodo(const std::filesystem::path &ruta, const Regional &regional, const CostePaso &coste)
{
    PeriodoResumen periodo;
    periodo.ruta = ruta;
    std::vector<std::string> lineas;
    std::error_code error;
    // An unreadable file gives a summary that holds only its path and the error.
    if (!LeerLineas(ruta, lineas, error)) {
        periodo.error = error.message();
        return periodo;
    }
    // The third header line (index 2) carries the period's first and last days; a file with fewer
    // lines leaves both empty.
    if (lineas.size() >= 3) {
        periodo.inicio = LeeFechaArchivo(Columnas(lineas[2], kColPeriodoInicio, kAnchoFecha));
        periodo.ultimoDia = LeeFechaArchivo(Columnas(lineas[2], kColPeriodoFin, kAnchoFecha));
    }
    for (std::size_t i = kLineasCabecera; i < lineas.size(); ++i) {
        auto llamada = LeeLlamada(lineas[i], regional);
        if (!llamada) {
            ++periodo.ilegibles;
            continue;
        }
        const Fecha dia = std::chrono::floor<days>(llamada->inicio);
        // Call files are written in order, so the day is nearly always the last one.
        auto donde = periodo.dias.end();
        if (periodo.dias.empty() || periodo.dias.back().dia != dia)
            donde = std::lower_bound(periodo.dias.begin(), periodo.dias.end(), dia,
                                     [](const DiaResumen &d, Fecha f) { return d.dia < f; });
        else
            donde = periodo.dias.end() - 1;
        // lower_bound finds the day's place in date order, and a day not yet there is inserted at
        // that point, so dias stays sorted.
        if (donde == periodo.dias.end() || donde->dia != dia)
            donde = periodo.dias.insert(donde, DiaResumen{dia, {}});
        donde->totales.Suma(llamada->valores);
        periodo.totales.Suma(llamada->valores);
        periodo.llamadas.push_back(std::move(*llamada));
    }
    // The amounts summed from the lines are replaced here by the steps of each day, and of the
    // whole period, priced once through coste.
    for (DiaResumen &dia : periodo.dias)
        dia.totales.importe = coste.De(dia.totales.pasos);
    periodo.totales.importe = coste.De(periodo.totales.pasos);
    return periodo;
}

CostePaso CostePasoDe(const Configuracion &c)
{
    return {RealDecimal(c.PrecioPaso), RealDecimal(c.FactorIVA)};
}

std::vector<PeriodoResumen> ResumeLlamadas(const std::filesystem::path &actual, const Regional &regional,
                                           const CostePaso &coste)
{
    std::vector<PeriodoResumen> periodos;
    for (const auto &ruta : ArchivosPeriodos(actual))
        periodos.push_back(ResumePeriodo(ruta, regional, coste));
    return periodos;
}

std::string TextoIlegibles(std::int64_t ilegibles)
{
    // Only a count of exactly one takes the singular; 0 gives "0 líneas ilegibles".
    return std::to_string(ilegibles) + (ilegibles == 1 ? " línea ilegible" : " líneas ilegibles");
}

std::optional<double> PrevisionPeriodo(const PeriodoResumen &periodo, Fecha hoy)
{
    if (!periodo.inicio || !periodo.ultimoDia || hoy < *periodo.inicio || hoy > *periodo.ultimoDia)
        return std::nullopt;
    // Both counts include their end days: a 30-day period with 12.00 spent by its tenth day
    // projects 12.00 / 10 × 30 = 36.00.
    const double transcurridos = (hoy - *periodo.inicio).count() + 1;
    const double total = (*periodo.ultimoDia - *periodo.inicio).count() + 1;
    return periodo.totales.importe / transcurridos * total;
}

} // namespace telvimar
