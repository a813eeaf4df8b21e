#pragma once

#include "util/cadenas.h"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace telvimar {

// The text forms of values in the hive: integers in decimal, flags "-1" and "0".
// A reader that cannot convert a text leaves its target as it was and returns false.

// A whole number, spaces around it allowed, that fits the target's type.
template <std::integral T>
bool LeeEntero(std::string_view texto, T &destino)
{
    const std::string limpio = QuitaEspacios(texto);
    texto = limpio;
    if (!texto.empty() && texto.front() == '+')
        texto.remove_prefix(1);
    long long valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (texto.empty() || error != std::errc{} || fin != texto.data() + texto.size())
        return false;
    if (valor < static_cast<long long>(std::numeric_limits<T>::min()) ||
        valor > static_cast<long long>(std::numeric_limits<T>::max()))
        return false;
    destino = static_cast<T>(valor);
    return true;
}

// A flag: any number (not 0 is true), or the words True/False, Verdadero/Falso.
bool LeeFlag(std::string_view texto, bool &destino);

inline std::string TextoFlag(bool valor) { return valor ? "-1" : "0"; }

} // namespace telvimar
