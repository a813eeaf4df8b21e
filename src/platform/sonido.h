#pragma once

#include <memory>
#include <string>

class QSoundEffect;

namespace telvimar {

// Plays sound files in the background.
class Sonido {
public:
    virtual ~Sonido() = default;
    // Starts playing the file, cutting short whatever was playing; a missing or unplayable
    // file plays nothing and reports nothing. An empty name only stops the sound.
    virtual void Reproduce(const std::string &archivo) = 0;
};

// WAV files through Qt Multimedia.
class SonidoQt final : public Sonido {
public:
    SonidoQt();
    ~SonidoQt() override;
    void Reproduce(const std::string &archivo) override;

private:
    std::unique_ptr<QSoundEffect> efecto_;
};

// No sound at all, for programs without a user at a desk.
class SonidoMudo final : public Sonido {
public:
    void Reproduce(const std::string &) override {}
};

} // namespace telvimar
