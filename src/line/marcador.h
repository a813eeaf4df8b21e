#pragma once

#include "line/pausa.h"
#include "line/puerto_modem.h"
#include "line/respuesta_modem.h"
#include "platform/backendatr.h"

#include <filesystem>
#include <string>

namespace telvimar {

// Between the modem's reset and the dial command.
inline constexpr std::int32_t kMsPausaModem = 2000;
// How long a modem may take to answer its reset; one that says nothing by then is not there.
inline constexpr std::int32_t kMsRespuestaReinicio = 5000;
// How long the dial command is listened to. A voice dial gets no result until the call is
// answered or fails, but a modem says ERROR or NO DIALTONE within this, and BUSY mostly too; a
// modem dialing for voice may say OK at once. Silence means the number is ringing.
inline constexpr std::int32_t kMsResultadoMarcado = 6000;
// "Hay otro programa utilizando el dispositivo de telefonía seleccionado. ..."
inline constexpr int kTextoDispositivoOcupado = 1501;

// Why a dial did not start.
enum class FalloMarcado {
    Ninguno,
    Puerto,  // the port could not be used, or dial-up networking refused the dial
    Numero,  // the number cannot be dialed
    Modem,   // the modem said the dial failed, or said nothing to its reset
};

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
    // and dial with "ATDP" on the port (listening `msResultado` to the dial). True when the dial
    // was started.
    bool Marca(const std::string &numero, bool impulsos, std::int32_t msResultado = kMsResultadoMarcado);
    // Hangs up what Marca dialed, by the same way; failures are ignored.
    void Cuelga();

    // The number as the telephone number of a dial without an entry; a refused dial is hung up.
    bool MarcaPorATR(const std::string &numero);
    void CuelgaATR();
    // "ATZ", the pause, then "ATDT" or "ATDP" and the number. The modem must answer its reset;
    // what it answers the dial within `msResultado` is its result, and silence a dial started.
    // A number that is not dialable (NumeroMarcable) never reaches the port. The port stays
    // open until CuelgaModem: the last close of a serial port drops DTR, which makes a modem
    // hang up.
    bool MarcaPorModem(const std::string &numero, bool impulsos, std::int32_t msResultado = kMsResultadoMarcado);
    // "ATH" and "ATZ", then the port is closed. True when the modem got both; Motivo() says why not.
    bool CuelgaModem();
    // The modem keeps dialing after this process ends, until someone hangs it up.
    void DejaMarcando() { puerto_.MantieneDTRAlCerrar(); }

    HandleRAS ConexionVoz() const { return conexionVoz_; }
    // Why the last dial did not start (or hang-up not reach the modem), in the user's words.
    const std::string &Motivo() const { return motivo_; }
    // The last dial did not start because another program holds the line.
    bool Ocupado() const { return ocupado_; }
    FalloMarcado Fallo() const { return fallo_; }

private:
    bool FallaPuerto();
    bool FallaModem(const RespuestaModem &respuesta);
    // Reads what the modem sent; true once it has given its result.
    bool Oye(RespuestaModem &respuesta);

    PuertoModem puerto_;
    BackendATR *atr_;
    const Pausa &pausa_;
    HandleRAS conexionVoz_ = 0;
    std::uint32_t resultadoCuelgue_ = 0;  // kept, never acted upon
    std::string motivo_;
    bool ocupado_ = false;
    FalloMarcado fallo_ = FalloMarcado::Ninguno;
};

} // namespace telvimar
