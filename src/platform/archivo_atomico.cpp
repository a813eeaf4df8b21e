#include "platform/archivo_atomico.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <stdio.h>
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

std::filesystem::path CarpetaDe(const std::filesystem::path &destino)
{
    std::filesystem::path carpeta = destino.parent_path();
    return carpeta.empty() ? "." : carpeta;
}

// A new, empty, hidden file beside `destino`, created with `modo` less the umask; -1 with errno
// set when none can be made.
int CreaTemporal(const std::filesystem::path &destino, mode_t modo, std::string &temporal)
{
    std::random_device azar;
    const std::string base = (CarpetaDe(destino) / ("." + destino.filename().string() + ".")).string();
    for (int intento = 0; intento < 100; ++intento) {
        temporal = base + std::to_string(azar());
        const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The content written to the file and flushed to disk, and the file closed.
bool EscribeYCierra(int fd, std::string_view contenido, std::error_code &error)
{
    bool bien = EscribeTodo(fd, contenido) && ::fsync(fd) == 0;
    if (!bien)
        error = ErrorSistema();
    if (::close(fd) != 0 && bien) {
        error = ErrorSistema();
        bien = false;
    }
    return bien;
}

// A rename or a new name reaches the disk only with the folder.
void VuelcaCarpeta(const std::filesystem::path &destino)
{
    const int dir = ::open(CarpetaDe(destino).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// For a file system without hard links: a rename that fails rather than replace a file given
// that name meanwhile; a plain one only where the kernel or the file system cannot refuse.
bool RenombraSinReemplazar(const std::string &temporal, const std::filesystem::path &destino, std::error_code &error)
{
    if (::renameat2(AT_FDCWD, temporal.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        error = std::make_error_code(std::errc::file_exists);
        return false;
    }
    return (errno == EINVAL || errno == ENOSYS) && ::rename(temporal.c_str(), destino.c_str()) == 0;
}

} // namespace

bool ReemplazaArchivo(const std::filesystem::path &destino, std::string_view contenido, mode_t modo,
                      std::error_code &error)
{
    std::string temporal;
    const int fd = CreaTemporal(destino, 0600, temporal);
    if (fd < 0) {
        error = ErrorSistema();
        return false;
    }
    bool bien = ::fchmod(fd, modo) == 0;
    if (!bien) {
        error = ErrorSistema();
        ::close(fd);
    } else {
        bien = EscribeYCierra(fd, contenido, error);
    }
    if (bien && ::rename(temporal.c_str(), destino.c_str()) != 0) {
        error = ErrorSistema();
        bien = false;
    }
    if (!bien) {
        ::unlink(temporal.c_str());
        return false;
    }
    VuelcaCarpeta(destino);
    error.clear();
    return true;
}

bool CreaArchivo(const std::filesystem::path &destino, std::string_view contenido, std::error_code &error)
{
    error.clear();
    std::string temporal;
    const int fd = CreaTemporal(destino, 0666, temporal);
    if (fd < 0) {
        error = ErrorSistema();
        return false;
    }
    bool bien = EscribeYCierra(fd, contenido, error);
    // A second name for the complete file, which fails rather than replace what has that name.
    if (bien && ::link(temporal.c_str(), destino.c_str()) != 0) {
        const int motivo = errno;
        struct stat st {};
        bien = false;
        if (motivo == EEXIST || ::lstat(destino.c_str(), &st) == 0)
            error = std::make_error_code(std::errc::file_exists);
        else if (motivo == EPERM || motivo == EOPNOTSUPP)
            bien = RenombraSinReemplazar(temporal, destino, error);
        else
            errno = motivo;
        if (!bien && !error)
            error = ErrorSistema();
    }
    ::unlink(temporal.c_str());
    if (!bien)
        return false;
    VuelcaCarpeta(destino);
    error.clear();
    return true;
}

} // namespace telvimar
