#pragma once

#include "util/regional.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace telvimar {

struct Conexion;

// What one call line of a call file counts in the viewer.
struct ValoresLlamada {
    std::int64_t pasos = 0;     // 0 when the column is not a number
    std::int32_t segundos = -1; // -1 when the duration does not convert
    double importe = 0;         // 0 when the column is not a number
    bool legible = true;        // false when any of the three columns did not convert
};
ValoresLlamada LeeValoresLlamada(std::string_view linea, const Regional &regional);

// Sums of call lines. Wider than the record's fields, so that no file overflows them.
struct TotalesLlamadas {
    std::int64_t llamadas = 0;
    std::int64_t pasos = 0;
    std::int64_t segundos = 0; // of the lines whose duration converts
    double importe = 0;

    void Suma(const ValoresLlamada &valores);
    bool operator==(const TotalesLlamadas &) const = default;
};

// The four status panels of the viewer for a selection's totals: "Llamadas", "Duración",
// "Pasos", "Importe".
std::array<std::string, 4> TextosPaneles(const TotalesLlamadas &totales, const Regional &regional);

// The lines of a call file as the viewer holds them, with the values of its call lines read
// once when loaded, so that sums over the whole file stay quick.
class LineasVisor {
public:
    // Lines 1 to 9 are the header; the call lines follow.
    static constexpr std::size_t kPrimeraLlamada = 9;

    LineasVisor() = default;
    LineasVisor(std::vector<std::string> lineas, const Regional &regional);

    const std::vector<std::string> &Lineas() const { return lineas_; }
    std::size_t Cuantas() const { return lineas_.size(); }
    const std::string &Linea(std::size_t i) const { return lineas_[i]; }
    bool EsLlamada(std::size_t i) const { return i >= kPrimeraLlamada && i < lineas_.size(); }

    // Sums of the call lines from `desde` to `hasta` (both included; header lines count nothing).
    void SumaRango(std::size_t desde, std::size_t hasta, TotalesLlamadas &totales) const;
    // Sums of every call line.
    TotalesLlamadas Todas() const;
    // Removes the call lines marked in `quitar` (one flag a line; header lines stay whatever
    // their flag). Returns how many went.
    std::size_t Quita(const std::vector<bool> &quitar);
    // The totals of every call line written into the header.
    void PonTotalesEnCabecera(const TotalesLlamadas &totales, const Regional &regional,
                              std::string_view mascaraDecimales);

private:
    std::vector<std::string> lineas_;
    std::vector<ValoresLlamada> valores_; // one per line; header lines count nothing
};

// The viewer's totals replace the record's. A count or time too large for the record's fields
// keeps the largest value they hold.
void TomaTotales(const TotalesLlamadas &totales, Conexion &conexion);

} // namespace telvimar
