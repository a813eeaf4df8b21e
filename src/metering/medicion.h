#pragma once

#include "config/entorno.h"
#include "metering/contador.h"
#include "metering/reloj_llamada.h"
#include "metering/tarifas.h"
#include "metering/tramos.h"

#include <cstdint>
#include <string>

namespace telvimar {

// The meter's part of the program's state: the holidays, the bands, and the call in progress.
struct Medicion : Entorno {
    using Entorno::Entorno;
    virtual ~Medicion() = default;

    // The tariff the meter charges by, and its class: the selected connection's, which the
    // connection records keep.
    virtual const std::string &TarifaMedida() const = 0;
    virtual std::int16_t ClaseTarifaMedida() const = 0;
    // Bands were loaded for a new day while no call is metered: the billing periods roll over.
    virtual void CambiaDeDia() = 0;

    ConjuntoFestivos Festivos;

    ListaTramos TramosHoy;     // today's bands of the measured tariff
    ListaTramos TramosCiclo;   // the bands of the day the call started
    Tramo TramoActual;
    telvimar::EstadoTramos EstadoTramos;

    bool RelojEnMarcha = false;  // a call is being metered

    // The call in progress: set by the meter and the controller, written by the call files.
    FechaHora InicioLlamada{};
    FechaHora FinLlamada{};
    std::int32_t DuracionLlamadaMs = 0;
    std::int16_t PasosLlamada = 0;

    EstadoContador Contador;     // the meter
    cReloj RelojLlamada{Reloj};  // the call clock
};

} // namespace telvimar
