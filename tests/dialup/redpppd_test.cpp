/*
 * Tests the pppd dial-up backend against a scripted pppd program from the fixtures, run inside a
 * temporary root. The first tests check plain helpers: link state to dial state, exit status to
 * failure code and text, and splitting of option text. PppdPrueba builds the peers, run and
 * interface folders under that root. It sets the environment variables that point the program at
 * the root and time the fixture's steps, and holds a manual clock and a RedPppd built over them.
 * Tests start pppd from a terminal through QProcess or through RedPppd and RASEngine, then poll
 * the listed connections until a state appears. The fixture's destructor kills any pppd left
 * running.
 */
#include "apoyo/bus_networkmanager.h"
#include "apoyo/motor_prueba.h"
#include "apoyo/temporal.h"
#include "dialup/estadospppd.h"
#include "dialup/parespppd.h"
#include "dialup/redpppd.h"
#include "dialup/rutaspppd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace telvimar;
using namespace telvimar::prueba;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

namespace {

// Path of the fixture pppd; RutasPppd takes it as the pppd program, and an empty path instead
// makes Prepara report pppd missing.
const std::string kFalso = TELVIMAR_FIXTURES "/pppd/pppd";

// Reads a whole file as bytes; a file that cannot be opened yields an empty string, which callers
// treat as "not there yet" for pid files and /proc entries.
std::string Lee(const fs::path &ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// EstadoPppd turns the link state plus whether the dial ever connected into a dial state; a link
// that falls back to Negociando or Marcando after connecting reads as disconnected.
TEST(EstadosPppd, ElEnlaceDaElEstadoDelMarcado)
{
    struct Caso {
        EnlacePppd enlace;
        bool estuvoConectada;
        std::uint32_t estado;
    };
    const Caso casos[] = {
        {EnlacePppd::Marcando, false, 2},
        {EnlacePppd::Negociando, false, 5},
        {EnlacePppd::Arriba, false, kRasEstadoConectado},
        {EnlacePppd::Arriba, true, kRasEstadoConectado},
        {EnlacePppd::Negociando, true, kRasEstadoDesconectado},
        {EnlacePppd::Marcando, true, kRasEstadoDesconectado},
        // On demand, the port set free ends the dial, whether it connected or not.
        {EnlacePppd::Libre, true, kRasEstadoDesconectado},
        {EnlacePppd::Libre, false, kRasEstadoDesconectado},
    };
    // The int value of the link and the flag are streamed so a failing row can be told apart.
    for (const Caso &c : casos)
        EXPECT_EQ(EstadoPppd(c.enlace, c.estuvoConectada), c.estado)
            << static_cast<int>(c.enlace) << " " << c.estuvoConectada;
}

// FalloDeSalida maps pppd's exit status to a code and a Spanish reason; statuses 0 and 5 after
// connecting are no failure, while 15 and 16 count even when connected, and an unlisted status
// such as 42 gets 628 and a bare "estado de salida" text.
TEST(EstadosPppd, CadaEstadoDeSalidaDaSuCodigoYSuSignificado)
{
    struct Caso {
        int salida;
        bool conectada;
        std::uint32_t codigo;
        const char *motivo;
    };
    const Caso casos[] = {
        {0, true, 0, ""},
        {5, true, 0, ""},
        {0, false, 628, "terminó sin conectar"},
        {5, false, 628, "se le pidió que terminara"},
        {1, false, 651, "error fatal (estado de salida 1)"},
        {2, false, 731, "error en las opciones (estado de salida 2)"},
        {4, false, 651, "el núcleo no admite PPP (estado de salida 4)"},
        {6, false, 633, "no se pudo bloquear el puerto serie (estado de salida 6)"},
        {7, false, 630, "no se pudo abrir el puerto serie (estado de salida 7)"},
        {8, false, 630, "falló el guion de conexión (estado de salida 8)"},
        {10, false, 730, "falló la negociación PPP (estado de salida 10)"},
        {11, false, 691, "el otro extremo no se ha autentificado (estado de salida 11)"},
        {16, true, 628, "el módem ha colgado (estado de salida 16)"},
        {15, true, 628, "el otro extremo no responde (estado de salida 15)"},
        {19, false, 691, "falló la autentificación ante el otro extremo (estado de salida 19)"},
        {42, false, 628, "estado de salida 42"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.salida);
        const FalloPppd f = FalloDeSalida(c.salida, c.conectada);
        EXPECT_EQ(f.codigo, c.codigo);
        EXPECT_EQ(f.motivo, c.motivo);
    }
}

// Comments run to the end of a line, double and single quotes join words, and backslash escapes
// work inside and outside quotes: \" gives a quote, \101 gives A and \n gives a newline, as the
// expected words show.
TEST(ParesPppd, LasOpcionesSeLeenComoLasLeePppd)
{
    EXPECT_THAT(PalabrasOpciones("# comentario\n/dev/ttyS0 115200\nuser \"mi usuario\" # fin\n"
                                 "password 'a\\\"b' connect \"chat -v \\\"\\\" ATDT0909\"\nx\\101\\n"),
                ElementsAre("/dev/ttyS0", "115200", "user", "mi usuario", "password", "a\"b", "connect",
                            "chat -v \"\" ATDT0909", "xA\n"));
}

// A fresh pppd world in a temp folder: peers, run, the interfaces, and the stand-in pppd.
class PppdPrueba : public ::testing::Test {
protected:
    // The three folders are created under the temporary root, because RutasPppd places them all
    // below dir.
    PppdPrueba()
    {
        fs::create_directories(rutas.Pares());
        fs::create_directories(rutas.Run());
        fs::create_directories(rutas.Interfaces());
    }
    // The body runs before the members are destroyed, so the run folder is still there to read.
    // Only pids whose /proc comm starts with "pppd" are killed, which keeps a pid file holding
    // this test process's own pid from killing the runner.
    ~PppdPrueba() override
    {
        // No stand-in outlives its test.
        for (const auto &a : fs::directory_iterator(rutas.Run()))
            if (const std::string pid = a.is_regular_file() ? Lee(a.path()).substr(0, Lee(a.path()).find('\n')) : "";
                !pid.empty() && Lee("/proc/" + pid + "/comm").starts_with("pppd"))
                ::kill(std::stoi(pid), SIGKILL);
    }

    // The temporary ofstream flushes and closes at the end of the statement, so the peer is on
    // disk before the next line.
    void Par(const std::string &nombre, const std::string &texto) { std::ofstream(rutas.Pares() / nombre) << texto; }

    // The program started over the peer "isp", with a connection of that name and pppd chosen.
    void Arranca(MotorPrueba &m)
    {
        // The connection named isp uses the "Normal" tariff, so that tariff is added first.
        m.Tarifa("Normal");
        m.NuevaConexion("isp", TipoRAS, "Normal", (m.dir / "isp.LOG").string());
        m.Arranca();
        ASSERT_TRUE(m.monitor.HayATR());
        // The backend is pppd only when the calling test has set TELVIMAR_RAS to pppd.
        ASSERT_EQ(m.monitor.Backend()->Nombre(), "pppd");
    }
    // Pumps the stand-in until the program's poll sees `estado`.
    static bool LlegaA(MotorPrueba &m, std::uint32_t estado)
    {
        // qWaitFor keeps processing events and calling the predicate until it is true or its
        // default five seconds run out, and it returns false on timeout; each round makes the
        // program poll once.
        return QTest::qWaitFor([&] {
            m.monitor.SondeaRAS();
            return m.monitor.EstadoRAS() == estado;
        });
    }

    // pppd started from a terminal: it goes to the background at once.
    void PppdDeTerminal(const QStringList &argumentos)
    {
        // The fixture's foreground process exits at once with status 0 while the dial carries on
        // in the background, so waiting for it to finish does not wait for the dial.
        QProcess p;
        p.start(QString::fromStdString(kFalso), argumentos);
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0);
    }

    std::vector<RegistroConexionRAS> Conexiones()
    {
        std::vector<RegistroConexionRAS> c;
        // A capacity of 9 entries; EXPECT rather than ASSERT, so an error still returns whatever
        // was filled.
        EXPECT_EQ(red.EnumeraConexiones(9, c), kRasCorrecto);
        return c;
    }
    // The states the first connection goes through until `final` (0: until none is listed).
    std::vector<std::uint32_t> EstadosHasta(std::uint32_t final)
    {
        std::vector<std::uint32_t> vistos;
        // A state never reached shows in those seen.
        static_cast<void>(QTest::qWaitFor([&] {
            const auto c = Conexiones();
            EstadoConexionRAS e;
            const std::uint32_t estado =
                c.empty() ? 0 : (red.LeeEstadoConexion(c.front().handle, e) == kRasCorrecto ? e.estado : 1);
            if (!c.empty() && (vistos.empty() || vistos.back() != estado))
                vistos.push_back(estado);
            return estado == final;
        }));
        return vistos;
    }
    EstadoConexionRAS Estado(HandleRAS h)
    {
        EstadoConexionRAS e;
        EXPECT_EQ(red.LeeEstadoConexion(h, e), kRasCorrecto);
        return e;
    }

    // Declared first so its folder exists before rutas, the environment variables and red, which
    // are built in declaration order.
    DirectorioTemporal dir;
    RutasPppd rutas{dir.Ruta(), kFalso};
    // Points the program at the temporary root; the chat scripts named with absolute /etc paths in
    // peers are then read from below dir.
    VariableEntorno raiz{"TELVIMAR_PPP_RAIZ", dir.Ruta().c_str()};
    // Dialing and negotiation each last 300 ms in the fixture, long enough for a poll to see
    // states 2 and 5.
    VariableEntorno marcado{"PPPD_FALSO_MS_MARCADO", "300"};
    VariableEntorno negociacion{"PPPD_FALSO_MS_NEGOCIACION", "300"};
    // Given nullptr here; tests that need a forced exit status or an expected password set their
    // own VariableEntorno in an inner scope.
    VariableEntorno salida{"PPPD_FALSO_SALIDA", nullptr};
    VariableEntorno contrasena{"PPPD_FALSO_CONTRASENA", nullptr};
    // The clock only moves when a test calls Avanza, so an ended dial is released exactly when the
    // test says.
    RelojManual reloj{FechaHora{std::chrono::seconds{1'700'000'000}}};
    RedPppd red{rutas, reloj};
};

TEST_F(PppdPrueba, LosParesSonLaAgendaConSuNumeroYSuUsuario)
{
    // The peers name /etc/chatscripts/..., and these files are created under the root so the
    // number can be read from them.
    fs::create_directories(dir / "etc/chatscripts");
    std::ofstream(dir / "etc/chatscripts/proveedor") << "ABORT BUSY\n'' ATZ\nOK ATDT\\T\nCONNECT ''\n";
    std::ofstream(dir / "etc/chatscripts/fijo") << "'' ATZ OK atdp 91-555,1234 CONNECT ''\n";
    Par("proveedor", "/dev/ttyS1\n115200\nconnect \"/usr/sbin/chat -v -f /etc/chatscripts/proveedor -T 0909\"\nuser \"ana\"\n");
    Par("fijo", "ttyUSB0\nconnect '/usr/sbin/chat -f /etc/chatscripts/fijo'\n");
    Par("enlinea", "connect 'chat -v \"\" ATDT*99# CONNECT \"\"'\n");
    Par("singuion", "connect '/usr/sbin/chat -f /etc/chatscripts/noexiste -T 555'\n");
    Par("guionroto", "connect '/usr/sbin/chat -f /etc/chatscripts/noexiste'\n");
    fs::create_symlink(dir / "no-existe", rutas.Pares() / "ilegible");
    Par("copia~", "");
    Par(".oculto", "");
    Par("viejo.dpkg-old", "");
    fs::create_directory(rutas.Pares() / "carpeta");

    // Names ending in ~, hidden names, .dpkg-old copies and folders are left out; a dangling
    // symlink is still listed, and the list comes back sorted.
    std::vector<std::string> nombres;
    ASSERT_EQ(red.EnumeraEntradas(256, nombres), kRasCorrecto);
    EXPECT_THAT(nombres, ElementsAre("enlinea", "fijo", "guionroto", "ilegible", "proveedor", "singuion"));

    struct Caso {
        const char *nombre;
        const char *numero;
        const char *usuario;
        const char *dispositivo;
    };
    // The number comes from the chat script's dial string, from an inline chat command, or from
    // the -T value when the script is missing; a missing script without -T gives none. A bare
    // device name such as ttyUSB0 gets /dev/ prefixed.
    const Caso casos[] = {
        {"proveedor", "0909", "ana", "/dev/ttyS1"},
        {"fijo", "91-555,1234", "", "/dev/ttyUSB0"},
        {"enlinea", "*99#", "", ""},
        {"singuion", "555", "", ""},
        {"guionroto", "", "", ""},
        {"ilegible", "", "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ParametrosMarcadoRAS p;
        p.entrada = c.nombre;
        bool devuelta = true;
        ASSERT_EQ(red.LeeParametrosMarcado(p, devuelta), kRasCorrecto);
        EXPECT_EQ(p.numero, c.numero);
        EXPECT_EQ(p.usuario, c.usuario);
        EXPECT_EQ(p.contrasena, "");
        // The password is never read back, so the flag saying one was returned stays false even
        // though it was set true.
        EXPECT_FALSE(devuelta);
        EXPECT_EQ(LeePar(rutas, c.nombre).dispositivo, c.dispositivo);
    }
    EXPECT_THAT(LeePar(rutas, "ilegible").problema, HasSubstr("No such file or directory"));
    EXPECT_EQ(LeePar(rutas, "proveedor").problema, "");

    // Nothing is stored: the peer file keeps its user.
    ParametrosMarcadoRAS guardada;
    guardada.entrada = "proveedor";
    guardada.usuario = "otra";
    guardada.contrasena = "clave";
    // Saving reports success but writes nothing to the peer file.
    EXPECT_EQ(red.GuardaParametrosMarcado(guardada, false), kRasCorrecto);
    EXPECT_EQ(LeePar(rutas, "proveedor").usuario, "ana");

    ParametrosMarcadoRAS otra;
    otra.entrada = "otra";
    bool devuelta = false;
    EXPECT_EQ(red.LeeParametrosMarcado(otra, devuelta), kRasEntradaNoEncontrada);
    // A name that climbs out of the peers folder is not found, so entry names cannot reach other
    // files.
    otra.entrada = "../peers/proveedor";
    EXPECT_EQ(red.LeeParametrosMarcado(otra, devuelta), kRasEntradaNoEncontrada);
}

TEST_F(PppdPrueba, UnParQueNoSePuedeLeerSeListaSinNumeroYNoSePuedeEditar)
{
    // Permissions do not stop root, so the unreadable case cannot happen there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads and writes every file";
    Par("cerrado", "connect 'chat ATDT0909'\n");
    fs::permissions(rutas.Pares() / "cerrado", fs::perms::none);
    std::vector<std::string> nombres;
    ASSERT_EQ(red.EnumeraEntradas(256, nombres), kRasCorrecto);
    EXPECT_THAT(nombres, ElementsAre("cerrado"));
    ParametrosMarcadoRAS p;
    p.entrada = "cerrado";
    bool devuelta = false;
    ASSERT_EQ(red.LeeParametrosMarcado(p, devuelta), kRasCorrecto);
    EXPECT_EQ(p.numero, "");
    red.FijaEditor([] { return "/bin/true"; });
    // An unreadable peer cannot be edited; the error text tells the user the sudo editor command
    // for that file.
    ASSERT_EQ(red.EditaEntrada(nullptr, "cerrado"), kRasComoHacerlo);
    std::string texto;
    ASSERT_EQ(red.TextoError(kRasComoHacerlo, texto), kRasCorrecto);
    EXPECT_THAT(texto, HasSubstr("sudo editor " + (rutas.Pares() / "cerrado").string()));
}

TEST_F(PppdPrueba, UnaCarpetaDeParesIlegibleLoDiceAlPrepararse)
{
    // A regular file where the peers folder should be makes Prepara fail with a detail naming the
    // path.
    fs::remove(rutas.Pares());
    std::ofstream(rutas.Pares()) << "un archivo donde iría la carpeta";
    EXPECT_EQ(red.Prepara(), kRasAgendaIlegible);
    EXPECT_THAT(red.Detalle(), HasSubstr("no se puede leer " + rutas.Pares().string()));
    RedPppd sinPppd{RutasPppd{dir.Ruta(), {}}, reloj};
    EXPECT_EQ(sinPppd.Prepara(), kRasNoSoportado);
    EXPECT_EQ(sinPppd.Detalle(), "no se encuentra el programa pppd (paquete ppp)");
}

// Whoever started it, a running pppd is found from its files: dialing before its interface
// exists, negotiating while the interface is down, connected once it is up, disconnected when
// the interface goes down under a live pppd, and gone when pppd ends.
TEST_F(PppdPrueba, UnPppdDeOtroSeDetectaConSusEstadosYSuCaida)
{
    Par("isp", "/dev/ttyS0\nconnect 'chat ATDT0909'\n");
    ASSERT_EQ(red.Prepara(), kRasCorrecto);
    struct Caso {
        QStringList argumentos;
        std::vector<std::uint32_t> estados;
    };
    const Caso casos[] = {
        // With a link name its link file is there from the start.
        {{"call", "isp", "linkname", "isp"}, {2, 5, kRasEstadoConectado}},
        // The peer is the phonebook entry, whatever the link is called.
        {{"call", "isp", "linkname", "casa"}, {2, 5, kRasEstadoConectado}},
        // Without, it shows once its interface exists; the peer comes from its command line.
        {{"call", "isp"}, {5, kRasEstadoConectado}},
    };
    // Each case waits until the interface is removed before the next starts, so every case gets
    // ppp0 and ppp0.pid afresh.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        PppdDeTerminal(c.argumentos);
        EXPECT_EQ(EstadosHasta(kRasEstadoConectado), c.estados);
        const auto conexiones = Conexiones();
        ASSERT_EQ(conexiones.size(), 1u);
        const HandleRAS pid = conexiones.front().handle;
        EXPECT_EQ(conexiones.front().entrada, "isp");
        // The connection's handle is the pid written in the interface's pid file.
        EXPECT_EQ(Lee(rutas.Run() / "ppp0.pid"), std::to_string(pid) + "\n");
        EXPECT_EQ(Estado(pid).nombreDispositivo, "/dev/ttyS0");
        EXPECT_EQ(Estado(pid).tipoDispositivo, "modem");
        // Told apart from a later pppd given the same number, as a restarted program sees it.
        const std::string identidad = red.IdentidadConexion(pid);
        EXPECT_FALSE(identidad.empty());
        RedPppd otroPrograma(rutas, reloj);
        EXPECT_EQ(otroPrograma.IdentidadConexion(pid), identidad);
        DatosProyeccionRAS datos;
        EXPECT_EQ(red.LeeProyeccion(pid, ProyeccionRAS::IP, datos), kRasProtocoloNoConfigurado)
            << "the stand-in's interface has no address";

        // Rewriting the flags file to 0x1090 while pppd still runs makes the connection read as
        // disconnected.
        std::ofstream(rutas.Interfaces() / "ppp0" / "flags") << "0x1090\n";
        EXPECT_EQ(Estado(pid).estado, kRasEstadoDesconectado);
        ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
        // A pppd that ends before the next poll is gone without being seen disconnected.
        EXPECT_THAT(EstadosHasta(0), Each(kRasEstadoDesconectado));
        // Without a link file it is gone with its interface, which it removes a file at a time.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(rutas.Interfaces() / "ppp0"); }));
    }
}

TEST_F(PppdPrueba, UnArchivoDePidQueQuedoDeUnPppdMuertoNoEsUnaConexion)
{
    // ppp0.pid holds this process's pid (alive but not pppd), ppp-isp.pid names a pid that does
    // not exist, and pppoe.pid holds this process's pid again; none of them counts as a
    // connection.
    std::ofstream(rutas.Run() / "ppp0.pid") << ::getpid() << "\n";
    std::ofstream(rutas.Run() / "ppp-isp.pid") << "999999999\nppp0\n";
    std::ofstream(rutas.Run() / "pppoe.pid") << ::getpid() << "\n";
    EXPECT_TRUE(Conexiones().empty());
}

// The logon window's dial: the user and the password reach pppd through a pipe, never its
// command line; the hang-up asks pppd to end, which takes the link down.
TEST_F(PppdPrueba, UnaLlamadaMarcadaPorElProgramaLlegaYSeCuelga)
{
    Par("isp", "/dev/ttyS0\nconnect 'chat ATDT0909'\n");
    // The password mixes a quote, a space, a backslash and a non-ASCII letter, and the fixture
    // only connects when it receives exactly this value.
    VariableEntorno esperada{"PPPD_FALSO_CONTRASENA", "se\"cre to\\ñ"};
    ASSERT_EQ(red.Prepara(), kRasCorrecto);
    // Empty environment for the engine, so RASEngine can run without a logon window.
    struct SinEntorno : EntornoATR {
        void ATRNoDisponible() override {}
        void SigueMarcado(HandleRAS) override {}
        HandleRAS ConexionMarcada() const override { return 0; }
    } entorno;
    RASEngine motor(red, entorno);
    const auto conexion =
        motor.Connections().AddConnection("isp", "", "", "usuaria", "se\"cre to\\ñ", "", true);
    ASSERT_NE(conexion, nullptr);
    EXPECT_FALSE(motor.ErrorPendiente()) << motor.ErrorPendiente().descripcion;
    const HandleRAS pid = conexion->hRasConn();
    ASSERT_NE(pid, 0u);

    // The dialer may be back from starting pppd while the kernel is still setting up its
    // arguments: until then they read as empty.
    std::string orden;
    // /proc cmdline holds the arguments separated by NUL bytes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !(orden = Lee("/proc/" + std::to_string(pid) + "/cmdline")).empty(); }));
    // The length of 31 keeps the embedded NULs: call(5) + isp(4) + nodetach(9) + file(5) +
    // /dev/fd/(8). Options come from a /dev/fd path rather than the command line.
    EXPECT_THAT(orden, HasSubstr(std::string("call\0isp\0nodetach\0file\0/dev/fd/", 31)));
    EXPECT_THAT(orden, Not(HasSubstr("cre")));
    EXPECT_THAT(orden, Not(HasSubstr("usuaria")));
    HandleRAS otro = 0;
    ParametrosMarcadoRAS p;
    p.entrada = "isp";
    // A second dial of an entry already being dialed is refused with kRasPuertoAbierto.
    EXPECT_EQ(red.Marca(p, false, otro), kRasPuertoAbierto) << "it is being dialed already";

    EXPECT_EQ(EstadosHasta(kRasEstadoConectado), (std::vector<std::uint32_t>{2, 5, kRasEstadoConectado}));
    ASSERT_EQ(motor.Connections().Count(), 1);
    EXPECT_EQ(motor.Connections().Item(0).EntryName(), "isp");

    // Removing the connection hangs up; the engine does not list it again while pppd is still
    // ending.
    motor.Connections().RemoveConnection(0);
    EXPECT_FALSE(motor.ErrorPendiente()) << motor.ErrorPendiente().descripcion;
    EXPECT_EQ(motor.Connections().Count(), 0) << "while pppd ends the link it is no new connection";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(rutas.Run() / "ppp0.pid"); }));
    EXPECT_TRUE(Conexiones().empty());
    // Once pppd and its pid file are gone, its handle is no longer valid for a hang-up.
    EXPECT_EQ(red.Cuelga(pid), kRasHandleNoValido);
}

// pppd's exit status is the dial's failure, with pppd's meaning in the service's text; the
// ended dial stays listed, disconnected, for a moment.
TEST_F(PppdPrueba, UnaLlamadaFallidaDaElCodigoDeSuEstadoDeSalida)
{
    // The peer has no connect line, so the fixture decides the outcome from its exit and password
    // variables.
    Par("isp", "/dev/ttyS0\n");
    ASSERT_EQ(red.Prepara(), kRasCorrecto);
    struct Caso {
        const char *salida;
        const char *contrasena;
        std::uint32_t codigo;
        const char *texto;
    };
    const Caso casos[] = {
        {"8", "x", kRasModemNoResponde, "El módem no responde. (pppd: falló el guion de conexión (estado de salida 8))"},
        {nullptr, "mala", kRasAutentificacionFallida,
         "El nombre de usuario o la contraseña no son válidos en el servidor remoto. (pppd: falló la "
         "autentificación ante el otro extremo (estado de salida 19))"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        // Shadows the fixture member for this iteration only; its value is restored when the
        // iteration ends.
        VariableEntorno salida{"PPPD_FALSO_SALIDA", c.salida};
        VariableEntorno esperada{"PPPD_FALSO_CONTRASENA", "buena"};
        ParametrosMarcadoRAS p;
        p.entrada = "isp";
        p.contrasena = c.contrasena;
        HandleRAS h = 0;
        // An asynchronous dial returns a handle at once; the failure shows later through the
        // connection's state and error.
        ASSERT_EQ(red.Marca(p, false, h), kRasCorrecto);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Estado(h).estado == kRasEstadoDesconectado; }));
        EXPECT_EQ(Estado(h).error, c.codigo);
        std::string texto;
        ASSERT_EQ(red.TextoError(c.codigo, texto), kRasCorrecto);
        EXPECT_EQ(texto, c.texto);
        // Advancing the manual clock by kMsHastaLiberar releases the ended dial, so the next case
        // starts with an empty list.
        reloj.Avanza(std::chrono::milliseconds{RedPppd::kMsHastaLiberar});
        EXPECT_TRUE(Conexiones().empty());
    }
    ParametrosMarcadoRAS p;
    p.entrada = "isp";
    p.contrasena = "buena";
    HandleRAS h = 0;
    EXPECT_EQ(red.Marca(p, true, h), kRasCorrecto) << "a synchronous dial returns once connected";
    EXPECT_EQ(Estado(h).estado, kRasEstadoConectado);
    EXPECT_EQ(red.Cuelga(h), kRasCorrecto);
}

