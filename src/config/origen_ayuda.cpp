/*
 * Decides where the help pages come from and warns at start-up when the chosen folder lacks them.
 * OrigenDeAyuda gives HelpDir a final "/" and prefers it when it holds the contents page. The data
 * folder or Dir means the built-in pages, and any other folder means Falta. CompruebaFicheroAyuda
 * warns only on Falta.
 */
#include "config/origen_ayuda.h"

#include "config/entorno.h"
#include "platform/carpetas.h"
#include "util/textos.h"

#include <filesystem>
#include <system_error>

namespace telvimar {

namespace {

// An empty folder stays empty, which OrigenDeAyuda takes as the built-in pages.
std::string ComoCarpeta(std::string carpeta)
{
    if (!carpeta.empty() && carpeta.back() != '/')
        carpeta += '/';
    return carpeta;
}

// The lexical test matches spellings such as "a/./b/" and "a/b/". equivalent catches other
// spellings of an existing folder; with error_code, a missing folder gives false instead of
// throwing.
bool MismaCarpeta(const std::string &a, const std::string &b)
{
    std::error_code error;
    return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal() ||
           std::filesystem::equivalent(a, b, error);
}

} // namespace

OrigenAyuda OrigenDeAyuda(const Configuracion &configuracion)
{
    const std::string carpeta = ComoCarpeta(configuracion.HelpDir);
    if (carpeta.empty())
        return {};
    std::error_code error;
    if (std::filesystem::is_regular_file(carpeta + std::string(kPaginaIndiceAyuda), error))
        return {OrigenAyuda::Tipo::Carpeta, carpeta};
    if (MismaCarpeta(carpeta, ComoCarpeta(CarpetaDatos().string())) ||
        (!configuracion.Dir.empty() && MismaCarpeta(carpeta, ComoCarpeta(configuracion.Dir))))
        return {};
    return {OrigenAyuda::Tipo::Falta, carpeta};
}

void CompruebaFicheroAyuda(Entorno &ctx)
{
    constexpr int kTextoFicheroPerdido = 5014;
    const OrigenAyuda origen = OrigenDeAyuda(ctx.Configuracion);
    if (origen.tipo == OrigenAyuda::Tipo::Falta)
        Avisa(ctx.Dialogos, TextoRecurso(kTextoFicheroPerdido, {{"|1", origen.Fichero()}}), Icono::Aviso);
}

} // namespace telvimar
