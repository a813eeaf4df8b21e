// telvimar-cli imprimir, run as a user runs it from a script.
#include "apoyo/bytes.h"
#include "apoyo/ejecuta_programa.h"
#include "apoyo/limite_archivo.h"
#include "apoyo/temporal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

using ::testing::HasSubstr;
using telvimar::prueba::Salida;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary folder holding a 150-line log with CRLF endings. The PDF path
// inside that folder must not exist after any failure.
class CliImprimir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping lets the suite run where telvimar-cli was not built.
        if (!fs::exists(telvimar::prueba::kTelvimarCli))
            GTEST_SKIP() << "telvimar-cli is not built";
        std::string texto;
        // With the default format, 150 lines make the three pages that EscribeLasPaginasEnUnPdf
        // expects.
        for (int i = 1; i <= 150; ++i)
            texto += "Linea " + std::to_string(i) + "\r\n";
        telvimar::prueba::EscribeBytes(archivo, texto);
    }

    static Salida Ejecuta(const QStringList &argumentos)
    {
        // Every run passes the imprimir command first, so the tests list only its arguments.
        return telvimar::prueba::EjecutaPrograma(telvimar::prueba::kTelvimarCli,
                                                 QStringList{QStringLiteral("imprimir")} + argumentos);
    }

    static QString Q(const fs::path &ruta) { return QString::fromStdString(ruta.string()); }

    telvimar::prueba::DirectorioTemporal dir;
    // dir must be declared before these paths, because members are initialized in declaration
    // order and both paths are built from it.
    fs::path archivo = dir / "Internet000.LOG";
    fs::path pdf = dir / "llamadas.pdf";
};

} // namespace

TEST_F(CliImprimir, EscribeLasPaginasEnUnPdf)
{
    const Salida vertical = Ejecuta({Q(archivo), QStringLiteral("--pdf"), Q(pdf)});
    ASSERT_EQ(vertical.codigo, 0) << vertical.errores;
    // On success, standard output has the PDF's path and its page count.
    EXPECT_EQ(vertical.normal, pdf.string() + ": 3 páginas\n");

    // pdftotext must be on PATH. -layout keeps the text where it sits on the page, and - sends it
    // to standard output.
    const Salida pdftotext =
        telvimar::prueba::EjecutaPrograma("pdftotext", {QStringLiteral("-layout"), Q(pdf), QStringLiteral("-")});
    ASSERT_EQ(pdftotext.codigo, 0) << pdftotext.errores;
    const std::string &texto = pdftotext.normal;
    EXPECT_THAT(texto, HasSubstr(archivo.string()));
    EXPECT_THAT(texto, HasSubstr("Linea 150"));
    EXPECT_THAT(texto, HasSubstr("Página 3"));

    // The --pdf=VALUE form works as well as a separate value. The page count is not fixed here,
    // because orientation and font change it.
    const Salida horizontal = Ejecuta({Q(archivo), QStringLiteral("--pdf=") + Q(pdf), QStringLiteral("--horizontal"),
                                       QStringLiteral("--fuente"), QStringLiteral("DejaVu Sans Mono 8")});
    ASSERT_EQ(horizontal.codigo, 0) << horizontal.errores;
    EXPECT_THAT(horizontal.normal, HasSubstr("páginas"));
}

TEST_F(CliImprimir, LoQueNoSePuedeHacerLoDiceYTerminaConError)
{
    struct Caso {
        QStringList argumentos;
        int codigo;
        const char *mensaje;
    };
    // Failures at run time exit with 1 and bad usage with 2. Naming the log itself as the output
    // is refused.
    const Caso casos[] = {
        {{Q(dir / "no-existe.LOG"), QStringLiteral("--pdf"), Q(pdf)}, 1, "Archivo no encontrado"},
        {{Q(dir.Ruta()), QStringLiteral("--pdf"), Q(pdf)}, 1, "es una carpeta"},
        {{Q(archivo), QStringLiteral("--pdf"), Q(dir / "no" / "existe.pdf")}, 1, "No se puede escribir"},
        {{Q(archivo), QStringLiteral("--pdf"), Q(archivo)}, 1, "no puede escribirse sobre el archivo"},
        {{Q(archivo)}, 2, "falta --pdf"},
        {{QStringLiteral("--pdf"), Q(pdf)}, 2, "falta el ARCHIVO"},
        {{Q(archivo), QStringLiteral("--pdf"), Q(pdf), QStringLiteral("--fuente"), QStringLiteral("Mono")}, 2,
         "--fuente"},
        {{Q(archivo), QStringLiteral("--pdf"), Q(pdf), QStringLiteral("--color"), QStringLiteral("rojo")}, 2,
         "opción desconocida"},
    };
    // The log's bytes are kept so that no case, including the one that names the log as output,
    // may change them.
    const std::string antes = telvimar::prueba::LeeBytes(archivo);
    for (const Caso &caso : casos) {
        const Salida salida = Ejecuta(caso.argumentos);
        EXPECT_EQ(salida.codigo, caso.codigo) << caso.argumentos.join(' ').toStdString();
        EXPECT_THAT(salida.errores, HasSubstr(caso.mensaje));
    }
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(telvimar::prueba::LeeBytes(archivo), antes);
}

// A full disk and a file too large to print end with an error and leave no PDF; the file is
// refused at once, without taking gigabytes of memory.
TEST_F(CliImprimir, UnDiscoLlenoOUnArchivoEnormeTerminanConErrorSinPdf)
{
    const fs::path enorme = dir / "Enorme000.LOG";
    telvimar::prueba::EscribeBytes(enorme, "");
    // truncate makes a sparse 2 GiB file without writing data, which is over the 16 MB limit the
    // program checks.
    ASSERT_EQ(::truncate(enorme.c_str(), std::int64_t{2} << 30), 0);
    const Salida grande = Ejecuta({Q(enorme), QStringLiteral("--pdf"), Q(pdf)});
    EXPECT_EQ(grande.codigo, 1);
    EXPECT_THAT(grande.errores, HasSubstr("demasiado grande: pasa de 16 MB"));
    EXPECT_FALSE(fs::exists(pdf));
    // 200 KB of empty lines would be some 3,600 pages.
    telvimar::prueba::EscribeBytes(enorme, std::string(200'001, '\n'));
    const Salida largo = Ejecuta({Q(enorme), QStringLiteral("--pdf"), Q(pdf)});
    EXPECT_EQ(largo.codigo, 1);
    EXPECT_THAT(largo.errores, HasSubstr("demasiadas líneas: pasa de 200000"));
    EXPECT_FALSE(fs::exists(pdf));

    // The program inherits the limit, and its writes past it fail as on a full disk.
    Salida lleno;
    {
        // The limit holds only inside this block. With a 2000-byte limit the child's PDF write
        // fails partway through.
        const telvimar::prueba::LimiteTamanoArchivo limite(2000);
        lleno = Ejecuta({Q(archivo), QStringLiteral("--pdf"), Q(pdf)});
    }
    EXPECT_EQ(lleno.codigo, 1) << lleno.normal;
    EXPECT_THAT(lleno.errores, HasSubstr("No se puede escribir el archivo"));
    // A failed write prints no page count and leaves no partial PDF behind.
    EXPECT_EQ(lleno.normal, "");
    EXPECT_FALSE(fs::exists(pdf));
}
