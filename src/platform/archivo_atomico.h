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
// name, flushed to disk, then given its name, with `modo` less the umask. When the name is
// already taken (by a file, a folder, a link...) nothing is changed and `error` is
// std::errc::file_exists; on any other failure `error` says why.
bool CreaArchivo(const std::filesystem::path &destino, std::string_view contenido, mode_t modo,
                 std::error_code &error);

// Why a file the user asked for is not written.
enum class ErrorDestino {
    EsCarpeta = 1,
    EsDispositivo,
    EsTuberia,
    OtrosNombres, // a hard link: its other names would change with it
    EnlaceRoto,   // a symbolic link that leads to no file
};
const std::error_category &CategoriaDestino();
std::error_code make_error_code(ErrorDestino e);

// Writes a file the user asked for (an export) as ReemplazaArchivo does, so a failure leaves
// the old file whole. A symbolic link stays and the file it leads to is the one replaced. An
// existing file keeps its mode; a new one gets 0666 less the umask. A folder, a device, a FIFO
// or a socket is refused, and so is a file with other names (hard links), which a rename would
// part from it and writing in place would change too.
bool GuardaArchivo(const std::filesystem::path &destino, std::string_view contenido, std::error_code &error);

} // namespace telvimar

template <>
struct std::is_error_code_enum<telvimar::ErrorDestino> : std::true_type {};
