/*
 * Starts the user's editor on a file as a detached process. The editor setting is split into
 * program and arguments here, and the program is checked to exist before it is launched.
 */
#include "platform/editor.h"

#include "util/textos.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace telvimar {

std::string AbreEnEditor(const std::string &editor, const std::string &ruta)
{
    if (editor.empty())
        return AbreEnEditor(std::string(kAbridorEscritorio), ruta);
    // "prog --wait" gives the program "prog" and the arguments ["--wait"]; the file path is added
    // after them.
    QStringList argumentos = QProcess::splitCommand(QString::fromStdString(editor));
    const QString programa = argumentos.isEmpty() ? QString() : argumentos.takeFirst();
    // A name with a slash must be an existing file; a bare name is searched for in PATH.
    const bool existe = programa.contains('/') ? QFileInfo(programa).isFile()
                                               : !programa.isEmpty() && !QStandardPaths::findExecutable(programa).isEmpty();
    if (!existe)
        return TextoRecurso(5005, {{"|1", editor}});
    QProcess proceso;
    proceso.setProgram(programa);
    proceso.setArguments(argumentos << QString::fromStdString(ruta));
    if (!proceso.startDetached())
        return proceso.errorString().toStdString();
    return {};
}

} // namespace telvimar
