/*
 * String helpers that take std::string_view and return new std::string: trimming, picking one
 * field, splitting into typed targets, replacement, and padding counted in UTF-8 characters.
 * Trocea cuts its text from left to right and hands each piece with the locale to AsignaPieza.
 * That visitor picks how to store the piece by the target's type, reading numbers with LeeNumero
 * and dates with LeeFechaHora. Character counts take every byte that is not of the form 10xxxxxx
 * as the start of a character.
 */
#include "util/cadenas.h"

#include "util/formato.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace telvimar {

std::string QuitaEspacios(std::string_view texto)
{
    const auto inicio = texto.find_first_not_of(' ');
    if (inicio == std::string_view::npos)
        return {};
    const auto fin = texto.find_last_not_of(' ');
    return std::string(texto.substr(inicio, fin - inicio + 1));
}

// Campo("a; b ;c", 2, ";") gives "b": the loop advances one field per separator found and trims
// the field it stops at.
std::string Campo(std::string_view texto, int n, std::string_view separador)
{
    // This check runs before the n check, so a text without the separator gives field 1 whole and
    // nothing for any other n.
    if (separador.empty() || texto.find(separador) == std::string_view::npos)
        return n == 1 ? QuitaEspacios(texto) : std::string();
    if (n < 1)
        return {};
    std::size_t inicio = 0;
    for (int i = 1;; ++i) {
        const auto fin = texto.find(separador, inicio);
        // The last field is closed by the end of the text.
        const auto hasta = fin == std::string_view::npos ? texto.size() : fin;
        if (i == n)
            return QuitaEspacios(texto.substr(inicio, hasta - inicio));
        if (fin == std::string_view::npos)
            return {};
        inicio = fin + separador.size();
    }
}

namespace {

// Round half to even, as integer targets take a number with decimals.
double RedondeaPar(double x)
{
    // std::round sends halves away from zero, so exact halves use 2*round(x/2): 2.5 gives 2, 3.5
    // gives 4 and -2.5 gives -2.
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return r;
}

template <typename T>
void AsignaEntero(T &destino, double valor)
{
    const double r = RedondeaPar(valor);
    // The range check uses the rounded value: 300 or -1 leave a std::uint8_t target unchanged.
    if (r >= static_cast<double>(std::numeric_limits<T>::min()) && r <= static_cast<double>(std::numeric_limits<T>::max()))
        destino = static_cast<T>(r);
}

// The non-template overloads take text and date targets; the template takes every numeric type and
// bool. A text target takes the piece untrimmed.
struct AsignaPieza {
    std::string_view pieza;
    const Regional &regional;

    void operator()(std::string *d) const { *d = std::string(pieza); }
    void operator()(FechaHora *d) const
    {
        if (auto f = LeeFechaHora(pieza, regional))
            *d = *f;
    }
    template <typename T>
    void operator()(T *d) const
    {
        const auto valor = LeeNumero(pieza, regional);
        if (!valor)
            return;
        if constexpr (std::is_same_v<T, bool>)
            *d = *valor != 0;
        else if constexpr (std::is_floating_point_v<T>) {
            // A value beyond the float range leaves a float target as it was instead of becoming
            // infinity.
            if (std::fabs(*valor) <= std::numeric_limits<T>::max())
                *d = static_cast<T>(*valor);
        } else
            AsignaEntero(*d, *valor);
    }
};

} // namespace

bool Trocea(std::string_view texto, std::string_view separador, std::initializer_list<DestinoTrocea> destinos,
            const Regional &regional)
{
    std::string_view resto = texto;
    for (const auto &destino : destinos) {
        std::string_view pieza;
        // With an empty separator the first target takes the whole text and every later target
        // takes an empty piece.
        const auto pos = separador.empty() ? std::string_view::npos : resto.find(separador);
        if (pos == std::string_view::npos) {
            pieza = resto;
            resto = {};
        } else {
            pieza = resto.substr(0, pos);
            resto = resto.substr(pos + separador.size());
        }
        std::visit(AsignaPieza{pieza, regional}, destino);
    }
    return true;
}

std::string Reemplaza(std::string_view texto, std::string_view buscado, std::string_view reemplazo)
{
    if (buscado.empty())
        return std::string(texto);
    std::string resultado;
    resultado.reserve(texto.size());
    std::size_t desde = 0;
    // The search resumes after the replaced match: "aaa" with "aa" replaced by "b" gives "ba".
    for (auto pos = texto.find(buscado); pos != std::string_view::npos; pos = texto.find(buscado, desde)) {
        resultado.append(texto.substr(desde, pos - desde));
        resultado.append(reemplazo);
        desde = pos + buscado.size();
    }
    resultado.append(texto.substr(desde));
    return resultado;
}

std::string HastaNulo(std::string_view texto)
{
    return std::string(texto.substr(0, texto.find('\0')));
}

std::string ConBarraFinal(std::string_view carpeta)
{
    // find_last_not_of gives npos for a text of only spaces, and npos + 1 is 0, so an empty or
    // all-space path becomes "/".
    std::string resultado(carpeta.substr(0, carpeta.find_last_not_of(' ') + 1));
    if (resultado.empty() || resultado.back() != '/')
        resultado += '/';
    return resultado;
}

std::string QuitaBlancos(std::string_view texto)
{
    constexpr std::string_view blancos = " \t\r\n";
    const auto inicio = texto.find_first_not_of(blancos);
    if (inicio == std::string_view::npos)
        return {};
    const auto fin = texto.find_last_not_of(blancos);
    return std::string(texto.substr(inicio, fin - inicio + 1));
}

std::string DosDigitos(std::int16_t numero)
{
    // Negative numbers keep the sign only when it fits: -5 gives "-5", and -12 gives "12".
    const std::string campo = " " + std::to_string(numero);
    return campo.substr(campo.size() - 2);
}

bool EnLista(const std::vector<std::string> &lista, std::string_view texto)
{
    return std::find(lista.begin(), lista.end(), texto) != lista.end();
}

// Bytes are compared one at a time, so the two texts must have the same length in bytes.
bool IgualSinMayusculas(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool EmpiezaSinMayusculas(std::string_view texto, std::string_view prefijo)
{
    return texto.size() >= prefijo.size() && IgualSinMayusculas(texto.substr(0, prefijo.size()), prefijo);
}

std::size_t LongitudCaracteres(std::string_view texto)
{
    // Continuation bytes do not start a character.
    return static_cast<std::size_t>(std::count_if(texto.begin(), texto.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string AlineaDerecha(std::string_view texto, std::size_t ancho)
{
    // "Sí" is 3 bytes but 2 characters, so a width of 4 adds 2 spaces.
    const std::size_t largo = LongitudCaracteres(texto);
    std::string resultado;
    if (largo < ancho)
        resultado.assign(ancho - largo, ' ');
    resultado.append(texto);
    return resultado;
}

std::string AjustaIzquierda(std::string_view texto, std::size_t ancho)
{
    std::string resultado;
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const bool empieza = (static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80;
        // The cut happens at the start of character ancho+1, so every byte of the last kept
        // character stays; "años" at 2 gives "añ". The post-increment then leaves caracteres above
        // ancho, so no padding is added.
        if (empieza && caracteres++ == ancho)
            break;
        resultado += texto[i];
    }
    if (caracteres < ancho)
        resultado.append(ancho - caracteres, ' ');
    return resultado;
}

} // namespace telvimar
