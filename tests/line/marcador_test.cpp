/*
 * Exercises the dialer against a pseudo-terminal modem and the fixture's manual clock, where every
 * pause moves the clock 100 ms and notes what the modem has received by then. Tests can therefore
 * check both the bytes that reached the port and the tick at which they arrived. MarcadorModem
 * builds the dialer with no network, so every dial goes through the port. MarcadorATR hands it a
 * simulated dial-up network instead. The cases cover the reset and dial timing, how modem replies
 * become a reason and a failure kind, number checks made before the port is touched, UUCP lock
 * handling and the network path.
 */
#include "modem_prueba.h"

#include "apoyo/entorno.h"
#include "dialup/redsimulada.h"
#include "line/numero_marcable.h"

#include <fstream>

using namespace telvimar;
using namespace telvimar::prueba;

namespace {

class MarcadorModem : public ModemPrueba {
protected:
    // A null network makes Marca go straight to the modem, and the temporary folder serves as the
    // lock directory, so a lock file it writes can be read back through Bloqueo().
    Marcador marcador{pty.Esclavo(), nullptr, pausa, bloqueos.Ruta()};
};

} // namespace

// The reset, then the dial 2000 ms later on the program's clock, served all the while.
TEST_F(MarcadorModem, ReiniciaYMarcaDosSegundosDespuesPorTonosOImpulsos)
{
    const struct {
        bool impulsos;
        std::string orden;
    } casos[] = {{false, "ATDT912345678\r"}, {true, "ATDP912345678\r"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.orden);
        llegadas.clear();
        // Arrival ticks are compared against this tick taken before the dial, so each case is
        // measured from its own start.
        const std::uint32_t antes = reloj.Tick();
        ASSERT_TRUE(marcador.MarcaPorModem("912345678", c.impulsos)) << marcador.Motivo();
        // Picks up whatever reached the modem after the last pause inside MarcaPorModem.
        Mira();
        ASSERT_EQ(llegadas.size(), 2u);
        EXPECT_EQ(llegadas[0], std::make_pair(antes, std::string("ATZ\r")));
        EXPECT_EQ(llegadas[1], std::make_pair(antes + 2000, c.orden));
        // pausas is never reset between cases, so it accumulates. Each dial costs 20 pauses of 100
        // ms before the dial (2000 ms) plus 60 while the silent modem is listened to (6000 ms), so
        // 80 after the first case and 160 after the second, which is the index + 1 factor.
        EXPECT_EQ(pausas, (20 + 60) * (&c - casos + 1))
            << "the program is served through the whole pause and while the dial is listened to";
        marcador.CuelgaModem();
        // Mira has already drained the earlier bytes, so Recibido holds only what the hang-up
        // sent.
        EXPECT_EQ(pty.Recibido(), "ATH\rATZ\r");
    }
}

TEST_F(MarcadorModem, SinDialUpElNumeroVaAlModemYColgarLoCuelga)
{
    // The true argument selects pulse dialling, hence ATDP rather than ATDT.
    ASSERT_TRUE(marcador.Marca("555", true));
    marcador.Cuelga();
    EXPECT_EQ(Todo(), "ATZ\rATDP555\rATH\rATZ\r");
}

