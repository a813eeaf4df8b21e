/*
 * Checks call metering through the real controller, counter and tick. MotorPrueba wires them to a
 * manual clock, rates written through Tarifa and Ajuste, and a surface that records panel text,
 * colours and events. Tests advance the clock a second at a time and read the step count, panels,
 * saved connection totals and log files. The parameterised Medida suite traces every change in the
 * step count for band tables, negotiation time, holidays, tick gaps and odd cycles. The Contador
 * fixture covers the countdown display, the limits, money totals and tick timing, and ColoreaReloj
 * covers the clock's colours.
 */
#include "apoyo/motor_prueba.h"
#include "control/acumulados.h"
#include "metering/contador.h"
#include "records/archivo_lineas.h"
#include "util/cadenas.h"
#include "util/formato.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using namespace telvimar;
using namespace telvimar::prueba;
using namespace std::chrono;

namespace {

// The 14th of January 1998 falls on a Wednesday and the 16th on a Friday.
constexpr local_days kMiercoles = local_days{year{1998} / 1 / 14};
constexpr local_days kViernes = local_days{year{1998} / 1 / 16};

using Bandas = std::vector<std::pair<std::string, std::vector<std::string>>>;
// A second of the call (0: its start) and the steps charged by then.
using Pasos = std::vector<std::pair<int, int>>;

struct CasoMedida {
    const char *nombre;
    FechaHora inicio;
    std::string tarifa;
    Bandas bandas;
    bool festivo = false;          // the day of the call is in the holiday set
    int negociacion = -1;          // -1: a manual call; else a BBS call with that negotiation time
    int duracion = 0;              // seconds of ticks after the start
    std::pair<int, int> hueco{};   // no tick runs after the first second up to the second
    Pasos pasos;                   // every change of the step count
    // The clock text expected after the first tick, or null to skip that check.
    const char *relojAlPrimerTick = nullptr;
};

class Medida : public ::testing::TestWithParam<CasoMedida> {};

// A call metered through the real controller, meter and tick on a manual clock; the step count
// is read after every tick.
TEST_P(Medida, CobraCadaPasoCuandoVenceSuCiclo)
{
    const CasoMedida &c = GetParam();
    MotorPrueba m(c.inicio);
    m.Tarifa(c.tarifa);
    for (const auto &[dia, bandas] : c.bandas)
        m.Tarifa(c.tarifa, dia, bandas);
    const bool bbs = c.negociacion >= 0;
    m.NuevaConexion("Linea", bbs ? TipoBBS : TipoRAS, c.tarifa);
    m.Ajuste("General", "Modo", bbs ? "2" : "0");
    if (bbs)
        m.Ajuste("Tarifas", "TiempoNegociacion", std::to_string(c.negociacion));
    if (c.festivo)
        m.Ajuste("Tarifas", "DiasFestivos", std::to_string(NumeroDia(floor<days>(c.inicio))));
    m.Arranca();
    m.portadora.portadora = bbs;

    m.control.IniciaControlLlamada();
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    // A BBS call is backdated by its negotiation time. With Negociacion15 the call starts at
    // 09:59:45, so the steps at 181 and 361 of a manual call come at 166 and 346.
    EXPECT_EQ(m.ctx.InicioLlamada, c.inicio - seconds(std::max(c.negociacion, 0)));
    Pasos vistos{{0, m.ctx.PasosLlamada}};
    for (int s = 1; s <= c.duracion; ++s) {
        // Seconds strictly inside the gap advance the clock with no tick. In DiezMinutosSinTicks
        // ticks stop after second 100 and resume at 760, which charges the steps due at 181, 361,
        // 541 and 721 all at once: 2 + 4 = 6.
        if (s > c.hueco.first && s < c.hueco.second) {
            m.p.reloj.Avanza(1s);
            continue;
        }
        m.Segundo();
        if (s == 1 && c.relojAlPrimerTick) {
            EXPECT_EQ(m.sup.textoReloj, c.relojAlPrimerTick);
        }
        // Only changes are recorded, so each entry marks the second a step was charged.
        if (m.ctx.PasosLlamada != vistos.back().second)
            vistos.emplace_back(s, m.ctx.PasosLlamada);
    }
    EXPECT_EQ(vistos, c.pasos);
    m.control.DetenControlLlamada();
}

// Bands are written as start second;end second;steps at start;cycle in ms;clock background;clock
// digits. This table switches from 180 s cycles to 240 s cycles at 08:00.
const Bandas kCorteALasOcho = {{"LAV", {"0;28800;2;180000;0;65280", "28800;86400;2;240000;0;65280"}}};
// With 15 s of negotiation the first 15 s cycle has already run out, so a step is charged at
// second 1 and the next at second 16.
const Bandas kCicloDe15 = {{"LAV", {"0;86400;2;15000;0;65280"}}};
// A call started at 23:58 on Friday keeps Friday's 180 s cycle after midnight, charging at 181 and
// 361 rather than at Saturday's 60 s.
const Bandas kSabadoDistinto = {{"SAB", {"0;86400;1;60000;255;16777215"}}};
// When the call's day is a holiday the Sunday band applies: one step at the start, then one every
// 240 s (241, 481).
const Bandas kFestivoDistinto = {{"DOM", {"0;86400;1;240000;0;65280"}}};
// Cycles a hand edit of the hive may leave; the tick cannot meter below a second.
const Bandas kCicloDeMedioSegundo = {{"LAV", {"0;86400;2;500;0;65280"}}};
const Bandas kCicloNegativo = {{"LAV", {"0;86400;2;-1000;0;65280"}}};
// At one step per second the first tick charges nothing, and steps follow at seconds 2 and 3.
const Bandas kCicloDeUnSegundo = {{"LAV", {"0;86400;2;1000;0;65280"}}};
// A zero cycle charges only the starting steps.
const Bandas kCicloCero = {{"LAV", {"0;86400;2;0;0;65280"}}};

INSTANTIATE_TEST_SUITE_P(
    Llamadas, Medida,
    ::testing::Values(
        CasoMedida{"SeisMinutosYMedio", kMiercoles + 10h, "Normal", {}, false, -1, 390, {},
                   {{0, 2}, {181, 3}, {361, 4}}, "00:00:01"},
        CasoMedida{"Negociacion15", kMiercoles + 10h, "Normal", {}, false, 15, 390, {},
                   {{0, 2}, {166, 3}, {346, 4}}, "00:00:16"},
        CasoMedida{"Negociacion75", kMiercoles + 10h, "Normal", {}, false, 75, 300, {},
                   {{0, 2}, {106, 3}, {286, 4}}, "00:01:00"},
        CasoMedida{"LaNegociacionSeComeElPrimerCiclo", kMiercoles + 10h, "Normal", kCicloDe15, false, 15, 20, {},
                   {{0, 2}, {1, 3}, {16, 4}}},
        CasoMedida{"CicloQueCruzaElCambioDeTramo", kMiercoles + 7h + 59min, "Normal", kCorteALasOcho, false, -1, 430,
                   {}, {{0, 2}, {181, 3}, {421, 4}}},
        CasoMedida{"DiezMinutosSinTicks", kMiercoles + 10h, "Normal", {}, false, -1, 910, {100, 760},
                   {{0, 2}, {760, 6}, {901, 7}}},
        CasoMedida{"Telecom0610ALasDiez", kMiercoles + 10h, "TELECOM 0610", {}, false, -1, 1210, {},
                   {{0, 2}, {181, 3}, {361, 4}, {541, 5}, {721, 6}, {961, 7}, {1201, 8}}},
        CasoMedida{"Telecom0610ALasVeinte", kMiercoles + 20h, "TELECOM 0610", {}, false, -1, 1040, {},
                   {{0, 2}, {181, 3}, {361, 4}, {541, 5}, {721, 6}, {1031, 7}}},
        CasoMedida{"Telefonica0610", kMiercoles + 10h, "TELEFONICA 0610", {}, false, -1, 3610, {},
                   {{0, 2}, {181, 3}, {361, 4}, {541, 5}, {721, 6}, {901, 7}, {1801, 8}, {1981, 9},
                    {2161, 10}, {2341, 11}, {2521, 12}, {2701, 13}, {3601, 14}}},
        CasoMedida{"MedianocheDeViernesSigueConLosTramosDelViernes", kViernes + 23h + 58min, "Normal",
                   kSabadoDistinto, false, -1, 370, {}, {{0, 2}, {181, 3}, {361, 4}}},
        CasoMedida{"MiercolesFestivoUsaLosTramosDeDomingo", kMiercoles + 10h, "Normal", kFestivoDistinto, true, -1,
                   490, {}, {{0, 1}, {241, 2}, {481, 3}}},
        CasoMedida{"UnCicloDeMedioSegundoTomaElDelTramoPorDefecto", kMiercoles + 10h, "Normal", kCicloDeMedioSegundo,
                   false, 15, 190, {}, {{0, 2}, {166, 3}}},
        CasoMedida{"UnCicloNegativoTomaElDelTramoPorDefecto", kMiercoles + 10h, "Normal", kCicloNegativo, false, -1,
                   190, {}, {{0, 2}, {181, 3}}},
        CasoMedida{"UnCicloDeUnSegundoCobraUnPasoPorSegundo", kMiercoles + 10h, "Normal", kCicloDeUnSegundo, false, -1, 3,
                   {}, {{0, 2}, {2, 3}, {3, 4}}},
        CasoMedida{"UnCicloCeroNoCobraMasPasos", kMiercoles + 10h, "Normal", kCicloCero, false, -1, 190, {},
                   {{0, 2}}}),
    [](const auto &info) { return std::string(info.param.nombre); });

class Contador : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every Contador test uses the Normal rate with its default band, on a manual connection.
        m.Tarifa("Normal");
        m.NuevaConexion("Linea", TipoRAS, "Normal");
        m.Ajuste("General", "Modo", "0");
    }

    MotorPrueba m;
};

