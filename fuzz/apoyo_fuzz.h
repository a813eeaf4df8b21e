#pragma once

#include "config/registro.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace telvimar::fuzz {

// The input as text.
inline std::string_view Texto(const std::uint8_t *datos, std::size_t largo)
{
    return {reinterpret_cast<const char *>(datos), largo};
}

// A property that must hold for every input: its failure is a finding like any crash.
inline void Exige(bool cumple, const char *que)
{
    if (!cumple) {
        std::fprintf(stderr, "No se cumple: %s\n", que);
        std::abort();
    }
}

// A folder of the run's own, removed when the run ends normally (a crash leaves it to look at).
inline const std::filesystem::path &CarpetaDeLaPasada()
{
    // Never destroyed: the clean-up at exit still needs it.
    static const auto *carpeta = [] {
        std::string plantilla = (std::filesystem::temp_directory_path() / "telvimar-fuzz-XXXXXX").string();
        Exige(::mkdtemp(plantilla.data()) != nullptr, "se puede crear una carpeta temporal");
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(CarpetaDeLaPasada(), error);
        });
        return new std::filesystem::path(plantilla);
    }();
    return *carpeta;
}

// One hive for the whole run; each input undoes what it wrote.
inline Registro &RegistroDeLaPasada()
{
    static const std::unique_ptr<Registro> registro = [] {
        std::string error;
        auto abierto = Registro::Abre(CarpetaDeLaPasada() / "registro.sqlite", error);
        if (!abierto)
            std::fprintf(stderr, "%s\n", error.c_str());
        Exige(abierto != nullptr, "se puede abrir un registro nuevo");
        return abierto;
    }();
    return *registro;
}

} // namespace telvimar::fuzz