TEST_F(PppdPrueba, LosParesSeCreanYEditanEnElEditorDelUsuario)
{
    Par("isp", "/dev/ttyS0\n");
    std::vector<std::string> nombres;
    EXPECT_EQ(red.CreaEntrada(nullptr), kRasNoSoportado) << "without an editor";
    const fs::path abierto = dir / "abierto";
    // The program passes the file path after the command, which sh -c receives as $0, so each
    // opened file is appended as a line to abierto.
    std::string editor = "/bin/sh -c \"echo $0 >> " + abierto.string() + "\"";
    red.FijaEditor([&] { return editor; });

    ASSERT_EQ(red.EditaEntrada(nullptr, "isp"), kRasCorrecto);
    // The second new peer gets the suffix -2 because "nueva" already exists.
    ASSERT_EQ(red.CreaEntrada(nullptr), kRasCorrecto);
    ASSERT_EQ(red.CreaEntrada(nullptr), kRasCorrecto);
    // Editors are started without waiting for them, so the test waits until three paths have been
    // written.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::string lineas = Lee(abierto);
        return std::count(lineas.begin(), lineas.end(), '\n') == 3;
    }));
    const std::string p = rutas.Pares().string();
    EXPECT_EQ(Lee(abierto), p + "/isp\n" + p + "/nueva\n" + p + "/nueva-2\n");
    EXPECT_THAT(Lee(rutas.Pares() / "nueva"), HasSubstr("connect \"/usr/sbin/chat"));
    ASSERT_EQ(red.EnumeraEntradas(256, nombres), kRasCorrecto);
    EXPECT_THAT(nombres, ElementsAre("isp", "nueva", "nueva-2"));
    EXPECT_EQ(red.EditaEntrada(nullptr, "otra"), kRasEntradaNoEncontrada);

    // The lambda captures editor by reference, so this change applies to the next edit.
    editor = "no-existe-este-editor";
    ASSERT_EQ(red.EditaEntrada(nullptr, "isp"), kRasComoHacerlo);
    std::string texto;
    ASSERT_EQ(red.TextoError(kRasComoHacerlo, texto), kRasCorrecto);
    EXPECT_EQ(texto, "El Editor\nno-existe-este-editor\nno existe");
}

