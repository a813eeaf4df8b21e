#include "line/puerto_modem.h"

#include "platform/portadora.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <set>
#include <sys/stat.h>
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

// The lock files this process holds, so that a second port of it on the same device is refused
// as another program's would be. Only the user-interface thread opens modem ports.
std::set<std::filesystem::path> &BloqueosPropios()
{
    static std::set<std::filesystem::path> propios;
    return propios;
}

// The live process a lock file names; 0 for none, for a process that has ended, and for this
// process's own pid on a lock it does not hold (left by an ended process that had the same pid).
long Titular(const std::filesystem::path &fichero)
{
    const long pid = ProcesoDelBloqueo(fichero);
    if (pid == static_cast<long>(::getpid()))
        return BloqueosPropios().contains(fichero) ? pid : 0;
    return ProcesoVivo(pid) ? pid : 0;
}

// The device's own name (ttyS1 for a /dev/modem linked to it), else the name given.
std::filesystem::path NombreReal(const std::filesystem::path &dispositivo)
{
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(dispositivo, ec);
    return ec ? dispositivo.filename() : real.filename();
}

// No line editing, no translation and no echo: a reply is read as it comes, and is not echoed
// back to the modem, which would take it for a command.
void SinEco(int fd)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return;
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN);
    ::tcsetattr(fd, TCSANOW, &t);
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
    for (const std::filesystem::path &nombre : {dispositivo_.filename(), NombreReal(dispositivo_)})
        if (const long pid = nombre.empty() ? 0 : Titular(bloqueos_ / ("LCK.." + nombre.string())))
            return pid;
    return 0;
}

long PuertoModem::TomaBloqueo()
{
    const std::filesystem::path fichero = bloqueos_ / ("LCK.." + NombreReal(dispositivo_).string());
    // Written whole under a name of this process's own, then linked to the lock's name: no
    // program ever reads half a lock, and the link fails when there is one already.
    const std::filesystem::path temporal = bloqueos_ / ("LTMP." + std::to_string(::getpid()));
    ::unlink(temporal.c_str());
    const int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;  // a folder this user cannot write to: the port goes without, as it always has
    char texto[16];
    const int largo = std::snprintf(texto, sizeof texto, "%10ld\n", static_cast<long>(::getpid()));
    ::fchmod(fd, 0644);  // other users' programs read it, whatever this user's umask
    const bool escrito = ::write(fd, texto, static_cast<std::size_t>(largo)) == largo;
    ::close(fd);
    long titular = 0;
    // A second try once a lock left by an ended process is out of the way.
    for (int intento = 0; escrito && intento < 2; ++intento) {
        if (::link(temporal.c_str(), fichero.c_str()) == 0) {
            bloqueo_ = fichero;
            BloqueosPropios().insert(fichero);
            break;
        }
        if (errno != EEXIST || (titular = Titular(fichero)) != 0)
            break;
        ::unlink(fichero.c_str());
    }
    ::unlink(temporal.c_str());
    return titular;
}

void PuertoModem::SueltaBloqueo()
{
    if (bloqueo_.empty())
        return;
    // Only while it still names this process: never another program's lock.
    if (ProcesoDelBloqueo(bloqueo_) == static_cast<long>(::getpid()))
        ::unlink(bloqueo_.c_str());
    BloqueosPropios().erase(bloqueo_);
    bloqueo_.clear();
}

bool PuertoModem::FallaOcupado(long pid)
{
    ocupado_ = true;
    motivo_ = "el dispositivo está ocupado (lo usa el proceso " + std::to_string(pid) + ")";
    return false;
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
    if (const long pid = ProcesoQueLoBloquea())
        return FallaOcupado(pid);
    if (const long pid = TomaBloqueo())
        return FallaOcupado(pid);
    fd_ = AbrePuertoSerie(dispositivo_, O_RDWR, motivo_);
    if (fd_ < 0) {
        ocupado_ = errno == EBUSY;
        SueltaBloqueo();
        return false;
    }
    // "modem marcar" leaves the port without it, so that its call goes on; closing the port is
    // how a call dialed here is hung up, even when the program ends without hanging up.
    ColgarAlCerrar(fd_, true);
    SinEco(fd_);
    // What the modem said before (the end of an earlier call) is no reply to what comes now.
    ::tcflush(fd_, TCIFLUSH);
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

std::string PuertoModem::Lee()
{
    std::string datos;
    char bufer[256];
    while (fd_ >= 0) {
        const ssize_t n = ::read(fd_, bufer, sizeof bufer);
        if (n > 0)
            datos.append(bufer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return datos;
}

void PuertoModem::Cierra()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    SueltaBloqueo();
}

} // namespace telvimar
