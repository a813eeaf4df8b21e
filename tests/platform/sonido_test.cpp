#include "apoyo/temporal.h"
#include "platform/sonido.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

using namespace telvimar;

namespace {

// A short, valid WAV file: 8 kHz, 8-bit mono, 0.1 s of a square wave.
void EscribeWav(const std::filesystem::path &ruta)
{
    const std::uint32_t muestras = 800;
    std::ofstream f(ruta, std::ios::binary);
    const auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char *>(&v), 2); };
    f << "RIFF";
    u32(36 + muestras);
    f << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(8000);
    u16(1);
    u16(8);
    f << "data";
    u32(muestras);
    for (std::uint32_t i = 0; i < muestras; ++i)
        f.put(static_cast<char>((i / 20) % 2 ? 200 : 56));
}

void DejaCorrer(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// The machine running the tests may have no sound device at all: whatever the file, playing
// it returns at once and never brings the program down.
TEST(SonidoQt, CualquierArchivoSeReproduceSinBloquearNiFallar)
{
    prueba::DirectorioTemporal dir;
    EscribeWav(dir / "bien.wav");
    std::ofstream(dir / "roto.wav") << "esto no es un WAV";
    SonidoQt sonido;
    for (const auto &archivo : {dir / "bien.wav", dir / "roto.wav", dir / "no-existe.wav", dir.Ruta(),
                                std::filesystem::path()}) {
        QElapsedTimer t;
        t.start();
        sonido.Reproduce(archivo.string());
        EXPECT_LT(t.elapsed(), 1000) << archivo;
        DejaCorrer(50);
    }
    sonido.Reproduce("");
}
