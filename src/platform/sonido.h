#pragma once

#include "platform/modulos.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace telvimar {

class SonidoEnSegundoPlano;

// Plays sound files in the background.
class Sonido {
public:
    virtual ~Sonido() = default;
    // Starts playing the file, cutting short whatever was playing; a missing or unplayable
    // file plays nothing and reports nothing. An empty name only stops the sound.
    virtual void Reproduce(const std::string &archivo) = 0;
};

// Why a file chosen as a sound cannot be played, in the user's words; empty when it can be
// tried: a readable WAV or Ogg file (what the desktop's sound library plays).
std::string MotivoSonidoNoReproducible(const std::string &archivo);

// The desktop's event sounds (libcanberra, as the desktops play theirs), in a module loaded
// with the first sound that is a file: most runs play none, and the sound library need not
// load with every start. Everything happens on a thread of its own, so that no sound device,
// a slow one or a file that does not decode never holds up or brings down the caller. Without
// the module the program is silent and says so once on standard error.
class SonidoEscritorio final : public Sonido {
public:
    explicit SonidoEscritorio(std::vector<std::filesystem::path> carpetasModulo = CarpetasModulos());
    ~SonidoEscritorio() override;
    void Reproduce(const std::string &archivo) override;
    // Waits, at most `limite`, until every sound asked for so far has been handed to the
    // sound library, or found unplayable; false when that is still going on.
    bool Espera(std::chrono::milliseconds limite);

private:
    std::unique_ptr<SonidoEnSegundoPlano> segundoPlano_;
};

// No sound at all, for programs without a user at a desk.
class SonidoMudo final : public Sonido {
public:
    void Reproduce(const std::string &) override {}
};

} // namespace telvimar
