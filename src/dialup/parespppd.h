#pragma once

#include "dialup/rutaspppd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

// A peer of pppd, one file in the peers folder: a phonebook entry. What could not be read of it
// is empty.
struct ParPppd {
    std::string nombre;
    std::string numero;       // from its chat script or connect line
    std::string usuario;      // its `user`
    std::string dispositivo;  // the serial port it dials on
    std::string enlace;       // its `linkname`
    bool demanda = false;     // `demand`: pppd dials when there is traffic, hangs up when idle
    std::string problema;     // why the file could not be read; empty when it could
};

// The words of a pppd options file, as pppd splits them: comments dropped, quotes and
// backslash escapes undone.
std::vector<std::string> PalabrasOpciones(std::string_view texto);

// The number an ATD command of a chat script dials; `numeroT` stands for chat's \T.
std::string NumeroDeChat(std::string_view guion, std::string_view numeroT);

// The peers' names in name order. 0, or 621 with `detalle` saying why the folder cannot be
// listed; a missing folder holds no peers.
std::uint32_t ListaPares(const RutasPppd &rutas, std::vector<std::string> &nombres, std::string &detalle);

// Whether a peer of that name exists (readable or not).
bool ExistePar(const RutasPppd &rutas, std::string_view nombre);

// Everything that can be read of the peer.
ParPppd LeePar(const RutasPppd &rutas, std::string_view nombre);

} // namespace telvimar
