#include "records/rehace_totales.h"

#include "apoyo/archivo_llamadas_ejemplo.h"
#include "apoyo/contexto_prueba.h"
#include "apoyo/temporal.h"
#include "records/conexiones.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace telvimar;
using telvimar::prueba::ContextoPrueba;
using telvimar::prueba::DirectorioTemporal;
using telvimar::prueba::EscribeArchivoDeLlamadas;
using telvimar::prueba::LineaDeLlamada;
using ::testing::ElementsAre;

namespace {

// The totals a hive lost come back from the call files: each record's from its own file, the
// period's from the file of every call, today's from the user's files; a record whose file
// cannot be read keeps its own, and is named. Money is the steps at the cost of a step, as the
// call files' headers count it.
TEST(RehaceTotales, LosTotalesSonLosDeLasLineasDeLosArchivosDeLlamadas)
{
    ContextoPrueba p; // today is 14/01/1998
    Contexto &ctx = p.ctx;
    ctx.Configuracion.PrecioPaso = 0.1f;
    ctx.Configuracion.FactorIVA = 1.0f;
    ASSERT_TRUE(CreaTarifa(ctx, "Punta"));
    const DirectorioTemporal dir;
    const auto linea = [](const char *conexion, const char *fecha, const char *duracion, const char *importe) {
        return LineaDeLlamada(conexion, "Punta", fecha, "09:00:00", "09:30:00", duracion, "3", importe);
    };
    const std::string infovia1 = linea("Infovia", "13/01/1998", "00:30:00", "1,50");
    const std::string infovia2 = linea("Infovia", "14/01/1998", "00:01:05", "0,25");
    const std::string casa = linea("Casa", "14/01/1998", "00:00:10", "0,10");
    const char *periodo = "01/01/1998 - 31/03/1998";
    EscribeArchivoDeLlamadas(dir / "Infovia000.LOG", periodo, {infovia1, infovia2});
    EscribeArchivoDeLlamadas(dir / "Casa000.LOG", periodo, {casa});
    EscribeArchivoDeLlamadas(dir / "Telvim000.LOG", periodo, {infovia1, infovia2, casa});
    const struct {
        const char *nombre;
        std::uint8_t tipo;
        std::string archivo;
    } registros[] = {
        {"Telvim", TipoPeriodo, (dir / "Telvim000.LOG").string()},
        {"Hoy", TipoHoy, ""},
        {"Infovia", TipoRAS, (dir / "Infovia000.LOG").string()},
        {"Casa", TipoVoz, (dir / "Casa000.LOG").string()},
        {"Perdida", TipoRAS, (dir / "NoEsta.LOG").string()},
    };
    for (const auto &r : registros) {
        ASSERT_TRUE(CrearConexion(ctx, r.nombre, r.tipo));
        const std::string ruta = std::string("Conexiones\\") + r.nombre;
        if (r.tipo > TipoHoy)
            p.Escribe(ruta, "Tarifa", "Punta");
        if (!r.archivo.empty())
            p.Escribe(ruta, "FicheroLog", r.archivo);
        // What the hive was left with: older totals than the files'.
        p.Escribe(ruta, "NumeroLlamadas", "7");
        p.Escribe(ruta, "TiempoAcumulado", "99");
    }
    ASSERT_TRUE(LeerConexion(ctx, "Infovia", ctx.ConexionActual));
    ASSERT_TRUE(LeerConexion(ctx, "Telvim", ctx.ConexionPeriodo));
    ASSERT_TRUE(LeerConexion(ctx, "Hoy", ctx.ConexionHoy));

    EXPECT_THAT(RehaceTotales(ctx), ElementsAre("Perdida"));

    const struct {
        const char *nombre;
        std::int16_t llamadas;
        std::int32_t segundos;
        double gasto;
    } esperados[] = {
        {"Telvim", 3, 1800 + 65 + 10, 0.90},
        {"Hoy", 2, 65 + 10, 0.60},
        {"Infovia", 2, 1800 + 65, 0.60},
        {"Casa", 1, 10, 0.30},
        {"Perdida", 7, 99, 0},
    };
    for (const auto &e : esperados) {
        SCOPED_TRACE(e.nombre);
        Conexion c;
        ASSERT_TRUE(LeerConexion(ctx, e.nombre, c));
        EXPECT_EQ(c.NumeroLlamadas, e.llamadas);
        EXPECT_EQ(c.TiempoAcumulado, e.segundos);
        EXPECT_NEAR(c.Gasto, e.gasto, 1e-6);
    }
    EXPECT_EQ(ctx.ConexionActual.NumeroLlamadas, 2);
    EXPECT_EQ(ctx.ConexionPeriodo.NumeroLlamadas, 3);
    EXPECT_EQ(ctx.ConexionHoy.NumeroLlamadas, 2);
    EXPECT_NEAR(ctx.ConexionHoy.Gasto, 0.60, 1e-6);
}

} // namespace
