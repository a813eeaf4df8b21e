#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace telvimar {

// The modem's serial port, opened to give the modem its commands and read its replies. The
// port's speed is left as it is (a modem takes its commands at whatever speed the port already
// runs); its echo and line editing are switched off, so that the replies are read as they come
// and never go back to the modem as commands.
//
// While open it holds the device's UUCP lock (LCK..ttyS1), as dial-up programs do, so that
// none of them opens the modem meanwhile.
class PuertoModem {
public:
    // `bloqueos` is where dial-up programs leave their UUCP lock files.
    explicit PuertoModem(std::filesystem::path dispositivo, std::filesystem::path bloqueos = "/var/lock");
    ~PuertoModem();
    PuertoModem(const PuertoModem &) = delete;
    PuertoModem &operator=(const PuertoModem &) = delete;

    // False when the device is missing, held by another program (its lock file, or opened for
    // exclusive use) or cannot be opened; Motivo() says why. Opening an open port does nothing.
    // A lock folder this user cannot write to leaves the port open without a lock.
    bool Abre();
    bool Abierto() const { return fd_ >= 0; }
    // Writes the command followed by a carriage return; false when it could not be written whole.
    bool Escribe(std::string_view orden);
    // What the modem has sent since the last read, without waiting.
    std::string Lee();
    // Closes the port and removes its lock.
    void Cierra();
    // Closing the port will no longer drop DTR, so the modem keeps a call this process dialed
    // when the process ends (as "stty -hupcl" would). False when the port is not open.
    bool MantieneDTRAlCerrar();

    const std::filesystem::path &Dispositivo() const { return dispositivo_; }
    // The lock file this port holds; empty when it holds none.
    const std::filesystem::path &Bloqueo() const { return bloqueo_; }
    const std::string &Motivo() const { return motivo_; }
    // True when the last failure was another program holding the port.
    bool Ocupado() const { return ocupado_; }

private:
    // The live process that holds the device's lock file (this one, for another port of it);
    // 0 when none does.
    long ProcesoQueLoBloquea() const;
    // Takes the device's lock; the process holding it instead, 0 when the lock was taken or
    // cannot be written here.
    long TomaBloqueo();
    void SueltaBloqueo();
    bool FallaOcupado(long pid);

    std::filesystem::path dispositivo_;
    std::filesystem::path bloqueos_;
    std::filesystem::path bloqueo_;
    int fd_ = -1;
    std::string motivo_;
    bool ocupado_ = false;
};

} // namespace telvimar
