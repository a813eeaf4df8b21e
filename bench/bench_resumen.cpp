// The summary of a long history: 24 periods of 10,000 calls each must open in under half a
// second, from reading the call files to the window on screen with its chart.
#include "config/registro.h"
#include "control/contexto.h"
#include "platform/dialogos.h"
#include "platform/reloj.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "records/resumen_llamadas.h"
#include "ui/frmResumen.h"

#include "../tests/apoyo/archivo_llamadas_ejemplo.h"
#include "../tests/apoyo/temporal.h"
#include "aplicacion_offscreen.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

using namespace telvimar;
using namespace std::chrono;
using telvimar::prueba::CabeceraAncha;
using telvimar::prueba::DirectorioTemporal;

namespace {

constexpr int kPeriodos = 24;
constexpr int kLlamadasPorPeriodo = 10000;

// Two years of monthly call files, Internet000.LOG to Internet023.LOG, a call every few hours.
struct Banco {
    Banco()
    {
        AplicacionOffscreen();
        const year_month_day primero = year{2025} / 1 / 1;
        for (int p = 0; p < kPeriodos; ++p) {
            char nombre[32];
            std::snprintf(nombre, sizeof nombre, "Internet%03d.LOG", p);
            actual = carpeta / nombre;
            const local_days inicio = local_days{primero + months{p}};
            const local_days fin = local_days{primero + months{p + 1}} - days{1};
            const year_month_day a{inicio}, b{fin};
            char periodo[32];
            std::snprintf(periodo, sizeof periodo, "%02u/%02u/%04d - %02u/%02u/%04d", unsigned(a.day()),
                          unsigned(a.month()), int(a.year()), unsigned(b.day()), unsigned(b.month()), int(b.year()));
            std::ofstream f(actual, std::ios::binary | std::ios::trunc);
            f << LineasEnDisco(CabeceraAncha(periodo));
            const int diasPeriodo = static_cast<int>((fin - inicio).count()) + 1;
            for (int i = 0; i < kLlamadasPorPeriodo; ++i) {
                const year_month_day dia{inicio + days{i * diasPeriodo / kLlamadasPorPeriodo}};
                char linea[96];
                std::snprintf(linea, sizeof linea, "Internet    Metropolitana %02u/%02u/%04d 21:58:30 23:00:35 01:02:05    21    138,85",
                              unsigned(dia.day()), unsigned(dia.month()), int(dia.year()));
                f << LineaEnDisco(linea);
            }
        }
    }

    DirectorioTemporal carpeta;
    std::filesystem::path actual;
    std::string error;
    std::unique_ptr<Registro> registro = Registro::Abre(carpeta / "registro.sqlite", error);
    RelojManual reloj{local_days{year{2026} / 12 / 15}};
    DialogosGuionados dialogos;
    Contexto ctx{*registro, reloj, dialogos};
};

// The call files read and summed.
void BM_ResumirLlamadas(benchmark::State &state)
{
    Banco banco;
    for (auto _ : state)
        benchmark::DoNotOptimize(ResumeLlamadas(banco.actual, banco.ctx.Regional));
}
BENCHMARK(BM_ResumirLlamadas)->Unit(benchmark::kMillisecond);

// From the call files to the window on screen with its tables and chart.
void BM_AbrirResumen(benchmark::State &state)
{
    Banco banco;
    for (auto _ : state) {
        frmResumen resumen(banco.ctx, QStringLiteral("Internet"), ResumeLlamadas(banco.actual, banco.ctx.Regional),
                           nullptr, {TELVIMAR_BIN_DIR});
        resumen.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&resumen));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AbrirResumen)->Unit(benchmark::kMillisecond);

} // namespace
