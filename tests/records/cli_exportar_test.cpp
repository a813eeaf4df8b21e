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

using ::testing::HasSubstr;
namespace fs = std::filesystem;
using namespace telvimar;
using prueba::Salida;

namespace {

Salida Ejecuta(const QStringList &argumentos)
{
    return prueba::EjecutaPrograma(prueba::kTelvimarCli, QStringList{QStringLiteral("exportar")} + argumentos);
}

QString Q(const fs::path &ruta) { return QString::fromStdString(ruta.string()); }

} // namespace

TEST(CliExportar, EscribeElCsvYCuentaLasLineasIlegibles)
{
    if (!fs::exists(prueba::kTelvimarCli))
        GTEST_SKIP() << "telvimar-cli is not built";
    const prueba::DirectorioTemporal dir;
    std::vector<std::string> lineas = LineasCabecera("Ana");
    lineas.push_back(AjustaIzquierda("Casa, fibra", 12) + AjustaIzquierda("Normal", 14) +
                     "13/12/2026 10:00:00 10:01:05 00:01:05" + AlineaDerecha("3", 6) + AlineaDerecha("0,27", 10));
    lineas.push_back("rota");
    prueba::EscribeBytes(dir / "Casa000.LOG", LineasEnDisco(lineas));
    const std::string esperado = "conexion,tarifa,inicio,final,segundos,pasos,importe\r\n"
                                 "\"Casa, fibra\",Normal,2026-12-13T10:00:00,2026-12-13T10:01:05,65,3,0.27\r\n";

    const Salida aArchivo = Ejecuta({Q(dir / "Casa000.LOG"), QStringLiteral("--csv"), Q(dir / "casa.csv")});
    ASSERT_EQ(aArchivo.codigo, 0) << aArchivo.errores;
    EXPECT_EQ(aArchivo.errores, "1 llamada, 1 línea ilegible\n");
    std::ifstream csv(dir / "casa.csv", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(csv), {}), esperado);

    const Salida aSalida = Ejecuta({Q(dir / "Casa000.LOG")});
    ASSERT_EQ(aSalida.codigo, 0) << aSalida.errores;
    EXPECT_EQ(aSalida.normal, esperado);

    const Salida noEsta = Ejecuta({Q(dir / "NoEsta.LOG")});
    EXPECT_EQ(noEsta.codigo, 1);
    EXPECT_THAT(noEsta.errores, HasSubstr("NoEsta.LOG"));
    EXPECT_EQ(Ejecuta({}).codigo, 2);
    EXPECT_EQ(Ejecuta({Q(dir / "Casa000.LOG"), QStringLiteral("--pdf")}).codigo, 2);
}
