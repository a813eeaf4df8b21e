/*
 * Checks ProgramasAlConectar, which launches the programs configured for a connection and later
 * closes those marked to close. The fixture starts a simulated engine with a RAS connection and
 * hooks the controller's connect and disconnect callbacks to EjecutaProgramas and CierraProgramas.
 * Programs are built from the test program ProgramaLanzado and told apart by their parameters. The
 * tests find the launched processes, with their pids and arguments, through the notes EsperaNotas
 * reads from a folder. Some tests drive a whole call second by second; others call
 * EjecutaProgramas directly.
 */
#include "desktop/programas_al_conectar.h"

#include "apoyo/motor_prueba.h"
#include "apoyo/programa_lanzado.h"
#include "platform/lanzador.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/stat.h>

namespace telvimar {
namespace {

using namespace std::chrono_literals;
using namespace prueba;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A dial-up call over the simulated network, with the programs launched and closed by the
// controller as in the program.
class ProgramasAlConectarPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The notes folder lives inside the engine's temporary folder and must exist before any
        // program is launched.
        std::filesystem::create_directory(notas);
        m.Tarifa("Normal");
        m.NuevaConexion("Internet", TipoRAS, "Normal");
        ASSERT_TRUE(CrearConexion(m.ctx, "Telvim", TipoPeriodo));
        ASSERT_TRUE(CrearConexion(m.ctx, "Hoy", TipoHoy));
        m.Arranca();
        // The hooks are set after Arranca, so every connected call reaches this fixture's
        // ProgramasAlConectar.
        m.control.Ganchos().LanzaProgramasAlConectar = [this] { programas.EjecutaProgramas(); };
        m.control.Ganchos().CierraProgramasAlDesconectar = [this] { programas.CierraProgramas(); };
    }
    void TearDown() override
    {
        // Kills each process group named by a note, using the negative pid so that children the
        // test program started end too, then waits for each. This runs even when a test stops
        // midway.
        for (const NotaPrograma &nota : EsperaNotas(notas, 0)) {
            ::kill(-nota.pid, SIGKILL);
            EsperaFin(nota);
        }
    }

    // The test program under that name, told apart from the others by its parameters.
    void Programa(const std::string &nombre, bool cerrar, const std::string &parametros)
    {
        // The path is the test program itself; the parameters become the first argument that
        // DeParametro looks for.
        ASSERT_TRUE(CreaPrograma(m.ctx, {nombre, ProgramaLanzado(), parametros, kModoNormal, cerrar}));
    }
    // Its first connected tick is the sixth second.
    HandleRAS Conecta()
    {
        // The call is dialled as if by another program, then six seconds pass; the clock must be
        // running by then.
        const HandleRAS handle = m.MarcaOtroPrograma("Internet");
        m.Segundos(6);
        EXPECT_TRUE(m.ctx.RelojEnMarcha);
        return handle;
    }
    static const NotaPrograma *DeParametro(const std::vector<NotaPrograma> &lanzados, const std::string &primero)
    {
        // Every note comes from the same executable, so only the first argument tells them apart.
        for (const NotaPrograma &nota : lanzados)
            if (!nota.argumentos.empty() && nota.argumentos.front() == primero)
                return &nota;
        return nullptr;
    }
    std::vector<std::string> Mensajes() const
    {
        std::vector<std::string> textos;
        for (const Mensaje &mensaje : m.p.dialogos.Mostrados())
            textos.push_back(mensaje.texto);
        return textos;
    }

    // Members initialise in declaration order: notas uses m.dir, so m must come first, and the
    // environment variable and ProgramasAlConectar are built after what they use.
    MotorPrueba m;
    const std::filesystem::path notas = m.dir / "notas";
    VariableEntorno variableNotas{"PROGRAMA_LANZADO_NOTAS", notas.c_str()};
    Lanzador lanzador{300ms};
    std::vector<std::string> documentos;
    // Documents go to this opener, which records the path and reports success, so no desktop
    // application runs.
    ProgramasAlConectar programas{m.ctx, lanzador, [this](const std::string &ruta) {
                                      documentos.push_back(ruta);
                                      return true;
                                  }};
};

