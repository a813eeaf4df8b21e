/*
 * Works out month calendars with std::chrono: settings for a month view and for a date picker, the
 * layout of a month grid for a given widget size, the day under a point, and date arithmetic.
 * Weekdays run from 1 for Sunday to 7 for Saturday, and PrimerDiaSemana says which of them takes
 * the first column. Row 0 of the grid holds the weekday initials and the days start at row 1.
 * ColumnaPrimerDia counts from 1, so a month starting in the first column has ColumnaPrimerDia 1.
 * CalculaGeometria is the base that DiaEnPunto and PulsaCalendario use.
 */
#include "util/calendario.h"

#include <array>
#include <cmath>

namespace telvimar {

namespace {

using namespace std::chrono;

// Indexed by month minus 1; kDias is indexed by weekday minus 1, Sunday first.
constexpr std::array<const char *, 12> kMeses = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                                 "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
constexpr std::array<const char *, 7> kDias = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};
// Capital initials, Sunday first.
constexpr std::array<const char *, 7> kIniciales = {"D", "L", "M", "M", "J", "V", "S"};

year_month_day Partes(Fecha fecha) { return year_month_day{fecha}; }

} // namespace

Calendario PreparaCalendarioMes(int mes, int ano)
{
    Calendario c;
    c.FechaActual = FechaDePartes(ano, mes, 1);
    c.Titulo = FormatoTitulo::MesAno;
    c.ColorSabado = kColorRosa;
    c.ColorDomingo = kColorRojo;
    return c;
}

Calendario PreparaSelectorFecha(Fecha hoy)
{
    Calendario c;
    c.FechaActual = hoy;
    c.Titulo = FormatoTitulo::FechaLarga;
    c.EstiloSeleccion = Bisel::Hundido;
    c.AnchoSeleccion = 2;
    c.ColorSeleccion = kColorVerde;
    // Big enough to hit with the mouse.
    c.AnchoFlechas = 32;
    c.AltoFlechas = 16;
    return c;
}

Rectangulo GeometriaMes::Celda(int fila, int columna) const
{
    return {Cuadricula.x + columna * AnchoColumna, Cuadricula.y + static_cast<double>(fila) * AltoFila, AnchoColumna,
            static_cast<double>(AltoFila)};
}

// Day 1 in column 1 has indice 0, which is row 1, column 0; the 8th is row 2, column 0.
Rectangulo GeometriaMes::CeldaDia(int dia) const
{
    const int indice = dia + ColumnaPrimerDia - 2;
    return Celda(indice / 7 + 1, indice % 7);
}

int GeometriaMes::PrimeraFilaColumna(int columna) const
{
    for (int fila = 1; fila < Filas; ++fila) {
        // This inverts CeldaDia. Row 0, the initials row, is never tried, so a return of 0 means
        // the column holds no day.
        const int dia = (fila - 1) * 7 + columna + 2 - ColumnaPrimerDia;
        if (dia >= 1 && dia <= Dias)
            return fila;
    }
    return 0;
}

int GeometriaMes::UltimaFilaColumna(int columna) const
{
    for (int fila = Filas - 1; fila >= 1; --fila) {
        const int dia = (fila - 1) * 7 + columna + 2 - ColumnaPrimerDia;
        if (dia >= 1 && dia <= Dias)
            return fila;
    }
    return 0;
}

int ColumnaDiaSemana(const Calendario &calendario, int diaSemana)
{
    // The double modulo keeps negatives in range: Sunday (1) with a Monday start (2) gives (-1 % 7
    // + 7) % 7 = 6, the last column.
    return ((diaSemana - calendario.PrimerDiaSemana) % 7 + 7) % 7;
}

GeometriaMes CalculaGeometria(const Calendario &calendario, int ancho, int alto)
{
    constexpr int p = 1;
    GeometriaMes g;
    const year_month_day ymd = Partes(calendario.FechaActual);
    const Fecha primero = local_days{ymd.year() / ymd.month() / 1};
    g.Dias = static_cast<int>(static_cast<unsigned>((ymd.year() / ymd.month() / last).day()));
    // c_encoding is 0 for Sunday, so +1 gives the 1-to-7 numbering, and the final +1 makes the
    // column count from 1.
    g.ColumnaPrimerDia = ColumnaDiaSemana(calendario, static_cast<int>(weekday{primero}.c_encoding()) + 1) + 1;
    // One header row plus the week rows: 31 days starting in column 7 give (31 + 5) / 7 + 2 = 7
    // rows; 28 days starting in column 1 give 5.
    g.Filas = (g.Dias + g.ColumnaPrimerDia - 2) / 7 + 2;
    // With alto 200, a title of 30 and 6 rows, each row is (200 - 2 - 30) / 6 = 28. Columns keep
    // their fraction.
    g.AltoFila = static_cast<int>(std::lround(static_cast<double>(alto - 2 * p - calendario.AltoTitulo) / g.Filas));
    g.AnchoColumna = static_cast<double>(ancho - 3 * p) / 7;

    g.BandaTitulo = {p, p, static_cast<double>(ancho - 3 * p), static_cast<double>(calendario.AltoTitulo - 2 * p)};
    g.Cuadricula = {p, static_cast<double>(calendario.AltoTitulo), static_cast<double>(ancho - 3 * p),
                    static_cast<double>(alto - 2 * p - calendario.AltoTitulo)};
    // The title area ends before the arrows. With ancho 230 and arrows 32 wide, the title ends at
    // 183.5 and the arrows start at 188.8, centred in the title's height. Without arrows, Flechas
    // keeps its default.
    const double finTitulo = 0.95 * ancho - calendario.AnchoFlechas - 3 * p;
    g.ZonaTitulo = {3 * p, g.BandaTitulo.y, finTitulo - 3 * p, g.BandaTitulo.alto};
    if (calendario.AnchoFlechas > 0)
        g.Flechas = {0.96 * ancho - calendario.AnchoFlechas,
                     calendario.AltoTitulo / 2.0 - calendario.AltoFlechas / 2.0,
                     static_cast<double>(calendario.AnchoFlechas), static_cast<double>(calendario.AltoFlechas)};
    return g;
}