TEST_F(PppdPrueba, SinElegirSeUsaPppdSiNoHayNetworkManagerYHayUnPar)
{
    VariableEntorno elegido{"TELVIMAR_RAS", nullptr};
    // The system bus points at a socket that does not exist, so NetworkManager cannot be reached.
    VariableEntorno sinBus{"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/system_bus_socket"};
    // With no choice made and no peers, the simulated backend is chosen; one peer is enough to
    // choose pppd.
    EXPECT_EQ(MonitorRAS::NombreBackend(""), "simulado");
    Par("isp", "");
    EXPECT_EQ(MonitorRAS::NombreBackend(""), "pppd");
    EXPECT_EQ(MonitorRAS::NombreBackend("simulado"), "simulado");
    // The environment choice wins over the argument, even once no peer is left.
    VariableEntorno pppd{"TELVIMAR_RAS", "pppd"};
    fs::remove(rutas.Pares() / "isp");
    EXPECT_EQ(MonitorRAS::NombreBackend("simulado"), "pppd");
    // The name passed to CreaBackend is accepted in upper case too.
    EXPECT_EQ(MonitorRAS::CreaBackend("PPPD", reloj)->Nombre(), "pppd");
}

// The road of a call started from a terminal with pppd call: metered from authentication,
// stopped when the line drops.
TEST_F(PppdPrueba, UnaLlamadaDeTerminalSeMideHastaQueCaeLaLinea)
{
    Par("isp", "/dev/ttyS0\nlinkname isp\n");
    // Puts the fixture's folder ahead of the rest of PATH, so that a pppd looked up by PATH is the
    // fixture.
    const std::string ruta = fs::path(kFalso).parent_path().string() + ":" + std::getenv("PATH");
    VariableEntorno path{"PATH", ruta.c_str()};
    VariableEntorno elegido{"TELVIMAR_RAS", "pppd"};
    // Negotiation lasts 1500 ms, so a one-second tick falls inside state 5 and shows the meter
    // already running.
    VariableEntorno hasta{"PPPD_FALSO_MS_NEGOCIACION", "1500"};
    MotorPrueba m;
    Arranca(m);
    const auto llegaA = [&](std::uint32_t estado) { return LlegaA(m, estado); };
    PppdDeTerminal({"call", "isp"});
    ASSERT_TRUE(llegaA(2));
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha) << "still dialing";
    ASSERT_TRUE(llegaA(5));
    m.Segundo();
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.ctx.ConexionActual.Nombre, "isp");
    ASSERT_TRUE(llegaA(kRasEstadoConectado));
    m.Segundos(30);
    EXPECT_TRUE(m.ctx.RelojEnMarcha);
    const std::string pid = Lee(rutas.Run() / "ppp0.pid");
    // SIGHUP makes the fixture end as if the line dropped; the connection then disappears (state
    // 0), and the meter stops with one call saved.
    ASSERT_EQ(::kill(std::stoi(pid), SIGHUP), 0) << "the modem hangs up";
    ASSERT_TRUE(llegaA(0));
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.Guardada("isp").NumeroLlamadas, 1);
}

