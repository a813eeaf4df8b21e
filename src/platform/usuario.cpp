/*
 * Looks up the current user's password entry with getpwuid_r and keeps its GECOS text up to the
 * first comma.
 */
#include "platform/usuario.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace telvimar {

std::string NombreUsuarioSistema()
{
    long largo = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the limit is not fixed; 16384 bytes are used then.
    std::vector<char> memoria(largo > 0 ? static_cast<std::size_t>(largo) : 16384);
    passwd cuenta {};
    passwd *resultado = nullptr;
    if (::getpwuid_r(::getuid(), &cuenta, memoria.data(), memoria.size(), &resultado) != 0 || !resultado ||
        !resultado->pw_gecos)
        return {};
    std::string nombre = resultado->pw_gecos;
    return nombre.substr(0, nombre.find(','));
}

} // namespace telvimar
