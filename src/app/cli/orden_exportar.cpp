/*
 * The exportar order reads one call file with ResumePeriodo. It writes the file's calls as CSV to
 * the --csv path, or to standard output when --csv is not given. It then reports on stderr how
 * many calls there were and how many lines could not be read. Usage errors are all found before
 * any file is touched.
 */
#include "ordenes.h"

#include "records/exportacion_csv.h"
#include "records/resumen_llamadas.h"

#include <cstdio>
#include <filesystem>

namespace telvimar::cli {

namespace {

const std::string kUsoExportar =
    "Uso: telvimar-cli exportar ARCHIVO [--csv SALIDA.csv]\n"
    "\n"
    "Escribe las llamadas del archivo de llamadas ARCHIVO (un periodo) en CSV: UTF-8, una fila\n"
    "por llamada con conexión, tarifa, inicio y final (fecha y hora ISO), segundos, pasos e\n"
    "importe. Las líneas ilegibles se saltan y se cuentan.\n"
    "\n"
    "  --csv SALIDA.csv   el archivo que se escribe (si no, la salida estándar)\n";

} // namespace

int OrdenExportar(Argumentos argumentos)
{
    if (PideAyuda(argumentos)) {
        std::fputs(kUsoExportar.c_str(), stdout);
        return kHecho;
    }
    std::string csv, error;
    // --csv is removed before the unknown-option check; otherwise the check would report it as
    // unknown.
    if (!ExtraeOpcion(argumentos, "--csv", csv, error) || !SinOpcionesDesconocidas(argumentos, error))
        return UsoIncorrecto(error, kUsoExportar);
    if (argumentos.empty())
        return UsoIncorrecto("falta el ARCHIVO de llamadas", kUsoExportar);
    if (argumentos.size() > 1)
        return UsoIncorrecto("sobra un argumento: " + argumentos[1], kUsoExportar);
    const std::string &archivo = argumentos.front();
    // A slip of the keyboard would replace the calls by their CSV.
    if (std::error_code mismo; !csv.empty() && std::filesystem::equivalent(archivo, csv, mismo))
        return Falla("el CSV no puede escribirse sobre el archivo de llamadas: " + csv);

    // Only the calls are exported, each with the amount its line gives: no cost is needed.
    const PeriodoResumen periodo = ResumePeriodo(archivo, Regional::DelEntorno(), CostePaso{});
    if (!periodo.error.empty())
        return Falla("no se puede leer " + archivo + ": " + periodo.error);
    if (csv.empty()) {
        const std::string texto = TextoCsv(periodo.llamadas);
        // fflush is checked as well, since a failed write may only show up when the buffer is
        // flushed.
        if (std::fwrite(texto.data(), 1, texto.size(), stdout) != texto.size() || std::fflush(stdout) != 0)
            return Falla("no se puede escribir la salida");
    } else {
        std::error_code escritura;
        if (!EscribeCsv(csv, periodo.llamadas, escritura))
            return Falla("no se puede escribir " + csv + ": " + escritura.message());
    }
    // The counts go to stderr so that stdout holds nothing but the CSV, e.g. "1 llamada" or "3
    // llamadas" followed by the unreadable count.
    std::fprintf(stderr, "%lld %s", static_cast<long long>(periodo.llamadas.size()),
                 periodo.llamadas.size() == 1 ? "llamada" : "llamadas");
    if (periodo.ilegibles > 0)
        std::fprintf(stderr, ", %s", TextoIlegibles(periodo.ilegibles).c_str());
    std::fputc('\n', stderr);
    return kHecho;
}

} // namespace telvimar::cli
