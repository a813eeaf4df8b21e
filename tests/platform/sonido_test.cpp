#include "apoyo/temporal.h"
#include "apoyo/wav.h"
#include "platform/sonido.h"
#include "platform/sonido_segundo_plano.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace telvimar;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// A player that stops in every sound until the test lets it go, as one waiting on a sound
// device that does not answer would. It gives up by itself after a while, so that a caller
// held up by it shows as a failure rather than a test that never ends.
struct Atasco {
    std::mutex mutex;
    std::condition_variable cambio;
    bool suelto = false;
    std::vector<std::string> tocados;
    std::vector<std::thread::id> hilos;

    void Suelta()
    {
        const std::lock_guard cerrojo(mutex);
        suelto = true;
        cambio.notify_all();
    }
    // Waits until the player has begun `n` sounds.
    bool Empezados(std::size_t n)
    {
        std::unique_lock cerrojo(mutex);
        return cambio.wait_for(cerrojo, 10s, [&] { return tocados.size() >= n; });
    }
};

class ReproductorAtascado final : public Sonido {
public:
    explicit ReproductorAtascado(std::shared_ptr<Atasco> atasco) : atasco_(std::move(atasco)) {}
    void Reproduce(const std::string &archivo) override
    {
        std::unique_lock cerrojo(atasco_->mutex);
        atasco_->tocados.push_back(archivo);
        atasco_->cambio.notify_all();
        atasco_->cambio.wait_for(cerrojo, 10s, [this] { return atasco_->suelto; });
    }

private:
    std::shared_ptr<Atasco> atasco_;
};

SonidoEnSegundoPlano::Fabrica FabricaAtascada(const std::shared_ptr<Atasco> &atasco)
{
    return [atasco] {
        const std::lock_guard cerrojo(atasco->mutex);
        atasco->hilos.push_back(std::this_thread::get_id());
        return std::make_unique<ReproductorAtascado>(atasco);
    };
}

} // namespace

// The tick plays the end-of-call sound: a player stuck in a sound never holds it up. What
// comes meanwhile replaces what still waits, and the player, made once on a thread of its
// own, gets the latest when it is free again.
TEST(SonidoEnSegundoPlano, UnReproductorAtascadoNoDetieneAlQueLlama)
{
    const auto atasco = std::make_shared<Atasco>();
    SonidoEnSegundoPlano sonido(FabricaAtascada(atasco));
    sonido.Reproduce("inicio.wav");
    ASSERT_TRUE(atasco->Empezados(1));
    sonido.Reproduce("aviso.wav");
    sonido.Reproduce("fin.wav");
    EXPECT_FALSE(sonido.Espera(0ms)) << "the player is still in the first sound";
    atasco->Suelta();
    ASSERT_TRUE(sonido.Espera(10s));
    const std::lock_guard cerrojo(atasco->mutex);
    EXPECT_THAT(atasco->tocados, ElementsAre("inicio.wav", "fin.wav"));
    ASSERT_EQ(atasco->hilos.size(), 1u);
    EXPECT_NE(atasco->hilos[0], std::this_thread::get_id());
}

// A player that never comes back does not keep the program from ending either.
TEST(SonidoEnSegundoPlano, UnReproductorAtascadoNoRetieneElFinDelPrograma)
{
    const auto atasco = std::make_shared<Atasco>();
    {
        SonidoEnSegundoPlano sonido(FabricaAtascada(atasco));
        sonido.Reproduce("fin.wav");
        ASSERT_TRUE(atasco->Empezados(1));
    }
    const std::lock_guard cerrojo(atasco->mutex);
    EXPECT_FALSE(atasco->suelto) << "gone while the player was still stuck";
    atasco->suelto = true;
    atasco->cambio.notify_all();
}

TEST(SonidoEnSegundoPlano, SinPeticionesNoHayReproductor)
{
    const auto atasco = std::make_shared<Atasco>();
    {
        SonidoEnSegundoPlano sonido(FabricaAtascada(atasco));
        EXPECT_TRUE(sonido.Espera(0ms));
    }
    EXPECT_TRUE(atasco->hilos.empty());
}

// The machine running the tests may have no sound device at all: whatever the file, the
// desktop's sound library takes it and comes back, and the program stays up. (That starting
// a sound returns at once is measured in bench_sonido.)
TEST(SonidoEscritorio, CualquierArchivoSeReproduceSinFallarNiQuedarseEsperando)
{
    prueba::DirectorioTemporal dir;
    prueba::EscribeWav(dir / "bien.wav");
    std::ofstream(dir / "roto.wav") << "esto no es un WAV";
    SonidoEscritorio sonido({TELVIMAR_BIN_DIR});
    for (const auto &archivo : {dir / "bien.wav", dir / "roto.wav", dir / "no-existe.wav", dir.Ruta(),
                                std::filesystem::path(), dir / "bien.wav"}) {
        sonido.Reproduce(archivo.string());
        EXPECT_TRUE(sonido.Espera(10s)) << archivo;
    }
    sonido.Reproduce("");
    EXPECT_TRUE(sonido.Espera(10s));
}

// The module is looked for in the folders given, and only there: the build folder holds it; a
// folder without it leaves the program silent, saying so.
TEST(SonidoEscritorio, BuscaElModuloEnLasCarpetasDadas)
{
    prueba::DirectorioTemporal dir;
    prueba::EscribeWav(dir / "bien.wav");
    const struct {
        std::filesystem::path carpeta;
        bool encontrado;
    } casos[] = {{TELVIMAR_BIN_DIR, true}, {dir.Ruta(), false}};
    for (const auto &caso : casos) {
        ::testing::internal::CaptureStderr();
        {
            SonidoEscritorio sonido({caso.carpeta});
            sonido.Reproduce((dir / "bien.wav").string());
            EXPECT_TRUE(sonido.Espera(10s));
        }
        const std::string errores = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(errores.find("no se encuentra el módulo de sonido") == std::string::npos, caso.encontrado)
            << caso.carpeta << ": " << errores;
    }
}
