// telvimar-cli exportar, run as a user runs it from a script.
#include "apoyo/bytes.h"
#include "apoyo/ejecuta_programa.h"
#include "apoyo/temporal.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "util/cadenas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using ::testing::HasSubstr;
namespace fs = std::filesystem;
using namespace telvimar;
using prueba::Salida;

namespace {

// Runs the built telvimar-cli binary with "exportar" placed before the given arguments. It returns
// the exit code, standard output (normal) and standard error (errores) for the checks.
Salida Ejecuta(const QStringList &argumentos)
{
    return prueba::EjecutaPrograma(prueba::kTelvimarCli, QStringList{QStringLiteral("exportar")} + argumentos);
}

// Paths reach the program as QString arguments, converted through their native std::string form.
QString Q(const fs::path &ruta) { return QString::fromStdString(ruta.string()); }

} // namespace

TEST(CliExportar, EscribeElCsvYCuentaLasLineasIlegibles)
{
    // Skipping instead of failing keeps the suite usable when only the library has been built.
    if (!fs::exists(prueba::kTelvimarCli))
        GTEST_SKIP() << "telvimar-cli is not built";
    const prueba::DirectorioTemporal dir;
    // The call row follows the reader's fixed columns: name padded to 12, tariff to 14, then date,
    // start, end and duration, steps right-aligned in 6 and cost in 10. The line "rota" fits none
    // of them.
    std::vector<std::string> lineas = LineasCabecera("Ana");
    lineas.push_back(AjustaIzquierda("Casa, fibra", 12) + AjustaIzquierda("Normal", 14) +
                     "13/12/2026 10:00:00 10:01:05 00:01:05" + AlineaDerecha("3", 6) + AlineaDerecha("0,27", 10));
    lineas.push_back("rota");
    prueba::EscribeBytes(dir / "Casa000.LOG", LineasEnDisco(lineas));
    // Traced from the row: the comma in "Casa, fibra" forces quotes, and dd/mm/yyyy becomes ISO.
    // The duration 00:01:05 becomes 60 + 5 = 65 seconds, and the decimal comma in 0,27 becomes
    // 0.27. Every line ends in CRLF.
    const std::string esperado = "conexion,tarifa,inicio,final,segundos,pasos,importe\r\n"
                                 "\"Casa, fibra\",Normal,2026-12-13T10:00:00,2026-12-13T10:01:05,65,3,0.27\r\n";

    // With --csv the rows go to the file and standard error carries only the count. The header
    // lines are not counted as unreadable; only "rota" is.
    const Salida aArchivo = Ejecuta({Q(dir / "Casa000.LOG"), QStringLiteral("--csv"), Q(dir / "casa.csv")});
    ASSERT_EQ(aArchivo.codigo, 0) << aArchivo.errores;
    EXPECT_EQ(aArchivo.errores, "1 llamada, 1 línea ilegible\n");
    // Binary mode keeps the CRLF endings intact for the byte comparison.
    std::ifstream csv(dir / "casa.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(csv), {}), esperado);

    const Salida aSalida = Ejecuta({Q(dir / "Casa000.LOG")});
    ASSERT_EQ(aSalida.codigo, 0) << aSalida.errores;
    EXPECT_EQ(aSalida.normal, esperado);

    // A missing input exits with 1 and names the file in the error text.
    const Salida noEsta = Ejecuta({Q(dir / "NoEsta.LOG")});
    EXPECT_EQ(noEsta.codigo, 1);
    EXPECT_THAT(noEsta.errores, HasSubstr("NoEsta.LOG"));
    // No arguments, or an unknown option such as --pdf, exit with 2, so a script can tell usage
    // errors from file errors.
    EXPECT_EQ(Ejecuta({}).codigo, 2);
    EXPECT_EQ(Ejecuta({Q(dir / "Casa000.LOG"), QStringLiteral("--pdf")}).codigo, 2);
}

// The CSV goes only where a user's file can be replaced, whole or not at all, keeping its mode;
// a call file too large to read is refused at once, without taking gigabytes of memory.
TEST(CliExportar, LoQueNoSePuedeEscribirNiLeerLoDiceYNoToca)
{
    if (!fs::exists(prueba::kTelvimarCli))
        GTEST_SKIP() << "telvimar-cli is not built";
    const prueba::DirectorioTemporal dir;
    prueba::EscribeBytes(dir / "Casa000.LOG", LineasEnDisco(LineasCabecera("Ana")));
    prueba::EscribeBytes(dir / "Enorme000.LOG", "");
    // truncate makes the empty file report 2 << 30 bytes, 2 GiB, without writing them. That is far
    // past the 16 MB limit the message names.
    ASSERT_EQ(::truncate((dir / "Enorme000.LOG").c_str(), std::int64_t{2} << 30), 0);
    prueba::EscribeBytes(dir / "real.csv", "viejo");
    ASSERT_EQ(::chmod((dir / "real.csv").c_str(), 0640), 0);
    // The link's target is relative, so it resolves to real.csv in the same folder.
    fs::create_symlink("real.csv", dir / "enlace.csv");
    prueba::EscribeBytes(dir / "otro.csv", "viejo");
    // duro.csv and otro.csv now name one file whose link count is 2.
    fs::create_hard_link(dir / "otro.csv", dir / "duro.csv");
    // Opening a FIFO for writing waits for a reader, so this case checks that the exporter reports
    // it instead.
    ASSERT_EQ(::mkfifo((dir / "tuberia.csv").c_str(), 0644), 0);

    const struct {
        const char *llamadas;
        const char *csv;
        const char *mensaje; // none when written
    } casos[] = {
        {"Casa000.LOG", "enlace.csv", nullptr},
        {"Casa000.LOG", "duro.csv", "otros nombres (enlaces duros)"},
        {"Casa000.LOG", "tuberia.csv", "tubería"},
        {"Enorme000.LOG", "nuevo.csv", "demasiado grande: pasa de 16 MB"},
        {"Casa000.LOG", "Casa000.LOG", "no puede escribirse sobre el archivo de llamadas"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.csv);
        const Salida salida = Ejecuta({Q(dir / c.llamadas), QStringLiteral("--csv"), Q(dir / c.csv)});
        // A null message means the export must succeed with exit 0. Every other case must exit
        // with 1 and show that text.
        EXPECT_EQ(salida.codigo, c.mensaje ? 1 : 0) << salida.errores;
        if (c.mensaje)
            EXPECT_THAT(salida.errores, HasSubstr(c.mensaje));
    }
    // Writing through the symlink replaces the content of real.csv and keeps its 0640 mode, while
    // the link itself stays a link.
    EXPECT_TRUE(fs::is_symlink(dir / "enlace.csv"));
    EXPECT_THAT(prueba::LeeBytes(dir / "real.csv"), ::testing::StartsWith("conexion,"));
    EXPECT_EQ(fs::status(dir / "real.csv").permissions(), fs::perms(0640));
    // Refused targets keep their old bytes and their form. The oversized input creates no output,
    // and the call file is left as it was after the attempt to export onto itself.
    EXPECT_EQ(prueba::LeeBytes(dir / "duro.csv"), "viejo");
    EXPECT_EQ(fs::hard_link_count(dir / "duro.csv"), 2u);
    EXPECT_TRUE(fs::is_fifo(dir / "tuberia.csv"));
    EXPECT_FALSE(fs::exists(dir / "nuevo.csv"));
    EXPECT_EQ(prueba::LeeBytes(dir / "Casa000.LOG"), LineasEnDisco(LineasCabecera("Ana")));
}
