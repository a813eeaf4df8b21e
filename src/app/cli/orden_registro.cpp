/*
 * Runs the registro order. It removes the common options, rejects unknown ones, then sends
 * exportar to write the whole hive as REGEDIT4 text on stdout and importar to load one .reg file
 * into it. Exporting opens the hive with debeExistir true, so a missing file fails instead of
 * creating an empty hive. Importing passes false, so it may start a new hive.
 */
#include "ordenes.h"

#include "config/regedit.h"

#include <cstdio>

namespace telvimar::cli {

namespace {

const std::string kUso = std::string("Uso: telvimar-cli registro exportar [--registro RUTA]\n"
                                     "     telvimar-cli registro importar ARCHIVO.reg [--registro RUTA]\n"
                                     "\n"
                                     "exportar  escribe el registro entero como texto REGEDIT4 en la salida estándar\n"
                                     "importar  añade al registro las claves y valores de un archivo REGEDIT4 (UTF-8);\n"
                                     "          si el archivo tiene un error no importa nada\n"
                                     "\n")
    + std::string(kAyudaOpcionesComunes);

// Builds the whole text in memory and writes it in one call; a short write or a failed flush, such
// as into a closed pipe, becomes kFallo, so truncated output is noticed.
int Exporta(const OpcionesComunes &opciones)
{
    std::string error;
    const auto registro = AbreRegistro(opciones, true, error);
    if (!registro)
        return Falla(error);
    const std::string texto = ExportaRegedit(*registro);
    if (std::fwrite(texto.data(), 1, texto.size(), stdout) != texto.size() || std::fflush(stdout) != 0)
        return Falla("no se pudo escribir la salida");
    return kHecho;
}

int Importa(const OpcionesComunes &opciones, const std::string &archivo)
{
    std::string error;
    const auto registro = AbreRegistro(opciones, false, error);
    if (!registro)
        return Falla(error);
    // On failure `error` carries the reason from the import.
    if (!ImportaArchivoRegedit(*registro, archivo, error))
        return Falla(error);
    return kHecho;
}

} // namespace

int OrdenRegistro(Argumentos argumentos)
{
    if (PideAyuda(argumentos)) {
        std::fputs(kUso.c_str(), stdout);
        return kHecho;
    }
    OpcionesComunes opciones;
    std::string error;
    if (!ExtraeOpcionesComunes(argumentos, opciones, error) || !SinOpcionesDesconocidas(argumentos, error))
        return UsoIncorrecto(error, kUso);
    if (argumentos.empty())
        return UsoIncorrecto("falta la acción: exportar o importar", kUso);
    const std::string &accion = argumentos.front();
    // exportar takes no positional argument; importar takes exactly one file.
    if (accion == "exportar") {
        if (argumentos.size() > 1)
            return UsoIncorrecto("sobra un argumento: " + argumentos[1], kUso);
        return Exporta(opciones);
    }
    if (accion == "importar") {
        // For example "importar" alone fails here, and "importar a.reg b.reg" names "b.reg" as the
        // extra argument.
        if (argumentos.size() < 2)
            return UsoIncorrecto("falta el archivo que importar", kUso);
        if (argumentos.size() > 2)
            return UsoIncorrecto("sobra un argumento: " + argumentos[2], kUso);
        return Importa(opciones, argumentos[1]);
    }
    return UsoIncorrecto("acción desconocida: " + accion + " (exportar o importar)", kUso);
}

} // namespace telvimar::cli
