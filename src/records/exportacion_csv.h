#pragma once

#include "records/resumen_llamadas.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace telvimar {

// The calls as CSV (RFC 4180): UTF-8, CRLF, a heading row, one row a call; dates and times in
// ISO form, seconds, steps and amount as plain numbers with "." for decimals, so a spreadsheet
// in any language reads them.
std::string TextoCsv(const std::vector<LlamadaArchivo> &llamadas);

// Writes the calls to `destino` whole or not at all, as GuardaArchivo writes a file the user
// asked for; false with `error` saying why.
bool EscribeCsv(const std::filesystem::path &destino, const std::vector<LlamadaArchivo> &llamadas,
                std::error_code &error);

} // namespace telvimar
