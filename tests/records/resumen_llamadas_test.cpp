/*
 * Checks how call files become summaries. LeeLlamada parses one fixed-width line into a call with
 * start and end instants. ResumePeriodo gathers a file's calls into per-day and period totals and
 * counts the lines it cannot read, and ResumeLlamadas does the same for each numbered file that
 * ArchivosPeriodos lists. PrevisionPeriodo projects a period's spend, and TextoCsv and EscribeCsv
 * export the parsed calls; each test writes its files into a temporary directory.
 */
#include "records/resumen_llamadas.h"

#include "apoyo/archivo_llamadas_ejemplo.h"
#include "apoyo/temporal.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "records/exportacion_csv.h"
#include "util/cadenas.h"
#include "util/formato.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace telvimar;
using namespace std::chrono;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeArchivoDeLlamadas;
using telvimar::prueba::LineaDeLlamada;
using ::testing::ElementsAre;

namespace {

// These regional settings serve every test here; under them amounts are read with a decimal comma,
// as in 0,27, and steps with a thousands dot, as in 1.208.
const Regional kEs = Regional::Referencia();
// 0,09 a step, as the lines of these files say.
constexpr CostePaso kCoste{0.075, 1.2};

// Builds a calendar day, so that expected instants can be written as F(2026, 12, 13) + 10h.
constexpr Fecha F(int a, unsigned m, unsigned d)
{
    return local_days{year{a} / month{m} / day{d}};
}

} // namespace

TEST(LeeLlamada, UnaLlamadaPasadaLaMedianocheTerminaAlDiaSiguiente)
{
    // In the third case the end is 00:00:00 on the next day even though the duration reads zero.
    // In the fourth, a duration of two days and two hours carries the end from 10:00 on the 13th
    // to 12:00 on the 15th, which the clock columns alone would not give.
    const struct {
        std::string linea;
        FechaHora inicio;
        FechaHora fin;
    } casos[] = {
        {LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", "0,27"),
         F(2026, 12, 13) + 10h, F(2026, 12, 13) + 10h + 65s},
        {LineaDeLlamada("Internet", "Normal", "13/12/2026", "23:50:00", "00:20:00", "00:30:00", "8", "0,72"),
         F(2026, 12, 13) + 23h + 50min, F(2026, 12, 14) + 20min},
        {LineaDeLlamada("Internet", "Normal", "13/12/2026", "23:59:59", "00:00:00", "00:00:00", "1", "0,09"),
         F(2026, 12, 13) + 23h + 59min + 59s, F(2026, 12, 14)},
        {LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "12:00:00", " 2d02:00", "900", "81,00"),
         F(2026, 12, 13) + 10h, F(2026, 12, 15) + 12h},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.linea);
        const auto llamada = LeeLlamada(caso.linea, kEs);
        ASSERT_TRUE(llamada);
        EXPECT_EQ(llamada->conexion, "Internet");
        EXPECT_EQ(llamada->tarifa, "Normal");
        EXPECT_EQ(llamada->inicio, caso.inicio);
        EXPECT_EQ(llamada->fin, caso.fin);
    }
}

// The date stays day/month/year under en_US, so 03/12/2026 is 3 December, while the amount follows
// the locale and 0.27 reads as 0.27.
TEST(LeeLlamada, LaFechaEsDiaMesAnoAunqueElLocaleLasOrdeneDeOtroModo)
{
    const Regional eeuu = Regional::DeNombres("en_US", "en_US");
    const auto llamada = LeeLlamada(
        LineaDeLlamada("Internet", "Normal", "03/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", "0.27"), eeuu);
    ASSERT_TRUE(llamada);
    EXPECT_EQ(llamada->inicio, F(2026, 12, 3) + 10h);
    EXPECT_DOUBLE_EQ(llamada->valores.importe, 0.27);
}

