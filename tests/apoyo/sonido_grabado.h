#pragma once

#include "platform/sonido.h"

#include <string>
#include <vector>

namespace telvimar::prueba {

// Every file it was asked to play, in order; "" for a stop.
class SonidoGrabado final : public Sonido {
public:
    void Reproduce(const std::string &archivo) override { tocados.push_back(archivo); }
    std::vector<std::string> tocados;
};

} // namespace telvimar::prueba
