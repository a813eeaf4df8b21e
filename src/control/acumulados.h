#pragma once

#include "metering/contador.h"

#include <string>

namespace telvimar {

struct Contexto;
class SuperficiePrincipal;

// What the meter charges goes to the three totals (ConexionActual, ConexionPeriodo,
// ConexionHoy): their money, their time, the hive, and the main window.

// The totals' connection time as the call starts: the base the call's seconds add to.
void TomaTiemposIniciales(Contexto &ctx);
// Money charged to the call, added to the three totals.
void SumaGasto(Contexto &ctx, double importe);
// The totals' time with the call's seconds so far.
void ActualizaTiemposAcumulados(Contexto &ctx);
// The call's time added to the three totals, for a call that is kept.
void AcumulaTiempoLlamada(Contexto &ctx);
// Writes ConexionActual, ConexionPeriodo and ConexionHoy in one hive transaction: all three
// or none; while a call is metered, the call in progress goes with them.
bool GuardaAcumulados(Contexto &ctx);

// The meter's news for the totals and the main window: each step's money added and saved at
// once, the steps, cost and countdown shown.
class AvisosContadorPrincipal final : public AvisosContador {
public:
    AvisosContadorPrincipal(Contexto &ctx, SuperficiePrincipal &superficie) : ctx_(ctx), superficie_(superficie) {}
    void MuestraPasos() override;
    void PasoCobrado(double importe) override;
    void Respira() override;
    void MuestraCuentaAtras(const std::string &texto) override;

private:
    Contexto &ctx_;
    SuperficiePrincipal &superficie_;
};

// Paints the clock in the colours of the band in force, when the settings ask for it and the
// clock is on screen.
void ColoreaReloj(Contexto &ctx, SuperficiePrincipal &superficie);

} // namespace telvimar
