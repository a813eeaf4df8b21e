#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace telvimar::prueba {

// A short, valid WAV file: 8 kHz, 8-bit mono, 0.1 s of a square wave.
inline void EscribeWav(const std::filesystem::path &ruta)
{
    const std::uint32_t muestras = 800;
    std::ofstream f(ruta, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char *>(&v), 2); };
    f << "RIFF";
    u32(36 + muestras);
    f << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    f << "data";
    u32(muestras);
    for (std::uint32_t i = 0; i < muestras; ++i)
        f.put(static_cast<char>((i / 20) % 2 ? 200 : 56));
}

} // namespace telvimar::prueba
