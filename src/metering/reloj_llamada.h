#pragma once

#include "platform/reloj.h"

#include <cstdint>
#include <string>

namespace telvimar {

// Where the call clock paints: the main window's clock label, or the floating bar's while the
// bar is shown. Colours as the settings keep them: red + 256 × green + 65536 × blue.
class LienzoReloj {
public:
    virtual ~LienzoReloj() = default;
    virtual void PonTextoReloj(const std::string &texto) = 0;
    virtual std::string TextoReloj() const = 0;
    virtual void PonColoresReloj(std::uint32_t fondo, std::uint32_t digitos) = 0;
    virtual std::uint32_t ColorFondoReloj() const = 0;
    virtual std::uint32_t ColorDigitosReloj() const = 0;
};

// The call clock: elapsed hours, minutes and seconds of the call, painted into its canvas.
// It measures on the wrapping millisecond tick, so the tick's wrap-around after 49.7 days does
// not disturb a running call.
class cReloj {
public:
    explicit cReloj(const Reloj &reloj) : reloj_(reloj) {}

    // Null paints nowhere.
    void Canvas(LienzoReloj *lienzo) { canvas_ = lienzo; }
    LienzoReloj *Canvas() const { return canvas_; }

    bool EnMarcha() const { return enMarcha_; }
    void EnMarcha(bool enMarcha) { enMarcha_ = enMarcha; }

    // The tick at which the clock reads zero.
    std::uint32_t HoraInicialLong() const { return horaInicialLong_; }
    // Elapsed milliseconds as of the last Refresh.
    std::int32_t HoraActualLong() const { return horaActualLong_; }
    std::string HoraActual() const;
    // The text last painted.
    const std::string &Texto() const { return texto_; }

    // A colour reaches the canvas only when it differs from the canvas's present one.
    void BackColor(std::uint32_t color);
    void ForeColor(std::uint32_t color);

    // Starts the reading at `segundos`: 60 or more count as 59, below 0 as 0.
    void Inicializar(std::int32_t segundos);
    // Starts the reading at `ms`, however long: a call taken up again after a restart.
    void Reanuda(std::int32_t ms);
    // Advances the reading while running, then paints it when its text changed.
    void Refresh();

private:
    const Reloj &reloj_;
    LienzoReloj *canvas_ = nullptr;
    bool enMarcha_ = false;
    std::uint32_t horaInicialLong_ = 0;
    std::int32_t horaActualLong_ = 0;
    std::string texto_;
};

} // namespace telvimar
