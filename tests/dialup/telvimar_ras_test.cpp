// telvimar-ras run as a separate program beside this one, both on one simulated network.
#include "apoyo/ejecuta_programa.h"
#include "dialup/monitorras.h"
#include "red_prueba.h"

#include <gmock/gmock.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>
#include <sstream>

using namespace telvimar;
using namespace telvimar::prueba;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Runs telvimar-ras as a child process on the same simulated network that RedPrueba gives this
// process, so a test can compare what the child reports with what this process reads through
// MonitorRAS or red. Lanza starts a child without waiting, which lets a test run several at once.
// Ejecuta starts one child and waits for its Salida through EsperaFin. Lineas splits the child's
// output into tab-separated fields. The child's clock is fixed with TELVIMAR_AHORA and this
// process's clock is moved with En, so both sides can look at the same moment.
class TelvimarRas : public RedPrueba {
protected:
    // Starts telvimar-ras with this process's environment; with `ahoraMs` its clock stands at
    // that moment.
    std::unique_ptr<QProcess> Lanza(const std::vector<std::string> &args, std::optional<std::int64_t> ahoraMs = {})
    {
        auto p = std::make_unique<QProcess>();
        // Starting from the system environment passes on whatever this process has set, which
        // LosErroresSeExplicanYAcabanMal relies on. TELVIMAR_AHORA is added only when a moment is
        // given; otherwise the child keeps the inherited value, if there is one.
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        if (ahoraMs)
            entorno.insert("TELVIMAR_AHORA", QString::number(*ahoraMs));
        p->setProcessEnvironment(entorno);
        // start does not wait, so the child may still be running when this returns, and the caller
        // must wait for it.
        p->start(QString::fromStdString(kTelvimarRas.string()), Argumentos(args));
        return p;
    }

    Salida Ejecuta(const std::vector<std::string> &args, std::optional<std::int64_t> ahoraMs = {})
    {
        // The temporary process lives until the end of the full expression, so EsperaFin follows
        // it to the end before it is destroyed.
        return EsperaFin(*Lanza(args, ahoraMs));
    }

    // The lines of `estado`, split into their fields.
    static std::vector<std::vector<std::string>> Lineas(const std::string &texto)
    {
        std::vector<std::vector<std::string>> lineas;
        std::istringstream s(texto);
        // Output ending in a newline gives no trailing empty line, and empty output gives no lines
        // at all; the checks after the cut rely on that.
        for (std::string linea; std::getline(s, linea);) {
            std::vector<std::string> campos;
            std::istringstream l(linea);
            // A tab between two tabs gives an empty field, but a final tab adds no empty last
            // field, because getline fails at the end of the stream.
            for (std::string campo; std::getline(l, campo, '\t');)
                campos.push_back(campo);
            lineas.push_back(campos);
        }
        return lineas;
    }
};

