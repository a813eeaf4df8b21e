#pragma once

#include <string_view>

namespace telvimar {

// The program's name: its windows' title and the title of its messages.
inline constexpr std::string_view kTitulo = "Telvimar";

} // namespace telvimar