TEST_F(ProgramasAlConectarPrueba, EmpiezanEnElQuintoTickConectadoYLosMarcadosSeCierranAlColgar)
{
    Programa("Correo", true, "correo");
    Programa("Navegador", false, "navegador");
    const HandleRAS handle = Conecta();
    // Tracing the ticks: Conecta ends on connected tick 1, and three more seconds give ticks 2 to
    // 4 with nothing launched. The next second is tick 5, when both programs start.
    m.Segundos(3);
    EXPECT_THAT(programas.ProcesosLanzados(), IsEmpty());
    EXPECT_THAT(EsperaNotas(notas, 0), IsEmpty());
    m.Segundo();
    const std::vector<NotaPrograma> lanzados = EsperaNotas(notas, 2);
    ASSERT_EQ(lanzados.size(), 2u);
    const NotaPrograma *correo = DeParametro(lanzados, "correo");
    const NotaPrograma *navegador = DeParametro(lanzados, "navegador");
    ASSERT_TRUE(correo && navegador);
    // Only the program marked to close is tracked.
    EXPECT_THAT(programas.ProcesosLanzados(), ElementsAre(correo->pid)) << "only the one to close is kept";
    m.Segundos(30);
    // Thirty more seconds bring no new notes, because launching happens once per call.
    EXPECT_EQ(EsperaNotas(notas, 0).size(), 2u) << "launched once a call";

    // Cutting the line stops the clock at the next second, which runs the close hook. The marked
    // program ends, and the launcher finishes closing within 10 seconds.
    m.CortaLinea(handle);
    m.Segundo();
    ASSERT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_TRUE(EsperaFin(*correo));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lanzador.Cerrando(); }, 10000));
    // The unmarked program and its child keep running.
    EXPECT_TRUE(Vivo(navegador->pid)) << "not marked to close: it runs on";
    EXPECT_TRUE(Vivo(navegador->hijo));
}

TEST_F(ProgramasAlConectarPrueba, LosParametrosLleganComoSeEscribieronSinPasarPorUnInterprete)
{
    const std::filesystem::path hecho = m.dir / "hecho";
    // Quotes group words, and a doubled quote inside quotes gives one quote. Shell characters such
    // as $( ), ;, backticks, $HOME, *, '' and | arrive unchanged as separate words. No shell runs,
    // so the touch never creates the file.
    Programa("Prueba", false,
             "uno \"dos  con espacios\" \"di \"\"\"hola\"\"\"\" $(touch " + hecho.string() + ") ; `id` $HOME * '' |");
    Conecta();
    m.Segundos(4);
    const std::vector<NotaPrograma> lanzados = EsperaNotas(notas, 1);
    ASSERT_EQ(lanzados.size(), 1u);
    EXPECT_THAT(lanzados[0].argumentos, ElementsAre("uno", "dos  con espacios", "di \"hola\"", "$(touch",
                                                    hecho.string() + ")", ";", "`id`", "$HOME", "*", "''", "|"));
    EXPECT_FALSE(std::filesystem::exists(hecho));
}

TEST_F(ProgramasAlConectarPrueba, UnaRutaConEspaciosSeEjecutaTalCual)
{
    const std::filesystem::path carpeta = m.dir / "Mis programas";
    std::filesystem::create_directory(carpeta);
    const std::filesystem::path copia = carpeta / "programa lanzado";
    // A path containing a space runs as one file name and shows no message.
    std::filesystem::copy_file(ProgramaLanzado(), copia);
    ASSERT_TRUE(CreaPrograma(m.ctx, {"Copia", copia.string(), "", kModoNormal, true}));
    programas.EjecutaProgramas();
    ASSERT_EQ(EsperaNotas(notas, 1).size(), 1u);
    EXPECT_THAT(Mensajes(), IsEmpty());
}

TEST_F(ProgramasAlConectarPrueba, UnProgramaQueNoExisteSeAvisaYLaLlamadaYLosDemasSiguen)
{
    ASSERT_TRUE(CreaPrograma(m.ctx, {"Antes", "/no/existe/lector", "", kModoNormal, true}));
    Programa("Despues", true, "despues");
    Conecta();
    m.Segundos(4);
    // The missing file gives a single warning naming it. The other program still starts and is
    // tracked, and five seconds later the call is still up.
    ASSERT_EQ(m.p.dialogos.Mostrados().size(), 1u);
    const Mensaje &aviso = m.p.dialogos.Mostrados()[0];
    EXPECT_EQ(aviso.texto, "El Archivo\n/no/existe/lector\nno existe");
    EXPECT_EQ(aviso.icono, Icono::Aviso);
    EXPECT_EQ(EsperaNotas(notas, 1).size(), 1u);
    EXPECT_EQ(programas.ProcesosLanzados().size(), 1u);
    m.Segundos(5);
    EXPECT_TRUE(m.ctx.RelojEnMarcha);
}

