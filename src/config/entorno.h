#pragma once

#include "config/configuracion.h"
#include "config/registro.h"
#include "platform/dialogos.h"
#include "platform/reloj.h"
#include "util/regional.h"

#include <utility>

namespace telvimar {

// What every part of the program reads: the hive, the clock, the dialogs, the locale and the
// settings. Made once at start-up with the rest of the program's state (Contexto) and handed on
// by reference; each layer adds what it owns on top of it.
struct Entorno {
    Entorno(telvimar::Registro &registro, telvimar::Reloj &reloj, telvimar::Dialogos &dialogos,
            telvimar::Regional regional = telvimar::Regional::Referencia())
        : Registro(registro), Reloj(reloj), Dialogos(dialogos), Regional(std::move(regional)) {}
    Entorno(const Entorno &) = delete;
    Entorno &operator=(const Entorno &) = delete;

    telvimar::Registro &Registro;
    telvimar::Reloj &Reloj;
    telvimar::Dialogos &Dialogos;
    // How the user's locale writes numbers and dates.
    telvimar::Regional Regional;

    // The program's root key, open for the whole run; 0 until the settings are loaded.
    Clave ClaveRaiz = 0;

    telvimar::Configuracion Configuracion;

    // The user chose to end the program from inside an operation (for example by cancelling
    // the sample tariff); the caller at the top ends it in an orderly way.
    bool FinSolicitado = false;
};

} // namespace telvimar
