/*
 * Reads a file to print as UTF-8 lines. It checks that the path is a regular file, reads it whole
 * within the byte limit, and converts it from Windows-1252 when it is not valid UTF-8. It then
 * splits the text at LF, drops a trailing CR and expands tabs, checking the line count before each
 * line is added.
 */
#include "records/texto_imprimir.h"

#include "records/archivo_lineas.h"
#include "util/cp1252.h"
#include "util/utf8.h"


namespace telvimar {

namespace {

std::string SinTabuladores(std::string_view linea)
{
    std::string resultado;
    std::size_t columna = 0;
    for (std::size_t i = 0; i < linea.size(); ++i) {
        if (linea[i] == '\t') {
            // Tab stops fall every 8 columns: at column 3 a tab adds 5 spaces and moves to 8, and
            // at column 8 it adds a full 8.
            const std::size_t espacios = 8 - columna % 8;
            resultado.append(espacios, ' ');
            columna += espacios;
            continue;
        }
        resultado += linea[i];
        // Continuation bytes do not start a column.
        if ((static_cast<unsigned char>(linea[i]) & 0xC0) != 0x80)
            ++columna;
    }
    return resultado;
}

} // namespace

bool LeerTextoImprimir(const std::filesystem::path &ruta, std::vector<std::string> &lineas, std::error_code &error,
                       std::int64_t maxBytes, std::int64_t maxLineas)
{
    lineas.clear();
    const auto estado = std::filesystem::status(ruta, error);
    if (error)
        return false;
    if (!std::filesystem::is_regular_file(estado)) {
        error = std::make_error_code(std::filesystem::is_directory(estado) ? std::errc::is_a_directory
                                                                           : std::errc::invalid_argument);
        return false;
    }
    std::string bytes;
    if (!LeerArchivoEntero(ruta, bytes, error, maxBytes))
        return false;
    // The text is converted before splitting, so SinTabuladores can count columns by UTF-8 lead
    // bytes.
    const std::string texto = EsUtf8Valido(bytes) ? std::move(bytes) : Utf8DeCp1252(bytes);
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        // On failure the lines already read are cleared, so the caller never gets a partial file.
        if (static_cast<std::int64_t>(lineas.size()) >= maxLineas) {
            lineas.clear();
            error = ErrorArchivoLlamadas::DemasiadasLineas;
            return false;
        }
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos)
            fin = texto.size();
        std::string_view linea(texto.data() + inicio, fin - inicio);
        if (linea.ends_with('\r'))
            linea.remove_suffix(1);
        lineas.push_back(SinTabuladores(linea));
        // A final newline ends the loop without an empty last line: "a\nb\n" gives two lines, and
        // an empty file gives none.
        inicio = fin + 1;
    }
    return true;
}

} // namespace telvimar
