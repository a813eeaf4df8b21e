#pragma once

#include "platform/portadora.h"

#include <string>

namespace telvimar::prueba {

// A modem whose carrier the test raises and drops: a serial port whose modem lines can be
// read does not exist on a test machine.
class PortadoraFalsa final : public Portadora {
public:
    bool Legible() override { return legible; }
    bool HayPortadora() override { return legible && portadora; }
    std::string Motivo() const override { return legible ? "" : "el dispositivo no existe"; }
    bool legible = true;
    bool portadora = false;
};

} // namespace telvimar::prueba
