#pragma once

#include "dialup/redsimulada.h"

#include <cstdint>
#include <string>

namespace telvimar::prueba {

// A phonebook entry of the simulated network, as the tests add them.
inline EntradaSimulada Entrada(const std::string &nombre, const std::string &numero = "0909", std::uint32_t falla = 0,
                               const std::string &usuario = {})
{
    EntradaSimulada e;
    e.nombre = nombre;
    e.numero = numero;
    e.falla = falla;
    e.usuario = usuario;
    return e;
}

} // namespace telvimar::prueba
