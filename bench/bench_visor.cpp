// The call-file viewer on a large file: the window must show at once, and the totals of a
// selection or of the whole file must follow a click or F5 without a wait.
#include "config/registro.h"
#include "control/contexto.h"
#include "platform/dialogos.h"
#include "platform/reloj.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "ui/dialogos_comunes.h"
#include "ui/frmLog.h"

#include "../tests/apoyo/temporal.h"
#include "aplicacion_offscreen.h"

#include <QApplication>
#include <QListView>
#include <QTest>

#include <benchmark/benchmark.h>

#include <fstream>

using namespace telvimar;
using telvimar::prueba::DirectorioTemporal;

namespace {

constexpr int kLlamadas = 100000;

// The program's context over a hive in a temp dir, and a call file of 100,000 calls.
struct Banco {
    Banco()
    {
        AplicacionOffscreen();
        std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
        for (const auto &linea : LineasCabecera("Ana"))
            f << LineaEnDisco(linea);
        const std::string llamada =
            LineaEnDisco("Internet    Metropolitana 03/02/2000 21:58:30 23:00:35 01:02:05    21    138,85");
        for (int i = 0; i < kLlamadas; ++i)
            f << llamada;
    }

    DirectorioTemporal carpeta;
    std::string ruta = (carpeta / "Internet000.LOG").string();
    std::string error;
    std::unique_ptr<Registro> registro = Registro::Abre(carpeta / "registro.sqlite", error);
    RelojManual reloj{std::chrono::local_days{std::chrono::year{2000} / 2 / 3}};
    DialogosGuionados dialogos;
    Contexto ctx{*registro, reloj, dialogos};
    DialogosComunesQt comunes;
};

// From nothing to the window on screen with the file in it.
void BM_AbrirVisor(benchmark::State &state)
{
    Banco banco;
    for (auto _ : state) {
        frmLog visor(banco.ctx, banco.comunes);
        visor.PonArchivoLog(banco.ruta);
        visor.show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(&visor));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AbrirVisor)->Unit(benchmark::kMillisecond);

// Ctrl+A: every line selected and its totals in the status bar.
void BM_TotalSeleccion(benchmark::State &state)
{
    Banco banco;
    frmLog visor(banco.ctx, banco.comunes);
    visor.PonArchivoLog(banco.ruta);
    visor.show();
    for (auto _ : state) {
        state.PauseTiming();
        visor.Lista()->clearSelection();
        state.ResumeTiming();
        visor.Lista()->selectAll();
    }
    benchmark::DoNotOptimize(visor.TextoPanel(frmLog::Llamadas));
}
BENCHMARK(BM_TotalSeleccion)->Unit(benchmark::kMillisecond);

// F5: the header's totals recomputed from every line.
void BM_Recalcular(benchmark::State &state)
{
    Banco banco;
    frmLog visor(banco.ctx, banco.comunes);
    visor.PonArchivoLog(banco.ruta);
    visor.show();
    for (auto _ : state)
        visor.Recalcula();
    benchmark::DoNotOptimize(visor.Totales().pasos);
}
BENCHMARK(BM_Recalcular)->Unit(benchmark::kMillisecond);

} // namespace
