#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace telvimar {

// The modem's carrier: the DCD line of its serial port.
class Portadora {
public:
    virtual ~Portadora() = default;
    // The port's modem lines can be read at all.
    virtual bool Legible() = 0;
    // Why the last read failed, in the user's words; empty after a good one.
    virtual std::string Motivo() const { return {}; }
    // A carrier is present now; false whenever the lines cannot be read.
    virtual bool HayPortadora() = 0;
};

// What a failure (errno) to open a serial port or read its lines means to the user.
std::string ExplicaErrorPuerto(int error);

// Opens a serial device with `acceso` (O_RDONLY or O_WRONLY) without becoming its controlling
// terminal and without waiting for a carrier. -1 when it cannot be opened or is no serial port:
// `motivo` then says why and errno holds the cause (ENOTTY for a device that is no terminal).
int AbrePuertoSerie(const std::filesystem::path &dispositivo, int acceso, std::string &motivo);

// The device of serial port COM1..COM4: TELVIMAR_COMn, else `asignado` (the hive value
// General\DispositivoCOMn), else /dev/ttyS0../dev/ttyS3. Empty for a port outside 1..4.
std::filesystem::path DispositivoPuerto(int puerto, std::string_view asignado);

// False only when the device is not there at all: no such file, or no port behind it. A port
// in use, or one the user may not open, still exists. It is opened without waiting for a
// carrier or becoming the controlling terminal, and closed at once.
bool ExisteDispositivoPuerto(const std::filesystem::path &dispositivo);

// The carrier of a real serial device. It only looks: the device is opened read-only, without
// becoming the controlling terminal and without waiting for a carrier, and nothing of its
// settings is changed. Once watched for a carrier it stays open until this object goes (or
// the device changes), so that polling never closes it under a modem in use: the last close
// of a port is what drops DTR.
class PortadoraSerie final : public Portadora {
public:
    explicit PortadoraSerie(std::filesystem::path dispositivo);
    ~PortadoraSerie() override;
    PortadoraSerie(const PortadoraSerie &) = delete;
    PortadoraSerie &operator=(const PortadoraSerie &) = delete;

    const std::filesystem::path &Dispositivo() const { return dispositivo_; }
    void Dispositivo(std::filesystem::path dispositivo);

    bool Legible() override;
    bool HayPortadora() override;
    std::string Motivo() const override { return motivo_; }

private:
    // The modem lines (TIOCM_*), or false when they cannot be read.
    bool LeeLineas(int &lineas);
    void Cierra();

    std::filesystem::path dispositivo_;
    int fd_ = -1;
    std::string motivo_;
};

} // namespace telvimar
