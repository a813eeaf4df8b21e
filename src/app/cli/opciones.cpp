/*
 * Helpers the orders use to take their command lines apart. Each Extrae function removes what it
 * recognises from the Argumentos it is given. An order therefore calls them first and then checks
 * with SinOpcionesDesconocidas that nothing unknown is left. Errors come back as false plus a
 * message; Falla and UsoIncorrecto print them with the "telvimar-cli:" prefix and return the exit
 * codes.
 */
#include "ordenes.h"

#include <cstdio>

namespace telvimar::cli {

// Accepts "--registro RUTA" and "--registro=RUTA" anywhere, any number of times, and the last one
// given wins.
bool ExtraeOpcionesComunes(Argumentos &argumentos, OpcionesComunes &opciones, std::string &error)
{
    constexpr std::string_view kRegistro = "--registro";
    Argumentos resto;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::string_view argumento = argumentos[i];
        if (argumento == kRegistro) {
            // An empty following argument is refused like a missing one. A following argument that
            // starts with "-" is still taken as the path.
            if (i + 1 == argumentos.size() || argumentos[i + 1].empty()) {
                error = "falta la ruta tras --registro";
                return false;
            }
            opciones.registro = argumentos[++i];
        } else if (argumento.starts_with(std::string(kRegistro) + "=")) {
            opciones.registro = argumento.substr(kRegistro.size() + 1);
            if (opciones.registro.empty()) {
                error = "falta la ruta tras --registro=";
                return false;
            }
        } else {
            resto.push_back(argumentos[i]);
        }
    }
    // The list is replaced only on success; a failure leaves the arguments as they were.
    argumentos = std::move(resto);
    return true;
}

// Takes only the first occurrence; a repeat stays behind and SinOpcionesDesconocidas then refuses
// it. An absent option returns true and leaves valor unchanged. "--csv=" gives an empty value.
bool ExtraeOpcion(Argumentos &argumentos, std::string_view nombre, std::string &valor, std::string &error)
{
    const std::string igual = std::string(nombre) + "=";
    for (auto it = argumentos.begin(); it != argumentos.end(); ++it) {
        if (*it == nombre) {
            if (std::next(it) == argumentos.end()) {
                error = "falta el valor de " + std::string(nombre);
                return false;
            }
            valor = *std::next(it);
            // Removes the name and its value together, then returns at once because the erase
            // invalidates the iterator.
            argumentos.erase(it, std::next(it, 2));
            return true;
        }
        if (it->rfind(igual, 0) == 0) {
            valor = it->substr(igual.size());
            argumentos.erase(it);
            return true;
        }
    }
    return true;
}

bool ExtraeBandera(Argumentos &argumentos, std::string_view nombre)
{
    for (auto it = argumentos.begin(); it != argumentos.end(); ++it)
        if (*it == nombre) {
            argumentos.erase(it);
            return true;
        }
    return false;
}

bool SinOpcionesDesconocidas(const Argumentos &argumentos, std::string &error)
{
    for (const auto &argumento : argumentos) {
        // A lone "-" is not taken as an option, so it can stay as a positional argument.
        if (argumento.size() > 1 && argumento.front() == '-') {
            error = "opción desconocida: " + argumento;
            return false;
        }
    }
    return true;
}

bool PideAyuda(const Argumentos &argumentos)
{
    for (const auto &argumento : argumentos)
        if (argumento == "--help" || argumento == "-h")
            return true;
    return false;
}

std::unique_ptr<Registro> AbreRegistro(const OpcionesComunes &opciones, bool debeExistir, std::string &error)
{
    // If exists itself fails, it reports false, and the file then counts as missing. Without
    // debeExistir the path goes straight to Registro::Abre.
    const auto archivo = opciones.registro.empty() ? Registro::RutaPorDefecto() : opciones.registro;
    std::error_code ec;
    if (debeExistir && !std::filesystem::exists(archivo, ec)) {
        error = "No existe el registro \"" + archivo.string() + "\".";
        return nullptr;
    }
    return Registro::Abre(archivo, error);
}

int Falla(std::string_view mensaje)
{
    std::fprintf(stderr, "telvimar-cli: %.*s\n", static_cast<int>(mensaje.size()), mensaje.data());
    return kFallo;
}

int UsoIncorrecto(std::string_view mensaje, std::string_view uso)
{
    // The usage text follows the message directly, so it must carry its own line ends.
    std::fprintf(stderr, "telvimar-cli: %.*s\n%.*s", static_cast<int>(mensaje.size()), mensaje.data(),
                 static_cast<int>(uso.size()), uso.data());
    return kUsoIncorrecto;
}

} // namespace telvimar::cli
