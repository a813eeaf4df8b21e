#include "modem_prueba.h"

#include "line/puerto_modem.h"

#include <fstream>

using namespace telvimar;
using namespace telvimar::prueba;
namespace fs = std::filesystem;

namespace {

// The port's UUCP lock, as dial-up programs take and honour it.
class BloqueoModem : public ModemPrueba {
protected:
    const fs::path bloqueo = Bloqueo();
    PuertoModem puerto{pty.Esclavo(), bloqueos.Ruta()};
};

} // namespace

// Ten characters of pid and a newline, from the open to the close; meanwhile no other port,
// not even one of this process, gets the modem.
TEST_F(BloqueoModem, ElPuertoAbiertoTieneElBloqueoYLoSueltaAlCerrarse)
{
    ASSERT_TRUE(puerto.Abre()) << puerto.Motivo();
    EXPECT_EQ(puerto.Bloqueo(), bloqueo);
    EXPECT_EQ(ContenidoBloqueo(), BloqueoPropio());
    EXPECT_EQ(std::distance(fs::directory_iterator(bloqueos.Ruta()), fs::directory_iterator()), 1)
        << "only the lock is left in the folder";

    PuertoModem segundo{pty.Esclavo(), bloqueos.Ruta()};
    EXPECT_FALSE(segundo.Abre());
    EXPECT_TRUE(segundo.Ocupado());
    EXPECT_EQ(segundo.Motivo(), "el dispositivo está ocupado (lo usa el proceso " + std::to_string(::getpid()) + ")");
    EXPECT_FALSE(segundo.Escribe("ATZ"));
    EXPECT_EQ(pty.Recibido(), "");
    EXPECT_EQ(ContenidoBloqueo(), BloqueoPropio()) << "the refused port leaves the lock alone";

    puerto.Cierra();
    EXPECT_FALSE(fs::exists(bloqueo));
    ASSERT_TRUE(segundo.Abre()) << segundo.Motivo();
    EXPECT_EQ(ContenidoBloqueo(), BloqueoPropio());
}

// A lock naming this process's pid that no port of it holds was left by an ended process that
// had the same pid.
TEST_F(BloqueoModem, UnBloqueoConElPidPropioQueNadieTieneEstaAbandonado)
{
    std::ofstream(bloqueo) << BloqueoPropio();
    ASSERT_TRUE(puerto.Abre()) << puerto.Motivo();
    EXPECT_EQ(puerto.Bloqueo(), bloqueo);
    puerto.Cierra();
    EXPECT_FALSE(fs::exists(bloqueo));
}

// A folder the user cannot write to (here, one that is not there) leaves the port usable
// without a lock, as before locks were taken.
TEST_F(BloqueoModem, SinCarpetaDeBloqueosElPuertoSeUsaSinBloqueo)
{
    PuertoModem sinCarpeta{pty.Esclavo(), bloqueos / "no-existe"};
    ASSERT_TRUE(sinCarpeta.Abre()) << sinCarpeta.Motivo();
    EXPECT_TRUE(sinCarpeta.Bloqueo().empty());
    EXPECT_TRUE(sinCarpeta.Escribe("ATZ"));
    EXPECT_EQ(pty.Recibido(), "ATZ\r");
    sinCarpeta.Cierra();
    EXPECT_FALSE(fs::exists(bloqueos / "no-existe"));
}

// Another program's lock is never removed: not when this port is refused, nor when a lock that
// replaced this port's is found at close.
TEST_F(BloqueoModem, ElBloqueoDeOtroProgramaNuncaSeBorra)
{
    ASSERT_TRUE(puerto.Abre()) << puerto.Motivo();
    const std::string otro = "      " + std::to_string(::getppid()) + "\n";
    std::ofstream(bloqueo) << otro;
    puerto.Cierra();
    EXPECT_EQ(ContenidoBloqueo(), otro);
    EXPECT_FALSE(puerto.Abre());
    EXPECT_TRUE(puerto.Ocupado());
    EXPECT_EQ(ContenidoBloqueo(), otro);
}

// The modem's replies come to the program as they are, and only what it said after the port
// was opened.
TEST_F(BloqueoModem, LeeLoQueElModemDiceDesdeQueSeAbre)
{
    // Opened once first, so that the pseudo-terminal no longer echoes what comes before.
    ASSERT_TRUE(puerto.Abre()) << puerto.Motivo();
    puerto.Cierra();
    pty.Envia("RING\r\n");
    ASSERT_TRUE(puerto.Abre()) << puerto.Motivo();
    EXPECT_EQ(puerto.Lee(), "");
    ASSERT_TRUE(puerto.Escribe("ATZ"));
    EXPECT_EQ(pty.Recibido(), "ATZ\r");
    std::string leido;
    for (int i = 0; i < 1000 && leido.size() < 6; ++i)
        leido += puerto.Lee();
    EXPECT_EQ(leido, "\r\nOK\r\n");
    EXPECT_EQ(pty.Recibido(), "") << "nothing goes back to the modem";
}
