/*
 * Keeps the tips of the day as text numbers 611 up to 610 plus the count read from text 610.
 * Moving past either end wraps round to the other.
 */
#include "desktop/consejos.h"

#include "util/textos.h"
#include "util/titulo.h"

#include <algorithm>

namespace telvimar {

namespace {

int CuentaDeTexto()
{
    int cuenta = 0;
    for (char c : CargaTexto(Consejos::kTextoCuenta)) {
        // Reading stops at the first non-digit, so "12a" gives 12. The 10000 cap stops further
        // digits once it is reached.
        if (c < '0' || c > '9' || cuenta > 10000)
            break;
        cuenta = cuenta * 10 + (c - '0');
    }
    return cuenta;
}

} // namespace

Consejos::Consejos() : Consejos(CuentaDeTexto()) {}

// A count of zero or less, or an unreadable one, leaves a single tip, 611.
Consejos::Consejos(int cuenta) : ultimo_(kTextoCuenta + std::max(cuenta, 1)), actual_(Primero()) {}

void Consejos::Empieza(double r)
{
    const int cuantos = ultimo_ - kTextoCuenta;
    // With 5 tips and r = 0.99 this gives 611 + 4 = 615. The clamp keeps an r outside [0, 1) in
    // range.
    Muestra(Primero() + std::clamp(static_cast<int>(cuantos * r), 0, cuantos - 1));
}

void Consejos::Muestra(int numero)
{
    if (numero <= kTextoCuenta)
        numero = ultimo_;
    else if (numero > ultimo_)
        numero = Primero();
    actual_ = numero;
}

std::string Consejos::Texto() const { return TextoRecurso(actual_, {{"|1", kTitulo}}); }

} // namespace telvimar
