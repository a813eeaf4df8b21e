#pragma once

#include "apoyo/temporal.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace telvimar::prueba {

// The program itself, started as a user would start it, over a hive in a temp dir.
class Proceso : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(dir / "run", dir.Ruta());
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert("QT_QPA_PLATFORM", "offscreen");
        entorno.insert("XDG_CONFIG_HOME", Qs(dir.Ruta()));
        entorno.insert("XDG_RUNTIME_DIR", Qs(dir / "run"));
        entorno.insert("LC_ALL", "es_ES.UTF-8");
        // A process test never dials through the machine's own NetworkManager.
        entorno.insert("TELVIMAR_RAS", "simulado");
        entorno.remove("TELVIMAR_REGISTRO");
        telvimar.setProcessEnvironment(entorno);
        telvimar.setProgram(TELVIMAR_BIN_DIR "/telvimar");
    }
    void TearDown() override
    {
        if (telvimar.state() != QProcess::NotRunning) {
            telvimar.kill();
            telvimar.waitForFinished();
        }
    }

    static QString Qs(const std::filesystem::path &ruta) { return QString::fromStdString(ruta.string()); }

    // Started, and past claiming its place as the only copy. A request to end is read only by
    // the event loop, which first runs once the window exists.
    void Inicia(const QStringList &argumentos)
    {
        telvimar.setArguments(argumentos);
        telvimar.start();
        ASSERT_TRUE(telvimar.waitForStarted());
    }

    void Arranca(const std::filesystem::path &registro)
    {
        Inicia({"--registro", Qs(registro)});
        ASSERT_TRUE(QTest::qWaitFor([this] { return QFileInfo::exists(Qs(dir / "run" / "telvimar.socket")); }, 10000));
        ASSERT_EQ(telvimar.state(), QProcess::Running) << telvimar.readAllStandardError().toStdString();
    }

    DirectorioTemporal dir;
    QProcess telvimar;
};

} // namespace telvimar::prueba
