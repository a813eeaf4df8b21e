/*
 * Tests the day-of-week and reduced-hours rules, band validation, and the loading and choice of
 * bands for the active connection. The Tramos fixture writes bands straight into the hive and
 * makes RAS connections under those tariffs. The tests drive ActivaConexion, CargaTramos,
 * SetTramoActual and DuracionCicloActual by moving the manual clock. Each band's ForeColor works
 * as a marker of which band is current. The state in Contexto (the cached tariff and day,
 * DiaCambiado, RelojEnMarcha) decides when bands are reread and which day's cycle a running call
 * keeps.
 */
#include "apoyo/contexto_prueba.h"
#include "metering/tramos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace telvimar;
using namespace std::chrono;
using telvimar::prueba::ContextoPrueba;
using ::testing::IsEmpty;

namespace {

// Seven days after kMiercoles the test expects day 3, which fixes these as a Wednesday through the
// following Monday.
constexpr local_days kMiercoles = local_days{year{1998} / 1 / 14};
constexpr local_days kViernes = local_days{year{1998} / 1 / 16};
constexpr local_days kSabado = local_days{year{1998} / 1 / 17};
constexpr local_days kDomingo = local_days{year{1998} / 1 / 18};
constexpr local_days kLunes = local_days{year{1998} / 1 / 19};

TEST(DiaSemana, LunesEsUnoDomingoSieteYUnFestivoCuentaComoDomingo)
{
    ConjuntoFestivos festivos;
    festivos.LeeFestivos(std::to_string(NumeroDia(kMiercoles)));
    const struct {
        Fecha fecha;
        DiaSemana dia;
        std::string_view clave;
    } casos[] = {
        {kLunes, 1, "LAV"}, {kMiercoles, 7, "DOM"}, {kMiercoles + days{7}, 3, "LAV"},
        {kViernes, 5, "LAV"}, {kSabado, 6, "SAB"}, {kDomingo, 7, "DOM"},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(DiaSemanaDe(c.fecha, festivos), c.dia) << NumeroDia(c.fecha);
        EXPECT_EQ(ClaveTipoDia(c.dia), c.clave) << c.dia;
    }
}

TEST(EsHorarioReducido, DomingoSiempreSabadoFueraDe8a13YLaborablesFueraDe8a19)
{
    const struct {
        DiaSemana dia;
        int hora;
        bool reducido;
    } casos[] = {
        {7, 10, true}, {6, 7, true}, {6, 8, false}, {6, 12, false}, {6, 13, true},
        {3, 7, true},  {3, 8, false}, {3, 18, false}, {3, 19, true}, {1, 23, true},
    };
    for (const auto &c : casos)
        EXPECT_EQ(EsHorarioReducido(c.dia, c.hora), c.reducido) << c.dia << " " << c.hora;
}

TEST(EsHorarioReducido, TomaElDiaYLaHoraDelReloj)
{
    ContextoPrueba p(kSabado + 12h + 59min + 59s);
    // At 12:59:59 the hour is 12; one second later it is 13, so only the hour of the clock
    // matters.
    EXPECT_FALSE(EsHorarioReducido(p.ctx));
    p.reloj.Avanza(1s);
    EXPECT_TRUE(EsHorarioReducido(p.ctx));
}

TEST(ReglasTramo, SeCompruebanEnOrdenYUnTramoSinDuracionSeAcepta)
{
    // Converts hours and minutes to seconds, so 23:58 is 86280 and 00:02 is 120.
    constexpr auto hm = [](int h, int m) { return h * 3600 + m * 60; };
    const struct {
        std::int32_t inicio, final;
        const char *regla;
    } casos[] = {
        {hm(10, 0), hm(10, 0), ""},
        {hm(10, 0), hm(9, 59), "El Inicio del Tramo ha de ser inferior al Final"},
        {hm(23, 58), hm(24, 0), ""},
        {hm(23, 59), hm(24, 0), "El Inicio del Tramo no puede superar a 23:58"},
        {hm(0, 0), hm(0, 2), ""},
        {hm(0, 0), hm(0, 1), "El Final del Tramo no puede ser inferior a 00:02 "},
        {hm(23, 59), hm(0, 1), "El Inicio del Tramo no puede superar a 23:58"},
        {hm(8, 0), hm(0, 1), "El Final del Tramo no puede ser inferior a 00:02 "},
    };
    for (const auto &c : casos) {
        EXPECT_EQ(ReglaTramoIncumplida(c.inicio, c.final), c.regla) << c.inicio << "-" << c.final;
        DialogosGuionados dialogos;
        // CompruebaTramo passes only when no rule fails, and otherwise shows that rule's text as
        // an information dialog.
        EXPECT_EQ(CompruebaTramo(dialogos, c.inicio, c.final), *c.regla == '\0');
        if (*c.regla != '\0') {
            ASSERT_EQ(dialogos.Mostrados().size(), 1u);
            EXPECT_EQ(dialogos.Mostrados()[0].texto, c.regla);
            EXPECT_EQ(dialogos.Mostrados()[0].icono, Icono::Informacion);
            EXPECT_EQ(dialogos.Mostrados()[0].titulo, "Telvimar");
        } else {
            EXPECT_THAT(dialogos.Mostrados(), IsEmpty());
        }
    }
}

// A hive with tariffs whose bands the test sets, and connections charged under them.
class Tramos : public ::testing::Test {
protected:
    explicit Tramos(FechaHora inicio = kMiercoles + 10h) : p(inicio) {}

