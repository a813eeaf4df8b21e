#pragma once

#include "util/tiempo.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace telvimar {

struct Regional;

// Field `n` (from 1) of a text split at `separador`, without the spaces around it. Without
// the separator in the text, field 1 is the whole text; a field beyond the last one, or an
// `n` below 1, is empty text; two separators in a row make an empty field.
std::string Campo(std::string_view texto, int n, std::string_view separador);

// One target of Trocea. A text takes its piece as it is; a number or flag takes the piece's
// value when it reads as a number in the user's locale and keeps its own otherwise (a flag
// is true for any non-zero number; integers round half to even and keep their value when the
// number does not fit); a date takes the piece's date when it reads as one.
using DestinoTrocea = std::variant<std::string *, std::uint8_t *, std::int16_t *, std::int32_t *, float *,
                                   double *, bool *, FechaHora *>;

// Fills the targets from left to right with the pieces of `texto` cut at `separador`.
// Surplus pieces are ignored; targets beyond the last piece get an empty piece, so a text
// target becomes empty and the others keep their values. Always true.
bool Trocea(std::string_view texto, std::string_view separador, std::initializer_list<DestinoTrocea> destinos,
            const Regional &regional);

// Every occurrence of `buscado` replaced by `reemplazo`, scanning left to right and going on
// after each replacement (a replacement is never scanned again). An empty `buscado` changes
// nothing.
std::string Reemplaza(std::string_view texto, std::string_view buscado, std::string_view reemplazo);

// The text up to its first NUL character, or all of it.
std::string HastaNulo(std::string_view texto);

// The folder path without trailing spaces and ending in exactly one "/" more when it did
// not end in one already.
std::string ConBarraFinal(std::string_view carpeta);

// The text without spaces, tabs, carriage returns and line feeds at either end.
std::string QuitaBlancos(std::string_view texto);

// A two-character field: the number's digits after one space, only the last two kept
// (5 gives " 5", 123 gives "23").
std::string DosDigitos(std::int16_t numero);

// "No" for 0 (or false), "Sí" for anything else.
template <typename T>
    requires std::is_arithmetic_v<T>
std::string SiNo(T valor)
{
    return valor == T{} ? "No" : "Sí";
}

// Whether some element equals `texto` exactly (case counts).
bool EnLista(const std::vector<std::string> &lista, std::string_view texto);

// Comparisons with ASCII letters taken regardless of case, as names of keys, files, entries and
// format codes are compared.
bool IgualSinMayusculas(std::string_view a, std::string_view b);
bool EmpiezaSinMayusculas(std::string_view texto, std::string_view prefijo);

// The number of characters of a UTF-8 text: the bytes that are not continuation bytes.
std::size_t LongitudCaracteres(std::string_view texto);
// Right-aligned in `ancho` characters, spaces on the left; a longer text stays whole.
std::string AlineaDerecha(std::string_view texto, std::size_t ancho);
// Exactly `ancho` characters: cut, or padded with spaces on the right.
std::string AjustaIzquierda(std::string_view texto, std::size_t ancho);

// Without spaces at either end (only spaces, as the fields of compound values are trimmed).
std::string QuitaEspacios(std::string_view texto);

} // namespace telvimar