TEST(LeeLlamada, UnaLineaDanadaNoSeLee)
{
    // Each case spoils one column in turn, from the date through to an empty amount, and then come
    // a full-width blank line and a short one; none of them may be read.
    const std::string casos[] = {
        LineaDeLlamada("Internet", "Normal", "3x/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", "0,27"),
        LineaDeLlamada("Internet", "Normal", "13/12/2026", "1a:00:00", "10:01:05", "00:01:05", "3", "0,27"),
        LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "10:01:xx", "00:01:05", "3", "0,27"),
        LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "10:01:05", "xx:01:05", "3", "0,27"),
        LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "10:01:05", "00:01:05", "tres", "0,27"),
        LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", ""),
        std::string(kAnchoLinea, ' '),
        "corta",
    };
    for (const std::string &linea : casos) {
        SCOPED_TRACE(linea);
        EXPECT_FALSE(LeeLlamada(linea, kEs));
    }
}

TEST(ResumePeriodo, CadaLlamadaCuentaEnElDiaEnQueEmpezoYLasDanadasSeCuentanAparte)
{
    const DirectorioTemporal dir;
    // 'basura' and the 14th's bad duration are the two unreadable lines, so no 14th appears. The
    // 12th gets the 23:50 call, though it ends on the 13th, plus the 09:00 call written last: 1800
    // + 30 = 1830 s and 8 + 2 = 10 steps. The 13th gets 75 s and 4 steps.
    EscribeArchivoDeLlamadas(
        dir / "Internet000.LOG", "01/12/2026 - 31/12/2026",
        {LineaDeLlamada("Internet", "Normal", "12/12/2026", "23:50:00", "00:20:00", "00:30:00", "8", "0,72"),
         LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", "0,27"), "basura",
         LineaDeLlamada("Internet", "Normal", "13/12/2026", "11:00:00", "11:00:10", "00:00:10", "1", "0,09"),
         LineaDeLlamada("Internet", "Normal", "14/12/2026", "10:00:00", "10:01:05", "xx:01:05", "3", "0,27"),
         LineaDeLlamada("Internet", "Normal", "12/12/2026", "09:00:00", "09:00:30", "00:00:30", "2", "0,18")});
    const PeriodoResumen periodo = ResumePeriodo(dir / "Internet000.LOG", kEs, kCoste);
    EXPECT_EQ(periodo.error, "");
    EXPECT_EQ(periodo.inicio, F(2026, 12, 1));
    EXPECT_EQ(periodo.ultimoDia, F(2026, 12, 31));
    EXPECT_EQ(periodo.ilegibles, 2);
    // Only days with a readable call appear, and they come in date order whatever the order of the
    // file.
    ASSERT_EQ(periodo.dias.size(), 2u);
    EXPECT_EQ(periodo.dias[0].dia, F(2026, 12, 12));
    EXPECT_EQ(periodo.dias[0].totales.llamadas, 2);
    EXPECT_EQ(periodo.dias[0].totales.pasos, 10);
    EXPECT_EQ(periodo.dias[0].totales.segundos, 1830);
    EXPECT_NEAR(periodo.dias[0].totales.importe, 0.72 + 0.18, 1e-9);
    EXPECT_EQ(periodo.dias[1].dia, F(2026, 12, 13));
    EXPECT_EQ(periodo.dias[1].totales.llamadas, 2);
    EXPECT_EQ(periodo.dias[1].totales.pasos, 4);
    EXPECT_EQ(periodo.dias[1].totales.segundos, 75);
    EXPECT_EQ(periodo.totales.llamadas, 4);
    EXPECT_EQ(periodo.llamadas.size(), 4u);
    EXPECT_EQ(TextoIlegibles(periodo.ilegibles), "2 líneas ilegibles");
    EXPECT_EQ(TextoIlegibles(1), "1 línea ilegible");
}

