#include "platform/archivo_atomico.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace telvimar {

namespace {

std::error_code ErrorSistema() { return {errno, std::generic_category()}; }

bool EscribeTodo(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool ReemplazaArchivo(const std::filesystem::path &destino, std::string_view contenido, mode_t modo,
                      std::error_code &error)
{
    std::filesystem::path carpeta = destino.parent_path();
    if (carpeta.empty())
        carpeta = ".";
    std::string temporal = (carpeta / ("." + destino.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporal.data(), O_CLOEXEC);
    if (fd < 0) {
        error = ErrorSistema();
        return false;
    }
    bool bien = ::fchmod(fd, modo) == 0 && EscribeTodo(fd, contenido) && ::fsync(fd) == 0;
    if (!bien)
        error = ErrorSistema();
    if (::close(fd) != 0 && bien) {
        error = ErrorSistema();
        bien = false;
    }
    if (bien && ::rename(temporal.c_str(), destino.c_str()) != 0) {
        error = ErrorSistema();
        bien = false;
    }
    if (!bien) {
        ::unlink(temporal.c_str());
        return false;
    }
    // The rename itself reaches the disk only with the folder.
    const int dir = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    error.clear();
    return true;
}

} // namespace telvimar
