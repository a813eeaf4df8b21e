// telvimar: the desktop program.

#include "control/aplicacion.h"
#include "desktop/sesion_grafica.h"
#include "platform/senales.h"
#include "ui/principal.h"
#include "ui/traducciones_qt.h"
#include "version.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kUso[] =
    "Uso: telvimar [--registro RUTA] | --help | --version\n"
    "\n"
    "Mide lo que cuestan las llamadas telefónicas mientras duran.\n"
    "\n"
    "  --registro RUTA   usa ese archivo de registro en lugar de\n"
    "                    $XDG_CONFIG_HOME/telvimar/registro.sqlite\n"
    "                    (también TELVIMAR_REGISTRO)\n"
    "  -h, --help        muestra esta ayuda\n"
    "      --version     muestra la versión\n";

// --help and --version answer before Qt starts, so that they work without a display.
bool ContestaSinVentana(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argumento = argv[i];
        if (argumento == "--help" || argumento == "-h") {
            std::fputs(kUso, stdout);
        } else if (argumento == "--version") {
            std::printf("telvimar %s\n", kVersionTelvimar);
        } else {
            continue;
        }
        return true;
    }
    return false;
}

bool Puesta(const char *variable)
{
    const char *valor = std::getenv(variable);
    return valor && *valor;
}

// Qt aborts when it finds no display. Where none can be reached (and no Qt option names one),
// wrong arguments are told first, with exit 2, then the missing display, with exit 1; -1 goes on.
int ContestaSinPantalla(int argc, char **argv)
{
    if (Puesta("QT_QPA_PLATFORM") || Puesta("DISPLAY") || Puesta("WAYLAND_DISPLAY"))
        return -1;
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    for (const std::string &argumento : argumentos)
        if (argumento == "-platform" || argumento == "-display")
            return -1;
    telvimar::ArgumentosPrograma leidos;
    std::string error;
    if (!telvimar::LeeArgumentos(argumentos, leidos, error)) {
        std::fprintf(stderr, "telvimar: %s\n%s", error.c_str(), kUso);
        return 2;
    }
    std::fputs("telvimar: no hay pantalla en la que abrir la ventana (ni DISPLAY ni WAYLAND_DISPLAY)\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (ContestaSinVentana(argc, argv))
        return 0;
    if (const int salida = ContestaSinPantalla(argc, argv); salida >= 0)
        return salida;
    // Only for this process: the programs it starts choose their own platform.
    const std::string plataforma = telvimar::PlataformaGrafica(
        std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"));
    if (!plataforma.empty())
        ::setenv("QT_QPA_PLATFORM", plataforma.c_str(), 1);
    QApplication app(argc, argv);
    if (!plataforma.empty())
        ::unsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName("telvimar");
    QApplication::setApplicationVersion(kVersionTelvimar);
    // Ties the windows to the menu entry, for docks and task bars that go by it.
    QGuiApplication::setDesktopFileName("example.telvimar.Telvimar");
    telvimar::CargaTraduccionesQt(app);

    std::vector<std::string> argumentos;
    for (const QString &argumento : QApplication::arguments().mid(1))
        argumentos.push_back(argumento.toStdString());
    telvimar::ArgumentosPrograma leidos;
    std::string error;
    if (!telvimar::LeeArgumentos(argumentos, leidos, error)) {
        std::fprintf(stderr, "telvimar: %s\n%s", error.c_str(), kUso);
        return 2;
    }

    telvimar::Principal principal({leidos.registro, {}, {}});
    // Asked to end (a logout, a shutdown): once the main window is there, without asking
    // anything, the settings saved as at a normal exit; before that, at once, with nothing
    // saved, as any failure of start-up.
    const telvimar::SenalesFin senales([&principal](int senal) {
        if (principal.Ventana())
            principal.TerminaSinPreguntar();
        else
            telvimar::SenalesFin::TerminaComoSenal(senal);
    });
    if (!principal.Main())
        return principal.CodigoSalida();
    return app.exec();
}
