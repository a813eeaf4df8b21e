/*
 * Tests of InstanciaUnica, which allows one running copy per folder. Reclama claims the folder
 * through the files telvimar.lock and telvimar.socket. A later copy calls PideActivacion to ask
 * the first one to come forward, and the first one reports this through ActivacionPedida. Each
 * test gets a fresh temporary folder. EnviaAlSocket acts as an unrelated local client that writes
 * raw bytes to the socket.
 */
#include "ui/instancia.h"

#include "apoyo/temporal.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace telvimar {
namespace {

using prueba::DirectorioTemporal;

// Each test has its own DirectorioTemporal, so lock and socket files never carry over from one
// test to another.
class UnaSolaCopia : public ::testing::Test {
protected:
    QString Carpeta() const { return QString::fromStdString(dir.Ruta().string()); }
    QString Ruta(const char *nombre) const { return Carpeta() + "/" + nombre; }

    // What some other local program might send to the socket.
    bool EnviaAlSocket(const QByteArray &mensaje) const
    {
        // The address is zero-filled first. The path copied below has no terminator of its own, so
        // it ends at the zeros that follow it in sun_path.
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        const QByteArray ruta = Ruta("telvimar.socket").toLocal8Bit();
        std::memcpy(direccion.sun_path, ruta.constData(), static_cast<std::size_t>(ruta.size()));
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // This returns true only if a listener accepted the connection and one send wrote every
        // byte. If nobody is listening, connect fails and the result is false. The socket is
        // closed either way.
        const bool enviado = ::connect(socket, reinterpret_cast<sockaddr *>(&direccion), sizeof direccion) == 0
                             && ::send(socket, mensaje.constData(), static_cast<std::size_t>(mensaje.size()), 0)
                                    == mensaje.size();
        ::close(socket);
        return enviado;
    }

    DirectorioTemporal dir;
};

TEST_F(UnaSolaCopia, LaSegundaCopiaLlamaALaPrimeraAlFrente)
{
    InstanciaUnica primera(Carpeta());
    ASSERT_TRUE(primera.Reclama());
    QSignalSpy activaciones(&primera, &InstanciaUnica::ActivacionPedida);

    InstanciaUnica segunda(Carpeta());
    EXPECT_FALSE(segunda.Reclama());
    EXPECT_TRUE(segunda.PideActivacion());
    // Waiting runs the event loop, which lets the first instance accept the connection and emit
    // the signal.
    EXPECT_TRUE(activaciones.wait(2000));
    EXPECT_EQ(activaciones.count(), 1);
}

TEST_F(UnaSolaCopia, CopiasEnCarpetasDistintasNoSeVen)
{
    DirectorioTemporal otra;
    InstanciaUnica primera(Carpeta());
    InstanciaUnica segunda(QString::fromStdString(otra.Ruta().string()));
    EXPECT_TRUE(primera.Reclama());
    EXPECT_TRUE(segunda.Reclama());
}

TEST_F(UnaSolaCopia, ElBloqueoYElSocketSoloSonDelUsuario)
{
    // Whatever mask the user's session sets, other users get nothing.
    const mode_t mascara = ::umask(022);
    // Under a mask of 022 a plain create would give 0644, so a result of 0600 shows the modes are
    // set on purpose. The mask is restored before any assertion can end the test.
    InstanciaUnica instancia(Carpeta());
    const bool reclamada = instancia.Reclama();
    ::umask(mascara);
    ASSERT_TRUE(reclamada);
    for (const char *nombre : {"telvimar.lock", "telvimar.socket"}) {
        struct stat estado {};
        ASSERT_EQ(::stat(Ruta(nombre).toLocal8Bit().constData(), &estado), 0) << nombre;
        EXPECT_EQ(estado.st_mode & 0777, 0600u) << nombre;
    }
}

TEST_F(UnaSolaCopia, LoQueDejaUnaCopiaQueNoTerminoBienNoImpideArrancar)
{
    // The lock of a process that no longer exists, and its socket file.
    QFile bloqueo(Ruta("telvimar.lock"));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.write("2147483646\ntelvimar\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    bloqueo.close();
    QFile socket(Ruta("telvimar.socket"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    // The stale lock and an empty ordinary file at the socket's path must both be taken over.
    InstanciaUnica instancia(Carpeta());
    ASSERT_TRUE(instancia.Reclama());
    QSignalSpy activaciones(&instancia, &InstanciaUnica::ActivacionPedida);
    EXPECT_TRUE(InstanciaUnica(Carpeta()).PideActivacion()) << "it listens where the old socket was";
    EXPECT_TRUE(activaciones.wait(2000));
}

TEST_F(UnaSolaCopia, UnaCarpetaDondeNoSePuedeBloquearNoHaceVerOtraCopia)
{
    // A folder that does not exist cannot hold a lock, and Reclama still answers true.
    InstanciaUnica instancia(Ruta("no-existe"));
    EXPECT_TRUE(instancia.Reclama());
}

TEST_F(UnaSolaCopia, AlTerminarLaPrimeraLaSiguientePuedeArrancar)
{
    {
        InstanciaUnica primera(Carpeta());
        ASSERT_TRUE(primera.Reclama());
    }
    InstanciaUnica siguiente(Carpeta());
    EXPECT_TRUE(siguiente.Reclama());
}

TEST_F(UnaSolaCopia, LoQueNoEsUnaPeticionNoLaTraeAlFrente)
{
    InstanciaUnica instancia(Carpeta());
    ASSERT_TRUE(instancia.Reclama());
    QSignalSpy activaciones(&instancia, &InstanciaUnica::ActivacionPedida);
    // None of these messages is a request. Each one must be delivered, and none may fire the
    // signal within 300 ms.
    for (const QByteArray &mensaje : {QByteArray("hola\n"), QByteArray(100, 'x'), QByteArray("activar")})
        ASSERT_TRUE(EnviaAlSocket(mensaje)) << mensaje.constData();
    EXPECT_FALSE(activaciones.wait(300));
}

TEST_F(UnaSolaCopia, SinCopiaQueEscucheNoHayAQuienLlamar)
{
    EXPECT_FALSE(InstanciaUnica(Carpeta()).PideActivacion());
}

} // namespace
} // namespace telvimar
