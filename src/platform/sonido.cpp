/*
 * Plays sounds through a module that is loaded only when needed, behind a background object.
 * SonidoEscritorio passes each request to SonidoEnSegundoPlano, whose factory builds a
 * ReproductorModulo. That player loads the module at most once, when the first playable file
 * arrives, and forwards every later request to it. MotivoSonidoNoReproducible separately checks a
 * file's type by reading its header.
 */
#include "platform/sonido.h"

#include "platform/modulos.h"
#include "platform/sonido_segundo_plano.h"
#include "util/textos.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace telvimar {

namespace {

constexpr int kTextoNoExiste = 5004;

std::unique_ptr<Sonido> CargaModulo(const std::vector<std::filesystem::path> &carpetas)
{
    using Fabrica = Sonido *(*)();
    // The module's exported function returns a new Sonido, and ownership passes to the unique_ptr.
    if (const auto fabrica =
            reinterpret_cast<Fabrica>(FuncionDeModulo(carpetas, "telvimar-sonido", "telvimar_sonido_nuevo")))
        return std::unique_ptr<Sonido>(fabrica());
    std::fprintf(stderr, "telvimar: no se encuentra el módulo de sonido telvimar-sonido.so; no sonará nada\n");
    return nullptr;
}

// The module's player, looked for with the first file that can be played. Runs on the sound's
// own thread: looking at the file and loading the module never cost the caller anything.
class ReproductorModulo final : public Sonido {
public:
    explicit ReproductorModulo(std::vector<std::filesystem::path> carpetas) : carpetas_(std::move(carpetas)) {}

    void Reproduce(const std::string &archivo) override
    {
        std::error_code error;
        const bool reproducible = !archivo.empty() && std::filesystem::is_regular_file(archivo, error);
        // moduloBuscado_ keeps a missing module from being searched for again on every sound; an
        // empty name or one that is not a regular file never starts the search.
        if (!efecto_ && reproducible && !moduloBuscado_) {
            moduloBuscado_ = true;
            efecto_ = CargaModulo(carpetas_);
        }
        if (efecto_)
            efecto_->Reproduce(reproducible ? archivo : std::string());
    }

private:
    const std::vector<std::filesystem::path> carpetas_;
    std::unique_ptr<Sonido> efecto_;
    bool moduloBuscado_ = false;
};

} // namespace

std::string MotivoSonidoNoReproducible(const std::string &archivo)
{
    if (archivo.empty())
        return "No se ha indicado ningún archivo de sonido.";
    std::error_code error;
    const auto estado = std::filesystem::status(archivo, error);
    // Any failure to look up the path, not only its absence, ends up here.
    if (!std::filesystem::exists(estado))
        return TextoRecurso(kTextoNoExiste, {{"|1", archivo}});
    if (!std::filesystem::is_regular_file(estado))
        return "El Archivo\n" + archivo + "\nno es un archivo de sonido.";
    std::ifstream entrada(archivo, std::ios::binary);
    if (!entrada)
        return "No se puede leer el archivo\n" + archivo + "\n(" + std::strerror(errno) + ")";
    char cabecera[12] = {};
    entrada.read(cabecera, sizeof cabecera);
    // A WAV file needs all twelve header bytes, with RIFF at offset 0 and WAVE at offset 8; an Ogg
    // file only needs OggS in its first four bytes. For example, a 3-byte file is neither.
    const bool wav = entrada.gcount() == 12 && std::memcmp(cabecera, "RIFF", 4) == 0 &&
                     std::memcmp(cabecera + 8, "WAVE", 4) == 0;
    const bool ogg = entrada.gcount() >= 4 && std::memcmp(cabecera, "OggS", 4) == 0;
    if (!wav && !ogg)
        return "El Archivo\n" + archivo + "\nno es un sonido WAV ni Ogg.";
    return {};
}

SonidoEscritorio::SonidoEscritorio(std::vector<std::filesystem::path> carpetasModulo)
    : segundoPlano_(std::make_unique<SonidoEnSegundoPlano>([carpetas = std::move(carpetasModulo)] {
          return std::make_unique<ReproductorModulo>(carpetas);
      }))
{
}

SonidoEscritorio::~SonidoEscritorio() = default;

void SonidoEscritorio::Reproduce(const std::string &archivo)
{
    segundoPlano_->Reproduce(archivo);
}

bool SonidoEscritorio::Espera(std::chrono::milliseconds limite)
{
    return segundoPlano_->Espera(limite);
}

} // namespace telvimar
