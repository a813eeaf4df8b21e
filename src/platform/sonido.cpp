#include "platform/sonido.h"

#include <QSoundEffect>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace telvimar {

SonidoQt::SonidoQt() : efecto_(std::make_unique<QSoundEffect>()) {}

SonidoQt::~SonidoQt() = default;

void SonidoQt::Reproduce(const std::string &archivo)
{
    efecto_->stop();
    std::error_code error;
    if (archivo.empty() || !std::filesystem::is_regular_file(archivo, error))
        return;
    // A file that does not decode leaves the effect in its error state: nothing plays.
    efecto_->setSource(QUrl::fromLocalFile(QString::fromStdString(archivo)));
    efecto_->play();
}

} // namespace telvimar
