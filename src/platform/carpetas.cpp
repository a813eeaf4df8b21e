/*
 * Builds the program's settings and data folder paths from the XDG variables or the home folder,
 * and creates any missing folders from the top down, each new one with mode 0700.
 */
#include "platform/carpetas.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace telvimar {

namespace {

// The base folder an XDG variable names, or its usual place below the home folder.
std::filesystem::path CarpetaXdg(const char *variable, const char *bajoCasa)
{
    const char *xdg = std::getenv(variable);
    std::filesystem::path carpeta = xdg ? xdg : "";
    // A relative XDG path is invalid and must be ignored.
    if (!carpeta.is_absolute()) {
        // With XDG_CONFIG_HOME unset and HOME=/home/u, CarpetaConfiguracion gives
        // /home/u/.config/telvimar; an empty HOME falls back to the passwd entry of the current
        // user.
        const char *home = std::getenv("HOME");
        std::string casa = home ? home : "";
        if (casa.empty())
            if (const passwd *usuario = ::getpwuid(::getuid()))
                casa = usuario->pw_dir;
        carpeta = std::filesystem::path(casa) / bajoCasa;
    }
    return carpeta / "telvimar";
}

} // namespace

std::filesystem::path CarpetaConfiguracion() { return CarpetaXdg("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path CarpetaDatos() { return CarpetaXdg("XDG_DATA_HOME", ".local/share"); }

bool CreaCarpetasPrivadas(const std::filesystem::path &carpeta, std::error_code &error)
{
    error.clear();
    if (carpeta.empty() || std::filesystem::is_directory(carpeta, error))
        return true;
    const std::filesystem::path padre = carpeta.parent_path();
    // Parents are made first. Recursion stops at the root, whose parent is itself, or at the empty
    // parent of a relative path, which returns true.
    if (padre != carpeta && !CreaCarpetasPrivadas(padre, error))
        return false;
    // EEXIST counts as success, so a folder that appears between the check and mkdir does not fail
    // the call.
    if (::mkdir(carpeta.c_str(), 0700) != 0 && errno != EEXIST) {
        error = {errno, std::generic_category()};
        return false;
    }
    error.clear();
    return true;
}

} // namespace telvimar
