#pragma once

#include <cstddef>
#include <functional>
#include <pthread.h>
#include <stdexcept>
#include <string>

namespace telvimar::prueba {

// Runs `trabajo` on a thread with a stack of `bytes` and waits for it: work that nested one
// call per key of a deep hive overflows it long before the test would have to build a hive
// deep enough for the main thread's stack.
inline void EnPilaCorta(std::size_t bytes, const std::function<void()> &trabajo)
{
    pthread_attr_t atributos;
    pthread_attr_init(&atributos);
    pthread_attr_setstacksize(&atributos, bytes);
    pthread_t hilo;
    const auto ejecuta = [](void *dato) -> void * {
        (*static_cast<const std::function<void()> *>(dato))();
        return nullptr;
    };
    const int fallo = pthread_create(&hilo, &atributos, ejecuta, const_cast<std::function<void()> *>(&trabajo));
    pthread_attr_destroy(&atributos);
    if (fallo != 0)
        throw std::runtime_error("pthread_create");
    pthread_join(hilo, nullptr);
}

// "k\k\...\k": a key path `niveles` deep.
inline std::string RutaAnidada(std::size_t niveles)
{
    std::string ruta = "k";
    for (std::size_t i = 1; i < niveles; ++i)
        ruta += "\\k";
    return ruta;
}

} // namespace telvimar::prueba
