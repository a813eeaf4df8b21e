#pragma once

#include <string_view>

namespace telvimar {

// The program's name: its windows' title and the title of its messages.
inline constexpr std::string_view kTitulo = "Telvimar";

// The program's own site and support mailbox, which tips and the Ayuda menu point to.
#define TELVIMAR_WEB "https://telvimar.example/"
#define TELVIMAR_CORREO "soporte@telvimar.example"
inline constexpr std::string_view kPaginaWeb = TELVIMAR_WEB;

} // namespace telvimar
