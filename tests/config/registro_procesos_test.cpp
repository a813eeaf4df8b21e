// Two processes on one hive, as telvimar-cli beside a running telvimar.
#include "apoyo/temporal.h"
#include "config/registro.h"
#include "config/registro_sqlite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace telvimar;
namespace fs = std::filesystem;

namespace {

// Runs `trabajo` in a child process; its result is the child's exit code. No hive may be open
// in this process while forking: SQLite's file locks do not survive a fork.
pid_t Hijo(const std::function<int()> &trabajo)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(trabajo());
    return pid;
}

int Espera(pid_t pid)
{
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
}

class RegistroProcesos : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Abre()); }

    std::unique_ptr<Registro> Abre()
    {
        std::string error;
        auto registro = Registro::Abre(archivo, error);
        EXPECT_TRUE(registro) << error;
        return registro;
    }

    prueba::DirectorioTemporal dir;
    fs::path archivo = dir / "registro.sqlite";
};

// Writes group `g` of three values under `ruta` as one transaction; 0 when it was confirmed.
int EscribeGrupo(Registro &registro, const std::string &ruta, int g)
{
    Transaccion transaccion(registro);
    Clave clave = 0;
    if (!registro.CrearClave(HKEY_CURRENT_USER, ruta, clave))
        return 11;
    for (const char *nombre : {"a", "b", "c"})
        if (!registro.EscribirValor(clave, nombre + std::to_string(g), std::to_string(g)))
            return 12;
    registro.CerrarClave(clave);
    return transaccion.Confirma() ? 0 : 13;
}

// Writes `grupos` groups under `ruta`; after each confirmed group writes its number to `aviso`
// (when given). 0 when every operation succeeded.
int EscribeGrupos(const fs::path &archivo, const std::string &ruta, int grupos, int aviso = -1)
{
    std::string error;
    auto registro = Registro::Abre(archivo, error);
    if (!registro)
        return 10;
    for (int g = 0; g < grupos; ++g) {
        if (const int fallo = EscribeGrupo(*registro, ruta, g))
            return fallo;
        if (aviso >= 0 && ::write(aviso, &g, sizeof g) != sizeof g)
            return 14;
    }
    return 0;
}

// How many of the groups are there whole; -1 when one is there only in part.
int GruposCompletos(Registro &registro, const std::string &ruta, int grupos)
{
    Clave clave = 0;
    registro.AbrirClave(HKEY_CURRENT_USER, ruta, clave);
    int completos = 0;
    for (int g = 0; g < grupos; ++g) {
        int presentes = 0;
        for (const char *nombre : {"a", "b", "c"}) {
            std::string texto;
            presentes += registro.LeerValor(clave, nombre + std::to_string(g), texto, "") && texto == std::to_string(g);
        }
        if (presentes == 3)
            ++completos;
        else if (presentes != 0)
            return -1;
    }
    return completos;
}

TEST_F(RegistroProcesos, DosProcesosEscribiendoALaVezTerminanAmbos)
{
    constexpr int kGrupos = 150;
    const pid_t uno = Hijo([&] { return EscribeGrupos(archivo, "Uno", kGrupos); });
    const pid_t otro = Hijo([&] { return EscribeGrupos(archivo, "Otro", kGrupos); });
    EXPECT_EQ(Espera(uno), 0);
    EXPECT_EQ(Espera(otro), 0);
    auto registro = Abre();
    EXPECT_EQ(GruposCompletos(*registro, "Uno", kGrupos), kGrupos);
    EXPECT_EQ(GruposCompletos(*registro, "Otro", kGrupos), kGrupos);
}

TEST_F(RegistroProcesos, QuienEncuentraElRegistroOcupadoEsperaSuTurno)
{
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t ocupante = Hijo([&] {
        std::string error;
        auto registro = Registro::Abre(archivo, error);
        Transaccion transaccion(*registro);
        Clave clave = 0;
        if (!registro->CrearClave(HKEY_CURRENT_USER, "Ocupante", clave))
            return 1;
        const char listo = 1;
        if (::write(tubo[1], &listo, 1) != 1)
            return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return transaccion.Confirma() ? 0 : 3;
    });
    char listo = 0;
    ASSERT_EQ(::read(tubo[0], &listo, 1), 1);
    // The other process holds the hive now: this write must wait for it, not fail.
    EXPECT_EQ(EscribeGrupos(archivo, "Paciente", 1), 0);
    EXPECT_EQ(Espera(ocupante), 0);
    auto registro = Abre();
    Clave clave = 0;
    EXPECT_TRUE(registro->AbrirClave(HKEY_CURRENT_USER, "Ocupante", clave));
    EXPECT_EQ(GruposCompletos(*registro, "Paciente", 1), 1);
    ::close(tubo[0]);
    ::close(tubo[1]);
}

