#pragma once

#include <filesystem>

namespace telvimar {

// The program's folder of user settings: $XDG_CONFIG_HOME/telvimar, or ~/.config/telvimar when
// XDG_CONFIG_HOME is unset or not an absolute path.
std::filesystem::path CarpetaConfiguracion();
// The program's folder of user data: $XDG_DATA_HOME/telvimar, or ~/.local/share/telvimar.
std::filesystem::path CarpetaDatos();

} // namespace telvimar
