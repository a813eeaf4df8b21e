#pragma once

#include "platform/sonido.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace telvimar {

// Plays through a player that lives on a thread of its own, so that a player that blocks, or
// takes its time to find a sound device, never holds up the caller: the one-second tick plays
// the end-of-call sound. Only the latest request counts; one made while the player is busy
// replaces any still waiting, as a new sound cuts the last one short anyway.
class SonidoEnSegundoPlano final : public Sonido {
public:
    using Fabrica = std::function<std::unique_ptr<Sonido>()>;

    // `fabrica` makes the player on the thread, with the first request; a null player plays
    // nothing.
    explicit SonidoEnSegundoPlano(Fabrica fabrica);
    // The player is let go on its thread, which ends the sound. One still stuck a second later
    // is left behind with its thread rather than holding up the end of the program.
    ~SonidoEnSegundoPlano() override;
    SonidoEnSegundoPlano(const SonidoEnSegundoPlano &) = delete;
    SonidoEnSegundoPlano &operator=(const SonidoEnSegundoPlano &) = delete;

    void Reproduce(const std::string &archivo) override;

    // Waits, at most `limite`, until the player has dealt with every request made so far;
    // false when it is still busy.
    bool Espera(std::chrono::milliseconds limite);

private:
    struct Estado;
    static void Atiende(const std::shared_ptr<Estado> &estado);

    // Shared with the thread, which may outlive this object.
    std::shared_ptr<Estado> estado_;
    std::thread hilo_;
};

} // namespace telvimar
