/*
 * Finds the folders that may hold the program's modules, starting from the program's own
 * directory, and resolves a named function from the first folder whose module file loads and
 * exports it.
 */
#include "platform/modulos.h"

#include <QCoreApplication>
#include <QLibrary>

namespace telvimar {

std::vector<std::filesystem::path> CarpetasModulos()
{
    const std::filesystem::path programa = QCoreApplication::applicationDirPath().toStdString();
    // lexically_normal removes "." and ".." steps from the path without touching the disk.
    return {programa, (programa / TELVIMAR_MODULOS_DESDE_PROGRAMA).lexically_normal()};
}

FuncionModulo FuncionDeModulo(const std::vector<std::filesystem::path> &carpetas, const char *nombre,
                              const char *funcion)
{
    for (const std::filesystem::path &carpeta : carpetas) {
        QLibrary modulo(QString::fromStdString((carpeta / nombre).string()));
        if (const FuncionModulo encontrada = modulo.resolve(funcion))
            return encontrada;
    }
    return nullptr;
}

} // namespace telvimar
