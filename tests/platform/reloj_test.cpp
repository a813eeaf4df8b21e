/*
 * Tests day numbers counted from 1899-12-30, and RelojManual, a clock moved by hand that gives a
 * wrapping tick, the time to the second and a millisecond instant.
 */
#include "platform/reloj.h"

#include <gtest/gtest.h>

using namespace telvimar;
using namespace std::chrono;

TEST(NumeroDia, CuentaDesdeElTreintaDeDiciembreDe1899)
{
    EXPECT_EQ(NumeroDia(local_days{year{1899} / 12 / 30}), 0);
    // 1899-12-31 is day 1, so 1900-01-01 is day 2.
    EXPECT_EQ(NumeroDia(local_days{year{1900} / 1 / 1}), 2);
    EXPECT_EQ(NumeroDia(local_days{year{2000} / 1 / 1}), 36526);
    EXPECT_EQ(FechaDeNumeroDia(36526), local_days{year{2000} / 1 / 1});
}

TEST(RelojManual, ElTickDaLaVueltaYLaDiferenciaSigueSiendoCorrecta)
{
    // The tick starts near the top of its 32-bit range, so the 1500 ms advance wraps it below its
    // start. MsEntre still measures 1500.
    RelojManual reloj(local_days{year{1999} / 12 / 31} + 23h + 59min + 59s, 0xFFFFFC18u);
    const auto antes = reloj.Tick();
    reloj.Avanza(1500ms);
    EXPECT_LT(reloj.Tick(), antes);
    EXPECT_EQ(MsEntre(antes, reloj.Tick()), 1500);
    EXPECT_EQ(reloj.Hoy(), local_days{year{2000} / 1 / 1});
    // Ahora keeps whole seconds: 23:59:59 plus 1.5 s shows 00:00:00, and another 0.5 s shows
    // 00:00:01.
    EXPECT_EQ(reloj.Ahora(), local_days{year{2000} / 1 / 1} + 0s);
    reloj.Avanza(500ms);
    EXPECT_EQ(reloj.Ahora(), local_days{year{2000} / 1 / 1} + 1s);
}

TEST(RelojManual, ElInstanteEnMilisegundosSigueLosAvancesMenoresQueUnSegundo)
{
    RelojManual reloj(local_days{year{2024} / 3 / 1} + 10h);
    const InstanteMs inicio = reloj.AhoraMs();
    reloj.Avanza(250ms);
    EXPECT_EQ(reloj.AhoraMs() - inicio, 250ms);
    EXPECT_EQ(reloj.Ahora(), local_days{year{2024} / 3 / 1} + 10h);
    reloj.Avanza(900ms);
    EXPECT_EQ(reloj.AhoraMs() - inicio, 1150ms);
    // CambiaHora sets the time outright, dropping the 1150 ms of advances, so the instant is
    // exactly an hour past the 10:00 start.
    reloj.CambiaHora(local_days{year{2024} / 3 / 1} + 11h);
    EXPECT_EQ(reloj.AhoraMs() - inicio, 1h);
}
