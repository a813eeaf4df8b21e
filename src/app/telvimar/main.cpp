// telvimar: the desktop program.

#include "control/aplicacion.h"
#include "platform/senales.h"
#include "ui/principal.h"
#include "ui/traducciones_qt.h"

#include <QApplication>

#include <cstdio>

namespace {

constexpr char kUso[] =
    "Uso: telvimar [--registro RUTA]\n"
    "\n"
    "Mide lo que cuestan las llamadas telefónicas mientras duran.\n"
    "\n"
    "  --registro RUTA   usa ese archivo de registro en lugar de\n"
    "                    $XDG_CONFIG_HOME/telvimar/registro.sqlite\n"
    "                    (también TELVIMAR_REGISTRO)\n";

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("telvimar");
    telvimar::CargaTraduccionesQt(app);

    std::vector<std::string> argumentos;
    for (const QString &argumento : QApplication::arguments().mid(1)) {
        if (argumento == QLatin1String("--help") || argumento == QLatin1String("-h")) {
            std::fputs(kUso, stdout);
            return 0;
        }
        argumentos.push_back(argumento.toStdString());
    }
    telvimar::ArgumentosPrograma leidos;
    std::string error;
    if (!telvimar::LeeArgumentos(argumentos, leidos, error)) {
        std::fprintf(stderr, "telvimar: %s\n%s", error.c_str(), kUso);
        return 2;
    }

    telvimar::Principal principal({leidos.registro, {}, {}});
    // Asked to end: as Archivo > Salir once the main window is there; before that, at once,
    // with nothing saved, as any failure of start-up.
    const telvimar::SenalesFin senales([&principal](int senal) {
        if (telvimar::frmPrincipal *ventana = principal.Ventana())
            ventana->close();
        else
            telvimar::SenalesFin::TerminaComoSenal(senal);
    });
    if (!principal.Main())
        return principal.CodigoSalida();
    return app.exec();
}