// A pppd on demand started from a terminal: nothing is metered while it waits for traffic,
// and each dial, up to its hang-up when idle, is a call of its own.
TEST_F(PppdPrueba, UnPppdBajoDemandaSoloSeMideMientrasHayLlamada)
{
    Par("isp", "/dev/ttyS0\nlock\ndemand\nlinkname isp\n");
    const std::string ruta = fs::path(kFalso).parent_path().string() + ":" + std::getenv("PATH");
    VariableEntorno path{"PATH", ruta.c_str()};
    VariableEntorno elegido{"TELVIMAR_RAS", "pppd"};
    VariableEntorno pausa{"PPPD_FALSO_MS_PAUSA", "1500"};
    VariableEntorno conectado{"PPPD_FALSO_MS_CONECTADO", "1500"};
    MotorPrueba m;
    Arranca(m);
    const auto llegaA = [&](std::uint32_t estado) { return LlegaA(m, estado); };
    PppdDeTerminal({"call", "isp"});
    // Waiting for the flags file ensures pppd is up and idle before time passes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(rutas.Interfaces() / "ppp0" / "flags"); }));
    m.Segundos(48);
    EXPECT_FALSE(m.ctx.RelojEnMarcha) << "its interface is up, but nothing is dialed";
    for (int llamadas = 1; llamadas <= 2; ++llamadas) {
        SCOPED_TRACE(llamadas);
        ASSERT_TRUE(llegaA(kRasEstadoConectado));
        m.Segundo();
        ASSERT_TRUE(m.ctx.RelojEnMarcha);
        EXPECT_EQ(m.ctx.ConexionActual.Nombre, "isp");
        m.Segundos(30);
        ASSERT_TRUE(llegaA(kRasEstadoDesconectado)) << "hung up when idle";
        m.Segundo();
        EXPECT_FALSE(m.ctx.RelojEnMarcha);
        EXPECT_EQ(m.Guardada("isp").NumeroLlamadas, llamadas);
        // kMsHastaLiberar is given in milliseconds and the ticks in whole seconds, so any
        // remainder under a second is dropped; these ticks let the ended dial be released before
        // the next one.
        m.Segundos(RedPppd::kMsHastaLiberar / 1000);
    }
}

