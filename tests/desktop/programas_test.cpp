/*
 * Checks the program list stored under the Programas key of a test registry: how a program is
 * written, read back, listed, defaulted, refused and deleted. It also checks the names of the
 * three window modes. Each test uses a fresh ContextoPrueba, and Valores reads a program's values
 * straight from the registry in stored order.
 */
#include "desktop/programas.h"

#include "apoyo/contexto_prueba.h"
#include "config/claves.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace telvimar {
namespace {

using prueba::ContextoPrueba;
using ::testing::ElementsAre;
using ::testing::Pair;

class ListaDeProgramas : public ::testing::Test {
protected:
    std::vector<std::pair<std::string, std::string>> Valores(const std::string &nombre)
    {
        // Opens the program's key, lists its values in stored order and closes it again; a missing
        // key fails the expectation and names the program.
        Clave clave = 0;
        EXPECT_TRUE(p.registro().AbrirClave(ctx.ClaveRaiz, "Programas\\" + nombre, clave)) << nombre;
        auto valores = p.registro().EnumerarValores(clave);
        p.registro().CerrarClave(clave);
        return valores;
    }

    ContextoPrueba p;
    Contexto &ctx = p.ctx;
    // A path and parameters with spaces and quotes, the maximised mode and closing on disconnect,
    // so every field differs from the empty record.
    const ProgramaConexion correo{"Correo", "/usr/bin/lector de correo", "--perfil \"Mi Casa\"", kModoMaximizado, true};
};

TEST_F(ListaDeProgramas, SeGuardaConSusCuatroValoresEnOrdenComoTextoYSeLeeIgual)
{
    ASSERT_TRUE(CreaPrograma(ctx, correo));
    // All four values are text: true is stored as -1 and the maximised mode as 2.
    EXPECT_THAT(Valores("Correo"), ElementsAre(Pair("Path", "/usr/bin/lector de correo"),
                                               Pair("Parametros", "--perfil \"Mi Casa\""),
                                               Pair("CerrarAlDesconectar", "-1"), Pair("Modo", "2")));
    ClaveAbierta clave(p.registro(), ctx.ClaveRaiz, "Programas\\Correo");
    ValorRegistro modo;
    ASSERT_TRUE(p.registro().LeerValorCrudo(clave.clave(), "Modo", modo));
    // The raw value has a text type and no terminating NUL in its bytes.
    EXPECT_EQ(modo, ValorRegistro::Texto("2")) << "REG_SZ without a terminating NUL";

    ProgramaConexion leido;
    ASSERT_TRUE(LeePrograma(ctx, "Correo", leido));
    EXPECT_EQ(leido, correo);

    ProgramaConexion cambiado = correo;
    cambiado.Parametros.clear();
    cambiado.CerrarAlDesconectar = false;
    cambiado.Modo = kModoNormal;
    // Saving an existing program rewrites all four values, including an empty parameter string.
    ASSERT_TRUE(GuardaPrograma(ctx, cambiado));
    EXPECT_THAT(Valores("Correo"), ElementsAre(Pair("Path", "/usr/bin/lector de correo"), Pair("Parametros", ""),
                                               Pair("CerrarAlDesconectar", "0"), Pair("Modo", "0")));
}

TEST_F(ListaDeProgramas, LaListaVaPorNombreConUnHuecoVacioAlFinal)
{
    ASSERT_TRUE(CreaPrograma(ctx, correo));
    ASSERT_TRUE(CreaPrograma(ctx, {"navegador", "/usr/bin/navegador", "", kModoNormal, false}));
    ASSERT_TRUE(CreaPrograma(ctx, {"Agenda", "/usr/bin/agenda", "", kModoNormal, false}));
    const std::vector<ProgramaConexion> lista = ListaProgramas(ctx);
    // The list is sorted by name and ends with one empty record, so three programs give four
    // entries.
    ASSERT_EQ(lista.size(), 4u);
    EXPECT_EQ(lista[0].Nombre, "Agenda");
    EXPECT_EQ(lista[1], correo);
    EXPECT_EQ(lista[2].Nombre, "navegador");
    EXPECT_EQ(lista[3], ProgramaConexion{});
}

TEST_F(ListaDeProgramas, SinLaClaveSeCreaYLaListaQuedaVacia)
{
    // With the Programas key gone, listing creates it again and returns only the empty record.
    p.Borra("", "Programas");
    EXPECT_THAT(ListaProgramas(ctx), ElementsAre(ProgramaConexion{}));
    EXPECT_TRUE(p.ExisteClave("Programas"));
}

TEST_F(ListaDeProgramas, LosValoresQueFaltanOQueNoSeLeenTomanSuValorPorDefecto)
{
    const struct {
        const char *caso;
        std::vector<std::pair<const char *, ValorRegistro>> valores;
        std::int16_t modo;
        bool cerrar;
    } casos[] = {
        {"nada", {}, 0, false},
        {"modo 1", {{"Modo", ValorRegistro::Texto("1")}}, 1, false},
        {"modo como número del registro", {{"Modo", ValorRegistro::Dword(2)}}, 2, false},
        {"modo con letras", {{"Modo", ValorRegistro::Texto("abc")}}, 0, false},
        {"modo que no existe", {{"Modo", ValorRegistro::Texto("7")}}, 0, false},
        {"modo negativo", {{"Modo", ValorRegistro::Texto("-1")}}, 0, false},
        {"modo enorme", {{"Modo", ValorRegistro::Texto("99999999999")}}, 0, false},
        {"modo binario", {{"Modo", ValorRegistro{3, {1}}}}, 0, false},
        {"cerrar", {{"CerrarAlDesconectar", ValorRegistro::Texto("-1")}}, 0, true},
        {"cerrar con otro número", {{"CerrarAlDesconectar", ValorRegistro::Texto("1")}}, 0, true},
        {"cerrar con letras", {{"CerrarAlDesconectar", ValorRegistro::Texto("quizás")}}, 0, false},
    };
    // Each case writes a Path and the listed raw values, reads the program, then deletes the key.
    // Modo accepts 0 to 2 from text or a DWORD, and anything else reads as 0. For
    // CerrarAlDesconectar, -1 and 1 both read as true, while text that is not a number reads as
    // false.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        p.Escribe("Programas\\Raro", "Path", "/bin/raro");
        for (const auto &[nombre, valor] : caso.valores)
            p.EscribeCrudo("Programas\\Raro", nombre, valor);
        ProgramaConexion leido;
        ASSERT_TRUE(LeePrograma(ctx, "Raro", leido));
        EXPECT_EQ(leido, (ProgramaConexion{"Raro", "/bin/raro", "", caso.modo, caso.cerrar}));
        // Deleting the key after each case keeps one case's values from reaching the next.
        p.Borra("Programas", "Raro");
    }
}