std::string InicialColumna(const Calendario &calendario, int columna)
{
    // PrimerDiaSemana is 1 to 7, so the index is never negative: with a Monday start, column 6
    // gives "D".
    return kIniciales[static_cast<std::size_t>((calendario.PrimerDiaSemana - 1 + columna) % 7)];
}

std::string NombreMes(int mes)
{
    return mes >= 1 && mes <= 12 ? kMeses[static_cast<std::size_t>(mes - 1)] : "";
}

std::string NombreDiaSemana(int dia)
{
    return dia >= 1 && dia <= 7 ? kDias[static_cast<std::size_t>(dia - 1)] : "";
}

std::string TextoTitulo(const Calendario &calendario)
{
    const year_month_day ymd = Partes(calendario.FechaActual);
    const std::string mes = NombreMes(static_cast<int>(static_cast<unsigned>(ymd.month())));
    const std::string ano = std::to_string(static_cast<int>(ymd.year()));
    if (calendario.Titulo == FormatoTitulo::MesAno)
        return mes + " " + ano;
    const int dia = static_cast<int>(weekday{calendario.FechaActual}.c_encoding()) + 1;
    return NombreDiaSemana(dia) + ", " + std::to_string(static_cast<unsigned>(ymd.day())) + " de " + mes + " de " + ano;
}

std::optional<int> DiaEnPunto(const Calendario &calendario, int ancho, int alto, double x, double y)
{
    constexpr int p = 1;
    const GeometriaMes g = CalculaGeometria(calendario, ancho, alto);
    // A widget too small for any row or column would divide by zero below.
    if (g.AltoFila <= 0 || g.AnchoColumna <= 0)
        return std::nullopt;
    // Points on the initials row, in the title or in the border margins hit no day.
    const bool dentro = y > calendario.AltoTitulo + g.AltoFila && y < alto - 3 * p && x > p && x < ancho - 3 * p;
    if (!dentro)
        return std::nullopt;
    const int fila = static_cast<int>(std::floor((y - calendario.AltoTitulo) / g.AltoFila));
    const int columna = static_cast<int>(std::floor((x - p) / g.AnchoColumna));
    // Blank cells before day 1 or after the last day give a number outside 1 to Dias: with
    // ColumnaPrimerDia 3, row 1 column 0 gives -1 and column 2 gives 1.
    const int dia = (fila - 1) * 7 + columna + 1 - g.ColumnaPrimerDia + 1;
    if (dia < 1 || dia > g.Dias)
        return std::nullopt;
    return dia;
}

bool PulsaCalendario(Calendario &calendario, int ancho, int alto, double x, double y)
{
    const std::optional<int> dia = DiaEnPunto(calendario, ancho, alto, x, y);
    const year_month_day ymd = Partes(calendario.FechaActual);
    // True only when the date changes: a miss or the day already shown gives false. Year and month
    // are kept.
    if (!dia || static_cast<unsigned>(ymd.day()) == static_cast<unsigned>(*dia))
        return false;
    calendario.FechaActual = local_days{ymd.year() / ymd.month() / day(static_cast<unsigned>(*dia))};
    return true;
}

Fecha FechaDePartes(int ano, int mes, int dia)
{
    const int meses = ano * 12 + (mes - 1);
    // Floor division folds months outside 1 to 12 into the year: mes 13 is January of the next
    // year, and a total of -1 months gives year -1, month 12.
    const int anoReal = meses >= 0 ? meses / 12 : (meses - 11) / 12;
    const int mesReal = meses - anoReal * 12 + 1;
    // The day is added to the first of the month, so 0 is the previous month's last day and 32 in
    // a 31-day month is the next month's first.
    return local_days{year{anoReal} / month{static_cast<unsigned>(mesReal)} / 1} + days{dia - 1};
}

Fecha MueveFecha(Fecha fecha, int meses, int dias)
{
    const year_month_day ymd = Partes(fecha);
    // Months are moved before days and the day number is kept, so the 31st moved one month into a
    // 30-day month lands on the first of the month after.
    return FechaDePartes(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())) + meses,
                         static_cast<int>(static_cast<unsigned>(ymd.day())) + dias);
}

} // namespace telvimar
