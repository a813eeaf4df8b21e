/*
 * Checks how TituloMinimizado builds a title from six Configuracion flags and the texts of a
 * running call, and how ConsejoIcono cuts a string. Each test fills a Configuracion through member
 * pointers and compares the returned string with the one expected.
 */
#include "config/configuracion.h"
#include "control/titulo_minimizado.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace telvimar {
namespace {

// Texts of a call 65 seconds in, three steps charged.
PartesTitulo PartesDeLlamada()
{
    return {"00:01:05", "02:35", " 3", "      0,27", "NORMAL", "Casa"};
}

using MuestraDe = bool Configuracion::*;
// The six settings in the title's order, with the text each adds during that call.
const std::array<std::pair<MuestraDe, std::string>, 6> kPartes{{
    {&Configuracion::MuestraTiempo, "[00:01:05]"},
    {&Configuracion::MuestraSigPaso, "[02:35]"},
    {&Configuracion::MuestraPasos, " 3"},
    {&Configuracion::MuestraCoste, "0,27"},
    {&Configuracion::MuestraTarifa, "NORMAL"},
    {&Configuracion::MuestraConexion, "Casa"},
}};

TEST(TituloMinimizado, CadaCombinacionDeLosSeisAjustes)
{
    // Each of the 64 values is a bit mask over kPartes, with bit i turning on setting i. The
    // expected title joins the chosen texts with single spaces, so 9 (bits 0 and 3) must give
    // "[00:01:05] 0,27".
    for (unsigned elegidos = 0; elegidos < 64; ++elegidos) {
        Configuracion c;
        std::string esperado;
        for (std::size_t i = 0; i < kPartes.size(); ++i) {
            if (!(elegidos & (1u << i)))
                continue;
            // Only the chosen flags are set; the empty mask expecting "" shows the rest default to
            // off.
            c.*kPartes[i].first = true;
            esperado += (esperado.empty() ? "" : " ") + kPartes[i].second;
        }
        EXPECT_EQ(TituloMinimizado(c, PartesDeLlamada()), esperado) << "combination " << elegidos;
    }
}

TEST(TituloMinimizado, CasosQueSeVen)
{
    struct Caso {
        const char *descripcion;
        std::array<bool, 6> muestra;  // Tiempo, SigPaso, Pasos, Coste, Tarifa, Conexion
        PartesTitulo partes;
        std::string titulo;
    };
    // Inside its brackets the clock is cut to 8 characters and the countdown to 5. The cost is
    // trimmed at both ends, while the steps keep their leading space, hence two spaces in the full
    // title. An empty connection name still adds its separating space.
    const Caso casos[] = {
        {"nothing chosen", {}, PartesDeLlamada(), ""},
        {"everything", {true, true, true, true, true, true}, PartesDeLlamada(),
         "[00:01:05] [02:35]  3 0,27 NORMAL Casa"},
        {"clock and cost", {true, false, false, true, false, false}, PartesDeLlamada(), "[00:01:05] 0,27"},
        {"the clock's first 8 characters, the countdown's first 5", {true, true, false, false, false, false},
         {"100:00:00", "12:34,5", "", "", "", ""}, "[100:00:0] [12:34]"},
        {"a short countdown stays whole", {false, true, false, false, false, false},
         {"", "0,5", "", "", "", ""}, "[0,5]"},
        {"the cost loses its spaces at both ends", {false, false, false, true, false, false},
         {"", "", "", "  1.234,50 ", "", ""}, "1.234,50"},
        {"an empty connection name still takes its place", {false, false, false, false, true, true},
         {"", "", "", "", "NORMAL", ""}, "NORMAL "},
    };
    for (const Caso &caso : casos) {
        Configuracion c;
        for (std::size_t i = 0; i < kPartes.size(); ++i)
            c.*kPartes[i].first = caso.muestra[i];
        EXPECT_EQ(TituloMinimizado(c, caso.partes), caso.titulo) << caso.descripcion;
    }
}

TEST(ConsejoIcono, CabeEnSesentaYTresCaracteres)
{
    const std::string sesentaYTres(63, 'x');
    // At exactly 63 characters the text is kept whole, a longer one loses everything past the 63rd
    // character, and an empty one stays empty.
    EXPECT_EQ(ConsejoIcono(sesentaYTres), sesentaYTres);
    EXPECT_EQ(ConsejoIcono(sesentaYTres + "yz"), sesentaYTres);
    EXPECT_EQ(ConsejoIcono(""), "");
    // Characters, not bytes: a name with accents is cut after its 63rd letter, never inside one.
    std::string acentos;
    for (int i = 0; i < 70; ++i)
        acentos += "ñ";
    std::string esperado;
    for (int i = 0; i < 63; ++i)
        esperado += "ñ";
    // Each "ñ" is two bytes in UTF-8, so the 70-letter, 140-byte name must come back as 63
    // letters, 126 bytes.
    EXPECT_EQ(ConsejoIcono(acentos), esperado);
}

} // namespace
} // namespace telvimar
