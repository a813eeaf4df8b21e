#include "ui/instancia.h"

#include "apoyo/temporal.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace telvimar {
namespace {

using prueba::DirectorioTemporal;

class UnaSolaCopia : public ::testing::Test {
protected:
    QString Carpeta() const { return QString::fromStdString(dir.Ruta().string()); }
    QString Ruta(const char *nombre) const { return Carpeta() + "/" + nombre; }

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

    InstanciaUnica instancia(Carpeta());
    ASSERT_TRUE(instancia.Reclama());
    QSignalSpy activaciones(&instancia, &InstanciaUnica::ActivacionPedida);
    EXPECT_TRUE(InstanciaUnica(Carpeta()).PideActivacion()) << "it listens where the old socket was";
    EXPECT_TRUE(activaciones.wait(2000));
}

TEST_F(UnaSolaCopia, LoQueNoEsUnaPeticionNoLaTraeAlFrente)
{
    InstanciaUnica instancia(Carpeta());
    ASSERT_TRUE(instancia.Reclama());
    QSignalSpy activaciones(&instancia, &InstanciaUnica::ActivacionPedida);
    for (const QByteArray &mensaje : {QByteArray("hola\n"), QByteArray(100, 'x'), QByteArray("activar")}) {
        QLocalSocket extrano;
        extrano.connectToServer(Ruta("telvimar.socket"));
        ASSERT_TRUE(extrano.waitForConnected(1000));
        extrano.write(mensaje);
        extrano.waitForBytesWritten(1000);
        extrano.disconnectFromServer();
    }
    EXPECT_FALSE(activaciones.wait(300));
}

TEST_F(UnaSolaCopia, SinCopiaQueEscucheNoHayAQuienLlamar)
{
    EXPECT_FALSE(InstanciaUnica(Carpeta()).PideActivacion());
}

} // namespace
} // namespace telvimar
