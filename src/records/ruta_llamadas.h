#pragma once

#include <string>
#include <string_view>

namespace telvimar {

// Why a call-file path typed by the user cannot be taken: not a whole path, a folder that does
// not exist, or something there that is not a plain file (a folder, a device, a FIFO). Empty
// when it can: a file that does not exist yet is created with its header at the next call.
std::string MotivoRutaLlamadasNoValida(std::string_view ruta);

} // namespace telvimar
