/*
 * Polls the dial's state every 50 ms until it connects, ends or the deadline passes. A short
 * nested event loop runs between polls, so other events keep being handled.
 */
#include "dialup/esperamarcado.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace telvimar {

std::optional<std::uint32_t> EsperaFinMarcado(BackendATR &backend, HandleRAS handle, int ms)
{
    const QDeadlineTimer plazo(ms);
    while (!plazo.hasExpired()) {
        EstadoConexionRAS estado;
        // A failure to read the state is returned as the result.
        if (const std::uint32_t r = backend.LeeEstadoConexion(handle, estado); r != kRasCorrecto)
            return r;
        if (estado.estado == kRasEstadoConectado)
            return kRasCorrecto;
        if (estado.estado == kRasEstadoDesconectado)
            return estado.error != kRasCorrecto ? estado.error : kRasPuertoDesconectado;
        QEventLoop bucle;
        QTimer::singleShot(50, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return std::nullopt;
}

} // namespace telvimar