TEST_F(ListaDeProgramas, UnProgramaQueNoEstaNiSeLeeNiSeGuardaNiSeBorra)
{
    ProgramaConexion programa = correo;
    // A missing program fails to read and leaves the record as it was.
    EXPECT_FALSE(LeePrograma(ctx, "Otro", programa));
    EXPECT_EQ(programa, correo) << "the record is left as it was";
    // Saving a missing program fails and creates nothing; deleting it fails too.
    EXPECT_FALSE(GuardaPrograma(ctx, correo));
    EXPECT_FALSE(p.ExisteClave("Programas\\Correo")) << "saving never creates the key";
    EXPECT_FALSE(BorraPrograma(ctx, "Correo"));
}

TEST_F(ListaDeProgramas, UnNombreQueNoPuedeSerUnaClaveNoSeCrea)
{
    for (const char *nombre : {"", "Correo\\Casa"}) {
        SCOPED_TRACE(nombre);
        ProgramaConexion programa = correo;
        programa.Nombre = nombre;
        // An empty name and a name with a backslash are both refused.
        EXPECT_FALSE(CreaPrograma(ctx, programa));
    }
    EXPECT_FALSE(p.ExisteClave("Programas\\Correo")) << "a backslash would reach a key further down";
}

TEST_F(ListaDeProgramas, BorrarQuitaElPrograma)
{
    ASSERT_TRUE(CreaPrograma(ctx, correo));
    EXPECT_TRUE(BorraPrograma(ctx, "Correo"));
    EXPECT_THAT(ListaProgramas(ctx), ElementsAre(ProgramaConexion{}));
}

TEST(NombreModo, LosTresModosTienenNombreYLosDemasNinguno)
{
    // Values outside the three modes, such as -1 and 3, give an empty name.
    EXPECT_EQ(NombreModo(kModoNormal), "Normal");
    EXPECT_EQ(NombreModo(kModoMinimizado), "Minimizado");
    EXPECT_EQ(NombreModo(kModoMaximizado), "Maximizado");
    EXPECT_EQ(NombreModo(-1), "");
    EXPECT_EQ(NombreModo(3), "");
}

} // namespace
} // namespace telvimar