// The modem's answers to the reset and to the dial, and how long the program listened.
TEST_F(MarcadorModem, LoQueRespondeElModemDecideSiLaLlamadaSeHaIniciado)
{
    const std::string marcado = "ATZ\rATDT912345678\r";
    const struct {
        std::string reinicio, marcado;
        bool iniciada;
        std::string motivo, recibido;
        // ms is the time MarcaPorModem took. A silent dial is listened to for the full 8000 ms,
        // and any reply ends the wait one pause after the dial (2100). An ERROR to the reset stops
        // after one pause (100) without dialling, and a silent reset is given up at 5000.
        std::int32_t ms;
    } casos[] = {
        {"OK", "", true, "", marcado, 8000},
        {"OK", "OK", true, "", marcado, 2100},
        {"OK", "CONNECT 33600", true, "", marcado, 2100},
        {"OK", "BUSY", false, "La línea está ocupada. El módem responde: BUSY", marcado, 2100},
        {"OK", "ATDT912345678\r\r\nRING\r\n\r\nBUSY", false, "La línea está ocupada. El módem responde: BUSY",
         marcado, 2100},
        {"OK", "7", false, "La línea está ocupada. El módem responde: 7", marcado, 2100},
        {"OK", "NO DIALTONE", false, "No hay tono de marcado. El módem responde: NO DIALTONE", marcado, 2100},
        {"OK", "NO DIAL TONE", false, "No hay tono de marcado. El módem responde: NO DIAL TONE", marcado, 2100},
        {"OK", "NO CARRIER", false, "No se detecta la portadora. El módem responde: NO CARRIER", marcado, 2100},
        {"OK", "NO ANSWER", false, "No hay respuesta. El módem responde: NO ANSWER", marcado, 2100},
        {"OK", "ERROR", false, "El módem ha informado de un error. El módem responde: ERROR", marcado, 2100},
        {"0", "", true, "", marcado, 8000},
        {"ERROR", "", false, "El módem ha informado de un error. El módem responde: ERROR", "ATZ\r", 100},
        {"", "", false, "El módem no responde. Compruebe que está encendido y que es el de ese puerto.", "ATZ\r",
         5000},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.reinicio + " / " + c.marcado);
        // Each scripted reply is keyed by a command prefix; leaving a prefix out makes the modem
        // stay silent to that command.
        pty.respuestas.clear();
        if (!c.reinicio.empty())
            pty.respuestas.emplace_back("ATZ", c.reinicio);
        if (!c.marcado.empty())
            pty.respuestas.emplace_back("ATD", c.marcado);
        llegadas.clear();
        const std::uint32_t antes = reloj.Tick();
        EXPECT_EQ(marcador.MarcaPorModem("912345678", false), c.iniciada);
        EXPECT_EQ(MsEntre(antes, reloj.Tick()), c.ms);
        EXPECT_EQ(marcador.Motivo(), c.motivo);
        // Every failure in this table is of the Modem kind, and a started call leaves Ninguno.
        EXPECT_EQ(marcador.Fallo(), c.iniciada ? FalloMarcado::Ninguno : FalloMarcado::Modem);
        // When the reset fails the dial command is never written, so only ATZ reaches the port.
        EXPECT_EQ(Todo(), c.recibido);
        marcador.CuelgaModem();
        EXPECT_EQ(pty.Recibido(), "ATH\rATZ\r");
    }
}

TEST(NumeroMarcable, CifrasTeclasYLoQueUnModemTomaEnElNumero)
{
    const std::string soloSignos = "el número solo puede llevar cifras, *, #, espacios, los signos + , - ( ) y las letras "
                                   "W, P y T";
    const std::pair<std::string, std::string> casos[] = {
        {"912345678", ""},
        {"+34 (91) 234-56-78", ""},
        {"*43#", ""},
        {"0W91,,2345", ""},
        {"p912 t1", ""},
        {"", "el número está vacío"},
        {"   ", "el número está vacío"},
        {"912\rATH", soloSignos},
        {"912\n", soloSignos},
        {"91a", soloSignos},
        {"91;", soloSignos},
        {"91\xc3\xb1", soloSignos},
        {"W,-", "el número no tiene ninguna cifra, * ni #"},
    };
    for (const auto &[numero, motivo] : casos) {
        SCOPED_TRACE(numero);
        // dicho starts out non-empty so the test proves NumeroMarcable overwrites it, with an
        // empty string, even on success.
        std::string dicho = "sin tocar";
        EXPECT_EQ(NumeroMarcable(numero, dicho), motivo.empty());
        EXPECT_EQ(dicho, motivo);
    }
}

// A number the modem could take for something else is not even sent.
TEST_F(MarcadorModem, UnNumeroQueNoSePuedeMarcarNoLlegaAlPuerto)
{
    // The second number carries a carriage return followed by a further command. It is refused
    // along with the empty one before the port is opened, so Ocupado stays false, nothing is
    // written and no pause runs.
    EXPECT_FALSE(marcador.MarcaPorModem("", false));
    EXPECT_FALSE(marcador.MarcaPorModem("1\rATS0=1", false));
    EXPECT_EQ(marcador.Fallo(), FalloMarcado::Numero);
    EXPECT_FALSE(marcador.Ocupado());
    EXPECT_EQ(Todo(), "");
    EXPECT_EQ(pausas, 0);
}