TEST_F(RegistroProcesos, UnProcesoMatadoDejaElRegistroLegibleConTodoLoConfirmado)
{
    constexpr int kGrupos = 100000;
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t escritor = Hijo([&] {
        ::close(tubo[0]);
        return EscribeGrupos(archivo, "Contador", kGrupos, tubo[1]);
    });
    ::close(tubo[1]);
    int ultimo = -1, grupo = 0;
    while (ultimo < 200 && ::read(tubo[0], &grupo, sizeof grupo) == sizeof grupo)
        ultimo = grupo;
    ::kill(escritor, SIGKILL);
    EXPECT_EQ(Espera(escritor), 128 + SIGKILL);
    while (::read(tubo[0], &grupo, sizeof grupo) == sizeof grupo)
        ultimo = grupo;
    ::close(tubo[0]);
    ASSERT_GE(ultimo, 200);

    std::string error;
    auto registro = RegistroSqlite::Abre(archivo, error);
    ASSERT_TRUE(registro) << error;
    EXPECT_EQ(registro->CambiosPerdidos(), "");
    const int completos = GruposCompletos(*registro, "Contador", ultimo + 2);
    // Every confirmed group is there; the one in flight is there whole or not at all.
    EXPECT_GE(completos, ultimo + 1);
    EXPECT_LE(completos, ultimo + 2);
}

// The journal removed under a running program that is then killed: when the program made a
// change after the removal, it noticed, wrote everything into the hive file and said so, and
// nothing is lost; when it made none, the next opening finds the changes lost, and says so
// (refusing the hive unless told to take it as it is).
TEST_F(RegistroProcesos, UnDiarioBorradoBajoElProgramaSePasaAlRegistroOSeAvisaDeLaPerdida)
{
    constexpr int kAntes = 20;
    for (const bool cambiaTrasBorrar : {true, false}) {
        SCOPED_TRACE(cambiaTrasBorrar ? "a change after the removal" : "killed before any change");
        fs::remove(archivo);
        int aPadre[2], aHijo[2];
        ASSERT_EQ(::pipe(aPadre), 0);
        ASSERT_EQ(::pipe(aHijo), 0);
        const pid_t programa = Hijo([&] {
            std::string error;
            auto registro = RegistroSqlite::Abre(archivo, error);
            if (!registro)
                return 10;
            char avisado = 'n';
            registro->AlPerderDiario([&](const std::string &aviso) {
                avisado = aviso.find("no se ha perdido nada") != std::string::npos ? 's' : 'x';
            });
            for (int g = 0; g < kAntes; ++g)
                if (const int fallo = EscribeGrupo(*registro, "Llamada", g))
                    return fallo;
            char orden = 0;
            if (::write(aPadre[1], &avisado, 1) != 1 || ::read(aHijo[0], &orden, 1) != 1)
                return 20;
            // The first change notices; the next one goes to the journal that replaced it.
            for (int g = kAntes; g < kAntes + 2; ++g)
                if (const int fallo = EscribeGrupo(*registro, "Llamada", g))
                    return fallo;
            if (::write(aPadre[1], &avisado, 1) != 1)
                return 21;
            ::read(aHijo[0], &orden, 1); // killed while waiting
            return 0;
        });
        char avisado = 0;
        ASSERT_EQ(::read(aPadre[0], &avisado, 1), 1);
        EXPECT_EQ(avisado, 'n');
        ASSERT_TRUE(fs::remove(archivo.string() + "-wal"));
        if (cambiaTrasBorrar) {
            ASSERT_EQ(::write(aHijo[1], "1", 1), 1);
            ASSERT_EQ(::read(aPadre[0], &avisado, 1), 1);
            EXPECT_EQ(avisado, 's');
        }
        ::kill(programa, SIGKILL);
        EXPECT_EQ(Espera(programa), 128 + SIGKILL);
        for (int extremo : {aPadre[0], aPadre[1], aHijo[0], aHijo[1]})
            ::close(extremo);

        std::string error;
        if (cambiaTrasBorrar) {
            auto registro = RegistroSqlite::Abre(archivo, error);
            ASSERT_TRUE(registro) << error;
            EXPECT_EQ(registro->CambiosPerdidos(), "");
            EXPECT_EQ(GruposCompletos(*registro, "Llamada", kAntes + 2), kAntes + 2);
            continue;
        }
        EXPECT_EQ(Registro::Abre(archivo, error), nullptr);
        EXPECT_NE(error.find(archivo.string() + "-wal\" se ha borrado"), std::string::npos) << error;
        EXPECT_NE(error.find("abra Telvimar"), std::string::npos) << error;
        auto registro = RegistroSqlite::Abre(archivo, error, true);
        ASSERT_TRUE(registro) << error;
        EXPECT_EQ(registro->CambiosPerdidos(), "El registro \"" + archivo.string() + "\" ha perdido sus últimos cambios: "
                                               "su diario \"" + archivo.string() + "-wal\" se ha borrado antes de que "
                                               "pasaran al registro.");
        EXPECT_EQ(GruposCompletos(*registro, "Llamada", kAntes), 0);
        registro.reset();
        // Told once: the hive now holds what it holds.
        registro = RegistroSqlite::Abre(archivo, error);
        ASSERT_TRUE(registro) << error;
        EXPECT_EQ(registro->CambiosPerdidos(), "");
    }
}

} // namespace
