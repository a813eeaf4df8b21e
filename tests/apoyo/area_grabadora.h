#pragma once

#include "desktop/mini_icono.h"

#include <string>
#include <vector>

namespace telvimar::prueba {

// A notification area that records what it is asked and answers as told; `hay` false stands
// for a desktop without one.
class AreaGrabadora : public AreaNotificacion {
public:
    bool HayArea() const override { return hay; }
    bool Anade(ImagenIcono i, const std::string &c) override
    {
        visible = true;
        return Anota("Anade", i, c);
    }
    bool CambiaImagen(ImagenIcono i) override { return Anota("CambiaImagen", i, consejo); }
    bool CambiaConsejo(const std::string &c) override { return Anota("CambiaConsejo", imagen, c); }
    bool Quita() override
    {
        visible = false;
        return Anota("Quita", imagen, consejo);
    }

    // What the mouse does on the icon.
    void Raton(RatonIcono raton)
    {
        if (AlRaton)
            AlRaton(raton);
    }

    bool hay = true;
    bool acepta = true;
    std::vector<std::string> llamadas;
    bool visible = false;
    ImagenIcono imagen{};
    std::string consejo;

private:
    bool Anota(const std::string &que, ImagenIcono i, const std::string &c)
    {
        llamadas.push_back(que);
        imagen = i;
        consejo = c;
        return acepta;
    }
};

} // namespace telvimar::prueba
