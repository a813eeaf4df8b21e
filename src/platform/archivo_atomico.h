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

// Creates `destino` with that content, whole or not at all: written beside it under another
// name, flushed to disk, then given its name. The mode is the one a new file gets (0666 less
// the umask). When the name is already taken (by a file, a folder, a link...) nothing is
// changed and `error` is std::errc::file_exists; on any other failure `error` says why.
bool CreaArchivo(const std::filesystem::path &destino, std::string_view contenido, std::error_code &error);

} // namespace telvimar
