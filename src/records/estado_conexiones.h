#pragma once

#include "metering/medicion.h"
#include "records/archivo_lineas.h"
#include "records/conexiones.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace telvimar {

// The connection records' part of the program's state: the selected connection, the totals a
// call adds to, and the call files a call is written to.
struct EstadoConexiones : Medicion {
    using Medicion::Medicion;

    const std::string &TarifaMedida() const override { return ConexionActual.NombreTarifa; }
    std::int16_t ClaseTarifaMedida() const override { return ConexionActual.ClaseTarifa; }
    void CambiaDeDia() override;

    Conexion ConexionActual;   // selected in the main window; metered when a call starts
    Conexion ConexionPeriodo;  // "Periodo Actual"
    Conexion ConexionHoy;      // "Hoy"
    // The three totals a call adds to, in this order.
    std::array<Conexion *, 3> Acumulados() { return {&ConexionActual, &ConexionPeriodo, &ConexionHoy}; }
    Conexion ConexionEdicion;  // the copy dialogs edit
    // The day the billing periods were last rolled over.
    std::optional<Fecha> DiaPeriodos;
    // A killed run left a call in the hive that start-up has not ended or taken up yet: until
    // then the periods stay those it started in.
    bool LlamadaPorRecuperar = false;

    // The call files of ConexionPeriodo and ConexionActual, open only while a call is metered,
    // and the line of the call in each.
    std::unique_ptr<ArchivoLineas> ArchivoPeriodo;
    std::unique_ptr<ArchivoLineas> ArchivoConexion;
    std::int64_t LineaPeriodo = 0;
    std::int64_t LineaConexion = 0;
    // The name in the call files' header: the full name of the user's account, "" when none.
    std::string NombreUsuario;
};

} // namespace telvimar
