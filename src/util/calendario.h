#pragma once

#include "util/tiempo.h"

#include <cstdint>
#include <optional>
#include <string>

namespace telvimar {

// A one-month calendar drawn on a surface: the date picker and the tariff editor's twelve
// months. This is the part that needs no widgets: the parameters, the month's geometry, the
// hit test of a press and the date arithmetic; the window layer paints from it.
// Sizes are in screen pixels (one pixel is the "p" of the drawing rules).

// Colours as the program stores them, 0x00BBGGRR. A value with the top bit set names a colour
// of the desktop's palette instead; only the tooltip background is used.
inline constexpr std::uint32_t kColorFondoInfo = 0x80000018u;
inline constexpr std::uint32_t kColorNegro = 0x000000u;
inline constexpr std::uint32_t kColorRojo = 0x0000FFu;
inline constexpr std::uint32_t kColorRosa = 0xC0C0FFu;        // RGB 255, 192, 192
inline constexpr std::uint32_t kColorVerde = 0x00FF00u;
inline constexpr std::uint32_t kColorAzulOscuro = 0x800000u;  // RGB 0, 0, 128

constexpr std::uint32_t ColorRGB(int rojo, int verde, int azul)
{
    return static_cast<std::uint32_t>(rojo) | static_cast<std::uint32_t>(verde) << 8 |
           static_cast<std::uint32_t>(azul) << 16;
}

// A font description. An empty name is the desktop's own interface font.
struct Fuente {
    std::string Nombre;
    double Tamano = 8;  // points
    bool Negrita = false;
    bool Cursiva = false;
    std::uint32_t Color = kColorNegro;
};

enum class FormatoTitulo {
    FechaLarga,  // "miércoles, 14 de enero de 1998"
    MesAno,      // "enero 1998"
};

// Bevels of Rectangulo.
enum class Bisel { Ninguno = 0, Realzado = 1, Hundido = 2 };

// The parameters of one calendar surface.
struct Calendario {
    Fecha FechaActual{};  // decides the month shown and, in the date picker, the selected day
    FormatoTitulo Titulo = FormatoTitulo::MesAno;
    int PrimerDiaSemana = 2;  // first column: 1 Sunday, 2 Monday, ...
    int AltoTitulo = 30;
    std::uint32_t ColorTitulo = kColorFondoInfo;
    Fuente FuenteTitulo{"", 8, false, false, kColorNegro};
    Fuente FuenteSemana{"", 8.25, true, false, kColorAzulOscuro};
    std::uint32_t ColorCuadricula = kColorFondoInfo;
    Fuente FuenteDias{"", 8.25, false, false, kColorNegro};
    Bisel EstiloSeleccion = Bisel::Ninguno;
    int AnchoSeleccion = 0;
    std::uint32_t ColorSeleccion = kColorFondoInfo;
    std::uint32_t ColorSabado = kColorFondoInfo;
    std::uint32_t ColorDomingo = kColorFondoInfo;
    int AnchoFlechas = 0;  // the month arrows in the title band; 0 when there are none
    int AltoFlechas = 0;
};

// What a calendar marks besides the day numbers: the tariff editor's months mark the holidays,
// the date picker the selected day.
enum class Marcas { Festivos = 0, Seleccion = -1 };

// One month calendar of the tariff editor, on the 1st of its month.
Calendario PreparaCalendarioMes(int mes, int ano);
// The date picker's calendar, on `hoy`.
Calendario PreparaSelectorFecha(Fecha hoy);

struct Rectangulo {
    double x = 0, y = 0, ancho = 0, alto = 0;
    bool operator==(const Rectangulo &) const = default;
};

// Where everything of the month of FechaActual lies on a surface of the given size.
struct GeometriaMes {
    int ColumnaPrimerDia = 1;  // 1..7, counted from PrimerDiaSemana
    int Dias = 31;             // days in the month
    int Filas = 0;             // the initials row and 4 to 6 week rows
    int AltoFila = 0;
    double AnchoColumna = 0;

    Rectangulo BandaTitulo;    // inside the frame
    Rectangulo Cuadricula;
    // The zone the title is centred in: it never runs under the arrows.
    Rectangulo ZonaTitulo;
    // The arrows' place, when the calendar has arrows.
    Rectangulo Flechas;

    // The cell at a row (0 is the initials row) and a column (0..6).
    Rectangulo Celda(int fila, int columna) const;
    Rectangulo CeldaDia(int dia) const;
    // Rows (from 1) of the first and last week holding a day in that column; 0 when none.
    int PrimeraFilaColumna(int columna) const;
    int UltimaFilaColumna(int columna) const;
};

GeometriaMes CalculaGeometria(const Calendario &calendario, int ancho, int alto);

// The column (0..6) where a weekday falls; `diaSemana` 1 Sunday ... 7 Saturday.
int ColumnaDiaSemana(const Calendario &calendario, int diaSemana);
// The capital initial of the weekday shown in a column: L M M J V S D with Monday first.
std::string InicialColumna(const Calendario &calendario, int columna);
// FechaActual written as the title asks.
std::string TextoTitulo(const Calendario &calendario);

// The day of the month under a press, or none when it lands outside the days of the month
// (the title, the initials row, an empty cell, the frame).
std::optional<int> DiaEnPunto(const Calendario &calendario, int ancho, int alto, double x, double y);
// Hit test of a press: a day other than FechaActual's becomes FechaActual. True when it
// changed, so the caller redraws.
bool PulsaCalendario(Calendario &calendario, int ancho, int alto, double x, double y);

// A date built from parts with the usual overflow: day 0 is the last day of the previous
// month, day 32 of January is 1 February, month 13 is January of the next year.
Fecha FechaDePartes(int ano, int mes, int dia);
// `fecha` moved by whole months and then days, through FechaDePartes: 31 March one month back
// is 3 March (2 March in a leap year).
Fecha MueveFecha(Fecha fecha, int meses, int dias);

std::string NombreMes(int mes);         // "enero"...
std::string NombreDiaSemana(int dia);   // 1 "domingo" ... 7 "sábado"

} // namespace telvimar
