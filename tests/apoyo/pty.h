#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>

namespace telvimar::prueba {

// A pseudo-terminal: a real tty device that a test can open as the program would.
class Pty {
public:
    Pty()
    {
        maestro_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (maestro_ < 0 || ::grantpt(maestro_) != 0 || ::unlockpt(maestro_) != 0)
            throw std::runtime_error("posix_openpt");
        esclavo_ = ::ptsname(maestro_);
    }
    ~Pty() { ::close(maestro_); }
    Pty(const Pty &) = delete;
    Pty &operator=(const Pty &) = delete;
    const std::string &Esclavo() const { return esclavo_; }

    // What has arrived from the device's side since the last read, as the modem would get it.
    std::string Recibido()
    {
        std::string datos;
        char bufer[256];
        pollfd p{maestro_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(maestro_, bufer, sizeof bufer);
            if (n <= 0)
                break;
            datos.append(bufer, static_cast<std::size_t>(n));
        }
        return datos;
    }

    // Sends data from the device's side, as the modem would.
    void Envia(std::string_view datos)
    {
        if (::write(maestro_, datos.data(), datos.size()) != static_cast<ssize_t>(datos.size()))
            throw std::runtime_error("write pty");
    }

private:
    int maestro_ = -1;
    std::string esclavo_;
};

} // namespace telvimar::prueba
