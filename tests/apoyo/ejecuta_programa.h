#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace telvimar::prueba {

// The programs as the build leaves them.
inline const std::filesystem::path kTelvimarCli = std::filesystem::path(TELVIMAR_BIN_DIR) / "telvimar-cli";
inline const std::filesystem::path kTelvimarRas = std::filesystem::path(TELVIMAR_BIN_DIR) / "telvimar-ras";

// How a program run to its end ended: its exit code (-1 when it did not end by itself) and
// what it wrote on standard output and standard error.
struct Salida {
    int codigo = -1;
    std::string normal, errores;
};

inline QStringList Argumentos(const std::vector<std::string> &argumentos)
{
    QStringList lista;
    for (const std::string &argumento : argumentos)
        lista << QString::fromStdString(argumento);
    return lista;
}

// Waits for a started program to end; one that does not end in time fails the test and is
// killed.
inline Salida EsperaFin(QProcess &proceso, int ms = 60000)
{
    if (!proceso.waitForFinished(ms)) {
        ADD_FAILURE() << proceso.program().toStdString() << " did not end: " << proceso.errorString().toStdString();
        proceso.kill();
        proceso.waitForFinished();
        return {};
    }
    return {proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1,
            proceso.readAllStandardOutput().toStdString(), proceso.readAllStandardError().toStdString()};
}

// Runs a program to its end, as a user runs it from a script.
inline Salida EjecutaPrograma(const std::filesystem::path &programa, const QStringList &argumentos,
                              const QProcessEnvironment &entorno = QProcessEnvironment::systemEnvironment())
{
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.start(QString::fromStdString(programa.string()), argumentos);
    return EsperaFin(proceso);
}

} // namespace telvimar::prueba
