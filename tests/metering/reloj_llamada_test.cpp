/*
 * Checks cReloj, the call clock, against a manual time source and a recording SuperficieMemoria.
 * The tests cover how Inicializar clamps the starting seconds, that a repaint happens only when
 * the shown text changes, time kept across a tick wrap, colour changes, and measuring with no
 * canvas attached.
 */
#include "control/superficie_memoria.h"
#include "metering/reloj_llamada.h"

#include <gtest/gtest.h>

using namespace telvimar;
using namespace std::chrono;

namespace {

class RelojLlamadaTest : public ::testing::Test {
protected:
    // Each test starts with the clock attached to lienzo and grabando on, so a test that wants no
    // surface must detach it itself, as SinLienzoNoPintaPeroMide does.
    RelojLlamadaTest() { reloj.Canvas(&lienzo); lienzo.grabando = true; }

    // Members are built in declaration order, so manual must come before reloj, which takes it in
    // its initializer.
    RelojManual manual{local_days{year{1998} / 1 / 14} + 10h};
    SuperficieMemoria lienzo;
    cReloj reloj{manual};
};

} // namespace

TEST_F(RelojLlamadaTest, InicializarEmpiezaEnLosSegundosDadosYSesentaOMasCuentanComoCincuentaYNueve)
{
    const struct {
        int segundos;
        // Values of 60 or more show as 59 seconds and negatives as 0, so 75 shows "00:00:59" and
        // -3 shows "00:00:00".
        const char *texto;
    } casos[] = {{0, "00:00:00"}, {15, "00:00:15"}, {59, "00:00:59"}, {60, "00:00:59"}, {75, "00:00:59"}, {-3, "00:00:00"}};
    for (const auto &c : casos) {
        reloj.Inicializar(c.segundos);
        reloj.EnMarcha(true);
        reloj.Refresh();
        EXPECT_EQ(lienzo.textoReloj, c.texto) << c.segundos;
    }
}

TEST_F(RelojLlamadaTest, PintaSoloCuandoCambiaElTextoYParadoNoAvanza)
{
    reloj.Inicializar(0);
    reloj.EnMarcha(true);
    reloj.Refresh();
    manual.Avanza(400ms);
    reloj.Refresh();
    manual.Avanza(700ms);
    reloj.Refresh();
    // At 400 ms the text is still 00:00:00 and nothing is painted; at 1100 ms it becomes 00:00:01,
    // which is the second paint.
    EXPECT_EQ(lienzo.Sucesos("Reloj"), (std::vector<std::string>{"Reloj 00:00:00", "Reloj 00:00:01"}));
    EXPECT_EQ(reloj.HoraActualLong(), 1100);
    EXPECT_EQ(reloj.HoraActual(), "00:00:01,100");

    reloj.EnMarcha(false);
    manual.Avanza(5s);
    reloj.Refresh();
    EXPECT_EQ(reloj.HoraActualLong(), 1100);
    EXPECT_EQ(lienzo.textoReloj, "00:00:01");
}

TEST_F(RelojLlamadaTest, UnaLlamadaSigueBienCuandoElTickDaLaVuelta)
{
    // The tick starts 2000 ms short of 0xFFFFFFFF, so the 60 s call wraps it; 15 s initial plus 60
    // s gives 75000.
    RelojManual cerca(local_days{year{1998} / 1 / 14}, 0xFFFFFFFFu - 2000);
    cReloj r(cerca);
    r.Canvas(&lienzo);
    r.Inicializar(15);
    r.EnMarcha(true);
    cerca.Avanza(60s);
    r.Refresh();
    EXPECT_EQ(r.HoraActualLong(), 75000);
    EXPECT_EQ(lienzo.textoReloj, "00:01:15");
}

TEST_F(RelojLlamadaTest, LosColoresSoloLleganAlLienzoCuandoCambian)
{
    // The canvas is preset to the colours the clock is then given, so those calls must send
    // nothing.
    lienzo.PonColoresReloj(0, 0x00FF00);
    lienzo.sucesos.clear();
    reloj.BackColor(0);
    reloj.ForeColor(0x00FF00);
    EXPECT_TRUE(lienzo.sucesos.empty());
    reloj.BackColor(0xFF);
    // One event carries both colours, 0xFF as 255 and the unchanged 0x00FF00 as 65280.
    EXPECT_EQ(lienzo.Sucesos("Colores"), std::vector<std::string>{"Colores 255 65280"});
    reloj.ForeColor(0xFFFFFF);
    EXPECT_EQ(lienzo.fondoReloj, 0xFFu);
    EXPECT_EQ(lienzo.digitosReloj, 0xFFFFFFu);
}

TEST_F(RelojLlamadaTest, SinLienzoNoPintaPeroMide)
{
    reloj.Canvas(nullptr);
    reloj.Inicializar(0);
    reloj.EnMarcha(true);
    manual.Avanza(2s);
    reloj.Refresh();
    reloj.BackColor(5);
    EXPECT_EQ(reloj.HoraActualLong(), 2000);
    EXPECT_TRUE(lienzo.sucesos.empty());
}
