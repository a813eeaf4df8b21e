/*
 * Tests the month calendar and date picker logic without drawing anything. This covers the
 * placement of a month's days on a Monday-first grid, the division of a pixel frame into rows and
 * columns, the Spanish initials and titles, which clicks change the selected date, and date
 * arithmetic whose out-of-range parts spill into neighbouring months and years. D builds a date
 * from its parts, and Texto prints one as d/m/yyyy so that failures read as dates.
 */
#include "util/calendario.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace telvimar;
using namespace std::chrono;

namespace {

Fecha D(int a, unsigned m, unsigned d) { return local_days{year{a} / month{m} / day{d}}; }

std::string Texto(Fecha f)
{
    const year_month_day ymd{f};
    return std::to_string(static_cast<unsigned>(ymd.day())) + "/" + std::to_string(static_cast<unsigned>(ymd.month())) +
           "/" + std::to_string(static_cast<int>(ymd.year()));
}

// ColumnaPrimerDia runs 1 to 7 from Monday, and Filas adds one row of initials to the week rows.
// For example, 31 days from a Saturday use two days of the first week, and the remaining 29 need
// five more rows, giving 6 week rows and 7 in all.
TEST(GeometriaMes, LasFilasDependenDeLosDiasYDelDiaEnQueEmpiezaElMes)
{
    const struct {
        int ano, mes;
        int columna, filasSemana;
    } casos[] = {
        {1999, 2, 1, 4},   // 28 days from a Monday
        {1998, 8, 6, 6},   // 31 days from a Saturday
        {1998, 3, 7, 6},   // 31 days from a Sunday
        {1998, 2, 7, 5},   // 28 days from a Sunday
        {2000, 2, 2, 5},   // 29 days from a Tuesday
        {1998, 1, 4, 5},
    };
    for (const auto &c : casos) {
        const GeometriaMes g = CalculaGeometria(PreparaCalendarioMes(c.mes, c.ano), 160, 130);
        EXPECT_EQ(g.ColumnaPrimerDia, c.columna) << c.mes << "/" << c.ano;
        EXPECT_EQ(g.Filas, c.filasSemana + 1) << c.mes << "/" << c.ano;
    }
}

TEST(GeometriaMes, FilasYColumnasRepartenLaCuadriculaDentroDelMarco)
{
    const Calendario cal = PreparaCalendarioMes(8, 1998);  // 7 rows
    // In a 241 x 151 frame, each of the seven columns is (241 - 3) / 7 = 34 pixels wide. Row 0
    // holds the initials, and the days occupy rows 1 to 6 with columns counted from 0.
    const GeometriaMes g = CalculaGeometria(cal, 241, 151);
    EXPECT_EQ(g.AltoFila, 17);  // (151 - 2 - 30) / 7 = 17
    EXPECT_DOUBLE_EQ(g.AnchoColumna, 238.0 / 7);
    EXPECT_EQ(g.CeldaDia(1), g.Celda(1, 5));   // Saturday 1 August
    EXPECT_EQ(g.CeldaDia(31), g.Celda(6, 0));  // Monday 31 August
    // Saturdays (1st to 29th) and Sundays (2nd to 30th) fill rows 1 to 5; Mondays rows 2 to 6.
    EXPECT_EQ(g.PrimeraFilaColumna(5), 1);
    EXPECT_EQ(g.UltimaFilaColumna(5), 5);
    EXPECT_EQ(g.PrimeraFilaColumna(6), 1);
    EXPECT_EQ(g.UltimaFilaColumna(6), 5);
    EXPECT_EQ(g.PrimeraFilaColumna(0), 2);
    EXPECT_EQ(g.UltimaFilaColumna(0), 6);
}

TEST(GeometriaMes, ElTituloNuncaPasaBajoLasFlechas)
{
    const Calendario cal = PreparaSelectorFecha(D(1998, 1, 14));
    const GeometriaMes g = CalculaGeometria(cal, 241, 151);
    // The title area must end left of the arrows, which start at 0.96 x 241 - 32 = 199.36.
    EXPECT_LT(g.ZonaTitulo.x + g.ZonaTitulo.ancho, g.Flechas.x);
    EXPECT_DOUBLE_EQ(g.Flechas.y, 7);  // centred in the 30-pixel band
    EXPECT_DOUBLE_EQ(g.Flechas.x, 0.96 * 241 - 32);
}

TEST(Calendario, InicialesTitulosYColumnasDeLaSemanaEnEspanol)
{
    Calendario cal = PreparaCalendarioMes(1, 1998);
    std::string iniciales;
    for (int k = 0; k < 7; ++k)
        iniciales += InicialColumna(cal, k);
    // Columns start on Monday by default. ColumnaDiaSemana takes weekday numbers where 1 is Sunday
    // and 7 is Saturday.
    EXPECT_EQ(iniciales, "LMMJVSD");
    EXPECT_EQ(ColumnaDiaSemana(cal, 7), 5);  // Saturday
    EXPECT_EQ(ColumnaDiaSemana(cal, 1), 6);  // Sunday
    EXPECT_EQ(TextoTitulo(cal), "enero 1998");
    EXPECT_EQ(TextoTitulo(PreparaSelectorFecha(D(1998, 1, 14))), "miércoles, 14 de enero de 1998");

    // With PrimerDiaSemana set to 1, Sunday takes column 0 and Saturday moves to the last column.
    cal.PrimerDiaSemana = 1;
    EXPECT_EQ(InicialColumna(cal, 0), "D");
    EXPECT_EQ(ColumnaDiaSemana(cal, 7), 6);
}

// August 1998 on 241 x 151 pixels: rows of 17 from y = 30, columns of 34 from x = 1.
TEST(PulsaCalendario, SoloUnDiaDelMesDistintoDelActualCambiaLaFecha)
{
    const double fila = 17, columna = 238.0 / 7;
    // centro gives a cell's centre. The 1st, at row 1 and column 5, lies at x = 1 + 5.5 x 34 = 188
    // and y = 30 + 1.5 x 17 = 55.5.
    const auto centro = [&](int f, int k) { return std::pair{1 + (k + 0.5) * columna, 30 + (f + 0.5) * fila}; };
    const struct {
        const char *que;
        std::pair<double, double> punto;
        std::optional<int> dia;
    } casos[] = {
        {"the 1st", centro(1, 5), 1},
        {"the 31st", centro(6, 0), 31},
        {"Sunday 2nd", centro(1, 6), 2},
        {"empty cell before the 1st", centro(1, 0), std::nullopt},
        {"empty cell after the 31st", centro(6, 1), std::nullopt},
        {"initials row", centro(0, 3), std::nullopt},
        {"title", {120, 15}, std::nullopt},
        {"left frame", {0.5, centro(2, 0).second}, std::nullopt},
        {"below the grid", {120, 149}, std::nullopt},
    };
    // Each case starts from a fresh calendar selected on the 14th. DiaEnPunto reports the day
    // under the point, or nullopt for empty cells, the initials, the title, the frame or the space
    // below the grid. PulsaCalendario returns true only when it changes FechaActual.
    for (const auto &c : casos) {
        Calendario cal = PreparaCalendarioMes(8, 1998);
        cal.FechaActual = D(1998, 8, 14);
        EXPECT_EQ(DiaEnPunto(cal, 241, 151, c.punto.first, c.punto.second), c.dia) << c.que;
        EXPECT_EQ(PulsaCalendario(cal, 241, 151, c.punto.first, c.punto.second), c.dia.has_value()) << c.que;
        EXPECT_EQ(cal.FechaActual, c.dia ? D(1998, 8, static_cast<unsigned>(*c.dia)) : D(1998, 8, 14)) << c.que;
    }

    Calendario cal = PreparaCalendarioMes(8, 1998);
    cal.FechaActual = D(1998, 8, 14);
    const auto [x, y] = centro(3, 4);  // Friday 14th, already selected
    // Clicking the day that is already selected changes nothing and returns false.
    EXPECT_FALSE(PulsaCalendario(cal, 241, 151, x, y));
}

TEST(FechaDePartes, DesbordaComoUnaFechaConstruidaPorPartes)
{
    const struct {
        int a, m, d;
        Fecha esperada;
    } casos[] = {
        {1998, 3, 0, D(1998, 2, 28)},  {1998, 1, 32, D(1998, 2, 1)},  {1998, 13, 1, D(1999, 1, 1)},
        {1998, 0, 15, D(1997, 12, 15)}, {1998, -11, 1, D(1997, 1, 1)}, {1998, -12, 1, D(1996, 12, 1)},
        {1998, 2, 31, D(1998, 3, 3)},   {2000, 2, 31, D(2000, 3, 2)},  {1998, 12, 32, D(1999, 1, 1)},
    };
    // Out-of-range parts spill over. Day 0 is the last day of the previous month, month 0 is
    // December of the year before, month -12 is December two years back, and 31 February is 3
    // March in 1998 but 2 March in leap 2000.
    for (const auto &c : casos)
        EXPECT_EQ(Texto(FechaDePartes(c.a, c.m, c.d)), Texto(c.esperada)) << c.a << " " << c.m << " " << c.d;
}

TEST(MueveFecha, FlechasYPaginasDelSelectorDeFecha)
{
    // The second argument moves by months and the third by days. A month move keeps the day number
    // and lets it spill, so 31 March minus a month becomes 31 February, which is 3 March 1998.
    EXPECT_EQ(Texto(MueveFecha(D(1998, 3, 1), 0, -1)), "28/2/1998");
    EXPECT_EQ(Texto(MueveFecha(D(1998, 12, 28), 0, 7)), "4/1/1999");
    EXPECT_EQ(Texto(MueveFecha(D(1998, 3, 31), -1, 0)), "3/3/1998");
    EXPECT_EQ(Texto(MueveFecha(D(2000, 3, 31), -1, 0)), "2/3/2000");
    EXPECT_EQ(Texto(MueveFecha(D(1998, 1, 31), 1, 0)), "3/3/1998");
    EXPECT_EQ(Texto(MueveFecha(D(1998, 1, 5), -1, 0)), "5/12/1997");
}

} // namespace
