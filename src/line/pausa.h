#pragma once

#include "platform/reloj.h"

#include <cstdint>
#include <functional>

namespace telvimar {

// A pause between modem commands that leaves the program running: until the time has passed on
// the program's clock, `atiende` is called over and over to serve the window (repaint, the
// one-second tick) for a moment each time.
class Pausa {
public:
    Pausa(const Reloj &reloj, std::function<void()> atiende) : reloj_(&reloj), atiende_(std::move(atiende)) {}

    void Espera(std::int32_t ms) const
    {
        EsperaHasta(ms, [] { return false; });
    }

    // The same pause, ended early once `listo` (asked before each moment) gives true; false
    // when the time ran out first.
    bool EsperaHasta(std::int32_t ms, const std::function<bool()> &listo) const
    {
        const std::uint32_t inicio = reloj_->Tick();
        for (;;) {
            if (listo())
                return true;
            if (MsEntre(inicio, reloj_->Tick()) >= ms)
                return false;
            atiende_();
        }
    }

private:
    const Reloj *reloj_;
    std::function<void()> atiende_;
};

} // namespace telvimar
