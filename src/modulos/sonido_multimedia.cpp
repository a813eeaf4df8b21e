// Qt Multimedia behind a loadable module: the program pays for the audio stack only once a
// sound is played (see platform/sonido.cpp).
#include "platform/sonido.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

class EfectoSonido final : public telvimar::Sonido {
public:
    void Reproduce(const std::string &archivo) override
    {
        efecto_.stop();
        if (archivo.empty())
            return;
        // A file that does not decode leaves the effect in its error state: nothing plays.
        efecto_.setSource(QUrl::fromLocalFile(QString::fromStdString(archivo)));
        efecto_.play();
    }

private:
    QSoundEffect efecto_;
};

} // namespace

extern "C" Q_DECL_EXPORT telvimar::Sonido *telvimar_sonido_nuevo()
{
    return new EfectoSonido;
}
