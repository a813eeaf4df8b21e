#include "config/recorrido_claves.h"

#include <vector>

namespace telvimar {

namespace {

// One key on the path from the start to where the walk is, with the sub-keys still to visit.
struct Nivel {
    Clave clave = 0;
    std::vector<std::string> subclaves;
    std::size_t siguiente = 0;
};

} // namespace

bool RecorreClaves(Registro &registro, Clave clave, const VisitaClave &visita)
{
    if (!visita(clave, {}, 0))
        return false;
    std::vector<Nivel> camino;
    camino.push_back({clave, registro.EnumerarSubclaves(clave)});
    bool completo = true;
    while (!camino.empty()) {
        Nivel &actual = camino.back();
        if (!completo || actual.siguiente == actual.subclaves.size()) {
            // The start key belongs to the caller; only the ones opened here are closed.
            if (camino.size() > 1)
                registro.CerrarClave(actual.clave);
            camino.pop_back();
            continue;
        }
        const std::string nombre = std::move(actual.subclaves[actual.siguiente++]);
        Clave hija = 0;
        if (!registro.AbrirClave(actual.clave, nombre, hija))
            continue;
        if (!visita(hija, nombre, camino.size())) {
            registro.CerrarClave(hija);
            completo = false;
            continue;
        }
        camino.push_back({hija, registro.EnumerarSubclaves(hija)});
    }
    return completo;
}

} // namespace telvimar
