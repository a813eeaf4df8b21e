/*
 * Plays sounds on a worker thread that shares an Estado with this object through a shared_ptr, so
 * the state survives if the thread outlives the object. Reproduce stores the newest file in
 * pendiente, counts it in pedidos and starts the thread on its first call. Atiende takes the
 * pending file, plays it without the lock, then raises atendidos to the count it saw, which is
 * what Espera waits for. The destructor sets fin and waits up to kEsperaAlTerminar for terminado
 * before joining or detaching.
 */
#include "platform/sonido_segundo_plano.h"

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>

namespace telvimar {

namespace {

constexpr std::chrono::seconds kEsperaAlTerminar{1};

} // namespace

struct SonidoEnSegundoPlano::Estado {
    explicit Estado(Fabrica f) : fabrica(std::move(f)) {}

    const Fabrica fabrica;
    // Never held while the player plays: taking it costs the caller no more than a copy.
    std::mutex mutex;
    std::condition_variable cambio;
    std::optional<std::string> pendiente;
    // Requests made and requests dealt with; three calls during one sound leave pedidos at 3, and
    // the thread serves only the last, setting atendidos straight to 3.
    std::uint64_t pedidos = 0;
    std::uint64_t atendidos = 0;
    bool fin = false;
    bool terminado = false;
};

SonidoEnSegundoPlano::SonidoEnSegundoPlano(Fabrica fabrica) : estado_(std::make_shared<Estado>(std::move(fabrica))) {}

SonidoEnSegundoPlano::~SonidoEnSegundoPlano()
{
    if (!hilo_.joinable())
        return;
    std::unique_lock cerrojo(estado_->mutex);
    estado_->fin = true;
    estado_->cambio.notify_all();
    // The thread may still be inside a blocking player; only a terminado seen within the second
    // makes join safe to call without hanging.
    const bool terminado = estado_->cambio.wait_for(cerrojo, kEsperaAlTerminar, [this] { return estado_->terminado; });
    cerrojo.unlock();
    if (terminado)
        hilo_.join();
    else
        hilo_.detach();
}

void SonidoEnSegundoPlano::Reproduce(const std::string &archivo)
{
    const std::lock_guard cerrojo(estado_->mutex);
    estado_->pendiente = archivo;
    ++estado_->pedidos;
    if (!hilo_.joinable()) {
        try {
            hilo_ = std::thread(Atiende, estado_);
        } catch (const std::system_error &error) {
            // No thread, no sound: the program goes on silent.
            std::fprintf(stderr, "telvimar: no se puede reproducir sonido: %s\n", error.what());
            estado_->pendiente.reset();
            // Counting every request as served lets Espera return true at once instead of waiting
            // for a thread that does not exist.
            estado_->atendidos = estado_->pedidos;
            return;
        }
    }
    estado_->cambio.notify_all();
}

bool SonidoEnSegundoPlano::Espera(std::chrono::milliseconds limite)
{
    std::unique_lock cerrojo(estado_->mutex);
    return estado_->cambio.wait_for(cerrojo, limite, [this] { return estado_->atendidos == estado_->pedidos; });
}

void SonidoEnSegundoPlano::Atiende(const std::shared_ptr<Estado> &estado)
{
    std::unique_ptr<Sonido> reproductor;
    bool fabricado = false;
    std::unique_lock cerrojo(estado->mutex);
    for (;;) {
        estado->cambio.wait(cerrojo, [&] { return estado->pendiente || estado->fin; });
        if (!estado->pendiente)
            break;
        const std::string archivo = std::move(*estado->pendiente);
        estado->pendiente.reset();
        // Read under the same lock as pendiente, so a request made while this one plays stays
        // above atendidos and keeps Espera waiting.
        const std::uint64_t hasta = estado->pedidos;
        cerrojo.unlock();
        try {
            if (!fabricado) {
                fabricado = true;
                // fabricado is set before the call, so a factory that throws or returns null is
                // never called again and every later request plays nothing.
                reproductor = estado->fabrica();
            }
            if (reproductor)
                reproductor->Reproduce(archivo);
        } catch (const std::exception &error) {
            // A sound is never worth the program.
            std::fprintf(stderr, "telvimar: no se puede reproducir %s: %s\n", archivo.c_str(), error.what());
        }
        cerrojo.lock();
        estado->atendidos = hasta;
        estado->cambio.notify_all();
    }
    // Destroying the player may block, so it happens without the lock.
    cerrojo.unlock();
    reproductor.reset();
    cerrojo.lock();
    estado->terminado = true;
    estado->cambio.notify_all();
}

} // namespace telvimar
