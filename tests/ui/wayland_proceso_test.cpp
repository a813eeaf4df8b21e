// The program started in a Wayland session, under weston's headless compositor.

#include "apoyo/proceso_telvimar.h"
#include "apoyo/registro_ejemplo.h"

#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace telvimar {
namespace {

// The fixture starts a headless weston compositor for each test and prepares a sample register
// database. Sesion then points the program's environment at that compositor.
class SesionWayland : public prueba::Proceso {
protected:
    void SetUp() override
    {
        Proceso::SetUp();
        const QString programa = QStandardPaths::findExecutable(QStringLiteral("weston"));
        // When weston is not found on PATH, the test is skipped rather than failed.
        if (programa.isEmpty())
            GTEST_SKIP() << "sin weston (scripts/deps lo instala)";
        // This runs in the child before exec: if the test process dies, the kernel sends SIGKILL
        // to weston, so no compositor outlives the run.
        weston.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("XDG_RUNTIME_DIR", Qs(dir / "run"));
        weston.setProcessEnvironment(entorno);
        weston.setStandardOutputFile(QProcess::nullDevice());
        weston.setStandardErrorFile(Qs(dir / "weston.log"));
        weston.start(programa, {"--backend=headless-backend.so", "--socket=wayland-telvimar", "--idle-time=0"});
        ASSERT_TRUE(weston.waitForStarted());
        // waitForStarted only confirms the launch, so the test also waits up to ten seconds for
        // the socket file to exist before any client connects.
        ASSERT_TRUE(QTest::qWaitFor([this] { return std::filesystem::exists(dir / "run" / "wayland-telvimar"); }, 10000))
            << "weston no abre su socket; ver " << (dir / "weston.log");
        registro = dir / "registro.sqlite";
        prueba::PreparaRegistro(registro, prueba::RegistroEjemplo());
    }
    void TearDown() override
    {
        Proceso::TearDown();
        weston.terminate();
        weston.waitForFinished(3000);
    }

    // The session's variables: the compositor's socket, and those of the case.
    void Sesion(const char *display, const char *qpa)
    {
        // The environment starts from the program process's current one. DISPLAY and
        // QT_QPA_PLATFORM are removed first, so values from the surrounding session or an earlier
        // case do not leak into this one.
        QProcessEnvironment entorno = telvimar.processEnvironment();
        entorno.insert("XDG_SESSION_TYPE", "wayland");
        entorno.insert("WAYLAND_DISPLAY", "wayland-telvimar");
        // The client's half of the protocol on stderr: which windows it makes.
        entorno.insert("WAYLAND_DEBUG", "client");
        entorno.remove("DISPLAY");
        entorno.remove("QT_QPA_PLATFORM");
        // A null argument leaves the variable absent.
        if (display)
            entorno.insert("DISPLAY", display);
        if (qpa)
            entorno.insert("QT_QPA_PLATFORM", qpa);
        telvimar.setProcessEnvironment(entorno);
    }

    QProcess weston;
    std::filesystem::path registro;
};

TEST_F(SesionWayland, SinXWaylandVaNativoYConXWaylandPorX)
{
    struct Caso {
        const char *descripcion;
        const char *display;  // null: no XWayland
        const char *qpa;      // the user's QT_QPA_PLATFORM
        bool wayland;         // shows its main window on weston; otherwise it went for X
    };
    // No X server answers on :97: a program that goes for X stops there, and says so.
    const Caso casos[] = {
        {"Wayland alone: native", nullptr, nullptr, true},
        {"with XWayland: X", ":97", nullptr, false},
        {"the user's choice stands", ":97", "wayland", true},
    };
    for (const Caso &caso : casos) {
        Sesion(caso.display, caso.qpa);
        Inicia({"--registro", Qs(registro)});
        QByteArray errores;
        // The WAYLAND_DEBUG trace counts as a main window on weston when it contains an
        // xdg_toplevel and a set_title whose text starts with Telvimar.
        const auto Ventana = [&] { return errores.contains("xdg_toplevel") && errores.contains("set_title(\"Telvimar"); };
        // The test polls stderr until that window appears or the process exits, for at most 15
        // seconds. The boolean result is discarded because the checks below decide the outcome.
        static_cast<void>(QTest::qWaitFor([&] {
            errores += telvimar.readAllStandardError();
            return Ventana() || telvimar.state() == QProcess::NotRunning;
        }, 15000));
        EXPECT_EQ(Ventana(), caso.wayland) << caso.descripcion;
        if (caso.wayland) {
            EXPECT_EQ(telvimar.state(), QProcess::Running) << caso.descripcion;
        } else {
            // In the X cases nothing answers on :97, so the program must exit, and its stderr must
            // mention xcb, the name of Qt's X11 platform plugin.
            telvimar.waitForFinished(10000);
            EXPECT_EQ(telvimar.state(), QProcess::NotRunning) << caso.descripcion;
            errores += telvimar.readAllStandardError();
            EXPECT_TRUE(errores.contains("xcb")) << caso.descripcion << "\n" << errores.right(600).toStdString();
        }
        // The same QProcess is reused by the next case, so each run is killed and reaped here.
        telvimar.kill();
        telvimar.waitForFinished();
    }
}

} // namespace
} // namespace telvimar
