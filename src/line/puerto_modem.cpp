#include "line/puerto_modem.h"

#include "platform/portadora.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace telvimar {

namespace {

bool ColgarAlCerrar(int fd, bool colgar)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    if (colgar)
        t.c_cflag |= HUPCL;
    else
        t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
    return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// How long a command may wait for the port to take it (a modem holding CTS low, say).
constexpr int kMsLimiteEscritura = 2000;

// The process a UUCP lock file names: ten digits in text, or (older programs) a binary int.
long ProcesoDelBloqueo(const std::filesystem::path &fichero)
{
    std::ifstream f(fichero, std::ios::binary);
    if (!f)
        return 0;
    const std::string datos{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    if (datos.size() == sizeof(std::int32_t)) {
        std::int32_t binario = 0;
        std::memcpy(&binario, datos.data(), sizeof binario);
        return binario;
    }
    try {
        return std::stol(datos);
    } catch (const std::exception &) {
        return 0;
    }
}

bool ProcesoVivo(long pid)
{
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

} // namespace

PuertoModem::PuertoModem(std::filesystem::path dispositivo, std::filesystem::path bloqueos)
    : dispositivo_(std::move(dispositivo)), bloqueos_(std::move(bloqueos))
{
}

PuertoModem::~PuertoModem()
{
    Cierra();
}

long PuertoModem::ProcesoQueLoBloquea() const
{
    // A lock names the device as its holder opened it; /dev/modem may stand for ttyS1.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(dispositivo_, ec);
    for (const std::filesystem::path &nombre : {dispositivo_.filename(), ec ? std::filesystem::path{} : real.filename()}) {
        if (nombre.empty())
            continue;
        const long pid = ProcesoDelBloqueo(bloqueos_ / ("LCK.." + nombre.string()));
        if (pid != static_cast<long>(::getpid()) && ProcesoVivo(pid))
            return pid;
    }
    return 0;
}

bool PuertoModem::Abre()
{
    if (fd_ >= 0)
        return true;
    ocupado_ = false;
    if (dispositivo_.empty()) {
        motivo_ = "no hay ningún dispositivo para ese puerto";
        return false;
    }
    if (const long pid = ProcesoQueLoBloquea()) {
        ocupado_ = true;
        motivo_ = "el dispositivo está ocupado (lo usa el proceso " + std::to_string(pid) + ")";
        return false;
    }
    fd_ = AbrePuertoSerie(dispositivo_, O_WRONLY, motivo_);
    if (fd_ < 0) {
        ocupado_ = errno == EBUSY;
        return false;
    }
    // "modem marcar" leaves the port without it, so that its call goes on; closing the port is
    // how a call dialed here is hung up, even when the program ends without hanging up.
    ColgarAlCerrar(fd_, true);
    motivo_.clear();
    return true;
}

bool PuertoModem::Escribe(std::string_view orden)
{
    if (fd_ < 0 && !Abre())
        return false;
    std::string datos(orden);
    datos += '\r';
    std::size_t hecho = 0;
    while (hecho < datos.size()) {
        const ssize_t n = ::write(fd_, datos.data() + hecho, datos.size() - hecho);
        if (n > 0) {
            hecho += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, kMsLimiteEscritura) > 0 && (p.revents & POLLOUT))
                continue;
            motivo_ = "el módem no acepta la orden";
            return false;
        }
        motivo_ = ExplicaErrorPuerto(errno);
        return false;
    }
    return true;
}

bool PuertoModem::MantieneDTRAlCerrar() { return fd_ >= 0 && ColgarAlCerrar(fd_, false); }

void PuertoModem::Cierra()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace telvimar
