#pragma once

#include "config/origen_ayuda.h"
#include "platform/temas_ayuda.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace telvimar {

// Where a topic is: a page of the help and an anchor in it (empty for the page's top).
struct TemaAyuda {
    int contexto;
    std::string_view pagina;
    std::string_view ancla;
};

// Every topic the program names, in number order.
std::span<const TemaAyuda> TemasAyuda();
std::optional<TemaAyuda> BuscaTemaAyuda(int contexto);

// The topic of a window's F1, by the window's name (frmPrincipal, frmOpciones, ...); 0 when the
// window has none of its own and F1 opens the contents.
int TemaDeVentana(std::string_view ventana);

// The page on using the help.
inline constexpr std::string_view kPaginaUsoAyuda = "uso_ayuda.html";

} // namespace telvimar
