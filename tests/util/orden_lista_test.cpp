/*
 * Checks the sorting helpers of a list view. ValorParaOrden turns a cell's text into a number
 * according to its column kind under a Regional. VersionAnterior orders dotted version strings
 * part by part. OrdenaAscendente keeps one sort direction shared by every column. Each test feeds
 * fixed inputs and compares the results.
 */
#include "util/orden_lista.h"

#include <gtest/gtest.h>

using namespace telvimar;

TEST(ValorParaOrden, LeeCadaClaseComoElIdiomaLaEscribe)
{
    const Regional es = Regional::Referencia();
    struct Caso {
        const char *texto;
        ClaseColumna clase;
        double valor;
    };
    const Caso casos[] = {
        {"  1.234,56", ClaseColumna::Numero, 1235},
        {"9", ClaseColumna::Numero, 9},
        {"10", ClaseColumna::Numero, 10},
        {"", ClaseColumna::Numero, 0},
        {"abc", ClaseColumna::Numero, 0},
        {"4.0.950.0", ClaseColumna::Numero, 409500},
        {"1:05:00", ClaseColumna::Duracion, 3900},
        {"0:59:59", ClaseColumna::Duracion, 3599},
        {"100:00:00", ClaseColumna::Duracion, 360000},
        {"", ClaseColumna::Duracion, 0},
        {"no", ClaseColumna::Duracion, 0},
        {"", ClaseColumna::Fecha, 0},
        {"ayer", ClaseColumna::Fecha, 0},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(ValorParaOrden(caso.texto, caso.clase, es), caso.valor) << caso.texto;

    // Dates compare as numbers in seconds: a day without a time equals its midnight, so one second
    // later differs by exactly 1.
    EXPECT_LT(ValorParaOrden("31/12/1997 23:59:59", ClaseColumna::Fecha, es),
              ValorParaOrden("01/01/1998 00:00:00", ClaseColumna::Fecha, es));
    EXPECT_EQ(ValorParaOrden("01/01/1998 00:00:01", ClaseColumna::Fecha, es) -
                  ValorParaOrden("01/01/1998", ClaseColumna::Fecha, es),
              1);
}

TEST(VersionAnterior, ComparaParteAParteComoNumeros)
{
    struct Caso {
        const char *a, *b;
        bool anterior;
    };
    // Parts compare as integers, so 10 follows 4 and 40000 follows 9; 1.2 is earlier than 1.2.1,
    // but 1.2.0 is not earlier than 1.2.
    const Caso casos[] = {
        {"6.4.2", "6.10.0", true},  {"6.10.0", "6.4.2", false}, {"4.0.950.0", "4.0.950.0", false},
        {"", "1.0", true},          {"1.0", "", false},         {"1.2", "1.2.1", true},
        {"1.2.0", "1.2", false},    {"40000", "9.9", false},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(VersionAnterior(caso.a, caso.b), caso.anterior) << caso.a << " " << caso.b;
}

TEST(OrdenaAscendente, UnaSolaDireccionParaTodasLasColumnas)
{
    bool ascendente = false;
    // First click on a value column: ascending; a second click anywhere reverses it.
    EXPECT_TRUE(OrdenaAscendente(ascendente, ClaseColumna::Fecha));
    EXPECT_FALSE(OrdenaAscendente(ascendente, ClaseColumna::Fecha));
    // Text right after that sorts descending, because the flag is shared.
    EXPECT_FALSE(OrdenaAscendente(ascendente, ClaseColumna::Texto));
    EXPECT_TRUE(OrdenaAscendente(ascendente, ClaseColumna::Texto));
    EXPECT_TRUE(OrdenaAscendente(ascendente, ClaseColumna::Numero));
}