TEST_F(Contador, LaLlamadaDeSeisMinutosYMedioMuestraCuatroPasosY26Con45)
{
    m.Arranca();
    m.control.IniciaControlLlamada();
    m.Segundos(390);
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::Pasos), " 4");
    // Four steps at 5,7 each with 16 % tax on top: 4 × 5,7 × 1,16 = 26,448, which is shown as
    // 26,45.
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::Coste), "     26,45");
    EXPECT_EQ(m.sup.textoReloj, "00:06:30");
    EXPECT_FLOAT_EQ(m.ctx.ConexionActual.Gasto, 4 * 5.7f * 1.16f);
}

TEST_F(Contador, LaCuentaAtrasMuestraMinutosYSegundosYDecimasBajoUnSegundo)
{
    m.Arranca();
    m.control.IniciaControlLlamada();
    m.Segundo();
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::SiguientePaso), "02:59");
    m.Segundos(178);
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::SiguientePaso), "00:01");
    // At 179¼ s under a second is left, so the countdown switches to tenths, and 0,75 s shows as
    // 0,7.
    m.p.reloj.Avanza(250ms);
    m.control.Tick();
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::SiguientePaso), "0,7");
    m.p.reloj.Avanza(750ms);
    m.control.Tick();
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::SiguientePaso), "0,0");
    m.Segundo();
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::SiguientePaso), "02:59");
    // The same text twice is written once.
    EXPECT_THAT(m.sup.Sucesos("Panel 1 = 02:59"), ::testing::SizeIs(2));
}

