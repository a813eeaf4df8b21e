/*
 * Turns cell texts into sort keys and picks sort direction for list columns. ValorParaOrden maps a
 * cell to a double by its column kind, VersionAnterior compares dotted version texts part by part,
 * and OrdenaAscendente flips a direction flag that the caller owns.
 */
#include "util/orden_lista.h"

#include "util/cadenas.h"
#include "util/formato.h"
#include "util/telefono.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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
        // SegundosDeDuracion answers -1 for a text that is no duration, and the max turns that
        // into 0.
        return std::max(0, SegundosDeDuracion(limpio));
    case ClaseColumna::Texto:
        break;
    }
    return 0;
}

bool VersionAnterior(std::string_view a, std::string_view b)
{
    const auto partes = [](std::string_view version) {
        std::vector<unsigned long long> numeros;
        const std::string texto(version);
        // The bound is <= so the text after the last dot, or an empty text, still yields a part:
        // "" gives {0}, "6." gives {6, 0}. A part with no leading digits reads 0.
        for (std::size_t inicio = 0; inicio <= texto.size();) {
            const std::size_t punto = std::min(texto.find('.', inicio), texto.size());
            numeros.push_back(std::strtoull(texto.substr(inicio, punto - inicio).c_str(), nullptr, 10));
            inicio = punto + 1;
        }
        return numeros;
    };
    std::vector<unsigned long long> pa = partes(a), pb = partes(b);
    const std::size_t n = std::max(pa.size(), pb.size());
    // Zero-padding to equal length makes "6.4" equal "6.4.0", and the vectors' lexicographic <
    // then gives {6,4,2} < {6,10,0}.
    pa.resize(n);
    pb.resize(n);
    return pa < pb;
}

bool OrdenaAscendente(bool &ordenAscendente, ClaseColumna clase)
{
    ordenAscendente = !ordenAscendente;
    return clase == ClaseColumna::Texto ? !ordenAscendente : ordenAscendente;
}

} // namespace telvimar
