/*
 * Tests mapping COM numbers to device paths and reading the carrier of a serial port, using
 * temporary files and pseudo-terminals instead of real ports. Ajustes snapshots a terminal's
 * termios without making it the controlling terminal. MismosAjustes compares two snapshots, so a
 * test can show that opening or probing a device left its settings as they were.
 */
#include "apoyo/entorno.h"
#include "apoyo/pty.h"
#include "apoyo/temporal.h"
#include "platform/portadora.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <termios.h>
#include <unistd.h>

using namespace telvimar;
using telvimar::prueba::Pty;

namespace {

termios Ajustes(const std::string &dispositivo)
{
    // O_NOCTTY keeps the device from becoming this process's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier.
    const int fd = ::open(dispositivo.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    termios t{};
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::tcgetattr(fd, &t), 0);
    ::close(fd);
    return t;
}

bool MismosAjustes(const termios &a, const termios &b)
{
    // Compares the four flag words and both speeds; control characters are left out.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

} // namespace

TEST(DispositivoPuerto, CadaCOMEsSuTtySSalvoQueElUsuarioAsigneOtro)
{
    {
        // nullptr unsets the variable for this block, so only the arguments decide.
        const prueba::VariableEntorno sinAsignar{"TELVIMAR_COM2", nullptr};
        // COMn maps to /dev/ttyS(n-1) unless the user assigned a device. Numbers outside 1 to 4
        // give an empty path even when a device is assigned.
        EXPECT_EQ(DispositivoPuerto(1, ""), "/dev/ttyS0");
        EXPECT_EQ(DispositivoPuerto(4, ""), "/dev/ttyS3");
        EXPECT_EQ(DispositivoPuerto(2, "/dev/ttyUSB0"), "/dev/ttyUSB0");
        EXPECT_EQ(DispositivoPuerto(0, ""), "");
        EXPECT_EQ(DispositivoPuerto(5, "/dev/ttyUSB0"), "");
    }
    // The variable overrides the user's device for COM2 only; COM1 keeps its default.
    const prueba::VariableEntorno asignado{"TELVIMAR_COM2", "/dev/ttyACM0"};
    EXPECT_EQ(DispositivoPuerto(2, "/dev/ttyUSB0"), "/dev/ttyACM0");
    EXPECT_EQ(DispositivoPuerto(1, ""), "/dev/ttyS0");
}

// Each way a port fails to read is told in the user's words.
TEST(PortadoraSerie, UnDispositivoQueNoExisteONoEsUnTerminalNoSeLeeNiTienePortadora)
{
    prueba::DirectorioTemporal dir;
    std::ofstream(dir / "fichero") << "x";
    std::ofstream(dir / "privado") << "x";
    std::filesystem::permissions(dir / "privado", std::filesystem::perms::none);
    // Root is not stopped by the missing permissions, so the private file opens and then fails as
    // not being a serial port.
    const bool comoRoot = ::geteuid() == 0;
    const std::pair<std::filesystem::path, std::string> casos[] = {
        {dir / "no-existe", "el dispositivo no existe"},
        {dir / "fichero", "el dispositivo no es un puerto serie"},
        {dir / "privado", comoRoot ? "el dispositivo no es un puerto serie"
                                   : "no hay permiso para leerlo (el usuario ha de estar en el grupo dialout)"},
        {std::filesystem::path(), "no hay ningún dispositivo para ese puerto"},
    };
    for (const auto &[ruta, motivo] : casos) {
        PortadoraSerie p(ruta);
        EXPECT_FALSE(p.Legible()) << ruta;
        EXPECT_EQ(p.Motivo(), motivo) << ruta;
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
        // A pty opens but has no modem lines. It is reported unreadable with that reason, and
        // repeated polls never find a carrier.
        EXPECT_FALSE(p.Legible());
        EXPECT_EQ(p.Motivo(), "el dispositivo no tiene líneas de módem");
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(p.HayPortadora());
        // The process did not take the device as its controlling terminal.
        const int tty = ::open("/dev/tty", O_RDONLY | O_NOCTTY);
        // Checked only when the process has a controlling terminal at all.
        if (tty >= 0) {
            EXPECT_NE(::ttyname(tty) ? std::string(::ttyname(tty)) : std::string(), pty.Esclavo());
            ::close(tty);
        }
    }
    EXPECT_TRUE(MismosAjustes(antes, Ajustes(pty.Esclavo())));
}

TEST(ExisteDispositivoPuerto, SoloFaltaCuandoNoHayNadaQueAbrir)
{
    prueba::DirectorioTemporal dir;
    std::ofstream(dir / "fichero") << "x";
    Pty pty;
    const termios antes = Ajustes(pty.Esclavo());
    const struct {
        std::filesystem::path dispositivo;
        bool existe;
    } casos[] = {
        {dir / "no-hay", false},
        {dir / "fichero" / "tty", false},
        {"/dev/null", true},
        {dir / "fichero", true},
        {pty.Esclavo(), true},
    };
    // Anything at the path counts as existing, even /dev/null or a plain file. Only a missing
    // path, or one passing through a regular file, is absent.
    for (const auto &caso : casos)
        EXPECT_EQ(ExisteDispositivoPuerto(caso.dispositivo), caso.existe) << caso.dispositivo;
    EXPECT_TRUE(MismosAjustes(antes, Ajustes(pty.Esclavo()))) << "looking leaves the port as it was";
}

TEST(PortadoraSerie, CambiarDeDispositivoDejaDeMirarElAnterior)
{
    Pty a, b;
    PortadoraSerie p(a.Esclavo());
    p.HayPortadora();
    // After switching, the new pty, which has no modem lines, shows no carrier.
    p.Dispositivo(b.Esclavo());
    EXPECT_EQ(p.Dispositivo(), b.Esclavo());
    EXPECT_FALSE(p.HayPortadora());
}
