#include "platform/sonido.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace telvimar {

namespace {

// Beside the program first, then where the build left it (tests run from a folder below).
std::unique_ptr<Sonido> CargaModulo()
{
    const QStringList carpetas{QCoreApplication::applicationDirPath(), QStringLiteral(TELVIMAR_DIR_MODULOS)};
    for (const QString &carpeta : carpetas) {
        QLibrary modulo(carpeta + QStringLiteral("/telvimar-sonido"));
        using Fabrica = Sonido *(*)();
        // The module stays loaded for the rest of the run: the effect it made lives in it.
        if (const auto fabrica = reinterpret_cast<Fabrica>(modulo.resolve("telvimar_sonido_nuevo")))
            return std::unique_ptr<Sonido>(fabrica());
    }
    std::fprintf(stderr, "telvimar: no se encuentra el módulo de sonido telvimar-sonido.so; no sonará nada\n");
    return nullptr;
}

} // namespace

void SonidoQt::Reproduce(const std::string &archivo)
{
    std::error_code error;
    const bool reproducible = !archivo.empty() && std::filesystem::is_regular_file(archivo, error);
    if (!efecto_ && reproducible && !modulo_buscado_) {
        modulo_buscado_ = true;
        efecto_ = CargaModulo();
    }
    if (efecto_)
        efecto_->Reproduce(reproducible ? archivo : std::string());
}

} // namespace telvimar
