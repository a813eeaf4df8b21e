#pragma once

#include <filesystem>
#include <system_error>

namespace telvimar {

// The program's folder of user settings: $XDG_CONFIG_HOME/telvimar, or ~/.config/telvimar when
// XDG_CONFIG_HOME is unset or not an absolute path.
std::filesystem::path CarpetaConfiguracion();
// The program's folder of user data: $XDG_DATA_HOME/telvimar, or ~/.local/share/telvimar.
std::filesystem::path CarpetaDatos();

// Makes the folder and those above it that are missing, each new one the user's alone (0700),
// since the program's folders hold the calls made and the numbers dialed; folders that exist
// keep their mode. False with `error` saying why when one cannot be made.
bool CreaCarpetasPrivadas(const std::filesystem::path &carpeta, std::error_code &error);

} // namespace telvimar