// One process dials with telvimar-ras and asks it for the state; this one polls like the
// program's tick. The dial's timeline lives in the shared files and both read the same clock
// moment (TELVIMAR_AHORA for the child, the manual clock here), so they must agree.
TEST_F(TelvimarRas, OtroProcesoMarcaYElSondeoVeLosMismosEstadosALaVez)
{
    // Creates the entry in the shared files; no moment is given because only the dial below is
    // timed.
    ASSERT_EQ(Ejecuta({"nueva", "Infovia", "0909", "--usuario", "ana"}).codigo, 0);
    // The dial starts at kInicioMs, so each moment below is an offset from that start, on both
    // sides.
    const Salida marcar = Ejecuta({"marcar", "Infovia"}, kInicioMs);
    ASSERT_EQ(marcar.codigo, 0) << marcar.errores;

    DialogosGuionados dialogos;
    MonitorRAS monitor(reloj, dialogos);
    ASSERT_TRUE(monitor.CompruebaATR(""));
    std::vector<RegistroConexionRAS> activas;
    // The child's dial must show up here as the only connection, which proves that both processes
    // read one connection list.
    ASSERT_EQ(monitor.Backend()->EnumeraConexiones(9, activas), kRasCorrecto);
    ASSERT_EQ(activas.size(), 1u);
    // After this, SondeaRAS returns this handle once the connection is connected (see the check on
    // `conectada` below).
    monitor.ConexionMarcada(activas[0].handle);

    // Each pair is an offset after the dial and the state expected then. For example, state 18
    // still holds at 5999 ms, and at 6000 ms the connection counts as connected.
    const std::pair<int, std::uint32_t> casos[] = {
        {0, 0},    {250, 1},    {500, 2},    {2500, 3},   {2750, 4},
        {3000, 5}, {5000, 14},  {5500, 18},  {5999, 18},  {6000, kRasEstadoConectado},
    };
    for (const auto &[ms, esperado] : casos) {
        SCOPED_TRACE(ms);
        En(ms);
        // SondeaRAS returns the handle only on a poll that finds the connection connected, and 0
        // on the polls before.
        const HandleRAS conectada = monitor.SondeaRAS();
        EXPECT_EQ(monitor.EstadoRAS(), esperado);
        EXPECT_EQ(conectada, esperado == kRasEstadoConectado ? activas[0].handle : 0u);
        // The child is asked at the same offset as the manual clock: for ms 2500, both look at
        // kInicioMs + 2500.
        const Salida estado = Ejecuta({"estado"}, kInicioMs + ms);
        ASSERT_EQ(estado.codigo, 0) << estado.errores;
        const auto lineas = Lineas(estado.normal);
        ASSERT_EQ(lineas.size(), 1u) << estado.normal;
        // While dialing, a line has exactly three fields: name, state number and the state's text.
        // The text must match what the monitor gives for that number.
        ASSERT_EQ(lineas[0].size(), 3u) << estado.normal;
        EXPECT_EQ(lineas[0][0], "Infovia");
        EXPECT_EQ(lineas[0][1], std::to_string(esperado));
        EXPECT_EQ(lineas[0][2], monitor.TextoEstadoRAS(esperado));
    }

    // The connection is cut 70 s after the dial. Until 73 000 ms it is still listed as
    // disconnected; after that the entry drops out and the monitor reads state 0.
    ASSERT_EQ(Ejecuta({"cortar", "Infovia"}, kInicioMs + 70'000).codigo, 0);
    for (const int ms : {70'000, 72'999, 73'000}) {
        SCOPED_TRACE(ms);
        // 72 999 and 73 000 sit on either side of the end of the 3 s window in which the cut
        // connection is still listed.
        const bool listada = ms < 73'000;
        En(ms);
        monitor.SondeaRAS();
        EXPECT_EQ(monitor.EstadoRAS(), listada ? kRasEstadoDesconectado : 0u);
        const auto lineas = Lineas(Ejecuta({"estado"}, kInicioMs + ms).normal);
        ASSERT_EQ(lineas.size(), listada ? 1u : 0u);
        // A cut connection's line also carries the error's text as a fourth field.
        if (listada) {
            EXPECT_EQ(lineas[0][1], "8193");
            EXPECT_EQ(lineas[0][3], "Error 628: Se ha cortado la conexión.");
        }
    }
}

// Six children write at the same time, and every entry and every dial must survive, so no process
// may overwrite another's changes in the shared files.
TEST_F(TelvimarRas, ProcesosALaVezNoPierdenLosCambiosDeLosDemas)
{
    constexpr int kProcesos = 6;
    // Every child is launched before any is waited for, so they overlap. Each gets its own entry,
    // E0 to E5, and for nueva the numbers 900 to 905.
    const auto todos = [&](const char *orden, bool conNumero) {
        std::vector<std::unique_ptr<QProcess>> procesos;
        for (int i = 0; i < kProcesos; ++i) {
            std::vector<std::string> args{orden, "E" + std::to_string(i)};
            if (conNumero)
                args.push_back(std::to_string(900 + i));
            procesos.push_back(Lanza(args));
        }
        for (auto &p : procesos) {
            const Salida s = EsperaFin(*p);
            EXPECT_EQ(s.codigo, 0) << s.errores;
        }
    };
    todos("nueva", true);
    todos("marcar", false);

    std::vector<EntradaSimulada> entradas;
    ASSERT_EQ(red.LeeAgenda(entradas), kRasCorrecto);
    EXPECT_EQ(entradas.size(), static_cast<std::size_t>(kProcesos));
    std::vector<ConexionSimulada> conexiones;
    ASSERT_EQ(red.LeeConexiones(conexiones), kRasCorrecto);
    // The handles are gathered in a set, so two connections with the same handle would count once
    // and fail the count.
    std::set<HandleRAS> handles;
    for (const auto &c : conexiones)
        handles.insert(c.handle);
    EXPECT_EQ(handles.size(), static_cast<std::size_t>(kProcesos));

    // Without a name, colgar hangs up every active connection, so the shared list ends empty.
    EXPECT_EQ(Ejecuta({"colgar"}).codigo, 0);
    ASSERT_EQ(red.LeeConexiones(conexiones), kRasCorrecto);
    EXPECT_TRUE(conexiones.empty());
}

// Usage errors exit with 2 and failures over the data exit with 1, and each case must print its
// message on standard error.
TEST_F(TelvimarRas, LosErroresSeExplicanYAcabanMal)
{
    // The Infovia entry exists so that the duplicate case and the colgar Infovia case fail for the
    // reason stated.
    ASSERT_EQ(Ejecuta({"nueva", "Infovia", "0909"}).codigo, 0);
    struct Caso {
        std::vector<std::string> args;
        int codigo;
        const char *mensaje;
    };
    const Caso casos[] = {
        {{}, 2, "falta la orden"},
        {{"volar"}, 2, "orden desconocida: volar"},
        {{"nueva", "Solo"}, 2, "nueva lleva NOMBRE y NUMERO"},
        {{"nueva", "X", "1", "--falla", "abc"}, 2, "código de falla no válido: abc"},
        {{"nueva", "X", "1", "--falla"}, 2, "falta el valor de --falla"},
        {{"nueva", "X", "1", "--color", "rojo"}, 2, "opción desconocida: --color"},
        {{"nueva", "Infovia", "1"}, 1, "Ya existe la entrada Infovia"},
        {{"marcar", "Nadie"}, 1, "no existe la entrada Nadie"},
        {{"borrar", "Nadie"}, 1, "no existe la entrada Nadie"},
        {{"colgar"}, 1, "no hay ninguna conexión activa"},
        {{"colgar", "Infovia"}, 1, "Infovia no tiene ninguna conexión activa"},
        {{"cortar", "Nadie"}, 1, "no existe la entrada Nadie"},
        {{"estado", "de más"}, 2, "estado no lleva argumentos"},
    };
    for (const auto &c : casos) {
        const Salida s = Ejecuta(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << c.mensaje;
        EXPECT_THAT(s.errores, HasSubstr(c.mensaje));
    }
    // The variable is set here and reaches the child through the inherited environment; a moment
    // that cannot be read is a usage error.
    VariableEntorno ahora("TELVIMAR_AHORA", "ayer");
    EXPECT_EQ(Ejecuta({"estado"}).codigo, 2);
}

TEST_F(TelvimarRas, LasEntradasSeListanSinSuContrasena)
{
    ASSERT_EQ(Ejecuta({"nueva", "Infovia", "0909", "--usuario", "ana"}).codigo, 0);
    ASSERT_EQ(Ejecuta({"nueva", "Mala", "1", "--falla=630"}).codigo, 0);
    // The password is stored straight into the shared files, so entradas has one to leave out.
    ParametrosMarcadoRAS p{"Infovia", "0909", "", "ana", "s3creta", ""};
    ASSERT_EQ(red.GuardaParametrosMarcado(p, false), kRasCorrecto);
    const Salida s = Ejecuta({"entradas"});
    EXPECT_EQ(s.codigo, 0);
    // Fields are name, number, user, whether a password is stored, and failure code. Mala has no
    // user, no password and code 630 from --falla.
    EXPECT_EQ(s.normal, "Infovia\t0909\tana\tsí\t0\nMala\t1\t\tno\t630\n");
    EXPECT_THAT(s.normal, Not(HasSubstr("s3creta")));
    EXPECT_EQ(Ejecuta({"borrar", "Infovia"}).codigo, 0);
    EXPECT_EQ(Ejecuta({"entradas"}).normal, "Mala\t1\t\tno\t630\n");
}

} // namespace
