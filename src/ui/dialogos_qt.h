#pragma once

#include "platform/dialogos.h"

namespace telvimar {

class Modales;

// The program's message boxes and input boxes, with the program's Spanish buttons, shown as
// every modal window is (see Modales).
class DialogosQt final : public Dialogos {
public:
    explicit DialogosQt(Modales &modales) : modales_(modales) {}

    Boton Muestra(const Mensaje &mensaje) override;
    bool PideTexto(const std::string &pregunta, const std::string &titulo, std::string &texto) override;

private:
    Modales &modales_;
};

} // namespace telvimar
