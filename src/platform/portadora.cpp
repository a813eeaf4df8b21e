/*
 * Maps a COM port number to a device path, opens serial devices without making them the
 * controlling terminal, and reads their modem lines to report the carrier. A PortadoraSerie holds
 * one descriptor, which LeeLineas opens on first use and which Legible and HayPortadora share. A
 * failed read stores a message for the user, built by ExplicaErrorPuerto, in motivo_. Changing the
 * device or destroying the object closes the descriptor.
 */
#include "platform/portadora.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace telvimar {

std::string ExplicaErrorPuerto(int error)
{
    // Several errno values share one message: EACCES and EPERM give the same one, and so do the
    // codes a node without a UART or without modem lines returns. Any other value falls back to
    // the system's own text.
    switch (error) {
    case ENOENT: return "el dispositivo no existe";
    case EACCES:
    case EPERM: return "no hay permiso para leerlo (el usuario ha de estar en el grupo dialout)";
    case EIO:
    case ENXIO:
    case ENODEV: return "no hay ningún puerto serie en ese dispositivo";
    case EBUSY: return "el dispositivo está ocupado";
    case ENOTTY:
    case EINVAL: return "el dispositivo no tiene líneas de módem";
    default: return std::generic_category().message(error);
    }
}

int AbrePuertoSerie(const std::filesystem::path &dispositivo, int acceso, std::string &motivo)
{
    int fd;
    // open is retried only when a signal interrupted it; O_NONBLOCK keeps it from waiting for a
    // carrier.
    do
        fd = ::open(dispositivo.c_str(), acceso | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        motivo = ExplicaErrorPuerto(errno);
        return -1;
    }
    // A path that opens but is not a terminal, such as a regular file, is closed again, and errno
    // is set to ENOTTY for the caller.
    if (!::isatty(fd)) {
        ::close(fd);
        motivo = "el dispositivo no es un puerto serie";
        errno = ENOTTY;
        return -1;
    }
    return fd;
}

std::filesystem::path DispositivoPuerto(int puerto, std::string_view asignado)
{
    if (puerto < 1 || puerto > 4)
        return {};
    const std::string variable = "TELVIMAR_COM" + std::to_string(puerto);
    // A variable that is set but empty counts as unset. For example, port 3 with no variable and
    // nothing assigned gives /dev/ttyS2.
    if (const char *entorno = std::getenv(variable.c_str()); entorno && *entorno)
        return entorno;
    if (!asignado.empty())
        return std::filesystem::path(asignado);
    return "/dev/ttyS" + std::to_string(puerto - 1);
}

bool ExisteDispositivoPuerto(const std::filesystem::path &dispositivo)
{
    const int fd = ::open(dispositivo.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    switch (errno) {
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    // A serial device node with no UART behind it.
    case EIO: return false;
    // Any other failure, such as EACCES or EBUSY, means something is there.
    default: return true;
    }
}

PortadoraSerie::PortadoraSerie(std::filesystem::path dispositivo) : dispositivo_(std::move(dispositivo)) {}

PortadoraSerie::~PortadoraSerie()
{
    Cierra();
}

void PortadoraSerie::Dispositivo(std::filesystem::path dispositivo)
{
    // The same path keeps the open descriptor, so a modem that is in use is not closed under it.
    if (dispositivo == dispositivo_)
        return;
    Cierra();
    dispositivo_ = std::move(dispositivo);
}

void PortadoraSerie::Cierra()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool PortadoraSerie::LeeLineas(int &lineas)
{
    if (fd_ < 0) {
        if (dispositivo_.empty()) {
            motivo_ = "no hay ningún dispositivo para ese puerto";
            return false;
        }
        // Read-only is enough for TIOCMGET.
        fd_ = AbrePuertoSerie(dispositivo_, O_RDONLY, motivo_);
        if (fd_ < 0)
            return false;
    }
    if (::ioctl(fd_, TIOCMGET, &lineas) == 0) {
        motivo_.clear();
        return true;
    }
    const int error = errno;
    motivo_ = ExplicaErrorPuerto(error);
    // A device that went away (a USB modem unplugged) is opened again on the next read; one
    // without modem lines (a pseudo-terminal) is kept, and simply never reads.
    if (error != ENOTTY && error != EINVAL)
        Cierra();
    return false;
}

bool PortadoraSerie::Legible()
{
    // A check on a port nobody watches yet leaves it closed again, as it was.
    const bool abierto = fd_ >= 0;
    int lineas = 0;
    const bool legible = LeeLineas(lineas);
    if (!abierto)
        Cierra();
    return legible;
}

bool PortadoraSerie::HayPortadora()
{
    int lineas = 0;
    return LeeLineas(lineas) && (lineas & TIOCM_CD) != 0;
}

} // namespace telvimar
