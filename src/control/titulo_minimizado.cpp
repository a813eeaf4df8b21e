/*
 * Builds the minimised caption from the window's texts. Each part that its Muestra setting enables
 * is appended with a trailing space, in the order clock, next step, steps, cost, tariff,
 * connection. The clock is cut to 8 characters, the next step to 5, and the cost loses its
 * alignment spaces.
 */
#include "control/titulo_minimizado.h"

#include "config/configuracion.h"
#include "util/cadenas.h"

#include <algorithm>

namespace telvimar {

namespace {

// At most `n` characters from the start.
std::string Izquierda(std::string_view texto, std::size_t n)
{
    return AjustaIzquierda(texto, std::min(n, LongitudCaracteres(texto)));
}

} // namespace

std::string TituloMinimizado(const Configuracion &c, const PartesTitulo &partes)
{
    std::string titulo;
    const auto agrega = [&titulo](bool muestra, std::string_view parte) {
        if (!muestra)
            return;
        titulo += parte;
        titulo += ' ';
    };
    agrega(c.MuestraTiempo, "[" + Izquierda(partes.Reloj, 8) + "]");
    agrega(c.MuestraSigPaso, "[" + Izquierda(partes.SigPaso, 5) + "]");
    agrega(c.MuestraPasos, partes.Pasos);
    agrega(c.MuestraCoste, QuitaEspacios(partes.Coste));
    agrega(c.MuestraTarifa, partes.Tarifa);
    agrega(c.MuestraConexion, partes.Conexion);
    // With only MuestraTiempo and MuestraPasos on, a clock of "00:01:05" and steps of "3" build
    // "[00:01:05] 3 ", and the trailing space is dropped here.
    if (!titulo.empty())
        titulo.pop_back();
    return titulo;
}

std::string ConsejoIcono(std::string_view titulo) { return Izquierda(titulo, kLargoConsejoIcono); }

} // namespace telvimar
