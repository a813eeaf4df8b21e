/*
 * Reads and writes whole files as raw bytes, with no newline translation.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace telvimar::prueba {

inline std::string LeeBytes(const std::filesystem::path &ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void EscribeBytes(const std::filesystem::path &ruta, std::string_view bytes)
{
    // Truncates, so only these bytes remain.
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace telvimar::prueba
