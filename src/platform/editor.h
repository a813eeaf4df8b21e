#pragma once

#include <string>
#include <string_view>

namespace telvimar {

// The desktop's default application for a file, as xdg-open finds it.
inline constexpr std::string_view kAbridorEscritorio = "xdg-open";

// Opens `ruta` in the user's text editor: `editor` is the program, with any arguments of its
// own (quoted as a shell would, but no shell ever runs), and the path is one more argument;
// with no editor, kAbridorEscritorio. Empty when it started; otherwise why not: text 5005 when
// the editor does not exist.
std::string AbreEnEditor(const std::string &editor, const std::string &ruta);

} // namespace telvimar
