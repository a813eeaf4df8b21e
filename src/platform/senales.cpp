/*
 * Routes end-of-run signals through a pipe. The handler writes the signal number as one byte, a
 * QSocketNotifier on the read end wakes the event loop, and Lee drains the bytes and calls the
 * callback once per number. The write end is kept in a static, because the handler gets no object.
 */
#include "platform/senales.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace telvimar {

namespace {

constexpr int kSenales[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace

int &SenalesFin::ExtremoEscritura()
{
    static int extremo = -1;
    return extremo;
}

void SenalesFin::Manejador(int senal)
{
    // errno is saved and restored so that the interrupted code never sees an error left by the
    // write.
    const int guardado = errno;
    const unsigned char numero = static_cast<unsigned char>(senal);
    // A full pipe already holds a request; losing this one changes nothing.
    [[maybe_unused]] const ssize_t escrito = ::write(ExtremoEscritura(), &numero, 1);
    errno = guardado;
}

SenalesFin::SenalesFin(std::function<void(int)> alRecibir) : alRecibir_(std::move(alRecibir))
{
    // If the pipe cannot be created, no handlers are installed and the signals keep their default
    // action.
    if (::pipe2(tubo_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    ExtremoEscritura() = tubo_[1];
    aviso_ = std::make_unique<QSocketNotifier>(tubo_[0], QSocketNotifier::Read);
    QObject::connect(aviso_.get(), &QSocketNotifier::activated, [this] { Lee(); });
    struct sigaction accion {};
    accion.sa_handler = &SenalesFin::Manejador;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    for (int senal : kSenales)
        ::sigaction(senal, &accion, nullptr);
}

SenalesFin::~SenalesFin()
{
    for (int senal : kSenales)
        std::signal(senal, SIG_DFL);
    ExtremoEscritura() = -1;
    aviso_.reset();
    for (int extremo : tubo_)
        if (extremo >= 0)
            ::close(extremo);
}

void SenalesFin::Lee()
{
    unsigned char numero = 0;
    while (::read(tubo_[0], &numero, 1) == 1)
        if (alRecibir_)
            alRecibir_(numero);
}

void SenalesFin::TerminaComoSenal(int senal)
{
    std::signal(senal, SIG_DFL);
    ::raise(senal);
    std::_Exit(128 + senal);
}

} // namespace telvimar
