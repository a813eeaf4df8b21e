#include "platform/carpetas.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace telvimar {

std::filesystem::path CarpetaConfiguracion()
{
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path configuracion = xdg ? xdg : "";
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    if (!configuracion.is_absolute()) {
        const char *home = std::getenv("HOME");
        std::string casa = home ? home : "";
        if (casa.empty())
            if (const passwd *usuario = ::getpwuid(::getuid()))
                casa = usuario->pw_dir;
        configuracion = std::filesystem::path(casa) / ".config";
    }
    return configuracion / "telvimar";
}

} // namespace telvimar
