#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

struct Contexto;

inline constexpr std::string_view kClaveProgramas = "Programas";

// Start modes of a launched program, as stored in `Modo`.
inline constexpr std::int16_t kModoNormal = 0;
inline constexpr std::int16_t kModoMinimizado = 1;
inline constexpr std::int16_t kModoMaximizado = 2;

// One program launched on a dial-up connection, kept under "Programas\<Nombre>".
struct ProgramaConexion {
    std::string Nombre;
    std::string Path;
    std::string Parametros;
    std::int16_t Modo = kModoNormal;
    bool CerrarAlDesconectar = false;

    bool operator==(const ProgramaConexion &) const = default;
};

// Every stored program, in the order of their names; creates the key when it is missing. The
// last element is an empty record, one slot more than there are programs.
std::vector<ProgramaConexion> ListaProgramas(Contexto &ctx);
// Fills `programa` from its key; false, leaving it as it was, when there is no such program.
// A value that does not read as its kind reads as its default.
bool LeePrograma(Contexto &ctx, std::string_view nombre, ProgramaConexion &programa);
// A new key named Nombre with the four values; false when the name cannot be a key.
bool CreaPrograma(Contexto &ctx, const ProgramaConexion &programa);
// Rewrites the four values of an existing program; false, writing nothing, when it is not there.
bool GuardaPrograma(Contexto &ctx, const ProgramaConexion &programa);
bool BorraPrograma(Contexto &ctx, std::string_view nombre);
// "Normal", "Minimizado" or "Maximizado"; empty for any other mode.
std::string NombreModo(std::int16_t modo);

} // namespace telvimar
