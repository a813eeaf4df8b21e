#pragma once

#include "config/registro.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace telvimar {

// The hive as REGEDIT4 text (UTF-8): every key under HKEY_CURRENT_USER, depth first, sub-keys
// and values in enumeration order. Texts are written "quoted" whether or not they end in NUL
// (both forms read back the same; they come back with the NUL); a text that cannot stand
// between quotes (line breaks, inner NULs, bytes that are not UTF-8) is written as hex(1).
std::string ExportaRegedit(Registro &registro);

// Applies REGEDIT4 text, all of it or nothing, in one transaction. Besides keys and values it
// takes "[-key]" and "name"=- for deleting. A key more than 512 levels deep is refused, as no
// real hive nests deeper. On an error `error` names the line.
bool ImportaRegedit(Registro &registro, std::string_view texto, std::string &error);
bool ImportaArchivoRegedit(Registro &registro, const std::filesystem::path &archivo, std::string &error);

} // namespace telvimar
