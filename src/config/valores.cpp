/*
 * Reads a flag from hive text, taking either a number or an English or Spanish true/false word in
 * any letter case.
 */
#include "config/valores.h"

#include <algorithm>
#include <cctype>

namespace telvimar {

bool LeeFlag(std::string_view texto, bool &destino)
{
    long long numero = 0;
    // Numbers are tried first, so "-1" (what TextoFlag writes) and " 2 " both give true; a failed
    // parse leaves destino untouched.
    if (LeeEntero(texto, numero)) {
        destino = numero != 0;
        return true;
    }
    std::string palabra(QuitaEspacios(texto));
    std::transform(palabra.begin(), palabra.end(), palabra.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (palabra == "true" || palabra == "verdadero") {
        destino = true;
        return true;
    }
    if (palabra == "false" || palabra == "falso") {
        destino = false;
        return true;
    }
    return false;
}

} // namespace telvimar
