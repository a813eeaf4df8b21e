/*
 * Tests the tariff helpers. Band text is parsed to and from Tramo, special tariff names and
 * numeric names are recognised, and the sorted holiday set is read, written, added to, removed
 * from and merged. Tariffs are also created, listed, copied and deleted under the test hive. Hive
 * tests run on a fresh ContextoPrueba and read values back through its registry. Name validation
 * trims the name in place and reports each refusal through a scripted dialog.
 */
#include "apoyo/contexto_prueba.h"
#include "metering/tarifas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace telvimar;
using telvimar::prueba::ContextoPrueba;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

namespace {

// Fields are read by position. Spaces around a number are accepted. A field that is not a number
// becomes 0 while later fields are still read, so "abc;200;x;5" still gives 200 and 5.
TEST(strATramo, TomaLosCamposPorPosicionYUnCampoQueFaltaONoEsNumeroValeCero)
{
    const struct {
        const char *texto;
        Tramo tramo;
    } casos[] = {
        {"0;86400;2;180000;0;65280", {0, 86400, 2, 180000, 0, 65280}},
        {"28800;79200;1;240000;255;16777215", {28800, 79200, 1, 240000, 255, 16777215}},
        {"", {}},
        {"3600;7200", {3600, 7200, 0, 0, 0, 0}},
        {" 60 ; 120 ;3;4;5;6", {60, 120, 3, 4, 5, 6}},
        {"abc;200;x;5", {0, 200, 0, 5, 0, 0}},
        {"0;86400;70000;180000", {0, 86400, 0, 180000, 0, 0}},  // steps do not fit 16 bits
        {";;;;;", {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(strATramo(c.texto), c.tramo) << c.texto;
}

TEST(TramoAStr, RellenaInicioYFinalParaQueElTextoOrdeneComoLosTramos)
{
    // Inicio is padded to five digits, so 0 is written "00000".
    EXPECT_EQ(TramoAStr(strATramo(kTramoPorDefecto)), "00000;86400;2;180000;0;65280");
    EXPECT_EQ(strATramo(TramoAStr({60, 120, 3, 4, 5, 6})), (Tramo{60, 120, 3, 4, 5, 6}));

    // Unpadded, "9000" would sort after "28800"; padded as "09000" it sorts before it, matching
    // the numeric order. Equal starts such as 600 then fall back to the final field, 700 before
    // 900.
    const std::vector<Tramo> tramos = {{28800, 86400}, {0, 28800}, {600, 900}, {600, 700}, {9000, 9000}};
    std::vector<std::string> textos;
    for (const Tramo &t : tramos)
        textos.push_back(TramoAStr(t));
    std::sort(textos.begin(), textos.end());
    std::vector<Tramo> ordenados;
    for (const std::string &t : textos)
        ordenados.push_back(strATramo(t));
    EXPECT_EQ(ordenados, (std::vector<Tramo>{{0, 28800}, {600, 700}, {600, 900}, {9000, 9000}, {28800, 86400}}));
}

TEST(TarifasEspeciales, LosDosNombresReservadosSeReconocenSinDistinguirMayusculas)
{
    const struct {
        const char *nombre;
        std::int16_t clase;
    } casos[] = {
        {"TELECOM 0610", 1}, {"telecom 0610", 1}, {"Telecom 0610", 1}, {"TELEFONICA 0610", 2},
        {"telefonica 0610", 2}, {"TELECOM", 0}, {"TELECOM  0610", 0}, {"TELECOM 0610 ", 0}, {"", 0},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ClaseTarifaDe(c.nombre), c.clase) << c.nombre;
        EXPECT_EQ(EsTarifaEspecial(c.nombre), c.clase != 0) << c.nombre;
    }
}

TEST(EsNumero, SoloUnTextoQueEsEnteroUnNumero)
{
    const struct {
        const char *texto;
        bool numero;
    } casos[] = {
        {"0610", true}, {"12,5", true}, {"12.5", true}, {" -3 ", true}, {"+7", true}, {",5", true}, {"1e5", true},
        {"0610 Noche", false}, {"Noche 0610", false}, {"", false}, {" ", false}, {",", false}, {"-", false},
        {"1e", false}, {"12,5,3", false}, {"e5", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EsNumero(c.texto), c.numero) << '"' << c.texto << '"';
}

// ---- holidays

TEST(ConjuntoFestivos, LeeElTextoGuardadoHastaElPrimerCampoVacioONoNumerico)
{
    const struct {
        const char *texto;
        std::vector<std::int32_t> dias;
    } casos[] = {
        {" ", {0}},
        {"", {0}},
        {"35796", {35796}},
        {"35796;35801", {35796, 35801}},
        {"35796;abc;35801", {35796}},
        {"35796;;35801", {35796}},
        {"35796; 35801 ;", {35796, 35801}},
        {"abc", {0}},
        // Edited by hand out of order or twice: kept sorted so that every look-up finds it.
        {"35830;35796;35796", {35796, 35830}},
    };
    for (const auto &c : casos) {
        ConjuntoFestivos festivos;
        festivos.LeeFestivos(c.texto);
        EXPECT_EQ(festivos.Dias(), c.dias) << '"' << c.texto << '"';
    }
}

TEST(ConjuntoFestivos, UnConjuntoVacioSeEscribeVacioYLosDemasEnOrdenSeparadosPorPuntoYComa)
{
    ConjuntoFestivos festivos;
    festivos.LeeFestivos(" ");
    // The lone 0 that stands for an empty set is written as an empty string.
    EXPECT_EQ(festivos.EscribeFestivos(), "");
    festivos.LeeFestivos("35796;35801");
    EXPECT_EQ(festivos.EscribeFestivos(), "35796;35801");
}

TEST(ConjuntoFestivos, AgregarMantieneElOrdenSinDuplicados)
{
    ConjuntoFestivos festivos;
    festivos.LeeFestivos("35796;35830");
    festivos.AgregaFestivo(35801);
    EXPECT_THAT(festivos.Dias(), ElementsAre(35796, 35801, 35830));
    // Adding a day already present changes nothing.
    festivos.AgregaFestivo(35801);
    EXPECT_THAT(festivos.Dias(), ElementsAre(35796, 35801, 35830));

    ConjuntoFestivos vacio;
    vacio.AgregaFestivo(35796);
    // Adding to an empty set replaces the 0 placeholder rather than keeping it.
    EXPECT_THAT(vacio.Dias(), ElementsAre(35796));
}

TEST(ConjuntoFestivos, QuitarUnoDejaEncontrablesLosDemas)
{
    ConjuntoFestivos festivos;
    festivos.LeeFestivos("35796;35801;35830");
    festivos.QuitaFestivo(35801);
    EXPECT_TRUE(festivos.EsFestivo(35796));
    EXPECT_FALSE(festivos.EsFestivo(35801));
    EXPECT_TRUE(festivos.EsFestivo(35830));

    festivos.QuitaFestivo(35796);
    festivos.QuitaFestivo(35830);
    // Removing every day returns the set to the {0} placeholder.
    EXPECT_THAT(festivos.Dias(), ElementsAre(0));
    EXPECT_EQ(festivos.EscribeFestivos(), "");
}

TEST(ConjuntoFestivos, FusionarUneAmbasListasOrdenadasSinCeros)
{
    ConjuntoFestivos festivos;
    festivos.LeeFestivos("35801");
    // The merged text is unsorted and holds a 0 and a duplicate of 35801; the result drops both
    // and is sorted.
    festivos.FusionaFestivos("35830;35796;0;35801");
    EXPECT_THAT(festivos.Dias(), ElementsAre(35796, 35801, 35830));
    for (const std::int32_t dia : {35796, 35801, 35830})
        EXPECT_TRUE(festivos.EsFestivo(dia)) << dia;
    EXPECT_FALSE(festivos.EsFestivo(35800));
}

// ---- tariffs in the hive

class TarifasEnRegistro : public ::testing::Test {
protected:
    ContextoPrueba p;
    Contexto &ctx = p.ctx;

    // EXPECT_TRUE is used instead of ASSERT_TRUE because gtest's ASSERT macros return void and
    // cannot sit in a function that returns a value.
    std::vector<std::pair<std::string, std::string>> Valores(const std::string &ruta)
    {
        Clave clave = 0;
        EXPECT_TRUE(p.registro().AbrirClave(ctx.ClaveRaiz, ruta, clave)) << ruta;
        auto valores = p.registro().EnumerarValores(clave);
        p.registro().CerrarClave(clave);
        return valores;
    }
};

TEST_F(TarifasEnRegistro, UnaTarifaNuevaTieneUnSoloTramoDeTodoElDiaPorTipoDeDia)
{
    // Each day type gets t1 as the whole-day default band and UltimoTramo "1". ExisteTarifa then
    // matches the name in any case.
    ASSERT_TRUE(CreaTarifa(ctx, "Nocturna"));
    for (const std::string_view tipo : kTiposDia)
        EXPECT_THAT(Valores("Tarifas\\Nocturna\\" + std::string(tipo)),
                    UnorderedElementsAre(Pair("t1", "0;86400;2;180000;0;65280"), Pair("UltimoTramo", "1")))
            << tipo;
    EXPECT_TRUE(ExisteTarifa(ctx, "Nocturna"));
    EXPECT_TRUE(ExisteTarifa(ctx, "NOCTURNA"));
}

TEST_F(TarifasEnRegistro, SinTarifasNoHayPrimeraNiLista)
{
    EXPECT_EQ(PrimeraTarifa(ctx), "");
    EXPECT_THAT(ListaTarifas(ctx), IsEmpty());
    EXPECT_FALSE(ExisteTarifa(ctx, "TarifaEjemplo"));

    // With the whole Tarifas key deleted, PrimeraTarifa still gives "" and EliminaTarifa reports
    // failure.
    p.Borra("", "Tarifas");
    EXPECT_EQ(PrimeraTarifa(ctx), "");
    EXPECT_FALSE(EliminaTarifa(ctx, "TarifaEjemplo"));
}

TEST_F(TarifasEnRegistro, ListaYPrimeraSiguenElOrdenDelRegistro)
{
    for (const char *nombre : {"Punta", "Llana", "Reducida"})
        ASSERT_TRUE(CreaTarifa(ctx, nombre));
    const std::vector<std::string> lista = ListaTarifas(ctx);
    EXPECT_THAT(lista, UnorderedElementsAre("Punta", "Llana", "Reducida"));
    // Enumeration order is not assumed; only that PrimeraTarifa agrees with the head of the list.
    EXPECT_EQ(PrimeraTarifa(ctx), lista.front());
}

TEST_F(TarifasEnRegistro, EliminarBorraLaTarifaConSusTiposDeDia)
{
    ASSERT_TRUE(CreaTarifa(ctx, "Punta"));
    ASSERT_TRUE(CreaTarifa(ctx, "Llana"));
    EXPECT_TRUE(EliminaTarifa(ctx, "Punta"));
    EXPECT_FALSE(ExisteTarifa(ctx, "Punta"));
    // The day-type subkeys go with the tariff.
    EXPECT_FALSE(p.ExisteClave("Tarifas\\Punta\\LAV"));
    EXPECT_THAT(ListaTarifas(ctx), ElementsAre("Llana"));
}

TEST_F(TarifasEnRegistro, CopiarDuplicaCadaTipoDeDiaConTodosSusValores)
{
    ASSERT_TRUE(CreaTarifa(ctx, "Punta"));
    p.Escribe("Tarifas\\Punta\\SAB", "t2", "28800;86400;1;240000;255;0");
    p.Escribe("Tarifas\\Punta\\SAB", "UltimoTramo", " 2");

    ASSERT_TRUE(CopiaTarifa(ctx, "Punta", "Copia"));
    for (const std::string_view tipo : kTiposDia)
        EXPECT_EQ(Valores("Tarifas\\Copia\\" + std::string(tipo)), Valores("Tarifas\\Punta\\" + std::string(tipo)))
            << tipo;
    // Values are copied as stored text, so the leading space in " 2" survives.
    EXPECT_EQ(p.Lee("Tarifas\\Copia\\SAB", "UltimoTramo"), " 2");
}

TEST_F(TarifasEnRegistro, CopiarSobreUnNombreExistenteODesdeUnoQueNoExisteNoCopiaNada)
{
    ASSERT_TRUE(CreaTarifa(ctx, "Punta"));
    ASSERT_TRUE(CreaTarifa(ctx, "Llana"));
    p.Escribe("Tarifas\\Punta\\LAV", "t2", "1;2;3;4;5;6");

    EXPECT_FALSE(CopiaTarifa(ctx, "Punta", "Llana"));
    // The refused copy does not bring Punta's t2 into the existing Llana.
    EXPECT_EQ(p.Lee("Tarifas\\Llana\\LAV", "t2"), "<falta>");
    EXPECT_FALSE(CopiaTarifa(ctx, "NoExiste", "Otra"));
    EXPECT_FALSE(ExisteTarifa(ctx, "Otra"));
}

TEST_F(TarifasEnRegistro, UnNombreConBarraInvertidaNoLlegaAUnaClaveMasProfunda)
{
    ASSERT_TRUE(CreaTarifa(ctx, "Punta"));
    // A backslash would reach a deeper key, so all four calls refuse it, and Punta's own LAV stays
    // in place.
    EXPECT_FALSE(CreaTarifa(ctx, "Nueva\\LAV"));
    EXPECT_FALSE(ExisteTarifa(ctx, "Punta\\LAV"));
    EXPECT_FALSE(CopiaTarifa(ctx, "Punta", "Otra\\SAB"));
    EXPECT_FALSE(EliminaTarifa(ctx, "Punta\\LAV"));
    EXPECT_TRUE(p.ExisteClave("Tarifas\\Punta\\LAV"));
    EXPECT_THAT(ListaTarifas(ctx), ElementsAre("Punta"));
}

TEST_F(TarifasEnRegistro, LasReglasDelNombreSeComprobanEnOrdenConSuTexto)
{
    ASSERT_TRUE(CreaTarifa(ctx, "TarifaEjemplo"));
    const struct {
        const char *escrito;
        bool aceptado;
        const char *nombre;   // after trimming
        const char *mensaje;  // empty: none shown
    } casos[] = {
        {"0610 Noche", true, "0610 Noche", ""},
        {"  Noche  ", true, "Noche", ""},
        {"   ", false, "", ""},
        {"telecom 0610", false, "telecom 0610",
         "El nombre telecom 0610 de la tarifa no es válido.\nEste nombre está reservado a Tarifas Especiales."},
        {"TELEFONICA 0610", false, "TELEFONICA 0610",
         "El nombre TELEFONICA 0610 de la tarifa no es válido.\nEste nombre está reservado a Tarifas Especiales."},
        {"0610", false, "0610", "El nombre 0610 de la tarifa no es válido.\nNo puede comenzar con un número."},
        {"12,5", false, "12,5", "El nombre 12,5 de la tarifa no es válido.\nNo puede comenzar con un número."},
        {"tarifaejemplo", false, "tarifaejemplo", "Ya existe una Tarifa con el nombre tarifaejemplo."},
        {"Noche\\Día", false, "Noche\\Día",
         "El nombre Noche\\Día de la tarifa no es válido.\nNo puede contener el carácter \\."},
    };
    for (const auto &c : casos) {
        DialogosGuionados dialogos;
        // Each case gets its own scripted dialogs on the shared registry and root key, so only
        // that case's messages are counted.
        Contexto otro(p.registro(), p.reloj, dialogos);
        otro.ClaveRaiz = ctx.ClaveRaiz;
        std::string nombre = c.escrito;
        EXPECT_EQ(CompruebaNombreTarifa(otro, nombre), c.aceptado) << c.escrito;
        EXPECT_EQ(nombre, c.nombre);
        if (*c.mensaje == '\0') {
            EXPECT_THAT(dialogos.Mostrados(), IsEmpty()) << c.escrito;
        } else {
            ASSERT_EQ(dialogos.Mostrados().size(), 1u) << c.escrito;
            EXPECT_EQ(dialogos.Mostrados()[0].texto, c.mensaje);
            EXPECT_EQ(dialogos.Mostrados()[0].icono, Icono::Aviso);
            EXPECT_EQ(dialogos.Mostrados()[0].botones, Botones::Aceptar);
            EXPECT_EQ(dialogos.Mostrados()[0].titulo, "Telvimar");
        }
    }
}

} // namespace
