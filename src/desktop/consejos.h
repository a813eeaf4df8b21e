#pragma once

#include <string>

namespace telvimar {

// The tips of the day: text 610 holds how many there are, and the tips are the texts that
// follow it. Going past either end comes round to the other.
class Consejos {
public:
    static constexpr int kTextoCuenta = 610;

    // The count from text 610.
    Consejos();
    explicit Consejos(int cuenta);

    int Primero() const { return kTextoCuenta + 1; }
    int Ultimo() const { return ultimo_; }
    int Actual() const { return actual_; }

    // The first tip shown, from r in [0, 1): any tip can come first.
    void Empieza(double r);
    // Makes tip `numero` the current one, wrapping round past either end.
    void Muestra(int numero);
    void Siguiente() { Muestra(actual_ + 1); }
    void Anterior() { Muestra(actual_ - 1); }

    // The current tip with the program's name in it; empty when the number has no text.
    std::string Texto() const;

private:
    int ultimo_;
    int actual_;
};

} // namespace telvimar
