#include "ui/instancia.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace telvimar {

namespace {

const QByteArray kActivar = QByteArrayLiteral("activar\n");
constexpr int kEsperaMs = 2000;

QString Carpeta(QString carpeta)
{
    if (carpeta.isEmpty())
        carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::tempPath();
    return carpeta;
}

} // namespace

InstanciaUnica::InstanciaUnica(QString carpeta, QObject *parent)
    : QObject(parent), carpeta_(Carpeta(std::move(carpeta))), bloqueo_(carpeta_ + QStringLiteral("/telvimar.lock"))
{
    // The lock is held for the whole run: its age says nothing; only a dead holder frees it.
    bloqueo_.setStaleLockTime(0);
}

InstanciaUnica::~InstanciaUnica() = default;

bool InstanciaUnica::Reclama()
{
    if (!bloqueo_.tryLock())
        return false;
    const QString nombre = carpeta_ + QStringLiteral("/telvimar.socket");
    // A socket left behind by a copy that did not end cleanly; the lock says nobody uses it.
    QLocalServer::removeServer(nombre);
    servidor_ = std::make_unique<QLocalServer>();
    servidor_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(servidor_.get(), &QLocalServer::newConnection, this, &InstanciaUnica::AtiendeConexion);
    // Without the socket the program still runs alone; only the call to the front is lost.
    servidor_->listen(nombre);
    return true;
}

bool InstanciaUnica::PideActivacion()
{
    QLocalSocket socket;
    // The running copy may have taken the lock a moment ago and not be listening yet.
    for (int intento = 0; intento < 20; ++intento) {
        socket.connectToServer(carpeta_ + QStringLiteral("/telvimar.socket"));
        if (socket.waitForConnected(kEsperaMs / 20))
            break;
        QThread::msleep(kEsperaMs / 20);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    socket.write(kActivar);
    const bool enviado = socket.waitForBytesWritten(kEsperaMs);
    socket.disconnectFromServer();
    return enviado;
}

void InstanciaUnica::AtiendeConexion()
{
    while (QLocalSocket *socket = servidor_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // One short line is all a copy sends; anything else ends the conversation.
        const auto lee = [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kActivar.size())
                    socket->abort();
                return;
            }
            if (socket->readLine(kActivar.size() + 1) == kActivar)
                emit ActivacionPedida();
            socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, lee);
        lee();
    }
}

} // namespace telvimar
