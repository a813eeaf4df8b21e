/*
 * Starts the built telvimar program as a child process through the Proceso fixture. The tests then
 * end it with a signal or let it exit, and check its exit status, exit code, standard error
 * output, and the hive file it leaves behind. Every wait gives up after ten seconds.
 */
#include "apoyo/proceso_telvimar.h"
#include "apoyo/registro_ejemplo.h"
#include "apoyo/senal_proceso.h"

#include <csignal>

namespace telvimar {
namespace {

using prueba::Proceso;

TEST_F(Proceso, PedirleQueTermineLoCierraComoSalirYGuardaLaConfiguracion)
{
    const std::filesystem::path registro = dir / "registro.sqlite";
    // The hive is prepared from the sample data before the program starts, so the program opens an
    // existing registry.
    prueba::PreparaRegistro(registro, prueba::RegistroEjemplo());
    Arranca(registro);
    // SIGTERM must close the program like its exit command: a normal exit with code 0, after
    // saving its settings.
    prueba::EnviaSenal(telvimar, SIGTERM);
    ASSERT_TRUE(telvimar.waitForFinished(10000));
    EXPECT_EQ(telvimar.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(telvimar.exitCode(), 0);

    std::string error;
    const std::unique_ptr<Registro> hive = Registro::Abre(registro, error);
    ASSERT_TRUE(hive) << error;
    // Written only when the settings are saved at the end.
    EXPECT_NE(prueba::LeeTextoPrograma(*hive, "Pantalla", "VerInformacionAlMinimizar"), "<falta>");
}

TEST_F(Proceso, UnRegistroInservibleSeNombraYAntesDeLaVentanaPedirQueTermineLoTermina)
{
    const std::filesystem::path registro = dir / "no-es-un-registro";
    // A directory stands where the hive file should be, so opening the registry fails and the
    // program names the path on standard error.
    std::filesystem::create_directory(registro);
    Inicia({"--registro", Qs(registro)});
    QByteArray errores;
    // Standard error is appended to on each poll, because each read drains what has arrived so
    // far.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (errores += telvimar.readAllStandardError()).contains("no-es-un-registro"); },
                                10000));
    // Its message box waits for an answer; asked to end meanwhile, it ends at once.
    prueba::EnviaSenal(telvimar, SIGTERM);
    ASSERT_TRUE(telvimar.waitForFinished(10000));
    // The signal ends the waiting process itself, so Qt reports a crash exit. The directory stays
    // empty, meaning no hive was created in it.
    EXPECT_EQ(telvimar.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(std::filesystem::is_empty(registro));
}

TEST_F(Proceso, ArgumentosDesconocidosDanElUso)
{
    Inicia({"--otra"});
    ASSERT_TRUE(telvimar.waitForFinished(10000));
    // An unknown argument gives exit code 2 and the usage text.
    EXPECT_EQ(telvimar.exitCode(), 2);
    EXPECT_TRUE(telvimar.readAllStandardError().contains("Uso: telvimar"));
}

// With no display Qt would abort: the arguments are checked first, then the display is missed.
TEST_F(Proceso, SinPantallaDiceLoQueFaltaEnVezDeAbortar)
{
    struct Caso {
        QStringList argumentos;
        int salida;
        const char *dice;
    } casos[] = {
        {{"--bogus"}, 2, "Uso: telvimar"},
        {{"--registro"}, 2, "falta la ruta"},
        {{}, 1, "no hay pantalla"},
        {{"--registro", "x.sqlite"}, 1, "no hay pantalla"},
    };
    // The display variables are removed from the child's environment only, so the program finds no
    // screen.
    QProcessEnvironment entorno = telvimar.processEnvironment();
    for (const char *variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        entorno.remove(variable);
    telvimar.setProcessEnvironment(entorno);
    // Argument errors end with code 2 even without a screen, which shows they are checked before
    // the display. Valid arguments reach the display check and end with code 1.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(' ').toStdString());
        Inicia(caso.argumentos);
        ASSERT_TRUE(telvimar.waitForFinished(10000));
        EXPECT_EQ(telvimar.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(telvimar.exitCode(), caso.salida);
        EXPECT_TRUE(telvimar.readAllStandardError().contains(caso.dice));
    }
}

} // namespace
} // namespace telvimar
