#pragma once

#include <string>
#include <string_view>

namespace telvimar {

struct Configuracion;
struct Entorno;

// The contents page every help folder starts from.
inline constexpr std::string_view kPaginaIndiceAyuda = "indice.html";

// Where the help pages come from. HelpDir holding the contents page replaces the pages built
// into the program; the default folder (the program's data folder) or an empty one means the
// built-in pages; any other folder without the contents page leaves the help missing.
struct OrigenAyuda {
    enum class Tipo { Incorporada, Carpeta, Falta } tipo = Tipo::Incorporada;
    std::string carpeta;  // for Carpeta and Falta: the folder, ending in "/"
    // The contents page looked for: what the missing-help message names.
    std::string Fichero() const { return carpeta + std::string(kPaginaIndiceAyuda); }
};
OrigenAyuda OrigenDeAyuda(const Configuracion &configuracion);

// Start-up's check: tells the user once, with text 5014, when the folder chosen for the help
// holds no help.
void CompruebaFicheroAyuda(Entorno &ctx);

} // namespace telvimar
