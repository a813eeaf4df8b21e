#include "desktop/programas_al_conectar.h"

#include "control/contexto.h"
#include "platform/lanzador.h"
#include "records/archivo_lineas.h"
#include "util/textos.h"

#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace telvimar {

namespace {

constexpr int kTextoNoExiste = 5004;
constexpr std::string_view kTextoNoSeInicia = "No se puede iniciar el programa\n|1\n|2";
constexpr std::string_view kTextoNoSeAbre = "No hay ninguna aplicación para abrir el archivo\n|1";

// A bare name, as typed in a terminal, is looked for in the PATH only: never in the folder
// Telvimar happened to be started from. Empty when it is not there.
std::string RutaDelPrograma(const std::string &path)
{
    if (path.empty() || path.find('/') != std::string::npos)
        return path;
    return QStandardPaths::findExecutable(QString::fromStdString(path)).toStdString();
}

// The parameters as the user typed them: spaces separate, double quotes group, and nothing else
// (no variables, no redirections) means anything.
std::vector<std::string> Argumentos(const std::string &parametros)
{
    std::vector<std::string> argumentos;
    for (const QString &argumento : QProcess::splitCommand(QString::fromStdString(parametros)))
        argumentos.push_back(argumento.toStdString());
    return argumentos;
}

} // namespace

ProgramasAlConectar::ProgramasAlConectar(Contexto &ctx, Lanzador &lanzador, AbreDocumento abreDocumento)
    : ctx_(ctx), lanzador_(lanzador), abreDocumento_(std::move(abreDocumento))
{
}

void ProgramasAlConectar::EjecutaProgramas()
{
    for (const pid_t pid : procesosLanzados_)
        lanzador_.Suelta(pid);
    procesosLanzados_.clear();
    for (const ProgramaConexion &programa : ListaProgramas(ctx_))
        if (!programa.Nombre.empty())
            EjecutaPrograma(programa);
}

pid_t ProgramasAlConectar::EjecutaPrograma(const ProgramaConexion &programa)
{
    const std::string ruta = RutaDelPrograma(programa.Path);
    if (!ExisteArchivo(ruta)) {
        Avisa(ctx_.Dialogos, TextoRecurso(kTextoNoExiste, {{"|1", programa.Path}}), Icono::Aviso);
        return 0;
    }
    if (::access(ruta.c_str(), X_OK) != 0) {
        // A document: the desktop's application for it opens it, and closes it when the user says.
        if (!abreDocumento_ || !abreDocumento_(ruta))
            Avisa(ctx_.Dialogos, SustituyeMarcadores(std::string(kTextoNoSeAbre), {{"|1", programa.Path}}),
                  Icono::Aviso);
        return 0;
    }
    std::string error;
    const pid_t pid = lanzador_.Inicia(ruta, Argumentos(programa.Parametros), programa.CerrarAlDesconectar, error);
    if (pid == 0) {
        Avisa(ctx_.Dialogos, SustituyeMarcadores(std::string(kTextoNoSeInicia), {{"|1", programa.Path}, {"|2", error}}),
              Icono::Aviso);
        return 0;
    }
    if (programa.CerrarAlDesconectar)
        procesosLanzados_.push_back(pid);
    return pid;
}

void ProgramasAlConectar::CierraProgramas()
{
    for (const pid_t pid : procesosLanzados_)
        lanzador_.Cierra(pid);
}

} // namespace telvimar
