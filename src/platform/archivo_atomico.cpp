#include "platform/archivo_atomico.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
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

// The file at `destino` replaced: a new one with `modo`, or with 0666 less the umask when
// there is none, written beside it and renamed over it.
bool Reemplaza(const std::filesystem::path &destino, std::string_view contenido, std::optional<mode_t> modo,
               std::error_code &error)
{
    std::string temporal;
    const int fd = CreaTemporal(destino, modo ? 0600 : 0666, temporal);
    if (fd < 0) {
        error = ErrorSistema();
        return false;
    }
    bool bien = !modo || ::fchmod(fd, *modo) == 0;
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

class Categoria final : public std::error_category {
public:
    const char *name() const noexcept override { return "destino"; }
    std::string message(int valor) const override
    {
        switch (static_cast<ErrorDestino>(valor)) {
        case ErrorDestino::EsCarpeta: return "es una carpeta";
        case ErrorDestino::EsDispositivo: return "es un dispositivo, no un archivo";
        case ErrorDestino::EsTuberia: return "es una tubería (FIFO) o un socket, no un archivo";
        case ErrorDestino::OtrosNombres:
            return "el archivo tiene otros nombres (enlaces duros), que cambiarían con él: bórrelo o elija otro nombre";
        case ErrorDestino::EnlaceRoto: return "es un enlace simbólico que no lleva a ningún archivo";
        }
        return "error desconocido";
    }
};

// Why a file of that kind is not written over; nothing for a regular file with one name.
std::error_code ErrorDeDestino(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return ErrorDestino::EsCarpeta;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return ErrorDestino::EsDispositivo;
    if (!S_ISREG(st.st_mode))
        return ErrorDestino::EsTuberia;
    if (st.st_nlink > 1)
        return ErrorDestino::OtrosNombres;
    return {};
}

} // namespace

const std::error_category &CategoriaDestino()
{
    static const Categoria categoria;
    return categoria;
}

std::error_code make_error_code(ErrorDestino e) { return {static_cast<int>(e), CategoriaDestino()}; }

bool ReemplazaArchivo(const std::filesystem::path &destino, std::string_view contenido, mode_t modo,
                      std::error_code &error)
{
    return Reemplaza(destino, contenido, modo, error);
}

bool GuardaArchivo(const std::filesystem::path &destino, std::string_view contenido, std::error_code &error)
{
    error.clear();
    std::filesystem::path archivo = destino;
    struct stat st {};
    if (::lstat(archivo.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = ErrorSistema();
            return false;
        }
        return Reemplaza(archivo, contenido, std::nullopt, error);
    }
    if (S_ISLNK(st.st_mode)) {
        archivo = std::filesystem::canonical(destino, error);
        if (error || ::stat(archivo.c_str(), &st) != 0) {
            error = ErrorDestino::EnlaceRoto;
            return false;
        }
    }
    if ((error = ErrorDeDestino(st)))
        return false;
    return Reemplaza(archivo, contenido, st.st_mode & 07777, error);
}

bool CreaArchivo(const std::filesystem::path &destino, std::string_view contenido, mode_t modo,
                 std::error_code &error)
{
    error.clear();
    std::string temporal;
    const int fd = CreaTemporal(destino, modo, temporal);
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
