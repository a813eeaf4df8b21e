/*
 * Tests MonitorRAS, which picks a dial-up backend, creates the engine over it and follows its
 * connections for the program. CompruebaATR must succeed before CreaMotorRAS yields an engine. A
 * non-empty TELVIMAR_RAS names the backend, otherwise the value passed in does, with case ignored.
 * With nothing named, NetworkManager is used when it is on the system bus, and the simulated
 * network otherwise. Polls read the fixture's manual clock, so simulated connections advance only
 * as En moves it, and every message goes to a scripted recorder.
 */
#include "apoyo/bus_networkmanager.h"
#include "dialup/monitorras.h"
#include "red_prueba.h"
#include "util/textos.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace telvimar;
using namespace telvimar::prueba;
using ::testing::StartsWith;

namespace {

class MonitorRASPrueba : public RedPrueba {
protected:
    DialogosGuionados dialogos;
    MonitorRAS monitor{reloj, dialogos};
};

TEST_F(MonitorRASPrueba, CompruebaATRUsaElBackendDelEntornoODelRegistro)
{
    struct Caso {
        const char *entorno;
        const char *registro;
        bool hay;
        const char *motivo;  // on standard error when there is none
    };
    // There is no system bus here.
    VariableEntorno sinBus("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket");
    // In order: nothing named falls back to the simulated network, since no system bus is
    // reachable. The name matches whatever its case. An empty variable defers to the passed value,
    // and a set one wins over it. A named networkmanager without a bus fails, and so does an
    // unknown name.
    const Caso casos[] = {
        {nullptr, "", true, ""},
        {nullptr, "simulado", true, ""},
        {nullptr, "SIMULADO", true, ""},
        {"", "simulado", true, ""},
        {"simulado", "networkmanager", true, ""},
        {nullptr, "networkmanager", false,
         "«networkmanager»: no se puede conectar con el bus del sistema (unix:path=/nonexistent/system_bus_socket)"},
        {"desconocido", "simulado", false, "«desconocido»: no existe (los hay: networkmanager, pppd, simulado)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.entorno ? c.entorno : "(sin TELVIMAR_RAS)") + " / " + c.registro);
        VariableEntorno entorno("TELVIMAR_RAS", c.entorno);
        DialogosGuionados mensajes;
        // A monitor per case, so the backend chosen in one case cannot carry over to the next.
        MonitorRAS m(reloj, mensajes);
        ::testing::internal::CaptureStderr();
        // Standard error is captured around this check only, since the reason for a refusal is
        // written there.
        EXPECT_EQ(m.CompruebaATR(c.registro), c.hay);
        const std::string error = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(m.HayATR(), c.hay);
        if (c.hay) {
            EXPECT_EQ(m.Backend()->Nombre(), "simulado");
            EXPECT_TRUE(mensajes.Mostrados().empty());
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_THAT(error, ::testing::HasSubstr(std::string("no se puede usar el acceso telefónico ") + c.motivo));
        ASSERT_EQ(mensajes.Mostrados().size(), 1u);
        const Mensaje &aviso = mensajes.Mostrados()[0];
        // A refusal also shows one warning box: text 5017, titled with the program's name and
        // linked to help topic 50005.
        EXPECT_EQ(aviso.texto, CargaTexto(5017));
        EXPECT_THAT(aviso.texto, StartsWith("No está instalado Acceso telefónico a redes.\n"));
        EXPECT_EQ(aviso.icono, Icono::Aviso);
        EXPECT_EQ(aviso.titulo, "Telvimar");
        EXPECT_EQ(aviso.temaAyuda, 50005);
    }
}

// Without a choice, NetworkManager is used when it is on the system bus.
TEST_F(MonitorRASPrueba, SinElegirSeUsaNetworkManagerSiEstaEnElBusDelSistema)
{
    // The fake NetworkManager on the bus is what makes an empty choice land on networkmanager.
    BusNetworkManager bus;
    struct Caso {
        const char *entorno;
        const char *registro;
        const char *nombre;
    };
    const Caso casos[] = {
        {nullptr, "", "networkmanager"},
        {"simulado", "", "simulado"},
        {nullptr, "simulado", "simulado"},
        {nullptr, "NetworkManager", "networkmanager"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.entorno ? c.entorno : "(sin TELVIMAR_RAS)") + " / " + c.registro);
        VariableEntorno entorno("TELVIMAR_RAS", c.entorno);
        DialogosGuionados mensajes;
        MonitorRAS m(reloj, mensajes);
        ASSERT_TRUE(m.CompruebaATR(c.registro));
        EXPECT_EQ(m.Backend()->Nombre(), c.nombre);
        EXPECT_TRUE(mensajes.Mostrados().empty());
    }
}

TEST_F(MonitorRASPrueba, UnaCarpetaInservibleDejaSinAccesoTelefonico)
{
    // A regular file named telvimar under XDG_CONFIG_HOME takes the place of the folder the
    // monitor needs. The check then fails with one message, and afterwards there is neither an
    // engine nor an entry index.
    std::ofstream(dir / "telvimar") << "un archivo donde iría la carpeta";
    EXPECT_FALSE(monitor.CompruebaATR(""));
    EXPECT_EQ(dialogos.Mostrados().size(), 1u);
    monitor.CreaMotorRAS();
    EXPECT_EQ(monitor.Motor(), nullptr);
    EXPECT_EQ(monitor.IndiceEntradaRAS("Infovia"), -1);
}

TEST_F(MonitorRASPrueba, ElMotorSeCreaUnaSolaVez)
{
    ASSERT_TRUE(monitor.CompruebaATR(""));
    monitor.CreaMotorRAS();
    RASEngine *motor = monitor.Motor();
    ASSERT_NE(motor, nullptr);
    // A second check and creation must keep the engine already made, compared by address.
    monitor.CompruebaATR("");
    monitor.CreaMotorRAS();
    EXPECT_EQ(monitor.Motor(), motor);
}

// The poll follows the first active connection whoever dialed it; the handle comes back only
// once it is connected.
TEST_F(MonitorRASPrueba, SondeaRASSigueLaPrimeraConexionActiva)
{
    ASSERT_TRUE(monitor.CompruebaATR(""));
    EXPECT_EQ(monitor.SondeaRAS(), 0u);
    EXPECT_EQ(monitor.EstadoRAS(), 0u);

    Nueva("Infovia");
    Nueva("Otra");
    const HandleRAS h = Marca("Infovia");
    Marca("Otra");
    // Both entries are dialed at the clock's start. The state then reads 0 at once, 4 at 2999 ms,
    // 5 from 3000 ms and 18 at 5999 ms. The handle stays 0 until 6000 ms, when the call is
    // connected.
    const std::pair<int, std::uint32_t> casos[] = {{0, 0}, {2999, 4}, {3000, 5}, {5999, 18}};
    for (const auto &[ms, estado] : casos) {
        En(ms);
        EXPECT_EQ(monitor.SondeaRAS(), 0u) << ms;
        EXPECT_EQ(monitor.EstadoRAS(), estado) << ms;
    }
    EXPECT_EQ(monitor.NombreConexionRAS(), "Infovia");
    En(6000);
    EXPECT_EQ(monitor.SondeaRAS(), h);
    EXPECT_EQ(monitor.EstadoRAS(), kRasEstadoConectado);

    En(7000);
    // Cut through the network itself rather than the monitor. The next poll returns 0 and reports
    // the disconnection.
    ASSERT_EQ(red.Corta(h), kRasCorrecto);
    EXPECT_EQ(monitor.SondeaRAS(), 0u);
    EXPECT_EQ(monitor.EstadoRAS(), kRasEstadoDesconectado);
    En(10'000);
    monitor.SondeaRAS();
    EXPECT_EQ(monitor.EstadoRAS(), kRasEstadoConectado) << "the other connection comes first now";
    EXPECT_EQ(monitor.NombreConexionRAS(), "Otra");
}

TEST_F(MonitorRASPrueba, ConMasDeNueveConexionesElSondeoConservaElUltimoEstado)
{
    ASSERT_TRUE(monitor.CompruebaATR(""));
    Nueva("E0");
    Marca("E0");
    En(6000);
    ASSERT_NE(monitor.SondeaRAS(), 0u);
    // Nine more dials make ten active connections. The poll then returns 0 but keeps the state it
    // last read instead of reporting a change.
    for (int i = 1; i < 10; ++i) {
        Nueva("E" + std::to_string(i));
        Marca("E" + std::to_string(i));
    }
    EXPECT_EQ(monitor.SondeaRAS(), 0u);
    EXPECT_EQ(monitor.EstadoRAS(), kRasEstadoConectado);
}

TEST_F(MonitorRASPrueba, LasEntradasSeDistinguenPorMayusculas)
{
    ASSERT_TRUE(monitor.CompruebaATR(""));
    monitor.CreaMotorRAS();
    // The list starts with a stale item and a selection, so filling from an empty phonebook must
    // clear both and leave the selection at -1.
    ListaNombres lista{{"vieja"}, 0};
    monitor.LlenaListaEntradasRAS(lista);
    EXPECT_TRUE(lista.elementos.empty());
    EXPECT_EQ(lista.seleccionado, -1);

    Nueva("Infovia");
    Nueva("INFOVIA");
    EXPECT_EQ(monitor.IndiceEntradaRAS("Infovia"), 0);
    EXPECT_EQ(monitor.IndiceEntradaRAS("INFOVIA"), 1);
    EXPECT_EQ(monitor.IndiceEntradaRAS("infovia"), -1);
    EXPECT_EQ(monitor.ListaEntradasRAS(), (std::vector<std::string>{"Infovia", "INFOVIA"}));
    monitor.LlenaListaEntradasRAS(lista);
    EXPECT_EQ(lista.elementos, (std::vector<std::string>{"Infovia", "INFOVIA"}));
    // Once there are entries, the first one is selected.
    EXPECT_EQ(lista.seleccionado, 0);
}

TEST_F(MonitorRASPrueba, ElTextoDeCadaEstado)
{
    ASSERT_TRUE(monitor.CompruebaATR(""));
    Nueva("Infovia");
    const HandleRAS h = Marca("Infovia");
    struct Caso {
        std::uint32_t estado;
        HandleRAS marcada;
        std::string texto;
    };
    // States 2 and 3 name the device of the connection the surroundings report as dialed; with
    // handle 0, both fields read No Disponible. The other known states have fixed texts.
    const Caso casos[] = {
        {0, 0, "Abriendo el puerto de comunicaciones..."},
        {2, h, "Tratando de conectarse al dispositivo: Módem estándar, Tipo: modem ..."},
        {3, h, "Conectado al dispositivo: Módem estándar, Tipo: modem"},
        {2, 0, "Tratando de conectarse al dispositivo: No Disponible, Tipo: No Disponible ..."},
        {4096, 0, "Interactivo"},
        {kRasEstadoConectado, 0, "Conectado"},
        {kRasEstadoDesconectado, 0, "Desconectado"},
    };
    for (const auto &c : casos) {
        monitor.ConexionMarcada(c.marcada);
        EXPECT_EQ(monitor.TextoEstadoRAS(c.estado), c.texto) << c.estado;
    }
    // An unknown state shows its number as an unsigned decimal, so 0xFFFFFFFF reads 4294967295.
    EXPECT_THAT(monitor.TextoEstadoRAS(22), StartsWith("Estado de conexion desconocido. Error =  22\n"));
    EXPECT_THAT(monitor.TextoEstadoRAS(0xFFFFFFFFu), StartsWith("Estado de conexion desconocido. Error =  4294967295"));
}

// The monitor is the engine's surroundings: a dial of the program's own is followed by the
// progress window, and an unreadable phonebook switches dial-up off with text 5017.
TEST_F(MonitorRASPrueba, ElMotorAvisaAlMonitor)
{
    ASSERT_TRUE(monitor.CompruebaATR(""));
    monitor.CreaMotorRAS();
    std::vector<HandleRAS> seguidos;
    // Records every handle the engine asks the monitor to follow.
    monitor.FijaSeguimientoMarcado([&](HandleRAS h) { seguidos.push_back(h); });
    Nueva("Infovia");
    // The last argument true makes the dial asynchronous, and its handle reaches the follow
    // callback at once.
    const auto c = monitor.Motor()->Connections().AddConnection("Infovia", "", "", "", "", "", true);
    ASSERT_TRUE(c);
    EXPECT_EQ(seguidos, std::vector<HandleRAS>{c->hRasConn()});

    // A junk line appended to the phonebook makes the next read fail. The monitor then turns
    // dial-up off and says so once.
    std::ofstream(red.Carpeta() / "agenda", std::ios::app) << "basura\n";
    EXPECT_EQ(monitor.IndiceEntradaRAS("Infovia"), -1);
    EXPECT_FALSE(monitor.HayATR());
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(dialogos.Mostrados()[0].texto, CargaTexto(5017));
}

} // namespace
