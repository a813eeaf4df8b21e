#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace telvimar {

// The modem's serial port, opened to write commands to it. Nothing of the port's settings is
// changed: a modem takes its commands at whatever speed the port already runs.
class PuertoModem {
public:
    // `bloqueos` is where dial-up programs leave their UUCP lock files (LCK..ttyS0).
    explicit PuertoModem(std::filesystem::path dispositivo, std::filesystem::path bloqueos = "/var/lock");
    ~PuertoModem();
    PuertoModem(const PuertoModem &) = delete;
    PuertoModem &operator=(const PuertoModem &) = delete;

    // False when the device is missing, held by another program (its lock file, or opened for
    // exclusive use) or cannot be opened; Motivo() says why. Opening an open port does nothing.
    bool Abre();
    bool Abierto() const { return fd_ >= 0; }
    // Writes the command followed by a carriage return; false when it could not be written whole.
    bool Escribe(std::string_view orden);
    void Cierra();
    // Closing the port will no longer drop DTR, so the modem keeps a call this process dialed
    // when the process ends (as "stty -hupcl" would). False when the port is not open.
    bool MantieneDTRAlCerrar();

    const std::filesystem::path &Dispositivo() const { return dispositivo_; }
    const std::string &Motivo() const { return motivo_; }
    // True when the last failure was another program holding the port.
    bool Ocupado() const { return ocupado_; }

private:
    // The live process, not this one, that holds the device's lock file; 0 when none does.
    long ProcesoQueLoBloquea() const;

    std::filesystem::path dispositivo_;
    std::filesystem::path bloqueos_;
    int fd_ = -1;
    std::string motivo_;
    bool ocupado_ = false;
};

} // namespace telvimar
