#include "platform/sonido.h"

#include "platform/modulos.h"
#include "platform/sonido_segundo_plano.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace telvimar {

namespace {

std::unique_ptr<Sonido> CargaModulo(const std::vector<std::filesystem::path> &carpetas)
{
    using Fabrica = Sonido *(*)();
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
