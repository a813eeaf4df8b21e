// What a call file costs: writing one call's line must not depend on how many calls the file
// already holds, and the viewer must read a large file at once.
#include "config/registro.h"
#include "control/contexto.h"
#include "platform/dialogos.h"
#include "platform/reloj.h"
#include "records/archivo_llamadas.h"

#include "../tests/apoyo/temporal.h"

#include <benchmark/benchmark.h>

#include <fstream>

using namespace telvimar;
using namespace std::chrono;
using telvimar::prueba::DirectorioTemporal;

namespace {

// A call file with its header and `llamadas` call lines, written in one go.
void CreaArchivo(const std::string &ruta, std::int64_t llamadas)
{
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    for (const auto &linea : LineasCabecera("Ana"))
        f << LineaEnDisco(linea);
    const std::string llamada =
        LineaEnDisco("Internet    Metropolitana 03/02/2000 21:58:30 23:00:35 01:02:05    21    138,85");
    std::string bloque;
    for (int i = 0; i < 10000; ++i)
        bloque += llamada;
    for (std::int64_t hechas = 0; hechas < llamadas; hechas += 10000)
        f.write(bloque.data(), static_cast<std::streamsize>(std::min<std::int64_t>(10000, llamadas - hechas) * kLongitudLinea));
}

// The whole end of a call: open the file, bring its header up to date, write the call's line,
// close it.
void BM_EscribirLlamada(benchmark::State &state)
{
    DirectorioTemporal carpeta;
    std::string error;
    auto registro = Registro::Abre(carpeta / "registro.sqlite", error);
    RelojManual reloj(local_days{year{2000} / 2 / 3} + hours{22});
    DialogosGuionados dialogos;
    Contexto ctx(*registro, reloj, dialogos);
    ctx.Configuracion.PrecioPaso = 5.7f;
    ctx.Configuracion.FactorIVA = 1.16f;
    ctx.ConexionActual.Nombre = "Internet";
    ctx.ConexionActual.TipoConexion = TipoRAS;
    ctx.ConexionActual.NombreTarifa = "Metropolitana";
    ctx.ConexionActual.FicheroLog = (carpeta / "Internet000.LOG").string();
    ctx.ConexionActual.PeriodoInicio = local_days{year{2000} / 1 / 31};
    CreaArchivo(ctx.ConexionActual.FicheroLog, state.range(0));
    ctx.InicioLlamada = reloj.Ahora();
    ctx.DuracionLlamadaMs = 3725600;
    ctx.FinLlamada = ctx.InicioLlamada + seconds{3725};
    ctx.PasosLlamada = 21;

    for (auto _ : state) {
        AbrirArchivosLlamadas(ctx);
        EscribirLlamada(ctx, true);
        CerrarArchivosLlamadas(ctx);
    }
    if (!dialogos.Mostrados().empty())
        state.SkipWithError(dialogos.Mostrados().front().texto.c_str());
    state.counters["lineas"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_EscribirLlamada)->Arg(10)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The viewer's load: every line of the file as text.
void BM_CargarArchivoEnLista(benchmark::State &state)
{
    DirectorioTemporal carpeta;
    const std::string ruta = (carpeta / "Internet000.LOG").string();
    CreaArchivo(ruta, state.range(0));
    DialogosGuionados dialogos;
    std::vector<std::string> lista;
    for (auto _ : state) {
        CargarArchivoEnLista(dialogos, ruta, lista);
        benchmark::DoNotOptimize(lista.data());
    }
    state.counters["lineas"] = static_cast<double>(lista.size());
}
BENCHMARK(BM_CargarArchivoEnLista)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
