#include "apoyo/temporal.h"
#include "apoyo/wav.h"
#include "platform/sonido.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>

using namespace telvimar;

namespace {

// Lets the audio back end work on what it was given, without spinning.
void DejaCorrer(int ms)
{
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

} // namespace

// The machine running the tests may have no sound device at all: whatever the file, playing
// it never brings the program down. (That it returns at once is measured in bench_sonido.)
TEST(SonidoQt, CualquierArchivoSeReproduceSinFallar)
{
    prueba::DirectorioTemporal dir;
    prueba::EscribeWav(dir / "bien.wav");
    std::ofstream(dir / "roto.wav") << "esto no es un WAV";
    SonidoQt sonido;
    for (const auto &archivo : {dir / "bien.wav", dir / "roto.wav", dir / "no-existe.wav", dir.Ruta(),
                                std::filesystem::path()}) {
        sonido.Reproduce(archivo.string());
        DejaCorrer(50);
    }
    sonido.Reproduce("");
}