    // Creates the tariff when missing and overwrites t1..tn in the given order. UltimoTramo is
    // written as " n", with a leading space, like the stored values.
    void Tarifa(const std::string &nombre, std::string_view tipo, std::initializer_list<const char *> tramos)
    {
        if (!ExisteTarifa(ctx, nombre)) {
            ASSERT_TRUE(CreaTarifa(ctx, nombre));
        }
        const std::string ruta = "Tarifas\\" + nombre + "\\" + std::string(tipo);
        int n = 0;
        for (const char *tramo : tramos)
            p.Escribe(ruta, "t" + std::to_string(++n), tramo);
        p.Escribe(ruta, "UltimoTramo", " " + std::to_string(n));
    }
    // Creates a RAS connection and points its Tarifa value at the given tariff.
    void Conexion(const std::string &nombre, const std::string &tarifa)
    {
        ASSERT_TRUE(CrearConexion(ctx, nombre, TipoRAS));
        p.Escribe("Conexiones\\" + nombre, "Tarifa", tarifa);
    }

    ContextoPrueba p;
    Contexto &ctx = p.ctx;
};

TEST_F(Tramos, SeCarganOrdenadosPorInicioYFinalSinUltimoTramo)
{
    Tarifa("Punta", "LAV", {"28800;86400;1;240000;0;0", "0;28800;2;180000;0;0", "28800;28800;3;1000;0;0"});
    ListaTramos lista;
    ASSERT_TRUE(CargaTramos(ctx, "Punta", 3, lista, false));
    // Sorted by start and then end, so 28800–28800 comes before 28800–86400, and UltimoTramo adds
    // no entry.
    EXPECT_EQ(lista, (ListaTramos{{0, 28800, 2, 180000}, {28800, 28800, 3, 1000}, {28800, 86400, 1, 240000}}));
}

TEST_F(Tramos, LaMismaTarifaYElMismoDiaSoloSeLeenUnaVezSalvoQueSeFuerce)
{
    Tarifa("Punta", "LAV", {"0;86400;2;180000;0;0"});
    Tarifa("Llana", "LAV", {"0;86400;1;60000;0;0"});
    ListaTramos lista;
    ASSERT_TRUE(CargaTramos(ctx, "Punta", 3, lista, false));
    Tarifa("Punta", "LAV", {"0;86400;5;90000;0;0"});

    // Same tariff and day: the rewritten value 5 is not seen until forced, while another tariff is
    // read at once.
    ASSERT_TRUE(CargaTramos(ctx, "Punta", 3, lista, false));
    EXPECT_EQ(lista.at(0).PasosIniciales, 2);
    ASSERT_TRUE(CargaTramos(ctx, "Punta", 3, lista, true));
    EXPECT_EQ(lista.at(0).PasosIniciales, 5);
    ASSERT_TRUE(CargaTramos(ctx, "Llana", 3, lista, false));
    EXPECT_EQ(lista.at(0).PasosIniciales, 1);
}

TEST_F(Tramos, UnTipoDeDiaQueFaltaDejaLaListaComoEstabaYNoSeReintentaSinForzar)
{
    Tarifa("Punta", "LAV", {"0;86400;2;180000;0;0"});
    p.Borra("Tarifas\\Punta", "SAB");
    ListaTramos lista;
    ASSERT_TRUE(CargaTramos(ctx, "Punta", 3, lista, false));
    const ListaTramos antes = lista;

    // The failed day is still remembered, so the next unforced call for day 6 returns true without
    // rereading.
    EXPECT_FALSE(CargaTramos(ctx, "Punta", 6, lista, false));
    EXPECT_EQ(lista, antes);
    EXPECT_TRUE(CargaTramos(ctx, "Punta", 6, lista, false));
    EXPECT_EQ(lista, antes);
    EXPECT_FALSE(CargaTramos(ctx, "NoExiste", 3, lista, false));
    EXPECT_EQ(lista, antes);
}

TEST_F(Tramos, CambiarDeDiaMarcaElDiaCambiadoQueSeAtiendeSinLlamadaEnCurso)
{
    Tarifa("Punta", "LAV", {"0;86400;2;180000;0;0"});
    ListaTramos lista;
    CargaTramos(ctx, "Punta", 3, lista, false);
    ctx.EstadoTramos.DiaCambiado = false;

    CargaTramos(ctx, "Punta", 4, lista, false);
    EXPECT_TRUE(ctx.EstadoTramos.DiaCambiado);
    ctx.RelojEnMarcha = true;
    // DiaCambiado stays set while a call is running and clears on the first load with the clock
    // stopped.
    CargaTramos(ctx, "Punta", 4, lista, false);
    EXPECT_TRUE(ctx.EstadoTramos.DiaCambiado);
    ctx.RelojEnMarcha = false;
    CargaTramos(ctx, "Punta", 4, lista, false);
    EXPECT_FALSE(ctx.EstadoTramos.DiaCambiado);
}

TEST_F(Tramos, EnElLimiteEntreDosTramosMandaElPrimero)
{
    Tarifa("Punta", "LAV", {"0;28800;2;180000;0;1", "28800;86400;1;240000;0;2"});
    Conexion("Infovia", "Punta");
    // 08:00 is both the end of the first band and the start of the second; ForeColor 1 shows the
    // first wins.
    p.reloj.CambiaHora(kMiercoles + 8h);
    ASSERT_TRUE(ActivaConexion(ctx, "Infovia"));
    EXPECT_EQ(ctx.TramoActual.ForeColor, 1u);
    p.reloj.Avanza(1s);
    ASSERT_TRUE(SetTramoActual(ctx));
    EXPECT_EQ(ctx.TramoActual.ForeColor, 2u);
    p.reloj.CambiaHora(kMiercoles + 23h + 59min + 59s);
    ASSERT_TRUE(SetTramoActual(ctx));
    EXPECT_EQ(ctx.TramoActual.ForeColor, 2u);
    EXPECT_EQ(DuracionCicloActual(ctx, true), 240000);
    EXPECT_THAT(p.dialogos.Mostrados(), IsEmpty());
}

TEST_F(Tramos, EnUnHuecoEntreTramosAvisaCadaVezYConservaElTramoAnterior)
{
    Tarifa("Punta", "LAV", {"0;28800;2;180000;0;1", "36000;86400;1;240000;0;2"});
    Conexion("Infovia", "Punta");
    p.reloj.CambiaHora(kMiercoles + 7h);
    ASSERT_TRUE(ActivaConexion(ctx, "Infovia"));
    const Tramo antes = ctx.TramoActual;

    p.reloj.CambiaHora(kMiercoles + 9h);
    // 9:00 falls in the 28800–36000 gap; every attempt shows the dialog again and keeps the
    // previous band, and the cycle length is 0.
    EXPECT_FALSE(SetTramoActual(ctx));
    EXPECT_FALSE(SetTramoActual(ctx));
    EXPECT_EQ(ctx.TramoActual, antes);
    ASSERT_EQ(p.dialogos.Mostrados().size(), 2u);
    EXPECT_EQ(p.dialogos.Mostrados()[0].texto, "error en SetTramoActual");
    EXPECT_EQ(p.dialogos.Mostrados()[0].botones, Botones::Aceptar);
    EXPECT_EQ(DuracionCicloActual(ctx, true), 0);
}

TEST_F(Tramos, UnFestivoEntreSemanaUsaLosTramosDeDomingo)
{
    Tarifa("Punta", "LAV", {"0;86400;2;180000;0;1"});
    Tarifa("Punta", "DOM", {"0;86400;1;360000;0;7"});
    Conexion("Infovia", "Punta");
    ctx.Festivos.LeeFestivos(std::to_string(NumeroDia(kMiercoles)));
    ASSERT_TRUE(ActivaConexion(ctx, "Infovia"));
    EXPECT_EQ(DiaSemanaHoy(ctx), 7);
    EXPECT_EQ(ctx.TramoActual.ForeColor, 7u);
}

TEST_F(Tramos, ElDiaDeLaSemanaSeCalculaUnaVezAlDia)
{
    EXPECT_EQ(DiaSemanaHoy(ctx), 3);
    ctx.Festivos.AgregaFestivo(NumeroDia(kMiercoles));
    ctx.Festivos.AgregaFestivo(NumeroDia(kMiercoles + days{1}));
    // The day is cached by date, so holidays added today change nothing until the clock moves to
    // the next day, which is also a holiday.
    EXPECT_EQ(DiaSemanaHoy(ctx), 3);
    p.reloj.CambiaHora(kMiercoles + days{1});
    EXPECT_EQ(DiaSemanaHoy(ctx), 7);
}

TEST_F(Tramos, ElegirDosVecesLaMismaConexionLeeSusTramosUnaSolaVez)
{
    Tarifa("Punta", "LAV", {"0;86400;2;180000;0;1"});
    Tarifa("Llana", "LAV", {"0;86400;1;60000;0;2"});
    Conexion("Infovia", "Punta");
    Conexion("Bbs", "Llana");
    ASSERT_TRUE(ActivaConexion(ctx, "Infovia"));
    Tarifa("Punta", "LAV", {"0;86400;3;180000;0;3"});
    // Choosing Infovia again does not reread Punta's new ForeColor 3. Going through Bbs loads
    // Llana, after which Infovia reads Punta afresh.
    ASSERT_TRUE(ActivaConexion(ctx, "Infovia"));
    EXPECT_EQ(ctx.TramoActual.ForeColor, 1u);
    ASSERT_TRUE(ActivaConexion(ctx, "Bbs"));
    EXPECT_EQ(ctx.TramoActual.ForeColor, 2u);
    ASSERT_TRUE(ActivaConexion(ctx, "Infovia"));
    EXPECT_EQ(ctx.TramoActual.ForeColor, 3u);
    EXPECT_EQ(ctx.ConexionActual.Nombre, "Infovia");
    EXPECT_FALSE(ActivaConexion(ctx, "NoExiste"));
}

class TramosMedianoche : public Tramos {
protected:
    // The call starts ten minutes before midnight on a Friday.
    TramosMedianoche() : Tramos(kViernes + 23h + 50min) {}
};

TEST_F(TramosMedianoche, UnaLlamadaQueCruzaLaMedianocheSigueConLosCiclosDelDiaEnQueEmpezo)
{
    Tarifa("Punta", "LAV", {"0;86400;2;180000;0;1"});
    Tarifa("Punta", "SAB", {"0;43200;1;240000;0;6", "43200;86400;1;300000;0;7"});
    Conexion("Infovia", "Punta");
    ASSERT_TRUE(ActivaConexion(ctx, "Infovia"));
    ctx.RelojEnMarcha = true;
    EXPECT_EQ(DuracionCicloActual(ctx, true), 180000);

    p.reloj.Avanza(15min);
    // 15 minutes later it is Saturday 00:05, but the running call keeps Friday's 180000 cycle.
    EXPECT_EQ(DuracionCicloActual(ctx, false), 180000);
    // The clock's colours follow the new day's bands at once.
    ASSERT_TRUE(CargaTramos(ctx, ctx.ConexionActual.NombreTarifa, DiaSemanaHoy(ctx), ctx.TramosHoy, false));
    ASSERT_TRUE(SetTramoActual(ctx));
    EXPECT_EQ(ctx.TramoActual.ForeColor, 6u);
    EXPECT_EQ(DuracionCicloActual(ctx, false), 180000);
    EXPECT_TRUE(ctx.EstadoTramos.DiaCambiado);

    // The next call starts with Saturday's bands.
    ctx.RelojEnMarcha = false;
    p.reloj.Avanza(12h);
    // At Saturday 12:05 the second Saturday band applies, with its 300000 cycle.
    EXPECT_EQ(DuracionCicloActual(ctx, true), 300000);
}

} // namespace