TEST_F(Contador, SinTramoQueCubraLaHoraNoSeCobraNadaYAlVolverElTramoEmpiezaUnCicloNuevo)
{
    // No band from 10:01:00 to 10:05:00.
    m.Tarifa("Normal", "LAV", {"0;36060;2;180000;0;65280", "36300;86400;2;180000;0;65280"});
    m.Arranca();
    m.control.IniciaControlLlamada();  // 10:00:00
    m.Segundos(181);                   // the cycle begun in the band still ends at 10:03:00
    EXPECT_EQ(m.ctx.PasosLlamada, 3);
    // A CicloActual of 0 is the state where no band covers the time and no cycle is running.
    EXPECT_EQ(m.ctx.Contador.CicloActual, 0);
    m.Segundos(118);                   // 10:04:59
    EXPECT_EQ(m.ctx.PasosLlamada, 3);
    EXPECT_EQ(m.ctx.Contador.CicloActual, 0);
    m.Segundo();                       // 10:05:00: a cycle starts now
    EXPECT_EQ(m.sup.TextoPanel(SuperficiePrincipal::SiguientePaso), "03:00");
    // The cycle begun at 10:05:00 runs out at 10:08:00, and its step is charged on the tick after
    // that.
    m.Segundos(180);
    EXPECT_EQ(m.ctx.PasosLlamada, 3) << "the hours without a band are not charged";
    m.Segundo();
    EXPECT_EQ(m.ctx.PasosLlamada, 4);
}

