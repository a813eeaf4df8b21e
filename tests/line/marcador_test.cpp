#include "modem_prueba.h"

#include "apoyo/entorno.h"
#include "dialup/redsimulada.h"

#include <fstream>

using namespace telvimar;
using namespace telvimar::prueba;

namespace {

class MarcadorModem : public ModemPrueba {
protected:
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
        const std::uint32_t antes = reloj.Tick();
        ASSERT_TRUE(marcador.MarcaPorModem("912345678", c.impulsos)) << marcador.Motivo();
        Mira();
        ASSERT_EQ(llegadas.size(), 2u);
        EXPECT_EQ(llegadas[0], std::make_pair(antes, std::string("ATZ\r")));
        EXPECT_EQ(llegadas[1], std::make_pair(antes + 2000, c.orden));
        EXPECT_EQ(pausas, 20 * (&c - casos + 1)) << "the program is served through the whole pause";
        marcador.CuelgaModem();
        EXPECT_EQ(pty.Recibido(), "ATH\rATZ\r");
    }
}

TEST_F(MarcadorModem, SinDialUpElNumeroVaAlModemYColgarLoCuelga)
{
    ASSERT_TRUE(marcador.Marca("555", true));
    marcador.Cuelga();
    EXPECT_EQ(Todo(), "ATZ\rATDP555\rATH\rATZ\r");
}

// What another program holds, or what is not there, is not written to.
TEST_F(MarcadorModem, UnPuertoOcupadoOQueNoExisteNoMarcaNiEspera)
{
    const std::string nombre = std::filesystem::path(pty.Esclavo()).filename();
    std::ofstream(bloqueos / ("LCK.." + nombre)) << "      " << ::getppid() << "\n";
    EXPECT_FALSE(marcador.MarcaPorModem("912345678", false));
    EXPECT_TRUE(marcador.Ocupado());
    EXPECT_EQ(marcador.Motivo(), "el dispositivo está ocupado (lo usa el proceso " + std::to_string(::getppid()) + ")");

    Marcador inexistente{bloqueos / "ttyS9", nullptr, pausa, bloqueos.Ruta()};
    EXPECT_FALSE(inexistente.MarcaPorModem("912345678", false));
    EXPECT_FALSE(inexistente.Ocupado());
    EXPECT_EQ(inexistente.Motivo(), "el dispositivo no existe");

    EXPECT_EQ(Todo(), "");
    EXPECT_EQ(pausas, 0);
}

// A lock left by a program that has ended holds nothing.
TEST_F(MarcadorModem, ElBloqueoDeUnProgramaTerminadoNoOcupaElPuerto)
{
    const std::string nombre = std::filesystem::path(pty.Esclavo()).filename();
    std::ofstream(bloqueos / ("LCK.." + nombre)) << "2147483646\n";
    EXPECT_TRUE(marcador.MarcaPorModem("1", false)) << marcador.Motivo();
}

namespace {

class MarcadorATR : public ModemPrueba {
protected:
    VariableEntorno xdg{"XDG_CONFIG_HOME", bloqueos.Ruta().c_str()};
    RedSimulada red{RedSimulada::CarpetaPorDefecto(), reloj};
    Marcador marcador{pty.Esclavo(), &red, pausa, bloqueos.Ruta()};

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
    EXPECT_EQ(Conexiones()[0].numero, "P912345678");
    reloj.Avanza(std::chrono::seconds{30});
    EstadoConexionRAS estado;
    ASSERT_EQ(red.LeeEstadoConexion(marcador.ConexionVoz(), estado), kRasCorrecto);
    EXPECT_EQ(estado.estado, RedSimulada::kEstadoConectandoDispositivo);

    marcador.Cuelga();
    EXPECT_TRUE(Conexiones().empty());
    EXPECT_EQ(marcador.ConexionVoz(), 0u);
    EXPECT_EQ(Todo(), "") << "the modem's port is left to dial-up networking";
}

TEST_F(MarcadorATR, UnMarcadoRechazadoSeCuelgaYNoQuedaNada)
{
    ASSERT_EQ(red.Prepara(), kRasCorrecto);
    EXPECT_FALSE(marcador.Marca("", false));
    EXPECT_TRUE(Conexiones().empty());
    EXPECT_EQ(marcador.ConexionVoz(), 0u);
}