TEST_F(ProgramasAlConectarPrueba, UnProgramaQueNoArrancaSeAvisaConElMotivoYLosDemasSiguen)
{
    const std::filesystem::path basura = m.dir / "basura";
    std::ofstream(basura) << "no es un programa\n";
    ::chmod(basura.c_str(), 0700);
    ASSERT_TRUE(CreaPrograma(m.ctx, {"Basura", basura.string(), "", kModoNormal, true}));
    Programa("Bueno", true, "bueno");
    programas.EjecutaProgramas();
    ASSERT_EQ(m.p.dialogos.Mostrados().size(), 1u);
    const std::string &texto = m.p.dialogos.Mostrados()[0].texto;
    EXPECT_EQ(texto.rfind("No se puede iniciar el programa\n" + basura.string() + "\n", 0), 0u) << texto;
    EXPECT_EQ(EsperaNotas(notas, 1).size(), 1u);
    EXPECT_EQ(programas.ProcesosLanzados().size(), 1u);
}

TEST_F(ProgramasAlConectarPrueba, UnDocumentoLoAbreLaAplicacionDelEscritorioYNoSeCierra)
{
    const std::filesystem::path pagina = m.dir / "inicio.html";
    std::ofstream(pagina) << "<html></html>\n";
    // A document goes to the opener with its path only: its parameters are dropped, nothing is
    // tracked and no message appears.
    ASSERT_TRUE(CreaPrograma(m.ctx, {"Inicio", pagina.string(), "ignorados", kModoNormal, true}));
    programas.EjecutaProgramas();
    EXPECT_THAT(documentos, ElementsAre(pagina.string()));
    EXPECT_THAT(programas.ProcesosLanzados(), IsEmpty());
    EXPECT_THAT(Mensajes(), IsEmpty());
}

TEST_F(ProgramasAlConectarPrueba, UnNombreSinCarpetaSeBuscaEnElPath)
{
    const std::filesystem::path carpeta = m.dir / "bin";
    std::filesystem::create_directory(carpeta);
    std::filesystem::copy_file(ProgramaLanzado(), carpeta / "mi-lector");
    // The test folder is put at the front of PATH so that a bare name is found there.
    const VariableEntorno path{"PATH", (carpeta.string() + ":" + std::getenv("PATH")).c_str()};
    ASSERT_TRUE(CreaPrograma(m.ctx, {"Lector", "mi-lector", "", kModoNormal, true}));
    programas.EjecutaProgramas();
    EXPECT_THAT(Mensajes(), IsEmpty());
    EXPECT_EQ(EsperaNotas(notas, 1).size(), 1u);
}

TEST_F(ProgramasAlConectarPrueba, UnNombreSinCarpetaQueNoEstaEnElPathNoSeBuscaEnLaCarpetaActual)
{
    std::filesystem::copy_file(ProgramaLanzado(), m.dir / "mi-lector");
    const std::filesystem::path antes = std::filesystem::current_path();
    // A bare name not on PATH is not looked up in the current folder, even when the program sits
    // there, so the result is the missing-file warning.
    std::filesystem::current_path(m.dir.Ruta());
    ASSERT_TRUE(CreaPrograma(m.ctx, {"Lector", "mi-lector", "", kModoNormal, true}));
    programas.EjecutaProgramas();
    // The working directory is restored before any assertion, so a failing one cannot leave it
    // changed for later tests.
    std::filesystem::current_path(antes);
    ASSERT_EQ(m.p.dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(m.p.dialogos.Mostrados()[0].texto, "El Archivo\nmi-lector\nno existe");
    EXPECT_TRUE(programas.ProcesosLanzados().empty());
}

TEST_F(ProgramasAlConectarPrueba, UnSegundoLanzamientoOlvidaLosProcesosDelPrimero)
{
    Programa("Correo", true, "correo");
    programas.EjecutaProgramas();
    const std::vector<NotaPrograma> primero = EsperaNotas(notas, 1);
    ASSERT_EQ(primero.size(), 1u);
    programas.EjecutaProgramas();
    const std::vector<NotaPrograma> ambos = EsperaNotas(notas, 2);
    ASSERT_EQ(ambos.size(), 2u);
    // The second run replaces the tracked list, so only the new pid remains and closing leaves the
    // first process alive.
    const NotaPrograma &segundo = ambos[0].pid == primero[0].pid ? ambos[1] : ambos[0];
    EXPECT_THAT(programas.ProcesosLanzados(), ElementsAre(segundo.pid));

    programas.CierraProgramas();
    EXPECT_TRUE(EsperaFin(segundo));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lanzador.Cerrando(); }, 10000));
    EXPECT_TRUE(Vivo(primero[0].pid));
    // Closing again, as at the end of a call that never reached its fifth tick, touches nothing.
    programas.CierraProgramas();
    // With nothing tracked, a second close starts nothing, so the launcher is not closing.
    EXPECT_FALSE(lanzador.Cerrando());
    EXPECT_TRUE(Vivo(primero[0].pid));
}

} // namespace
} // namespace telvimar
