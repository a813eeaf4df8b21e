// telvimar-cli registro, run as a user runs it.
#include "apoyo/ejecuta_programa.h"
#include "apoyo/temporal.h"
#include "config/registro.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using namespace telvimar;
using ::testing::HasSubstr;
using prueba::Salida;
namespace fs = std::filesystem;

namespace {

// Fixture that runs the built command-line program with its default hive and a second hive, both
// as files inside a fresh temporary directory, so no run reads or writes a hive outside it.
class CliRegistro : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping instead of failing keeps the rest of the suite usable in a build where the
        // program binary was not produced.
        if (!fs::exists(prueba::kTelvimarCli))
            GTEST_SKIP() << "telvimar-cli is not built";
    }

    // Runs telvimar-cli with these arguments, TELVIMAR_REGISTRO pointing into the temp dir.
    Salida Ejecuta(const std::vector<std::string> &argumentos)
    {
        // Starts from the full system environment so the child process still finds what it needs,
        // then overrides only the hive variable to point at the temporary default hive.
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TELVIMAR_REGISTRO"), QString::fromStdString(porDefecto.string()));
        return prueba::EjecutaPrograma(prueba::kTelvimarCli, prueba::Argumentos(argumentos), entorno);
    }

    prueba::DirectorioTemporal dir;
    // Both paths are built from dir, so they must stay declared after it: members are initialised
    // in declaration order.
    fs::path porDefecto = dir / "por-defecto.sqlite";
    fs::path otro = dir / "otro.sqlite";
};

TEST_F(CliRegistro, ImportaYExportaElRegistroQueSeLeIndica)
{
    const auto reg = dir / "ajustes.reg";
    std::ofstream(reg) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\General]\n"
                          "\"Dir\"=\"/home/ana/telvimar/\"\n";
    // The import names the second hive as a separate argument and the export uses the
    // --registro=PATH form, so both spellings of the option are covered against the same hive.
    auto importado = Ejecuta({"registro", "importar", reg.string(), "--registro", otro.string()});
    ASSERT_EQ(importado.codigo, 0) << importado.errores;
    EXPECT_EQ(importado.normal, "");

    auto exportado = Ejecuta({"registro", "exportar", "--registro=" + otro.string()});
    ASSERT_EQ(exportado.codigo, 0) << exportado.errores;
    EXPECT_THAT(exportado.normal, HasSubstr("[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\General]\n"
                                            "\"Dir\"=\"/home/ana/telvimar/\"\n\n"));
    EXPECT_FALSE(fs::exists(porDefecto)) << "--registro leaves the default hive alone";

    // Without --registro: TELVIMAR_REGISTRO.
    ASSERT_EQ(Ejecuta({"registro", "importar", reg.string()}).codigo, 0);
    // The same file imported into the default hive must export byte for byte what the second hive
    // exported.
    EXPECT_EQ(Ejecuta({"registro", "exportar"}).normal, exportado.normal);
}

// Each row gives the arguments, the expected exit code and part of the message: 2 for a usage
// mistake, 1 for a failure while running. Every row must also leave standard output empty.
TEST_F(CliRegistro, LosErroresDicenQuePasaYSalenConSuCodigo)
{
    const auto malo = dir / "malo.reg";
    std::ofstream(malo) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"a\"=\"b\"\n\"c\"=dword:xyz\n";
    struct Caso {
        std::vector<std::string> argumentos;
        int codigo;
        std::string mensaje;
    } casos[] = {
        {{}, 2, "Uso: telvimar-cli ORDEN"},
        {{"adivina"}, 2, "orden desconocida: adivina"},
        {{"registro"}, 2, "falta la acción"},
        {{"registro", "borrar"}, 2, "acción desconocida: borrar"},
        {{"registro", "exportar", "sobra"}, 2, "sobra un argumento: sobra"},
        {{"registro", "exportar", "--registro"}, 2, "falta la ruta tras --registro"},
        {{"registro", "exportar", "--formato=xml"}, 2, "opción desconocida: --formato=xml"},
        {{"registro", "importar"}, 2, "falta el archivo"},
        {{"registro", "exportar", "--registro", (dir / "no-existe.sqlite").string()}, 1,
         "No existe el registro \"" + (dir / "no-existe.sqlite").string() + "\""},
        {{"registro", "importar", (dir / "no-existe.reg").string()}, 1, (dir / "no-existe.reg").string()},
        {{"registro", "importar", malo.string()}, 1, "Error en \"" + malo.string() + "\", línea 5: número dword"},
        {{"registro", "exportar", "--registro", malo.string()}, 1, "no es una base de datos SQLite"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(::testing::PrintToString(caso.argumentos));
        const auto salida = Ejecuta(caso.argumentos);
        EXPECT_EQ(salida.codigo, caso.codigo);
        EXPECT_THAT(salida.errores, HasSubstr(caso.mensaje));
        EXPECT_EQ(salida.normal, "");
    }
    // Nothing of the bad file reached the hive.
    std::string error;
    auto registro = Registro::Abre(porDefecto, error);
    ASSERT_TRUE(registro) << error;
    Clave clave = 0;
    EXPECT_FALSE(registro->AbrirClave(HKEY_CURRENT_USER, "A", clave));
}

// Help asked for at the top level or on the subcommand must exit with 0 and print the usage,
// including the --registro option, on standard output rather than standard error.
TEST_F(CliRegistro, LaAyudaSaleBienPorLaSalidaNormal)
{
    for (const std::vector<std::string> &argumentos :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"registro", "--help"}}) {
        const auto salida = Ejecuta(argumentos);
        EXPECT_EQ(salida.codigo, 0);
        EXPECT_THAT(salida.normal, HasSubstr("--registro RUTA"));
    }
}

} // namespace
