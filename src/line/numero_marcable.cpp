/*
 * Checks a dial string in three steps, and each refusal sets motivo: the string is not blank,
 * every character is in the allowed sets, and at least one key is present. On success motivo is
 * cleared.
 */
#include "line/numero_marcable.h"

namespace telvimar {

bool NumeroMarcable(std::string_view numero, std::string &motivo)
{
    constexpr std::string_view kTeclas = "0123456789*#";
    constexpr std::string_view kSignos = "+,-() WwPpTt";
    // An empty string, or one made only of spaces, is refused here.
    if (numero.find_first_not_of(' ') == std::string_view::npos) {
        motivo = "el número está vacío";
        return false;
    }
    for (const char c : numero)
        if (kTeclas.find(c) == std::string_view::npos && kSignos.find(c) == std::string_view::npos) {
            motivo = "el número solo puede llevar cifras, *, #, espacios, los signos + , - ( ) y las letras W, P "
                     "y T";
            return false;
        }
    // Example: "W,,P" passes the character check but has no key, so it is refused.
    if (numero.find_first_of(kTeclas) == std::string_view::npos) {
        motivo = "el número no tiene ninguna cifra, * ni #";
        return false;
    }
    motivo.clear();
    return true;
}

} // namespace telvimar
