/*
 * Tests the numbered text table: CargaTexto returns the text stored under a number or an empty
 * string, ExisteTexto tells whether one exists, and TextoRecurso loads a text and replaces its |n
 * markers with the given values. Several tests scan every number from 0 to 19999 to check
 * properties of the whole table.
 */
#include "util/formato.h"
#include "util/textos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace telvimar {
namespace {

TEST(Textos, CargaTextoDevuelveElTextoTalCual)
{
    EXPECT_EQ(CargaTexto(230), "Aceptar");
    EXPECT_EQ(CargaTexto(5011), "Se ha producido el error |1\n(|2).");
    EXPECT_EQ(CargaTexto(5200), "Software\\Orvande\\Telvimar\\2.0\\Inicio");
    EXPECT_EQ(CargaTexto(1701), "¿ Desea desactivar ");
    EXPECT_EQ(CargaTexto(18193), "Desconectado");
}

TEST(Textos, NumeroSinTextoDaTextoVacio)
{
    // Negative and out-of-range numbers behave like gaps in the table: they give empty text, no
    // existence and nothing to substitute into.
    for (int numero : {0, 202, 1302, 1313, 10022, 65535, 70000, -1}) {
        EXPECT_EQ(CargaTexto(numero), "") << numero;
        EXPECT_FALSE(ExisteTexto(numero)) << numero;
        EXPECT_EQ(TextoRecurso(numero, {{"|1", "x"}}), "") << numero;
    }
    EXPECT_TRUE(ExisteTexto(19999));
}

TEST(Textos, NombreDeModoDeInicioPorNumeroCalculado)
{
    // The start mode names sit at 1310 plus the mode number; 1313 has no entry.
    EXPECT_EQ(CargaTexto(1310 + 0), "Normal");
    EXPECT_EQ(CargaTexto(1310 + 2), "Maximizado");
    EXPECT_EQ(CargaTexto(1310 + 3), "");
}

TEST(Textos, LosConsejosSonTantosComoDiceElTexto610)
{
    // Text 610 holds the tip count as digits, and the tips follow from 611 to 610 plus that count,
    // so with 27 they run from 611 to 637 and 638 is empty.
    const int cuantos = std::stoi(CargaTexto(kTextoNumeroConsejos));
    EXPECT_EQ(cuantos, 27);
    for (int n = 611; n <= 610 + cuantos; ++n)
        EXPECT_FALSE(CargaTexto(n).empty()) << n;
    EXPECT_EQ(CargaTexto(611 + cuantos), "");
    EXPECT_EQ(TextoRecurso(622, {{"|1", "Telvimar"}}),
              "Telvimar incorpora un Marcador telefónico que le permite efectuar llamadas de voz");
}

TEST(Textos, NingunTextoLlevaRetornoNiTabulador)
{
    for (int n = 0; n < 20000; ++n) {
        const std::string t = CargaTexto(n);
        EXPECT_EQ(t.find_first_of("\r\t"), std::string::npos) << n;
    }
}

// The program runs on a Linux desktop: no text sends the user to places or programs of another system.
TEST(Textos, NingunoMandaAWindows)
{
    for (int n = 0; n < 20000; ++n) {
        const std::string t = CargaTexto(n);
        for (const char *ajeno : {"Windows", "Barra de Tareas", "barra de tareas", "Panel de Control", "Microsoft"})
            EXPECT_EQ(t.find(ajeno), std::string::npos) << n << ": " << ajeno;
    }
}

TEST(Textos, ElAccesoTelefonicoSeInstalaConLoQueLoDaEnLinux)
{
    const std::string t = CargaTexto(5017);
    EXPECT_NE(t.find("NetworkManager o pppd"), std::string::npos) << t;
    EXPECT_EQ(t.rfind("No está instalado Acceso telefónico a redes.\n", 0), 0u) << t;
    EXPECT_NE(t.find("Pulse el botón Ayuda"), std::string::npos) << t;
    EXPECT_NE(CargaTexto(5000).find("en forma de Semáforo"), std::string::npos);
}

TEST(TextoRecurso, SustituyeElMarcadorPorElValor)
{
    EXPECT_EQ(TextoRecurso(1006, {{"|1", "Infovía"}}), "¿Realmente desea eliminar la Conexión Infovía de la Lista?");
    EXPECT_EQ(TextoRecurso(5004, {{"|1", "/tmp/a.log"}}), "El Archivo\n/tmp/a.log\nno existe");
}

TEST(TextoRecurso, CincoMarcadoresSeSustituyenUnaVezCadaUno)
{
    // Pairs are applied in the given order and each value is inserted as text; integers such as
    // 678 are written in decimal.
    EXPECT_EQ(TextoRecurso(905, {{"|1", "Infovía"}, {"|2", "\n"}, {"|3", "\n\n"}, {"|4", 678}, {"|5", "No contesta"}}),
              "No es posible establecer la conexión de Infovía.\nCompruebe la configuración.\n\nError 678: No contesta");
}

TEST(TextoRecurso, UnValorQueLlevaSuPropioMarcadorSeInsertaUnaVez)
{
    EXPECT_EQ(TextoRecurso(1006, {{"|1", "A|1B"}}), "¿Realmente desea eliminar la Conexión A|1B de la Lista?");
}

TEST(TextoRecurso, UnParPosteriorSustituyeLoQueTrajoUnValorAnterior)
{
    // The first pair writes |2 into both places and the second pair then replaces both, so the
    // order of the pairs matters.
    EXPECT_EQ(TextoRecurso(5011, {{"|1", "|2"}, {"|2", "x"}}), "Se ha producido el error x\n(x).");
}

TEST(TextoRecurso, MarcadorSinParQuedaComoEsta)
{
    EXPECT_EQ(TextoRecurso(5015, {{"|1", "Normal"}}), "La Tarifa Normal de la conexión |2 no existe.\nSe usará la tarifa |3");
    // An empty value removes the marker and leaves the space before it.
    EXPECT_EQ(TextoRecurso(720, {{"|1", ""}}), "Asistente para nueva Conexión ");
}

TEST(TextoRecurso, EnterosYRealesComoLosEscribeElUsuario)
{
    EXPECT_EQ(TextoRecurso(1012, {{"|1", 30}}), "¿ Desea recibir de nuevo este aviso dentro de 30 minutos ?");
    // Reals go through TextoReal with the Regional, which here gives the reference decimal comma.
    EXPECT_EQ(TextoRecurso(1012, {{"|1", TextoReal(2.5, Regional::Referencia())}}),
              "¿ Desea recibir de nuevo este aviso dentro de 2,5 minutos ?");
    EXPECT_EQ(TextoRecurso(201, {{"|1", "2.50"}, {"|2", 453}, {"|3", "32"}}),
              "Telvimar Versión 2.50 (Revisión 453) para Linux (32 bits)");
}

} // namespace
} // namespace telvimar
