/*
 * Checks how the values of call lines are read, and checks LineasVisor, which holds a call file's
 * lines: a fixed header followed by the calls, which start at kPrimeraLlamada. Totals are summed
 * from the calls alone, and lines can be removed without touching the header. The header's total
 * columns are rewritten in place, and totals pass on to a Conexion and to the panel texts.
 */
#include "records/visor_llamadas.h"

#include "apoyo/archivo_llamadas_ejemplo.h"
#include "records/conexiones.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace telvimar;
using ::testing::ElementsAre;

namespace {

const Regional kEs = Regional::Referencia();

// Builds a call line in which only the duration, steps and amount vary.
std::string LineaLlamada(std::string_view duracion, std::string_view pasos, std::string_view importe)
{
    return prueba::LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "10:01:05", duracion, pasos, importe);
}

// A header whose totals say nothing true, then three calls; the second one's duration does not
// convert.
std::vector<std::string> Archivo()
{
    std::vector<std::string> lineas = prueba::CabeceraAncha("01/12/2026 - 28/02/2027");
    PonTotalesCabecera(lineas, 999, 99, 9999, 99.0, kEs, ".00");
    lineas.push_back(LineaLlamada("00:01:05", "3", "0,27"));
    lineas.push_back(LineaLlamada("xx:01:05", "1.200", "108,00"));
    lineas.push_back(LineaLlamada("01:00:00", "10", "0,90"));
    return lineas;
}

} // namespace

TEST(LeeValoresLlamada, LeeCadaColumnaYLoQueNoConvierteNoCuenta)
{
    struct Caso {
        std::string linea;
        std::int64_t pasos;
        std::int32_t segundos;
        double importe;
    };
    // A duration that fails gives -1, and bad steps or a bad amount give 0. 12.345 and 1.111,11
    // carry the regional thousands dot. A day prefix counts whole days: 4 × 86400 + 4 × 3600 + 10
    // × 60.
    const Caso casos[] = {
        {LineaLlamada("00:01:05", "3", "0,27"), 3, 65, 0.27},
        {LineaLlamada("01:02:03", "12.345", "1.111,11"), 12345, 3723, 1111.11},
        {LineaLlamada("xx:01:05", "2", "0,18"), 2, -1, 0.18},
        {LineaLlamada("00:00:10", "abc", "???"), 0, 10, 0},
        {LineaLlamada(" 4d04:10", "1", "0,09"), 1, 4 * 86400 + 4 * 3600 + 600, 0.09},
        // Wider than the column could write: an exponent never reaches the sums.
        {LineaLlamada("00:00:10", "9E14", "9E99"), 0, 10, 0},
        {LineaLlamada("00:00:10", "9E5", "9E8"), 900000, 10, 9e8},
        {"corta", 0, -1, 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.linea);
        const ValoresLlamada v = LeeValoresLlamada(caso.linea, kEs);
        EXPECT_EQ(v.pasos, caso.pasos);
        EXPECT_EQ(v.segundos, caso.segundos);
        EXPECT_DOUBLE_EQ(v.importe, caso.importe);
    }
}

TEST(LineasVisor, SumaSoloLasLlamadasYCuentaLaQueNoConvierte)
{
    const LineasVisor lineas(Archivo(), kEs);
    TotalesLlamadas soloCabecera;
    // Both bounds are included: 0 to 8 is the whole header, and 5 to 10 reaches the calls at 9 and
    // 10.
    lineas.SumaRango(0, 8, soloCabecera);
    EXPECT_EQ(soloCabecera, TotalesLlamadas{});

    TotalesLlamadas dos;
    lineas.SumaRango(5, 10, dos);
    // The call whose duration failed still adds one call and its steps, but no seconds: 65 s and 3
    // + 1200 = 1203 steps.
    EXPECT_EQ(dos.llamadas, 2);
    EXPECT_EQ(dos.pasos, 1203);
    EXPECT_EQ(dos.segundos, 65);
    EXPECT_DOUBLE_EQ(dos.importe, 108.27);

    const TotalesLlamadas todas = lineas.Todas();
    EXPECT_EQ(todas.llamadas, 3);
    EXPECT_EQ(todas.pasos, 1213);
    EXPECT_EQ(todas.segundos, 3665);
}

TEST(LineasVisor, QuitaLlamadasPeroNuncaLaCabecera)
{
    LineasVisor lineas(Archivo(), kEs);
    std::vector<bool> quitar(lineas.Cuantas(), true);
    quitar[10] = false;
    EXPECT_EQ(lineas.Quita(quitar), 2u);
    ASSERT_EQ(lineas.Cuantas(), 10u);
    EXPECT_EQ(lineas.Linea(9), LineaLlamada("xx:01:05", "1.200", "108,00"));
    EXPECT_EQ(lineas.Todas().pasos, 1200);
    EXPECT_EQ(lineas.Linea(0), Archivo()[0]);
}

TEST(LineasVisor, LosTotalesVanASusColumnasYElPeriodoSeQueda)
{
    LineasVisor lineas(Archivo(), kEs);
    lineas.PonTotalesEnCabecera(lineas.Todas(), kEs, ".00");
    // Each total is right-aligned within the first 34 characters with thousands dots. 3665 s shows
    // as 01:01:05, and 0,27 + 108,00 + 0,90 as 109,17. The period at column 56 stays, and every
    // line keeps kAnchoLinea characters.
    EXPECT_EQ(lineas.Linea(2).substr(0, 34), "Total Pasos...........:      1.213");
    EXPECT_EQ(lineas.Linea(2).substr(56, 23), "01/12/2026 - 28/02/2027");
    EXPECT_EQ(lineas.Linea(3).substr(0, 34), "Total Llamadas........:          3");
    EXPECT_EQ(lineas.Linea(4).substr(0, 34), "Tiempo Conexion.......:   01:01:05");
    EXPECT_EQ(lineas.Linea(5).substr(0, 34), "Importe Total.........:     109,17");
    for (const std::string &linea : lineas.Lineas())
        EXPECT_EQ(LongitudCaracteres(linea), static_cast<std::size_t>(kAnchoLinea));
}

TEST(LineasVisor, MasDe32767LlamadasYPasosNoDesbordan)
{
    std::vector<std::string> texto = Archivo();
    texto.resize(LineasVisor::kPrimeraLlamada);
    // 40000 calls of 9 steps and 60 s each give 360000 steps, 2400000 s or 666:40:00, and 40000 ×
    // 0,81 = 32.400,00.
    texto.insert(texto.end(), 40000, LineaLlamada("00:01:00", "9", "0,81"));
    const LineasVisor lineas(std::move(texto), kEs);
    const TotalesLlamadas todas = lineas.Todas();
    EXPECT_EQ(todas.llamadas, 40000);
    EXPECT_EQ(todas.pasos, 360000);
    EXPECT_EQ(todas.segundos, 2400000);
    EXPECT_THAT(TextosPaneles(todas, kEs), ElementsAre("   40.000", "  666:40:00", "    360.000", "32.400,00\u00a0€"));

    Conexion conexion;
    TomaTotales(todas, conexion);
    // The connection's call count stops at 32767, while time and money keep their full values.
    EXPECT_EQ(conexion.NumeroLlamadas, 32767);
    EXPECT_EQ(conexion.TiempoAcumulado, 2400000);
    EXPECT_FLOAT_EQ(conexion.Gasto, 32400.0f);
}
