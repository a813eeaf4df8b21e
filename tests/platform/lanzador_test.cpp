/*
 * Tests Lanzador, which starts a program in a session of its own. For processes started to be
 * closed, it ends them and their whole group on request, and forces the end once a grace period
 * has passed. The fixture points PROGRAMA_LANZADO_NOTAS at a temporary folder. Each launched
 * program leaves a note there named by its pid, holding its own pid and its child's, so tests can
 * check the group and wait for the end.
 */
#include "platform/lanzador.h"

#include "apoyo/entorno.h"
#include "apoyo/programa_lanzado.h"
#include "apoyo/temporal.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace telvimar {
namespace {

using namespace std::chrono_literals;
using namespace prueba;

class LanzadorPrueba : public ::testing::Test {
protected:
    // A pid of 0 means the start failed, with the reason left in error.
    pid_t Inicia(Lanzador &lanzador, bool paraCerrar)
    {
        std::string error;
        const pid_t pid = lanzador.Inicia(ProgramaLanzado(), {}, paraCerrar, error);
        EXPECT_NE(pid, 0) << error;
        return pid;
    }
    NotaPrograma Nota(pid_t pid)
    {
        // Waits for the note named by the pid. If it never comes, a note naming the pid as both
        // program and child keeps the test running after the recorded failure.
        const std::optional<NotaPrograma> nota = EsperaNota(dir / std::to_string(pid));
        EXPECT_TRUE(nota) << "the program never ran";
        return nota.value_or(NotaPrograma{pid, pid, {}});
    }
    // What a test leaves running is ended by the test.
    void Acaba(const NotaPrograma &nota)
    {
        ::kill(-nota.pid, SIGKILL);
        EsperaFin(nota);
    }

    DirectorioTemporal dir;
    // Declared after dir, since members are built in declaration order and this one needs the
    // folder's path.
    VariableEntorno notas{"PROGRAMA_LANZADO_NOTAS", dir.Ruta().c_str()};
};

TEST_F(LanzadorPrueba, CerrarPideTerminarAlProgramaYATodoSuGrupo)
{
    // So long a grace that only the request can have ended them within the wait.
    Lanzador lanzador(1h);
    const pid_t pid = Inicia(lanzador, true);
    const NotaPrograma nota = Nota(pid);
    EXPECT_EQ(nota.pid, pid);
    EXPECT_EQ(::getsid(pid), pid) << "a session of its own";
    EXPECT_EQ(::getpgid(nota.hijo), pid) << "its child is in its group";
    ASSERT_TRUE(Vivo(pid));
    // Cierra returns at once, and Cerrando reports that a close is still pending.
    lanzador.Cierra(pid);
    EXPECT_TRUE(lanzador.Cerrando());
    EXPECT_TRUE(EsperaFin(nota));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lanzador.Cerrando(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }, 10000))
        << "collected once closed";
}

TEST_F(LanzadorPrueba, LoQueNoHaceCasoDeLaPeticionSeTerminaPasadaLaGracia)
{
    // Makes the launched program ignore the request to end, so only the 300 ms grace can end it.
    const VariableEntorno terco{"PROGRAMA_LANZADO_TERCO", "1"};
    Lanzador lanzador(300ms);
    const pid_t pid = Inicia(lanzador, true);
    const NotaPrograma nota = Nota(pid);
    lanzador.Cierra(pid);
    EXPECT_TRUE(EsperaFin(nota));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !lanzador.Cerrando(); }, 10000));
}

TEST_F(LanzadorPrueba, AlAcabarElProgramaTerminaLosCierresQueQuedaban)
{
    const VariableEntorno terco{"PROGRAMA_LANZADO_TERCO", "1"};
    NotaPrograma nota;
    {
        // The launcher is destroyed while its close is still pending, and the stubborn program
        // must still end.
        Lanzador lanzador(300ms);
        const pid_t pid = Inicia(lanzador, true);
        nota = Nota(pid);
        lanzador.Cierra(pid);
    }
    EXPECT_TRUE(EsperaFin(nota));
}

TEST_F(LanzadorPrueba, NuncaSeTocaUnProcesoQueNoSeInicioParaCerrarlo)
{
    Lanzador lanzador(300ms);
    // Another program's process, and ours that are not to be closed.
    qint64 ajeno = 0;
    ASSERT_TRUE(QProcess::startDetached("sleep", {"300"}, {}, &ajeno));
    const NotaPrograma libre = Nota(Inicia(lanzador, false));
    const pid_t soltado = Inicia(lanzador, true);
    const NotaPrograma notaSoltado = Nota(soltado);
    lanzador.Suelta(soltado);

    // 0 and -1 are included because, as kill targets, they name the caller's group and every
    // process it may signal. No pid here may start a close.
    for (const pid_t pid : {static_cast<pid_t>(ajeno), libre.pid, soltado, pid_t{0}, pid_t{-1}})
        lanzador.Cierra(pid);
    EXPECT_FALSE(lanzador.Cerrando());
    QTest::qWait(50);
    EXPECT_TRUE(Vivo(static_cast<pid_t>(ajeno)));
    EXPECT_TRUE(Vivo(libre.pid));
    EXPECT_TRUE(Vivo(soltado));
    ::kill(static_cast<pid_t>(ajeno), SIGKILL);
    Acaba(libre);
    Acaba(notaSoltado);
}

TEST_F(LanzadorPrueba, UnArchivoQueNoSePuedeEjecutarDiceElPorQue)
{
    const std::filesystem::path basura = dir / "basura";
    std::ofstream(basura) << "\x7f" "ELF no del todo\n";
    ::chmod(basura.c_str(), 0700);
    Lanzador lanzador;
    std::string error;
    // The file has the ELF magic but no valid body, so it cannot execute: Inicia returns 0 and
    // fills error with the reason.
    EXPECT_EQ(lanzador.Inicia(basura.string(), {}, true, error), 0);
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace telvimar
