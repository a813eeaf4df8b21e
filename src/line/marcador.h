#pragma once

#include "line/pausa.h"
#include "line/puerto_modem.h"
#include "platform/backendatr.h"

#include <filesystem>
#include <string>

namespace telvimar {

// Between the modem's reset and the dial command.
inline constexpr std::int32_t kMsPausaModem = 2000;
// "Hay otro programa utilizando el dispositivo de telefonía seleccionado. ..."
inline constexpr int kTextoDispositivoOcupado = 1501;

// Dials a bare telephone number (a voice call, a line-service code) and hangs it up again:
// through dial-up networking when its backend can dial a number without an entry, otherwise
// with AT commands on the modem's serial port.
class Marcador {
public:
    // `atr` is the dial-up backend when dial-up networking is available, else null.
    Marcador(std::filesystem::path dispositivo, BackendATR *atr, const Pausa &pausa,
             std::filesystem::path bloqueos = "/var/lock");

    // Dial-up networking dials the numbers; otherwise the modem's port does.
    bool PorATR() const { return atr_ && atr_->MarcaNumeros(); }

    // Dials by the way PorATR gives; pulses put "P" before the number for dial-up networking
    // and dial with "ATDP" on the port. True when the dial was started.
    bool Marca(const std::string &numero, bool impulsos);
    // Hangs up what Marca dialed, by the same way; failures are ignored.
    void Cuelga();

    // The number as the telephone number of a dial without an entry; a refused dial is hung up.
    bool MarcaPorATR(const std::string &numero);
    void CuelgaATR();
    // "ATZ", the pause, then "ATDT" or "ATDP" and the number. The port stays open until
    // CuelgaModem: the last close of a serial port drops DTR, which makes a modem hang up.
    bool MarcaPorModem(const std::string &numero, bool impulsos);
    // "ATH" and "ATZ", then the port is closed. True when the modem got both; Motivo() says why not.
    bool CuelgaModem();
    // The modem keeps dialing after this process ends, until someone hangs it up.
    void DejaMarcando() { puerto_.MantieneDTRAlCerrar(); }

    HandleRAS ConexionVoz() const { return conexionVoz_; }
    // Why the last dial did not start (or hang-up not reach the modem), in the user's words.
    const std::string &Motivo() const { return motivo_; }
    // The last dial did not start because another program holds the line.
    bool Ocupado() const { return ocupado_; }

private:
    PuertoModem puerto_;
    BackendATR *atr_;
    const Pausa &pausa_;
    HandleRAS conexionVoz_ = 0;
    std::uint32_t resultadoCuelgue_ = 0;  // kept, never acted upon
    std::string motivo_;
    bool ocupado_ = false;
};

} // namespace telvimar
