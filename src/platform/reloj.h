#pragma once

#include "util/tiempo.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace telvimar {

// The program's only source of time: a 32-bit millisecond tick that wraps around (differences
// are taken in two's-complement arithmetic) and the local date and time.
class Reloj {
public:
    virtual ~Reloj() = default;
    virtual std::uint32_t Tick() const = 0;
    virtual FechaHora Ahora() const = 0;
    // The wall clock to the millisecond; by default the local time read as an instant.
    virtual InstanteMs AhoraMs() const { return InstanteMs{Ahora().time_since_epoch()}; }
    Fecha Hoy() const { return std::chrono::floor<std::chrono::days>(Ahora()); }
    // The machine's boot the tick counts from: a tick, a process id or a dial-up service's
    // number means nothing in another one. Empty when the system does not say.
    virtual std::string Arranque() const = 0;
};

// Milliseconds from `desde` to `hasta` on the wrapping tick.
inline std::int32_t MsEntre(std::uint32_t desde, std::uint32_t hasta)
{
    return static_cast<std::int32_t>(hasta - desde);
}

class RelojSistema final : public Reloj {
public:
    std::uint32_t Tick() const override;
    FechaHora Ahora() const override;
    InstanteMs AhoraMs() const override;
    std::string Arranque() const override;
};

// A clock that moves only when told to: days of calls run in milliseconds in tests.
class RelojManual final : public Reloj {
public:
    explicit RelojManual(FechaHora inicio, std::uint32_t tickInicial = 0)
        : ahora_(inicio), tick_(tickInicial) {}

    std::uint32_t Tick() const override { return tick_; }
    FechaHora Ahora() const override { return ahora_; }
    // Its local time read as an instant, milliseconds included.
    InstanteMs AhoraMs() const override { return InstanteMs{ahora_.time_since_epoch() + subsegundo_}; }

    // Moves tick and wall time together.
    void Avanza(std::chrono::milliseconds ms)
    {
        tick_ += static_cast<std::uint32_t>(ms.count());
        subsegundo_ += ms;
        ahora_ += std::chrono::duration_cast<std::chrono::seconds>(subsegundo_);
        subsegundo_ %= std::chrono::seconds(1);
    }
    // Moves only the wall time, as when the user changes the system clock.
    void CambiaHora(FechaHora nueva) { ahora_ = nueva; subsegundo_ = {}; }
    std::string Arranque() const override { return arranque_; }
    // The machine has been started again.
    void Rearranca(std::string arranque) { arranque_ = std::move(arranque); }

private:
    std::string arranque_ = "arranque-1";
    FechaHora ahora_;
    std::chrono::milliseconds subsegundo_{0};
    std::uint32_t tick_;
};

} // namespace telvimar
