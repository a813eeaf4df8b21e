#pragma once

#include <memory>
#include <string>

namespace telvimar {

// Plays sound files in the background.
class Sonido {
public:
    virtual ~Sonido() = default;
    // Starts playing the file, cutting short whatever was playing; a missing or unplayable
    // file plays nothing and reports nothing. An empty name only stops the sound.
    virtual void Reproduce(const std::string &archivo) = 0;
};

// WAV files through Qt Multimedia, which lives in a module loaded with the first sound: most
// runs play none, and loading the audio stack would slow every start. Without the module the
// program is silent and says so once on standard error.
class SonidoQt final : public Sonido {
public:
    void Reproduce(const std::string &archivo) override;

private:
    std::unique_ptr<Sonido> efecto_;
    bool modulo_buscado_ = false;
};

// No sound at all, for programs without a user at a desk.
class SonidoMudo final : public Sonido {
public:
    void Reproduce(const std::string &) override {}
};

} // namespace telvimar
