#pragma once

#include "config/configuracion.h"
#include "config/registro.h"
#include "metering/tarifas.h"
#include "metering/tramos.h"
#include "platform/dialogos.h"
#include "platform/reloj.h"
#include "records/conexiones.h"
#include "util/regional.h"

#include <utility>

namespace telvimar {

// The program-wide state, made once at start-up and handed on by reference. A test makes a
// fresh one over its own hive, clock and scripted dialogs.
struct Contexto {
    Contexto(telvimar::Registro &registro, telvimar::Reloj &reloj, telvimar::Dialogos &dialogos,
             telvimar::Regional regional = telvimar::Regional::Referencia())
        : Registro(registro), Reloj(reloj), Dialogos(dialogos), Regional(std::move(regional)) {}
    Contexto(const Contexto &) = delete;
    Contexto &operator=(const Contexto &) = delete;

    telvimar::Registro &Registro;
    telvimar::Reloj &Reloj;
    telvimar::Dialogos &Dialogos;
    // How the user's locale writes numbers and dates.
    telvimar::Regional Regional;

    // The program's root key, open for the whole run; 0 until the settings are loaded.
    Clave ClaveRaiz = 0;

    telvimar::Configuracion Configuracion;
    ConjuntoFestivos Festivos;

    Conexion ConexionActual;   // selected in the main window; metered when a call starts
    Conexion ConexionPeriodo;  // "Periodo Actual"
    Conexion ConexionHoy;      // "Hoy"
    Conexion ConexionEdicion;  // the copy dialogs edit

    ListaTramos TramosHoy;     // today's bands of ConexionActual's tariff
    ListaTramos TramosCiclo;   // the bands of the day the call started
    Tramo TramoActual;
    telvimar::EstadoTramos EstadoTramos;

    bool RelojEnMarcha = false;  // a call is being metered
    // The user chose to end the program from inside an operation (for example by cancelling
    // the sample tariff); the caller at the top ends it in an orderly way.
    bool FinSolicitado = false;
};

} // namespace telvimar
