#pragma once

#include "config/registro.h"

#include <string_view>

namespace telvimar {

// A key opened for the length of one operation and closed when it ends; 0 when it cannot be
// opened, which the hive's operations take as no key at all.
class ClaveAbierta {
public:
    ClaveAbierta(Registro &registro, Clave padre, std::string_view ruta) : ClaveAbierta(registro, padre, ruta, false) {}
    // Creates the key, and any missing key on its path, or opens it when it exists.
    static ClaveAbierta Crea(Registro &registro, Clave padre, std::string_view ruta)
    {
        return ClaveAbierta(registro, padre, ruta, true);
    }
    ~ClaveAbierta()
    {
        if (clave_ != 0)
            registro_.CerrarClave(clave_);
    }
    ClaveAbierta(const ClaveAbierta &) = delete;
    ClaveAbierta &operator=(const ClaveAbierta &) = delete;

    Clave clave() const { return clave_; }
    explicit operator bool() const { return clave_ != 0; }

private:
    ClaveAbierta(Registro &registro, Clave padre, std::string_view ruta, bool crear) : registro_(registro)
    {
        const bool bien = crear ? registro_.CrearClave(padre, ruta, clave_) : registro_.AbrirClave(padre, ruta, clave_);
        if (!bien)
            clave_ = 0;
    }

    Registro &registro_;
    Clave clave_ = 0;
};

// A name that can be one key below its parent: not empty and without a backslash, which would
// otherwise reach a key further down.
inline bool EsNombreDeClave(std::string_view nombre)
{
    return !nombre.empty() && nombre.find('\\') == std::string_view::npos;
}

} // namespace telvimar
