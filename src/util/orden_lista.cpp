#include "util/orden_lista.h"

#include "metering/telefono.h"
#include "util/cadenas.h"
#include "util/formato.h"

#include <algorithm>
#include <cmath>

namespace telvimar {

double ValorParaOrden(std::string_view texto, ClaseColumna clase, const Regional &regional)
{
    const std::string limpio = QuitaEspacios(texto);
    if (limpio.empty())
        return 0;
    switch (clase) {
    case ClaseColumna::Numero:
        if (const auto numero = LeeNumero(limpio, regional))
            return std::round(*numero);
        return 0;
    case ClaseColumna::Fecha:
        if (const auto momento = LeeFechaHora(limpio, regional))
            return static_cast<double>(momento->time_since_epoch().count());
        return 0;
    case ClaseColumna::Duracion:
        return std::max(0, SegundosDeDuracion(limpio));
    case ClaseColumna::Texto:
        break;
    }
    return 0;
}

} // namespace telvimar
