/*
 * Dials a number either through the dial-up backend or by AT commands on the modem port, and
 * records in motivo_, ocupado_ and fallo_ why the last attempt failed. Marca and Cuelga pick the
 * way with PorATR on each call, so both must see the same backend state. The modem way checks the
 * number, resets with ATZ, waits, then dials. A port or modem failure closes the port, which drops
 * DTR, while a started dial leaves the port open for CuelgaModem.
 */
#include "line/marcador.h"

#include "line/numero_marcable.h"

namespace telvimar {

Marcador::Marcador(std::filesystem::path dispositivo, BackendATR *atr, const Pausa &pausa,
                   std::filesystem::path bloqueos)
    : puerto_(std::move(dispositivo), std::move(bloqueos)), atr_(atr), pausa_(pausa)
{
}

bool Marcador::Marca(const std::string &numero, bool impulsos, std::int32_t msResultado)
{
    if (PorATR())
        return MarcaPorATR(impulsos ? "P" + numero : numero);
    return MarcaPorModem(numero, impulsos, msResultado);
}

void Marcador::Cuelga()
{
    if (PorATR())
        CuelgaATR();
    else
        CuelgaModem();
}

bool Marcador::MarcaPorATR(const std::string &numero)
{
    // Cleared first, so a success leaves none of an earlier failure's state behind.
    motivo_.clear();
    ocupado_ = false;
    fallo_ = FalloMarcado::Ninguno;
    ParametrosMarcadoRAS parametros;
    parametros.numero = numero;
    // Zeroed before the call, so CuelgaATR hangs up only a handle this dial produced.
    conexionVoz_ = 0;
    const std::uint32_t r = atr_->Marca(parametros, false, conexionVoz_);
    if (r == kRasCorrecto)
        return true;
    motivo_ = atr_->Detalle();
    // Only kRasPuertoAbierto counts as another program holding the line.
    ocupado_ = r == kRasPuertoAbierto;
    fallo_ = FalloMarcado::Puerto;
    CuelgaATR();
    return false;
}

void Marcador::CuelgaATR()
{
    if (conexionVoz_ != 0)
        resultadoCuelgue_ = atr_->Cuelga(conexionVoz_);
    conexionVoz_ = 0;
}

bool Marcador::MarcaPorModem(const std::string &numero, bool impulsos, std::int32_t msResultado)
{
    motivo_.clear();
    ocupado_ = false;
    fallo_ = FalloMarcado::Ninguno;
    if (!NumeroMarcable(numero, motivo_)) {
        fallo_ = FalloMarcado::Numero;
        return false;
    }
    if (!puerto_.Escribe("ATZ"))
        return FallaPuerto();
    // The reset's OK comes within the pause; a failure ends it, and a slow modem gets longer.
    RespuestaModem reinicio;
    // Waits up to kMsPausaModem and stops early only on a result other than OK. An OK still lets
    // the whole pause pass before the dial.
    pausa_.EsperaHasta(kMsPausaModem, [&] { return Oye(reinicio) && reinicio.Resultado() != ResultadoModem::Correcto; });
    // If there is no result yet, it listens for the rest of kMsRespuestaReinicio, here 3000 ms
    // more.
    if (reinicio.Resultado() == ResultadoModem::Ninguno)
        pausa_.EsperaHasta(kMsRespuestaReinicio - kMsPausaModem, [&] { return Oye(reinicio); });
    if (reinicio.Resultado() != ResultadoModem::Correcto)
        return FallaModem(reinicio);
    if (!puerto_.Escribe((impulsos ? "ATDP" : "ATDT") + numero))
        return FallaPuerto();
    RespuestaModem marcado;
    pausa_.EsperaHasta(msResultado, [&] { return Oye(marcado); });
    // Any result EsFallo does not reject counts as a started dial.
    if (EsFallo(marcado.Resultado()))
        return FallaModem(marcado);
    return true;
}

bool Marcador::Oye(RespuestaModem &respuesta)
{
    // The same respuesta is given every chunk read during one wait.
    respuesta.Anade(puerto_.Lee());
    return respuesta.Resultado() != ResultadoModem::Ninguno;
}

bool Marcador::FallaPuerto()
{
    motivo_ = puerto_.Motivo();
    ocupado_ = puerto_.Ocupado();
    fallo_ = FalloMarcado::Puerto;
    puerto_.Cierra();
    return false;
}

bool Marcador::FallaModem(const RespuestaModem &respuesta)
{
    motivo_ = ExplicaRespuesta(respuesta);
    fallo_ = FalloMarcado::Modem;
    // Closing drops DTR: whatever the modem was still doing, it hangs up.
    puerto_.Cierra();
    return false;
}

bool Marcador::CuelgaModem()
{
    // Short-circuit: ATZ is sent only when ATH was written.
    const bool colgado = puerto_.Escribe("ATH") && puerto_.Escribe("ATZ");
    motivo_ = puerto_.Motivo();
    ocupado_ = puerto_.Ocupado();
    puerto_.Cierra();
    return colgado;
}

} // namespace telvimar
