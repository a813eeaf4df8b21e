/*
 * Checks a typed call-file path in order and returns the first reason it cannot be used, or an
 * empty string when it can be: a whole path naming either a regular file or a new file in an
 * existing folder.
 */
#include "records/ruta_llamadas.h"

#include <filesystem>
#include <system_error>

namespace telvimar {

std::string MotivoRutaLlamadasNoValida(std::string_view ruta)
{
    namespace fs = std::filesystem;
    const fs::path camino(ruta);
    const std::string texto(ruta);
    // A relative path would land wherever the program happened to be started.
    if (!camino.is_absolute())
        return "La ruta\n" + texto + "\nno es completa";
    // A path ending in a separator, such as /datos/, names no file.
    if (!camino.has_filename())
        return texto + "\nno es un archivo";
    std::error_code error;
    const fs::file_status estado = fs::status(camino, error);
    if (fs::exists(estado))
        return fs::is_regular_file(estado) ? std::string() : texto + "\nno es un archivo";
    if (!fs::is_directory(camino.parent_path(), error))
        return "La carpeta\n" + camino.parent_path().string() + "\nno existe";
    return {};
}

} // namespace telvimar
