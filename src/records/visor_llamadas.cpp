/*
 * Reads the duration, steps and amount columns of each call line once, when a LineasVisor is
 * built, and keeps them in a vector beside the lines. Range sums then only add stored values.
 * Quita compacts both vectors together so their indexes keep matching. Sums are kept in wide types
 * and are clamped only where they go into narrower fields: the seconds for the panels and header,
 * and the seconds and call count for a Conexion.
 */
#include "records/visor_llamadas.h"

#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "records/conexiones.h"
#include "util/cadenas.h"
#include "util/formato.h"
#include "util/telefono.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace telvimar {

namespace {

// Columns of a call line (from 1).
constexpr int kColDuracion = 56;
// Counted from 1, the duration covers columns 56 to 63, the steps 64 to 69 and the amount 70 to
// 79.
constexpr int kAnchoDuracion = 8;
constexpr int kColPasos = 64;
constexpr int kAnchoPasos = 6;
constexpr int kColImporte = 70;
constexpr int kAnchoImporte = 10;

template <typename T>
T Limita(std::int64_t valor)
{
    // The value is clamped in int64 before narrowing, so 40000 as int16 becomes 32767 instead of
    // wrapping, and a negative sum takes the type's minimum.
    return static_cast<T>(std::clamp<std::int64_t>(valor, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The first number too wide for a column of that many characters.
double MayorDeColumna(int ancho)
{
    // For the 6-wide steps column this is 1e6, so 999999 is taken and 1E6 is not.
    return std::pow(10.0, static_cast<double>(ancho));
}

} // namespace

ValoresLlamada LeeValoresLlamada(std::string_view linea, const Regional &regional)
{
    ValoresLlamada valores;
    valores.segundos = SegundosDuracionLlamada(Columnas(linea, kColDuracion, kAnchoDuracion));
    // A column may hold an exponent ("9E14"): nothing wider than the column can write is taken,
    // so sums of any number of lines stay far from overflowing.
    const auto pasos = LeeNumero(Columnas(linea, kColPasos, kAnchoPasos), regional);
    const bool pasosLegibles = pasos && std::abs(*pasos) < MayorDeColumna(kAnchoPasos);
    if (pasosLegibles)
        valores.pasos = static_cast<std::int64_t>(*pasos);
    const auto importe = LeeNumero(Columnas(linea, kColImporte, kAnchoImporte), regional);
    const bool importeLegible = importe && std::abs(*importe) < MayorDeColumna(kAnchoImporte);
    if (importeLegible)
        valores.importe = *importe;
    // An unreadable line still adds whatever did convert; a column that did not convert adds 0.
    valores.legible = valores.segundos >= 0 && pasosLegibles && importeLegible;
    return valores;
}

void TotalesLlamadas::Suma(const ValoresLlamada &valores)
{
    ++llamadas;
    pasos += valores.pasos;
    // A duration that did not convert (-1) is skipped, but the line still counts as a call.
    if (valores.segundos >= 0)
        segundos += valores.segundos;
    importe += valores.importe;
}

std::array<std::string, 4> TextosPaneles(const TotalesLlamadas &totales, const Regional &regional)
{
    return {AlineaDerecha(FormatoNumero(totales.llamadas, "#,###,##0", regional), 9),
            FormatoDuracionAlineada(Limita<std::int32_t>(totales.segundos)),
            AlineaDerecha(FormatoNumero(totales.pasos, "###,###,##0", regional), 11),
            FormatoMoneda(totales.importe, regional)};
}

LineasVisor::LineasVisor(std::vector<std::string> lineas, const Regional &regional)
    : lineas_(std::move(lineas)), valores_(lineas_.size())
{
    // Header entries keep their defaults and are never summed, because every sum starts at
    // kPrimeraLlamada.
    for (std::size_t i = kPrimeraLlamada; i < lineas_.size(); ++i)
        valores_[i] = LeeValoresLlamada(lineas_[i], regional);
}

void LineasVisor::SumaRango(std::size_t desde, std::size_t hasta, TotalesLlamadas &totales) const
{
    // A range past the end is cut at the last line. On an empty file size()-1 wraps to the largest
    // value, and the loop's own bound stops it.
    hasta = std::min(hasta, lineas_.size() - 1);
    for (std::size_t i = std::max(desde, kPrimeraLlamada); i <= hasta && i < lineas_.size(); ++i)
        totales.Suma(valores_[i]);
}

TotalesLlamadas LineasVisor::Todas() const
{
    TotalesLlamadas totales;
    if (!lineas_.empty())
        SumaRango(kPrimeraLlamada, lineas_.size() - 1, totales);
    return totales;
}

std::size_t LineasVisor::Quita(const std::vector<bool> &quitar)
{
    std::size_t destino = kPrimeraLlamada;
    for (std::size_t i = kPrimeraLlamada; i < lineas_.size(); ++i) {
        // When quitar is shorter than the file, the unflagged tail is kept.
        if (i < quitar.size() && quitar[i])
            continue;
        if (destino != i) {
            lineas_[destino] = std::move(lineas_[i]);
            // Each value moves with its line so that its index still matches.
            valores_[destino] = valores_[i];
        }
        ++destino;
    }
    const std::size_t quitadas = lineas_.size() > destino ? lineas_.size() - destino : 0;
    lineas_.resize(lineas_.size() - quitadas);
    valores_.resize(lineas_.size());
    return quitadas;
}

void LineasVisor::PonTotalesEnCabecera(const TotalesLlamadas &totales, const Regional &regional,
                                       std::string_view mascaraDecimales)
{
    PonTotalesCabecera(lineas_, totales.pasos, totales.llamadas, Limita<std::int32_t>(totales.segundos),
                       totales.importe, regional, mascaraDecimales);
}

void TomaTotales(const TotalesLlamadas &totales, Conexion &conexion)
{
    conexion.TiempoAcumulado = Limita<std::int32_t>(totales.segundos);
    conexion.NumeroLlamadas = Limita<std::int16_t>(totales.llamadas);
    conexion.Gasto = totales.importe;
}

} // namespace telvimar
