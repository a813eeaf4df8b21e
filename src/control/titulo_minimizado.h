#pragma once

#include <string>
#include <string_view>

namespace telvimar {

struct Configuracion;

// The texts a minimised title is made of, as the window shows them.
struct PartesTitulo {
    std::string Reloj;     // the clock, "HH:MM:SS"
    std::string SigPaso;   // status panel 1, the time to the next step
    std::string Pasos;     // status panel 2
    std::string Coste;     // status panel 3, right-aligned money
    std::string Tarifa;    // the current connection's tariff
    std::string Conexion;  // the current connection's name
};

// The minimised window's caption and the notification icon's tooltip: the parts the six
// Muestra settings choose, in a fixed order, joined by single spaces; empty when none is chosen.
std::string TituloMinimizado(const Configuracion &configuracion, const PartesTitulo &partes);

// The longest tooltip the notification icon shows, in characters.
inline constexpr std::size_t kLargoConsejoIcono = 63;
// The icon's tooltip for a title: its first 63 characters.
std::string ConsejoIcono(std::string_view titulo);

} // namespace telvimar