TEST_F(Contador, UnHuecoEnMitadDeLaRecuperacionNoLaDejaDandoVueltas)
{
    // Steps fall due every second; the band ends at 10:00:30 and is back at 10:01:00.
    m.Tarifa("Normal", "LAV", {"0;36030;0;1000;0;65280", "36060;86400;0;1000;0;65280"});
    m.Arranca();
    m.control.IniciaControlLlamada();
    m.p.reloj.Avanza(45s);  // a tick lost in the gap...
    m.control.Tick();
    // After the 45 s jump, catch-up charges what fell due up to 10:00:30 and stops there rather
    // than going on through the gap.
    const int enElHueco = m.ctx.PasosLlamada;
    EXPECT_EQ(m.ctx.Contador.CicloActual, 0);
    m.Segundos(14);         // ...and in it until 10:00:59
    EXPECT_EQ(m.ctx.PasosLlamada, enElHueco);
    m.Segundos(3);          // 10:01:02
    EXPECT_EQ(m.ctx.PasosLlamada, enElHueco + 1);
}

TEST_F(Contador, LosPasosSeQuedanEn32767YLaLlamadaNoPasaANegativa)
{
    // 32760 starting steps with a 1 s cycle would go past 32767 within a few seconds.
    m.Tarifa("Normal", "LAV", {"0;86400;32760;1000;0;65280"});
    m.Arranca();
    m.control.IniciaControlLlamada();
    m.Segundos(20);
    EXPECT_EQ(m.ctx.PasosLlamada, kPasosMaximos);
    const double gasto = m.ctx.ConexionActual.Gasto;
    EXPECT_NEAR(gasto, kPasosMaximos * 5.7f * 1.16f, 1.0f);
    // An hour later the count still does not move, and neither does the cost.
    m.p.reloj.Avanza(1h);
    m.Segundo();
    EXPECT_EQ(m.ctx.PasosLlamada, kPasosMaximos);
    EXPECT_EQ(m.ctx.ConexionActual.Gasto, gasto);
    m.control.DetenControlLlamada();
    EXPECT_NEAR(m.Guardada("Linea").Gasto, gasto, 1.0f);
}

TEST_F(Contador, UnTiempoAcumuladoAlFinalDeSus32BitsSeQuedaAhiYLaCabeceraCabeEnSusColumnas)
{
    const std::string archivo = (m.dir / "Linea.LOG").string();
    m.Ajuste("Conexiones\\Linea", "FicheroLog", archivo);
    // 400 s added to a total only 100 s below the 32-bit maximum would overflow.
    m.Ajuste("Conexiones\\Linea", "TiempoAcumulado", std::to_string(std::numeric_limits<std::int32_t>::max() - 100));
    m.Arranca();
    m.control.IniciaControlLlamada();
    m.Segundos(400);
    EXPECT_EQ(m.ctx.ConexionActual.TiempoAcumulado, std::numeric_limits<std::int32_t>::max());
    m.control.DetenControlLlamada();
    EXPECT_EQ(m.Guardada("Linea").TiempoAcumulado, std::numeric_limits<std::int32_t>::max());
    std::vector<std::string> lineas;
    std::error_code error;
    ASSERT_TRUE(LeerLineas(archivo, lineas, error)) << error.message();
    // INT32_MAX seconds is 24855 days and 11647 s, or 3 h 14 min. The header's 11 columns hold
    // exactly "24855d03:14".
    EXPECT_EQ(lineas.at(4).substr(23, 11), "24855d03:14");
}

TEST_F(Contador, LaRecuperacionDejaPasarLosMensajesCadaCienPasos)
{
    m.Tarifa("Normal", "LAV", {"0;86400;0;1000;0;65280"});
    m.Arranca();
    m.control.IniciaControlLlamada();
    m.sup.sucesos.clear();
    // A 251 s jump makes the catch-up charge its due steps in one go. While doing so it lets
    // messages through every hundred steps, which happens twice here.
    m.p.reloj.Avanza(251s);
    m.control.Tick();
    EXPECT_EQ(m.ctx.PasosLlamada, 250);
    EXPECT_THAT(m.sup.Sucesos("ProcesaMensajes"), ::testing::SizeIs(2));
}

