#pragma once

#include <filesystem>

namespace telvimar {

// The program's folder of user settings: $XDG_CONFIG_HOME/telvimar, or ~/.config/telvimar when
// XDG_CONFIG_HOME is unset or not an absolute path.
std::filesystem::path CarpetaConfiguracion();

} // namespace telvimar