// What another program holds, or what is not there, is not written to.
TEST_F(MarcadorModem, UnPuertoOcupadoOQueNoExisteNoMarcaNiEspera)
{
    const std::string nombre = std::filesystem::path(pty.Esclavo()).filename();
    // The lock file is named LCK.. plus the device's file name and holds the parent process's pid,
    // padded with spaces. That process is alive, so the lock has to be honoured.
    std::ofstream(bloqueos / ("LCK.." + nombre)) << "      " << ::getppid() << "\n";
    EXPECT_FALSE(marcador.MarcaPorModem("912345678", false));
    EXPECT_TRUE(marcador.Ocupado());
    EXPECT_EQ(marcador.Fallo(), FalloMarcado::Puerto);
    EXPECT_EQ(marcador.Motivo(), "el dispositivo está ocupado (lo usa el proceso " + std::to_string(::getppid()) + ")");
    // A refused dial leaves the other program's lock exactly as it was.
    EXPECT_EQ(ContenidoBloqueo(), "      " + std::to_string(::getppid()) + "\n");

    // This device path inside the temporary folder does not exist, which is reported differently
    // from a busy port.
    Marcador inexistente{bloqueos / "ttyS9", nullptr, pausa, bloqueos.Ruta()};
    EXPECT_FALSE(inexistente.MarcaPorModem("912345678", false));
    EXPECT_FALSE(inexistente.Ocupado());
    EXPECT_EQ(inexistente.Motivo(), "el dispositivo no existe");

    EXPECT_EQ(Todo(), "");
    EXPECT_EQ(pausas, 0);
}

// A lock left by a program that has ended holds nothing: this one's takes its place, for as
// long as the call is the program's.
TEST_F(MarcadorModem, ElBloqueoDeUnProgramaTerminadoNoOcupaElPuerto)
{
    // The pid written here is taken as not running, so the lock counts as abandoned.
    std::ofstream(Bloqueo()) << "2147483646\n";
    EXPECT_TRUE(marcador.MarcaPorModem("1", false)) << marcador.Motivo();
    // The stale lock is replaced with this process's own right-padded pid for the length of the
    // call.
    EXPECT_EQ(ContenidoBloqueo(), BloqueoPropio());
    marcador.CuelgaModem();
    EXPECT_FALSE(std::filesystem::exists(Bloqueo()));
}

namespace {

class MarcadorATR : public ModemPrueba {
protected:
    // Declared before red, so the variable is already set when red's default folder is worked out,
    // and it stays set until the fixture is destroyed.
    VariableEntorno xdg{"XDG_CONFIG_HOME", bloqueos.Ruta().c_str()};
    RedSimulada red{RedSimulada::CarpetaPorDefecto(), reloj};
    // Given the network, the dialer dials through it (PorATR) and leaves the port alone.
    Marcador marcador{pty.Esclavo(), &red, pausa, bloqueos.Ruta()};

    // Reads the network's current connection list, and fails the test if the read does not return
    // kRasCorrecto.
    std::vector<ConexionSimulada> Conexiones()
    {
        std::vector<ConexionSimulada> c;
        EXPECT_EQ(red.LeeConexiones(c), kRasCorrecto);
        return c;
    }
};

} // namespace

// The simulated network dials a bare number like the system's dial-up service would: a
// telephone answers no modem, so the dial never gets past connecting the device.
TEST_F(MarcadorATR, ElNumeroSeMarcaSinEntradaConPDelanteParaImpulsosYNuncaSeAutentica)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto);
    ASSERT_TRUE(marcador.PorATR());
    ASSERT_TRUE(marcador.Marca("912345678", true)) << marcador.Motivo();
    ASSERT_EQ(Conexiones().size(), 1u);
    EXPECT_EQ(Conexiones()[0].entrada, "");
    // Pulse dialling is passed to the network as a P prefix on the number, and the connection has
    // no entry name.
    EXPECT_EQ(Conexiones()[0].numero, "P912345678");
    // Thirty seconds later the connection still has not got past connecting the device.
    reloj.Avanza(std::chrono::seconds{30});
    EstadoConexionRAS estado;
    ASSERT_EQ(red.LeeEstadoConexion(marcador.ConexionVoz(), estado), kRasCorrecto);
    EXPECT_EQ(estado.estado, RedSimulada::kEstadoConectandoDispositivo);

    marcador.Cuelga();
    EXPECT_TRUE(Conexiones().empty());
    // Hanging up removes the network connection and clears the voice-connection handle.
    EXPECT_EQ(marcador.ConexionVoz(), 0u);
    EXPECT_EQ(Todo(), "") << "the modem's port is left to dial-up networking";
}

TEST_F(MarcadorATR, UnMarcadoRechazadoSeCuelgaYNoQuedaNada)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto);
    // An empty number fails and leaves no connection or handle behind.
    EXPECT_FALSE(marcador.Marca("", false));
    EXPECT_TRUE(Conexiones().empty());
    EXPECT_EQ(marcador.ConexionVoz(), 0u);
}
