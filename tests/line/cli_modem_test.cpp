// telvimar-cli modem, run as a user runs it, with a pseudo-terminal as the modem.
#include "modem_prueba.h"

#include "apoyo/ejecuta_programa.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <stop_token>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace telvimar;
using namespace telvimar::prueba;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

class CliModem : public ModemPrueba {
protected:
    // The exit status of "modem" followed by these arguments, split as a shell splits them;
    // what it wrote on standard error goes to `errores`. The modem answers meanwhile.
    int Ejecuta(const std::string &argumentos)
    {
        return Ejecuta(QProcess::splitCommand(QString::fromStdString(argumentos)));
    }

    int Ejecuta(const QStringList &argumentos)
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TELVIMAR_REGISTRO"), QString::fromStdString((bloqueos / "registro.sqlite").string()));
        std::jthread modem([this](std::stop_token fin) {
            while (!fin.stop_requested()) {
                if (!bloqueo.empty() && fs::exists(bloqueo))
                    bloqueoVisto = true;
                recibido_ += pty.Recibido();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        const Salida salida = EjecutaPrograma(kTelvimarCli, QStringList{QStringLiteral("modem")} + argumentos, entorno);
        modem.request_stop();
        modem.join();
        errores = salida.errores;
        return salida.codigo;
    }

    // What the modem received since the last look.
    std::string Recibido() { return std::exchange(recibido_, {}) + pty.Recibido(); }

    void SetUp() override
    {
        if (!fs::exists(kTelvimarCli))
            GTEST_SKIP() << "telvimar-cli is not built";
        // Dialing for voice, a modem may say OK at once.
        pty.respuestas.emplace_back("ATD", "OK");
    }

    std::string errores;
    // A lock file looked for while the command runs.
    fs::path bloqueo;
    std::atomic<bool> bloqueoVisto = false;

private:
    std::string recibido_;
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
    EXPECT_EQ(Recibido(), "ATZ\rATDT912345678\r");
    EXPECT_FALSE(CuelgaAlCerrar(pty.Esclavo()));
    ASSERT_EQ(Ejecuta("colgar --puerto=" + pty.Esclavo()), 0) << errores;
    EXPECT_EQ(Recibido(), "ATH\rATZ\r");
    EXPECT_TRUE(CuelgaAlCerrar(pty.Esclavo()));
    ASSERT_EQ(Ejecuta("marcar 5551234 --impulsos --puerto " + pty.Esclavo()), 0) << errores;
    EXPECT_EQ(Recibido(), "ATZ\rATDP5551234\r");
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
        {"marcar \"91 234 ABC\"", "el número solo puede llevar cifras"},
        {"marcar 1 --puerto", "falta el valor de --puerto"},
    };
    for (const auto &[argumentos, mensaje] : malas) {
        SCOPED_TRACE(argumentos);
        EXPECT_EQ(Ejecuta(argumentos), 2);
        EXPECT_THAT(errores, HasSubstr(mensaje));
    }
    // A shell passes "" as an empty argument.
    EXPECT_EQ(Ejecuta(QStringList{QStringLiteral("marcar"), QString(), QStringLiteral("--puerto"),
                                  QString::fromStdString(pty.Esclavo())}),
              2);
    EXPECT_EQ(errores, "telvimar-cli: el número está vacío\n");
    EXPECT_EQ(Recibido(), "");
}

// What the modem answers the dial is the command's result; the modem is left hung up then.
TEST_F(CliModem, LaRespuestaDelModemEsElResultado)
{
    pty.respuestas.back().second = "BUSY";
    EXPECT_EQ(Ejecuta("marcar 912345678 --puerto " + pty.Esclavo()), 1);
    EXPECT_EQ(errores, "telvimar-cli: " + pty.Esclavo() + ": La línea está ocupada. El módem responde: BUSY\n");
    EXPECT_EQ(Recibido(), "ATZ\rATDT912345678\r");
    EXPECT_TRUE(CuelgaAlCerrar(pty.Esclavo()));
}

// The modem's lock is the command's, in the system's lock folder: it goes when the command
// ends, even though the modem dials on.
TEST_F(CliModem, ElBloqueoDelModemDuraLoQueLaOrden)
{
    if (::access("/var/lock", W_OK) != 0)
        GTEST_SKIP() << "/var/lock cannot be written here";
    bloqueo = fs::path("/var/lock") / ("LCK.." + fs::path(pty.Esclavo()).filename().string());
    ASSERT_EQ(Ejecuta("marcar 912345678 --puerto " + pty.Esclavo()), 0) << errores;
    EXPECT_TRUE(bloqueoVisto);
    EXPECT_FALSE(fs::exists(bloqueo));
    EXPECT_FALSE(CuelgaAlCerrar(pty.Esclavo()));
}
