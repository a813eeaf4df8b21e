#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include <sys/types.h>

namespace telvimar {

// Replaces `destino` by a complete new file with that content and mode: written beside it,
// flushed to disk, then renamed over it, so a reader sees the old file or the new one, never a
// part, and a crash leaves one of the two. On failure the old file is untouched and `error`
// says why.
bool ReemplazaArchivo(const std::filesystem::path &destino, std::string_view contenido, mode_t modo,
                      std::error_code &error);

} // namespace telvimar
