// --help, --version and an unknown option, as a user types them to each of the three programs.
#include "apoyo/ejecuta_programa.h"
#include "version.h"

#include <gtest/gtest.h>

namespace {

// Starts each program as a child process and checks its exit code, a prefix of its standard
// output, and a fragment of its standard error.
TEST(OpcionesProgramas, AyudaYVersionSalenConCeroYUnaOpcionDesconocidaConElUsoYDos)
{
    const QString version = QString::fromLatin1(kVersionTelvimar);
    // Each row checks one stderr fragment, so the CLI and RAS unknown-option runs appear twice:
    // once for the error text, once for the usage.
    const struct {
        QString programa;
        QStringList argumentos;
        int codigo;
        QString salida;  // found in standard output
        QString errores; // found in standard error
    } casos[] = {
        {"telvimar", {"--help"}, 0, "Uso: telvimar ", ""},
        {"telvimar", {"-h"}, 0, "Uso: telvimar ", ""},
        {"telvimar", {"--version"}, 0, "telvimar " + version + "\n", ""},
        {"telvimar", {"--registro", "x.sqlite", "--version"}, 0, "telvimar " + version + "\n", ""},
        {"telvimar", {"--no-existe"}, 2, "", "Uso: telvimar "},
        {"telvimar-cli", {"--help"}, 0, "Uso: telvimar-cli ", ""},
        {"telvimar-cli", {"--version"}, 0, "telvimar-cli " + version + "\n", ""},
        {"telvimar-cli", {"--no-existe"}, 2, "", "opción desconocida: --no-existe"},
        {"telvimar-cli", {"--no-existe"}, 2, "", "Uso: telvimar-cli "},
        {"telvimar-ras", {"--help"}, 0, "Uso: telvimar-ras ", ""},
        {"telvimar-ras", {"--version"}, 0, "telvimar-ras " + version + "\n", ""},
        {"telvimar-ras", {"--no-existe"}, 2, "", "opción desconocida: --no-existe"},
        {"telvimar-ras", {"--no-existe"}, 2, "", "Uso: telvimar-ras "},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE((caso.programa + " " + caso.argumentos.join(' ')).toStdString());
        // Help and version are asked for from a terminal with no display at all.
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        // Starts from the caller's environment minus every display and platform variable, so help
        // and version must work headless.
        for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            entorno.remove(variable);
        // Only the failing runs get the offscreen platform; the zero-exit runs get none at all.
        if (caso.codigo != 0)
            entorno.insert("QT_QPA_PLATFORM", "offscreen");
        const telvimar::prueba::Salida fin = telvimar::prueba::EjecutaPrograma(
            std::filesystem::path(TELVIMAR_BIN_DIR) / caso.programa.toStdString(), caso.argumentos, entorno);
        EXPECT_EQ(fin.codigo, caso.codigo);
        const QString salida = QString::fromStdString(fin.normal);
        const QString errores = QString::fromStdString(fin.errores);
        // An empty expected output means stdout must be empty; otherwise it must begin with the
        // expected text.
        EXPECT_TRUE(caso.salida.isEmpty() ? salida.isEmpty() : salida.startsWith(caso.salida)) << salida.toStdString();
        // contains("") is always true, so rows with no expected error text place no check on
        // stderr.
        EXPECT_TRUE(errores.contains(caso.errores)) << errores.toStdString();
    }
}

} // namespace
