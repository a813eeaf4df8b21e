#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace telvimar {

// The program's numbered texts: every message, most captions, the tips of the day.
// Texts are UTF-8; a line break is a single "\n".

// The text with that number, unchanged; empty text for a number that has none.
std::string CargaTexto(int numero);
// Whether the number has a text (a dial-up state without one gets a text built by its caller).
bool ExisteTexto(int numero);

// The value that fills a placeholder: text as it is, an integer as its decimal digits.
// A real has no implicit form because it depends on the user's locale: pass
// TextoReal(valor, regional) from util/formato.h.
class ValorTexto {
public:
    ValorTexto(std::string_view texto) : texto_(texto) {}
    ValorTexto(const char *texto) : texto_(texto ? texto : "") {}
    ValorTexto(const std::string &texto) : texto_(texto) {}
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    ValorTexto(T numero) : texto_(std::to_string(numero)) {}
    ValorTexto(bool) = delete;
    ValorTexto(double) = delete;
    ValorTexto(float) = delete;

    const std::string &Texto() const { return texto_; }

private:
    std::string texto_;
};

// A placeholder ("|1" to "|5") and the value that replaces it.
using ParMarcador = std::pair<std::string_view, ValorTexto>;

// Text `numero` with the pairs applied in the order given: every occurrence of a pair's
// placeholder is replaced by its value. A value is never scanned for its own placeholder,
// but a later pair replaces what an earlier value brought in. A placeholder without a pair
// stays as it is; an unknown number gives empty text.
std::string TextoRecurso(int numero, std::initializer_list<ParMarcador> pares = {});
// The same replacement on any text.
std::string SustituyeMarcadores(std::string texto, std::initializer_list<ParMarcador> pares);

// The tips of the day: text 610 holds how many there are; they are the texts from 611 on.
inline constexpr int kTextoNumeroConsejos = 610;

} // namespace telvimar