// 39 steps of 0,0968 with 16 % tax on totals that already hold money: summed step by step in
// single precision, the period drifted to 1.238,9476 and the connection to 98.769,6953.
TEST_F(Contador, LosTotalesLaListaElRegistroYLasCabecerasCoincidenConLosPasosPorElPrecio)
{
    m.Tarifa("Normal", "LAV", {"0;86400;2;1000;0;65280"});
    m.Ajuste("Tarifas", "PrecioPaso", "0,0968");
    m.Ajuste("Conexiones\\Linea", "FicheroLog", (m.dir / "Linea.LOG").string());
    m.Ajuste("Conexiones\\Linea", "Gasto", "98765,4321");
    m.Arranca();
    // The period and today totals are written after Arranca and reloaded into the context, so the
    // running rows start from these sums.
    m.Ajuste("Conexiones\\Telvim", "FicheroLog", (m.dir / "Telvim.LOG").string());
    m.Ajuste("Conexiones\\Telvim", "Gasto", "1234,5678");
    m.Ajuste("Conexiones\\Hoy", "Gasto", "3,09");
    ASSERT_TRUE(LeerConexion(m.ctx, "Telvim", m.ctx.ConexionPeriodo));
    ASSERT_TRUE(LeerConexion(m.ctx, "Hoy", m.ctx.ConexionHoy));
    m.control.IniciaControlLlamada();
    m.Segundos(38);
    // Two steps at the start, then one per second from second 2: 2 + 37 = 39 by second 38.
    ASSERT_EQ(m.ctx.PasosLlamada, 39);
    EXPECT_EQ(QuitaEspacios(m.sup.TextoPanel(SuperficiePrincipal::Coste)), "4,3792") << "39 × 0,0968 × 1,16";
    m.control.DetenControlLlamada();

    const Regional &r = m.ctx.Regional;
    const struct {
        const char *nombre;
        SuperficiePrincipal::Fila fila;
        const char *archivo;  // the record's call file
        const char *total;
    } casos[] = {
        {"Linea", SuperficiePrincipal::Fila::Conexion, "Linea.LOG", "98.769,8113"},
        {"Telvim", SuperficiePrincipal::Fila::Periodo, "Telvim.LOG", "1.238,9470"},
        {"Hoy", SuperficiePrincipal::Fila::Hoy, nullptr, "7,4692"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(QuitaEspacios(m.sup.Celda(c.fila, SuperficiePrincipal::Gasto)), c.total);
        EXPECT_EQ(FormatoNumero(m.Guardada(c.nombre).Gasto, "#,##0.0000", r), c.total);
        if (!c.archivo)
            continue;
        std::vector<std::string> lineas;
        std::error_code error;
        ASSERT_TRUE(LeerLineas((m.dir / c.archivo).string(), lineas, error)) << error.message();
        // The sixth line of each log holds the total in columns 23 to 33.
        EXPECT_EQ(QuitaEspacios(lineas.at(5).substr(23, 11)), c.total);
        EXPECT_THAT(lineas.back(), ::testing::HasSubstr(" 4,3792")) << "the call's own line";
    }
}

// The timer as a desktop runs it: each tick set by the one before, and fired a few milliseconds
// late or early. Every second of the countdown shows once, and a step shows in the tick that
// resets its countdown.
TEST_F(Contador, ElTickSigueAlRelojYMuestraCadaSegundoDeLaCuentaAtrasUnaVez)
{
    m.Tarifa("Normal", "LAV", {"0;86400;2;15000;0;65280"});
    m.Arranca();
    m.p.reloj.Avanza(337ms);  // the call starts between two seconds of the wall clock
    m.control.IniciaControlLlamada();
    // The offsets repeat every eight ticks, making each tick land early or late by that many
    // milliseconds.
    const int desvios[] = {0, 3, -2, 40, 1, 0, 17, 90};
    constexpr int kTicks = 47;
    std::vector<std::string> cuentas;
    std::vector<int> ticksConPaso;
    for (int i = 0; i < kTicks; ++i) {
        const std::int32_t ms = m.sup.msSiguienteTick;
        ASSERT_GT(ms, 0);
        // The controller always asks for the next tick within 1 to 1005 ms.
        ASSERT_LE(ms, 1005);
        m.sup.sucesos.clear();
        m.p.reloj.Avanza(milliseconds{ms + desvios[i % std::size(desvios)]});
        m.control.Tick();
        const auto cuenta = m.sup.Sucesos("Panel 1 = ");
        ASSERT_THAT(cuenta, ::testing::SizeIs(1)) << "tick " << i;
        cuentas.push_back(cuenta.front().substr(10));
        if (!m.sup.Sucesos("Panel 2 = ").empty())
            ticksConPaso.push_back(i);
    }
    std::vector<std::string> esperadas;
    for (int i = 0; i < kTicks; ++i)
        esperadas.push_back(i % 15 < 14 ? "00:" + std::string(i % 15 < 5 ? "1" : "0") +
                                              std::to_string((14 - i % 15) % 10)
                                        : "0,9");
    EXPECT_EQ(cuentas, esperadas);
    // The initial steps at the first tick; every later step with its countdown back at 00:14.
    EXPECT_THAT(ticksConPaso, ::testing::ElementsAre(0, 15, 30, 45));
    // Two starting steps plus three more, one each at ticks 15, 30 and 45.
    EXPECT_EQ(m.ctx.PasosLlamada, 5);
}

TEST_F(Contador, SinLlamadaElTickCaeJustoTrasElSegundoDelReloj)
{
    m.Arranca();
    // With no call, the tick is aimed 5 ms past the next whole second. From .250 that is 755 ms,
    // and from 1,005 it is 1000 ms.
    EXPECT_EQ(m.sup.msSiguienteTick, 1005) << "the clock stands at the start of a second";
    m.p.reloj.Avanza(250ms);
    m.control.Tick();
    EXPECT_EQ(m.sup.msSiguienteTick, 755);
    m.p.reloj.Avanza(755ms);
    m.control.Tick();
    EXPECT_EQ(m.sup.msSiguienteTick, 1000);
}

// The colours follow the band in force, and after midnight the bands of the new day, while
// the cycles of a call go on with the bands of the day it started.
TEST(ColoreaReloj, TrasLaMedianocheDelViernesElRelojTomaLosColoresDelSabado)
{
    // The engine starts two seconds before Saturday, so the clock first shows Friday's default
    // colours (background 0, digits 65280).
    MotorPrueba m(kViernes + 23h + 59min + 58s);
    m.Tarifa("Normal");
    m.Tarifa("Normal", "SAB", {"0;86400;1;60000;255;16777215"});
    m.NuevaConexion("Linea", TipoRAS, "Normal");
    m.Ajuste("General", "Modo", "0");
    m.Arranca();
    m.control.Tick();
    EXPECT_EQ(m.sup.fondoReloj, 0u);
    EXPECT_EQ(m.sup.digitosReloj, 65280u);
    m.Segundos(2);
    EXPECT_EQ(m.sup.fondoReloj, 255u);
    EXPECT_EQ(m.sup.digitosReloj, 16777215u);

    m.sup.relojVisible = false;
    // The colours are set by hand while the clock is hidden, so the next second's check sees them
    // left unpainted.
    m.sup.PonColoresReloj(1, 2);
    m.Segundo();
    EXPECT_EQ(m.sup.fondoReloj, 1u) << "a clock not on screen is not painted";
}

TEST(ColoreaReloj, ConLosColoresFijosElRelojNoCambia)
{
    MotorPrueba m;
    m.Tarifa("Normal", "LAV", {"0;86400;1;60000;255;16777215"});
    m.NuevaConexion("Linea", TipoRAS, "Normal");
    // With colours that follow the rate turned off, the band's colours never cause a Colores
    // event.
    m.Ajuste("Pantalla", "ColoresRelojSegunTarifa", "0");
    m.Arranca();
    m.sup.sucesos.clear();
    m.Segundos(3);
    EXPECT_THAT(m.sup.Sucesos("Colores"), ::testing::IsEmpty());
}

} // namespace
