#include "line/marcador.h"

namespace telvimar {

Marcador::Marcador(std::filesystem::path dispositivo, BackendATR *atr, const Pausa &pausa,
                   std::filesystem::path bloqueos)
    : puerto_(std::move(dispositivo), std::move(bloqueos)), atr_(atr), pausa_(pausa)
{
}

bool Marcador::Marca(const std::string &numero, bool impulsos)
{
    if (PorATR())
        return MarcaPorATR(impulsos ? "P" + numero : numero);
    return MarcaPorModem(numero, impulsos);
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
    motivo_.clear();
    ocupado_ = false;
    ParametrosMarcadoRAS parametros;
    parametros.numero = numero;
    conexionVoz_ = 0;
    const std::uint32_t r = atr_->Marca(parametros, false, conexionVoz_);
    if (r == kRasCorrecto)
        return true;
    motivo_ = atr_->Detalle();
    ocupado_ = r == kRasPuertoAbierto;
    CuelgaATR();
    return false;
}

void Marcador::CuelgaATR()
{
    if (conexionVoz_ != 0)
        resultadoCuelgue_ = atr_->Cuelga(conexionVoz_);
    conexionVoz_ = 0;
}

bool Marcador::MarcaPorModem(const std::string &numero, bool impulsos)
{
    const bool reiniciado = puerto_.Escribe("ATZ");
    if (reiniciado) {
        pausa_.Espera(kMsPausaModem);
        if (puerto_.Escribe((impulsos ? "ATDP" : "ATDT") + numero))
            return true;
    }
    motivo_ = puerto_.Motivo();
    ocupado_ = puerto_.Ocupado();
    puerto_.Cierra();
    return false;
}

bool Marcador::CuelgaModem()
{
    const bool colgado = puerto_.Escribe("ATH") && puerto_.Escribe("ATZ");
    motivo_ = puerto_.Motivo();
    ocupado_ = puerto_.Ocupado();
    puerto_.Cierra();
    return colgado;
}

} // namespace telvimar