// Each line's amount is rounded on its own: added up they drift from the steps' money, which the
// connection's totals and the file's header show.
TEST(ResumePeriodo, ElImporteEsElDeLosPasosRedondeadoUnaVezComoEnLaCabecera)
{
    const DirectorioTemporal dir;
    const CostePaso coste{0.1, 1.157};  // 0,1157 a step: a line of one step says 0,12
    std::vector<std::string> lineas;
    for (int i = 0; i < 3; ++i)
        lineas.push_back(LineaDeLlamada("Internet", "Normal", "13/12/2026", "10:00:00", "10:00:10", "00:00:10", "1", "0,12"));
    // 1197 steps at 0,1157 a step give 138,4929, which the line writes as 138,49.
    lineas.push_back(LineaDeLlamada("Internet", "Normal", "14/12/2026", "10:00:00", "10:30:00", "00:30:00", "1.197", "138,49"));
    EscribeArchivoDeLlamadas(dir / "Internet.LOG", "01/12/2026 - 31/12/2026", lineas);
    const PeriodoResumen periodo = ResumePeriodo(dir / "Internet.LOG", kEs, coste);
    ASSERT_EQ(periodo.dias.size(), 2u);
    // Three one-step lines add up to 0,36, but 3 × 0,1157 = 0,3471 rounds to 0,35.
    EXPECT_THAT(FormatoMoneda(periodo.dias[0].totales.importe, kEs), ::testing::StartsWith("0,35")) << "not 0,36";
    // The period's 1200 steps give 138,84, where adding the lines' rounded amounts, 0,36 + 138,49,
    // would give 138,85.
    EXPECT_THAT(FormatoMoneda(periodo.totales.importe, kEs), ::testing::StartsWith("138,84")) << "not 138,85";
    EXPECT_EQ(FormatoMoneda(coste.De(periodo.totales.pasos), kEs), FormatoMoneda(periodo.totales.importe, kEs));
}

TEST(ResumePeriodo, UnArchivoQueNoSeLeeLoDiceYNoCuentaNada)
{
    const DirectorioTemporal dir;
    const PeriodoResumen periodo = ResumePeriodo(dir / "NoEsta.LOG", kEs, kCoste);
    EXPECT_NE(periodo.error, "");
    EXPECT_EQ(periodo.totales, TotalesLlamadas{});
}

TEST(ArchivosPeriodos, LosNumeradosAnterioresDelMasViejoAlActual)
{
    const DirectorioTemporal dir;
    for (const char *nombre : {"Internet.LOG", "Internet000.LOG", "Internet001.LOG", "Internet003.LOG",
                               "Internet004.LOG", "Otra002.LOG"})
        EscribeArchivoDeLlamadas(dir / nombre, "01/12/2026 - 31/12/2026", {});
    // Starting from Internet003, the unnumbered Internet.LOG comes first, then each numbered file
    // up to that one. Internet002 is absent, Otra002 has another name and Internet004 comes after,
    // so none of them is listed. An unnumbered file lists only itself, and a missing one lists
    // nothing.
    EXPECT_THAT(ArchivosPeriodos(dir / "Internet003.LOG"),
                ElementsAre(dir / "Internet.LOG", dir / "Internet000.LOG", dir / "Internet001.LOG",
                            dir / "Internet003.LOG"));
    EXPECT_THAT(ArchivosPeriodos(dir / "Internet.LOG"), ElementsAre(dir / "Internet.LOG"));
    EXPECT_THAT(ArchivosPeriodos(dir / "NoEsta.LOG"), ElementsAre());

    // Numbers sort by value even past three digits, giving 998, 999, 1000, where text order would
    // put Cuenta1000 first.
    for (const char *nombre : {"Cuenta998", "Cuenta999", "Cuenta1000"})
        EscribeArchivoDeLlamadas(dir / nombre, "01/12/2026 - 31/12/2026", {});
    EXPECT_THAT(ArchivosPeriodos(dir / "Cuenta1000"),
                ElementsAre(dir / "Cuenta998", dir / "Cuenta999", dir / "Cuenta1000"));
}

