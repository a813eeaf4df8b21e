#pragma once

#include "config/configuracion.h"
#include "line/marcador.h"
#include "line/pausa.h"
#include "platform/dialogos.h"

#include <string>

namespace telvimar {

// How long the line is left between a code and the next step.
inline constexpr std::int32_t kMsPausaCodigo = 5000;

// The small window that says which code is being dialed.
class VentanaEspera {
public:
    virtual ~VentanaEspera() = default;
    virtual void MuestraEspera(const std::string &texto) = 0;
    virtual void CierraEspera() = 0;
};

// Dials the codes that switch call waiting and the answering service off before (`antes`) or
// on again after a dial-up connection the program dials itself, each always (0), never (1)
// or after asking (2), as the settings choose. A dial that fails is let be: the waits and the
// next service go on, with no message.
void ServiciosLinea(bool antes, const Configuracion &cfg, Dialogos &dialogos, VentanaEspera &ventana,
                    Marcador &marcador, const Pausa &pausa);

} // namespace telvimar
