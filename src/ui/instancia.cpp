#include "ui/instancia.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace telvimar {

namespace {

const QByteArray kActivar = QByteArrayLiteral("activar\n");
const QString kNombreBloqueo = QStringLiteral("/telvimar.lock");
constexpr int kIntentos = 20;
constexpr int kPausaMs = 100;

QString Carpeta(QString carpeta)
{
    if (carpeta.isEmpty())
        carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::tempPath();
    return carpeta;
}

// False when the path does not fit in a socket address.
bool Direccion(const QString &ruta, sockaddr_un &direccion)
{
    const QByteArray local = QFile::encodeName(ruta);
    std::memset(&direccion, 0, sizeof direccion);
    direccion.sun_family = AF_UNIX;
    if (local.size() >= static_cast<qsizetype>(sizeof direccion.sun_path))
        return false;
    std::memcpy(direccion.sun_path, local.constData(), static_cast<std::size_t>(local.size()));
    return true;
}

bool DelMismoUsuario(int socket)
{
    ucred credencial{};
    socklen_t largo = sizeof credencial;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credencial, &largo) == 0 && credencial.uid == ::getuid();
}

// One copy that knocked: it sends one short line, then the conversation ends.
class Visita final : public QObject {
public:
    Visita(int socket, InstanciaUnica *instancia)
        : QObject(instancia), socket_(socket), aviso_(socket, QSocketNotifier::Read), instancia_(instancia)
    {
        connect(&aviso_, &QSocketNotifier::activated, this, &Visita::Lee);
    }
    ~Visita() override
    {
        aviso_.setEnabled(false);
        ::close(socket_);
    }

private:
    void Lee()
    {
        char trozo[32];
        const ssize_t leidos = ::read(socket_, trozo, sizeof trozo);
        if (leidos < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (leidos > 0)
            leido_.append(trozo, leidos);
        if (leidos > 0 && leido_.size() < kActivar.size() && kActivar.startsWith(leido_))
            return;
        if (leido_ == kActivar)
            emit instancia_->ActivacionPedida();
        // Done: the end of the stream must not be read as a second knock.
        aviso_.setEnabled(false);
        deleteLater();
    }

    int socket_;
    QSocketNotifier aviso_;
    InstanciaUnica *instancia_;
    QByteArray leido_;
};

} // namespace

InstanciaUnica::InstanciaUnica(QString carpeta, QObject *parent)
    : QObject(parent), carpeta_(Carpeta(std::move(carpeta)))
{
}

InstanciaUnica::~InstanciaUnica()
{
    if (escucha_ >= 0) {
        aviso_.reset();
        ::close(escucha_);
        QFile::remove(RutaSocket());
    }
    // The file stays: removing it could let a copy starting now lock a file nobody else sees.
    if (bloqueo_ >= 0)
        ::close(bloqueo_);
}

QString InstanciaUnica::RutaSocket() const
{
    return carpeta_ + QStringLiteral("/telvimar.socket");
}

bool InstanciaUnica::Reclama()
{
    // A lock on an open file rather than a file naming its holder: nothing is left behind to
    // judge stale when a copy is killed, and it costs start-up a single system call.
    const int bloqueo = ::open(QFile::encodeName(carpeta_ + kNombreBloqueo).constData(),
                               O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    // A folder where no lock can be made says nothing of another copy: this one runs.
    if (bloqueo < 0)
        return true;
    if (::flock(bloqueo, LOCK_EX | LOCK_NB) != 0) {
        const bool tomado = errno == EWOULDBLOCK;
        ::close(bloqueo);
        return !tomado;
    }
    bloqueo_ = bloqueo;
    // Without the socket the program still runs alone; only the call to the front is lost.
    sockaddr_un direccion;
    if (!Direccion(RutaSocket(), direccion))
        return true;
    // A socket left behind by a copy that did not end cleanly; the lock says nobody uses it.
    ::unlink(direccion.sun_path);
    const int escucha = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (escucha < 0)
        return true;
    // Only this user may knock, whatever the folder allows (and each caller is checked too).
    const bool escuchando = ::bind(escucha, reinterpret_cast<const sockaddr *>(&direccion), sizeof direccion) == 0
                            && ::chmod(direccion.sun_path, S_IRUSR | S_IWUSR) == 0 && ::listen(escucha, 4) == 0;
    if (!escuchando) {
        ::close(escucha);
        return true;
    }
    escucha_ = escucha;
    aviso_ = std::make_unique<QSocketNotifier>(escucha_, QSocketNotifier::Read);
    connect(aviso_.get(), &QSocketNotifier::activated, this, &InstanciaUnica::AtiendeConexion);
    return true;
}

bool InstanciaUnica::PideActivacion()
{
    sockaddr_un direccion;
    if (!Direccion(RutaSocket(), direccion))
        return false;
    // The running copy may have taken the lock a moment ago and not be listening yet.
    for (int intento = 0; intento < kIntentos; ++intento) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return false;
        if (::connect(socket, reinterpret_cast<const sockaddr *>(&direccion), sizeof direccion) == 0) {
            const bool enviado = ::send(socket, kActivar.constData(), static_cast<std::size_t>(kActivar.size()),
                                        MSG_NOSIGNAL) == kActivar.size();
            ::close(socket);
            return enviado;
        }
        ::close(socket);
        QThread::msleep(kPausaMs);
    }
    return false;
}

void InstanciaUnica::AtiendeConexion()
{
    for (;;) {
        const int socket = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (socket < 0)
            return;
        if (!DelMismoUsuario(socket)) {
            ::close(socket);
            continue;
        }
        new Visita(socket, this);
    }
}

} // namespace telvimar