TEST(ResumeLlamadas, CadaArchivoNumeradoEsUnPeriodo)
{
    const DirectorioTemporal dir;
    EscribeArchivoDeLlamadas(
        dir / "Internet000.LOG", "01/11/2026 - 30/11/2026",
        {LineaDeLlamada("Internet", "Normal", "30/11/2026", "23:00:00", "01:00:00", "02:00:00", "40", "3,60")});
    EscribeArchivoDeLlamadas(
        dir / "Internet001.LOG", "01/12/2026 - 31/12/2026",
        {LineaDeLlamada("Internet", "Normal", "01/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", "0,27")});
    // Starting from Internet001, the earlier Internet000 is read too, one period per file. The
    // call from 23:00 on 30/11 to 01:00 stays on 30 November.
    const auto periodos = ResumeLlamadas(dir / "Internet001.LOG", kEs, kCoste);
    ASSERT_EQ(periodos.size(), 2u);
    EXPECT_EQ(periodos[0].inicio, F(2026, 11, 1));
    ASSERT_EQ(periodos[0].dias.size(), 1u);
    EXPECT_EQ(periodos[0].dias[0].dia, F(2026, 11, 30));
    EXPECT_NEAR(periodos[0].totales.importe, 3.60, 1e-9);
    EXPECT_EQ(periodos[1].inicio, F(2026, 12, 1));
    EXPECT_NEAR(periodos[1].totales.importe, 0.27, 1e-9);
}

TEST(PrevisionPeriodo, ElRitmoDeLosDiasPasadosHastaElFinDelPeriodo)
{
    PeriodoResumen periodo;
    periodo.inicio = F(2026, 12, 1);
    periodo.ultimoDia = F(2026, 12, 30);
    periodo.totales.importe = 10;
    // 1 to 30 December is 30 days. By the 10th, 10 days have passed, so 10 / 10 × 30 = 30, and on
    // the last day the projection is the spend so far. Dates outside the period give no
    // projection.
    EXPECT_DOUBLE_EQ(*PrevisionPeriodo(periodo, F(2026, 12, 10)), 30);
    EXPECT_DOUBLE_EQ(*PrevisionPeriodo(periodo, F(2026, 12, 30)), 10);
    EXPECT_FALSE(PrevisionPeriodo(periodo, F(2026, 11, 30)));
    EXPECT_FALSE(PrevisionPeriodo(periodo, F(2026, 12, 31)));
}

TEST(TextoCsv, ComillasComasYNumerosSinLocale)
{
    const DirectorioTemporal dir;
    EscribeArchivoDeLlamadas(
        dir / "Casa.LOG", "01/12/2026 - 31/12/2026",
        {LineaDeLlamada("Casa, fibra", "Tarifa \"A\"", "13/12/2026", "23:50:00", "00:20:00", "00:30:00", "1.208",
                        "108,72"),
         LineaDeLlamada("Móvil", "Normal", "14/12/2026", "10:00:00", "10:01:05", "00:01:05", "3", "0,27")});
    const PeriodoResumen periodo = ResumePeriodo(dir / "Casa.LOG", kEs, kCoste);
    // Fields holding a comma or a quote are quoted, with inner quotes doubled. Instants are ISO
    // 8601, and 1.208 and 108,72 come out as 1208 and 108.72, without regional separators. Rows
    // end in CRLF.
    EXPECT_EQ(TextoCsv(periodo.llamadas),
              "conexion,tarifa,inicio,final,segundos,pasos,importe\r\n"
              "\"Casa, fibra\",\"Tarifa \"\"A\"\"\",2026-12-13T23:50:00,2026-12-14T00:20:00,1800,1208,108.72\r\n"
              "M\xC3\xB3vil,Normal,2026-12-14T10:00:00,2026-12-14T10:01:05,65,3,0.27\r\n");

    std::error_code error;
    // The file holds exactly TextoCsv's bytes, read in binary mode so CRLF survives. A missing
    // folder makes EscribeCsv return false with the error set.
    ASSERT_TRUE(EscribeCsv(dir / "casa.csv", periodo.llamadas, error)) << error.message();
    std::ifstream leido(dir / "casa.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(leido), {}), TextoCsv(periodo.llamadas));
    EXPECT_FALSE(EscribeCsv(dir / "no" / "hay.csv", periodo.llamadas, error));
    EXPECT_TRUE(error);
}
