#include "apoyo/entorno.h"
#include "apoyo/temporal.h"
#include "platform/portadora.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <termios.h>
#include <unistd.h>

using namespace telvimar;

namespace {

// A pseudo-terminal: a real tty device that a test can open as the program would.
class Pty {
public:
    Pty()
    {
        maestro_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (maestro_ < 0 || ::grantpt(maestro_) != 0 || ::unlockpt(maestro_) != 0)
            throw std::runtime_error("posix_openpt");
        esclavo_ = ::ptsname(maestro_);
    }
    ~Pty() { ::close(maestro_); }
    const std::string &Esclavo() const { return esclavo_; }

private:
    int maestro_ = -1;
    std::string esclavo_;
};

termios Ajustes(const std::string &dispositivo)
{
    const int fd = ::open(dispositivo.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios t{};
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    return t;
}

bool MismosAjustes(const termios &a, const termios &b)
{
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

} // namespace

TEST(DispositivoPuerto, CadaCOMEsSuTtySSalvoQueElUsuarioAsigneOtro)
{
    {
        const prueba::VariableEntorno sinAsignar{"TELVIMAR_COM2", nullptr};
        EXPECT_EQ(DispositivoPuerto(1, ""), "/dev/ttyS0");
        EXPECT_EQ(DispositivoPuerto(4, ""), "/dev/ttyS3");
        EXPECT_EQ(DispositivoPuerto(2, "/dev/ttyUSB0"), "/dev/ttyUSB0");
        EXPECT_EQ(DispositivoPuerto(0, ""), "");
        EXPECT_EQ(DispositivoPuerto(5, "/dev/ttyUSB0"), "");
    }
    const prueba::VariableEntorno asignado{"TELVIMAR_COM2", "/dev/ttyACM0"};
    EXPECT_EQ(DispositivoPuerto(2, "/dev/ttyUSB0"), "/dev/ttyACM0");
    EXPECT_EQ(DispositivoPuerto(1, ""), "/dev/ttyS0");
}

TEST(PortadoraSerie, UnDispositivoQueNoExisteONoEsUnTerminalNoSeLeeNiTienePortadora)
{
    prueba::DirectorioTemporal dir;
    std::ofstream(dir / "fichero") << "x";
    for (const auto &ruta : {dir / "no-existe", dir / "fichero", std::filesystem::path()}) {
        PortadoraSerie p(ruta);
        EXPECT_FALSE(p.Legible()) << ruta;
        EXPECT_FALSE(p.HayPortadora()) << ruta;
    }
}

// A pseudo-terminal has no modem lines: it opens like a serial port but never reads as one.
TEST(PortadoraSerie, UnTerminalSinLineasDeModemSeAbreSinTocarSusAjustesNiHacerseControlador)
{
    Pty pty;
    const termios antes = Ajustes(pty.Esclavo());
    {
        PortadoraSerie p(pty.Esclavo());
        EXPECT_FALSE(p.Legible());
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(p.HayPortadora());
        // The process did not take the device as its controlling terminal.
        const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY);
        if (tty >= 0) {
            EXPECT_NE(::ttyname(tty) ? std::string(::ttyname(tty)) : std::string(), pty.Esclavo());
            ::close(tty);
        }
    }
    EXPECT_TRUE(MismosAjustes(antes, Ajustes(pty.Esclavo())));
}

TEST(PortadoraSerie, CambiarDeDispositivoDejaDeMirarElAnterior)
{
    Pty a, b;
    PortadoraSerie p(a.Esclavo());
    p.HayPortadora();
    p.Dispositivo(b.Esclavo());
    EXPECT_EQ(p.Dispositivo(), b.Esclavo());
    EXPECT_FALSE(p.HayPortadora());
}
