// telvimar-cli modem, run as a user runs it, with a pseudo-terminal as the modem.
#include "modem_prueba.h"

#include "apoyo/ejecuta_programa.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace telvimar;
using namespace telvimar::prueba;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

class CliModem : public ModemPrueba {
protected:
    void SetUp() override
    {
        if (!fs::exists(kTelvimarCli))
            GTEST_SKIP() << "telvimar-cli is not built";
    }

    // The exit status of "modem" followed by these arguments, split as a shell splits them;
    // what it wrote on standard error goes to `errores`.
    int Ejecuta(const std::string &argumentos)
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TELVIMAR_REGISTRO"), QString::fromStdString((bloqueos / "registro.sqlite").string()));
        const Salida salida = EjecutaPrograma(
            kTelvimarCli, QStringList{QStringLiteral("modem")} + QProcess::splitCommand(QString::fromStdString(argumentos)),
            entorno);
        errores = salida.errores;
        return salida.codigo;
    }

    std::string errores;
};

bool CuelgaAlCerrar(const std::string &dispositivo)
{
    const int fd = ::open(dispositivo.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios t{};
    const bool leido = fd >= 0 && ::tcgetattr(fd, &t) == 0;
    if (fd >= 0)
        ::close(fd);
    return leido && (t.c_cflag & HUPCL) != 0;
}

} // namespace

// The call dialed goes on after the command ends; after "colgar" closing the port hangs up
// again, as the program's own dials rely on.
TEST_F(CliModem, MarcaPorTonosOImpulsosYCuelga)
{
    ASSERT_EQ(Ejecuta("marcar 912345678 --puerto " + pty.Esclavo()), 0) << errores;
    EXPECT_EQ(pty.Recibido(), "ATZ\rATDT912345678\r");
    EXPECT_FALSE(CuelgaAlCerrar(pty.Esclavo()));
    ASSERT_EQ(Ejecuta("colgar --puerto=" + pty.Esclavo()), 0) << errores;
    EXPECT_EQ(pty.Recibido(), "ATH\rATZ\r");
    EXPECT_TRUE(CuelgaAlCerrar(pty.Esclavo()));
    ASSERT_EQ(Ejecuta("marcar 5551234 --impulsos --puerto " + pty.Esclavo()), 0) << errores;
    EXPECT_EQ(pty.Recibido(), "ATZ\rATDP5551234\r");
}

TEST_F(CliModem, UnPuertoQueNoExisteOUnaOrdenMalDichaSeExplican)
{
    const std::string inexistente = (bloqueos / "ttyS9").string();
    EXPECT_EQ(Ejecuta("marcar 1 --puerto " + inexistente), 1);
    EXPECT_EQ(errores, "telvimar-cli: " + inexistente + ": el dispositivo no existe\n");
    EXPECT_EQ(Ejecuta("colgar --puerto " + inexistente), 1);
    EXPECT_THAT(errores, HasSubstr("el dispositivo no existe"));

    const std::pair<std::string, std::string> malas[] = {
        {"", "falta la acción: marcar o colgar"},
        {"marcar", "falta el número que marcar"},
        {"marcar 1 2", "sobra un argumento: 2"},
        {"colgar --impulsos", "--impulsos solo vale para marcar"},
        {"descolgar", "acción desconocida: descolgar"},
        {"marcar 1 --puerto", "falta el valor de --puerto"},
    };
    for (const auto &[argumentos, mensaje] : malas) {
        SCOPED_TRACE(argumentos);
        EXPECT_EQ(Ejecuta(argumentos), 2);
        EXPECT_THAT(errores, HasSubstr(mensaje));
    }
    EXPECT_EQ(pty.Recibido(), "");
}
