// Event sounds through libcanberra, the library the Linux desktops play their own event sounds
// with, behind a loadable module: the program pays for it only once a sound is played (see
// platform/sonido.cpp, which also calls it only from a thread of its own).
#include "platform/sonido.h"

#include <canberra.h>

#include <cstdint>
#include <cstdio>

namespace {

// The one sound of the program's at a time.
constexpr std::uint32_t kIdSonido = 1;

class SonidoCanberra final : public telvimar::Sonido {
public:
    SonidoCanberra()
    {
        if (ca_context_create(&contexto_) != CA_SUCCESS) {
            contexto_ = nullptr;
            return;
        }
        ca_context_change_props(contexto_, CA_PROP_APPLICATION_NAME, "Telvimar", CA_PROP_APPLICATION_ID,
                                "telvimar", nullptr);
    }
    ~SonidoCanberra() override
    {
        if (contexto_)
            ca_context_destroy(contexto_);
    }
    SonidoCanberra(const SonidoCanberra &) = delete;
    SonidoCanberra &operator=(const SonidoCanberra &) = delete;

    void Reproduce(const std::string &archivo) override
    {
        if (!contexto_)
            return;
        ca_context_cancel(contexto_, kIdSonido);
        if (archivo.empty())
            return;
        // The user may change the file under the same name: the sound server keeps no copy.
        const int r = ca_context_play(contexto_, kIdSonido, CA_PROP_MEDIA_FILENAME, archivo.c_str(),
                                      CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
        if (r == CA_SUCCESS)
            return;
        // A file that does not decode plays nothing, and the next one may. Said once, so that
        // a silent program can be told from a broken one.
        if (!SinDispositivo(r)) {
            if (!avisado_)
                std::fprintf(stderr, "telvimar: no se puede reproducir %s: %s\n", archivo.c_str(), ca_strerror(r));
            avisado_ = true;
            return;
        }
        // No sound device: nothing will play in this run, and every try would have the sound
        // system complain again on standard error.
        std::fprintf(stderr, "telvimar: no hay dispositivo de sonido (%s); no sonará nada\n", ca_strerror(r));
        ca_context_destroy(contexto_);
        contexto_ = nullptr;
    }

private:
    // The files reach here checked: what is not found is the device.
    static bool SinDispositivo(int error)
    {
        return error == CA_ERROR_NODRIVER || error == CA_ERROR_NOTAVAILABLE || error == CA_ERROR_NOTFOUND ||
               error == CA_ERROR_DISCONNECTED;
    }

    ca_context *contexto_ = nullptr;
    bool avisado_ = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) telvimar::Sonido *telvimar_sonido_nuevo()
{
    return new SonidoCanberra;
}
