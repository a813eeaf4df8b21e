// What starting a sound costs the caller: it is called from the one-second tick, so it must
// return at once whether the file plays, does not decode, or is missing, with or without a
// sound device.
#include "platform/sonido.h"

#include "../tests/apoyo/temporal.h"
#include "../tests/apoyo/wav.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

using namespace telvimar;

namespace {

void Reproduce(benchmark::State &estado)
{
    int argc = 1;
    char nombre[] = "bench_sonido";
    char *argv[] = {nombre, nullptr};
    QCoreApplication app(argc, argv);
    prueba::DirectorioTemporal dir;
    prueba::EscribeWav(dir / "bien.wav");
    std::ofstream(dir / "roto.wav") << "esto no es un WAV";
    const std::string archivos[] = {(dir / "bien.wav").string(), (dir / "roto.wav").string(),
                                    (dir / "no-existe.wav").string()};
    const std::string &archivo = archivos[estado.range(0)];
    SonidoEscritorio sonido({TELVIMAR_BIN_DIR});
    for (auto _ : estado) {
        sonido.Reproduce(archivo);
        QCoreApplication::processEvents();
    }
    sonido.Reproduce("");
    // The sound library came back from everything it was given.
    if (!sonido.Espera(std::chrono::seconds(10)))
        estado.SkipWithError("the sound library did not come back within 10 s");
}

} // namespace

// 0 a playable WAV, 1 a file that does not decode, 2 a missing file.
BENCHMARK(Reproduce)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