// A pppd that dials again and again, on demand or with persist: every dial is a connection of
// its own, with a handle of its own, that ends disconnected before the next is listed. On
// demand nothing is listed while pppd waits for traffic, though its interface is up.
TEST_F(PppdPrueba, CadaMarcadoDeUnPppdQueVuelveAMarcarEsOtraConexion)
{
    // Each connection lasts 600 ms and pppd pauses 800 ms before dialing again, so the ended dial
    // can be seen before the next appears.
    VariableEntorno conectado{"PPPD_FALSO_MS_CONECTADO", "600"};
    VariableEntorno pausa{"PPPD_FALSO_MS_PAUSA", "800"};
    struct Caso {
        const char *par;
        std::vector<std::uint32_t> primera;
        std::vector<std::uint32_t> siguiente;
    };
    const Caso casos[] = {
        {"/dev/ttyS0\nlock\ndemand\n", {2, kRasEstadoConectado, kRasEstadoDesconectado}, {2, kRasEstadoConectado}},
        // Without a link name it shows once its interface exists.
        {"/dev/ttyS0\nlock\npersist\n", {5, kRasEstadoConectado, kRasEstadoDesconectado}, {5, kRasEstadoConectado}},
    };
    // Prepared once for both cases; the peer file is rewritten in each case.
    ASSERT_EQ(red.Prepara(), kRasCorrecto);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.par);
        Par("isp", c.par);
        PppdDeTerminal({"call", "isp"});
        if (std::string(c.par).find("demand") != std::string::npos) {
            // On demand, the flags file reads 0x1091 while pppd waits for traffic, and no
            // connection may be listed then.
            ASSERT_TRUE(QTest::qWaitFor([&] { return Lee(rutas.Interfaces() / "ppp0" / "flags") == "0x1091\n"; }));
            EXPECT_TRUE(Conexiones().empty()) << "an interface up waiting for traffic is no call";
        }
        EXPECT_EQ(EstadosHasta(kRasEstadoDesconectado), c.primera);
        const RegistroConexionRAS primera = Conexiones().front();
        // Releasing the ended dial by advancing the clock must empty the list before the next dial
        // is listed.
        reloj.Avanza(std::chrono::milliseconds{RedPppd::kMsHastaLiberar});
        EXPECT_TRUE(Conexiones().empty()) << "the ended dial is gone before the next one";
        EXPECT_EQ(EstadosHasta(kRasEstadoConectado), c.siguiente);
        const auto conexiones = Conexiones();
        ASSERT_EQ(conexiones.size(), 1u);
        // The redial gets a handle of its own, not the first dial's.
        EXPECT_NE(conexiones.front().handle, primera.handle);
        EXPECT_EQ(conexiones.front().entrada, "isp");
        EXPECT_EQ(Estado(conexiones.front().handle).nombreDispositivo, "/dev/ttyS0");

        // The hang-up ends pppd, which would dial again.
        ASSERT_EQ(red.Cuelga(conexiones.front().handle), kRasCorrecto);
        // Waiting for the interface to go keeps the next case's pppd on ppp0.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !fs::exists(rutas.Interfaces() / "ppp0"); }));
        EXPECT_TRUE(Conexiones().empty());
    }
}

} // namespace
