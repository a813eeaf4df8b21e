/*
 * Tests the accounting periods of connections. FinPeriodo and UltimoDiaPeriodo turn a start date,
 * a count and a unit into the period's end and its last day. ActualizaPeriodoInicio moves a
 * connection one period forward once today reaches that end, zeroing its totals and starting the
 * next numbered call file with a fresh header. ActualizaPeriodos applies this to the stored
 * records and to the copies held in the context. The last test shows the update running while
 * options load, and through SetTramoActual and ActivaConexion after the clock passes midnight.
 */
#include "control/opciones.h"
#include "records/periodos.h"

#include "apoyo/contexto_prueba.h"
#include "config/configuracion.h"
#include "metering/tarifas.h"
#include "metering/tramos.h"
#include "records/archivo_llamadas.h"
#include "records/conexiones.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace telvimar;
using namespace std::chrono;
using telvimar::prueba::ContextoPrueba;
using telvimar::prueba::DirectorioTemporal;
using ::testing::SizeIs;

namespace {

// Builds a Fecha from year, month and day. Being constexpr, it also serves the constant tables.
constexpr Fecha F(int a, unsigned m, unsigned d)
{
    return local_days{year{a} / month{m} / day{d}};
}

// Units are added to the start as calendar steps, and the day is clamped to the target month's
// last day, always counted from the original start. So 31 January plus 3 months is 30 April, not
// the 28 April that stepping through 28 February would give. A trimester is three months, so 30
// November plus one is 28 February. A zero or negative count, or unit 5, gives no end.
TEST(FinPeriodo, SumaUnidadesDeCalendarioYSeQuedaEnElUltimoDiaDelMes)
{
    const struct {
        Fecha inicio;
        int numero;
        int unidad;
        std::optional<Fecha> fin;
    } casos[] = {
        {F(1999, 1, 31), 1, PeriodoMes, F(1999, 2, 28)},
        {F(2000, 1, 31), 1, PeriodoMes, F(2000, 2, 29)},
        {F(1999, 2, 28), 1, PeriodoMes, F(1999, 3, 28)},
        {F(1999, 1, 31), 3, PeriodoMes, F(1999, 4, 30)},
        {F(1999, 12, 15), 2, PeriodoMes, F(2000, 2, 15)},
        {F(1998, 11, 30), 1, PeriodoTrimestre, F(1999, 2, 28)},
        {F(1999, 1, 1), 4, PeriodoTrimestre, F(2000, 1, 1)},
        {F(2000, 2, 29), 1, PeriodoAño, F(2001, 2, 28)},
        {F(2000, 2, 29), 4, PeriodoAño, F(2004, 2, 29)},
        {F(1999, 3, 1), 2, PeriodoSemana, F(1999, 3, 15)},
        {F(1999, 12, 31), 1, PeriodoDia, F(2000, 1, 1)},
        {F(1999, 1, 1), 999, PeriodoDia, F(1999, 1, 1) + days{999}},
        {F(1999, 1, 1), 0, PeriodoMes, std::nullopt},
        {F(1999, 1, 1), -3, PeriodoDia, std::nullopt},
        {F(1999, 1, 1), 1, 5, std::nullopt},
    };
    for (const auto &c : casos) {
        const year_month_day ymd{c.inicio};
        SCOPED_TRACE(testing::Message() << static_cast<int>(ymd.year()) << "-" << static_cast<unsigned>(ymd.month())
                                        << "-" << static_cast<unsigned>(ymd.day()) << " + " << c.numero << " u"
                                        << c.unidad);
        EXPECT_EQ(FinPeriodo(c.inicio, c.numero, c.unidad), c.fin);
        // The last day is the day before the end, and it is absent whenever the end is.
        EXPECT_EQ(UltimoDiaPeriodo(c.inicio, c.numero, c.unidad),
                  c.fin ? std::optional<Fecha>(*c.fin - days{1}) : std::nullopt);
    }
}

class ActualizaPeriodoInicioTest : public ::testing::Test {
protected:
    // Totals are nonzero so that a reset shows. A file name gets the folder prefix, and an empty
    // one means no call file.
    Conexion ConexionDePrueba(std::string nombre, Fecha inicio, std::int16_t numero, std::uint8_t unidad, std::string fichero)
    {
        Conexion c;
        c.Nombre = std::move(nombre);
        // Only the name "Hoy" makes a totals record. The cases show such a record never has a file
        // created.
        c.TipoConexion = c.Nombre == "Hoy" ? TipoHoy : TipoRAS;
        c.PeriodoInicio = inicio;
        c.NumeroPeriodos = numero;
        c.PeriodoDuracion = unidad;
        c.FicheroLog = fichero.empty() ? "" : dir + fichero;
        c.TiempoAcumulado = 3600;
        c.NumeroLlamadas = 12;
        c.Gasto = 99.5f;
        return c;
    }
    // The names are sorted so the comparison does not depend on directory order.
    std::vector<std::string> Archivos() const
    {
        std::vector<std::string> nombres;
        for (const auto &e : std::filesystem::directory_iterator(carpeta.Ruta()))
            nombres.push_back(e.path().filename().string());
        std::sort(nombres.begin(), nombres.end());
        return nombres;
    }

    ContextoPrueba p;
    DirectorioTemporal carpeta;
    // Built after carpeta because it is declared after it. It ends in "/" so file names can be
    // appended directly.
    std::string dir = carpeta.Ruta().string() + "/";
};

// When today reaches the end, the start becomes the end and the file number goes up by one;
// "Internet.LOG", which has no number, becomes Internet000.LOG. Tracing the trimester case: the
// end from 30 November is 28 February and the new period runs to 28 May, so the header shows
// "28/02/1999 - 27/05/1999". A daily period whose start lies ahead restarts today, but one three
// days behind moves only one day.
TEST_F(ActualizaPeriodoInicioTest, CasosDelCalendario)
{
    const struct {
        const char *caso;
        const char *nombre;
        Fecha inicio;
        std::int16_t numero;
        std::uint8_t unidad;
        const char *fichero;
        Fecha hoy;
        bool cambia;
        Fecha inicioDespues;
        const char *ficheroDespues;  // "" none; the file is then created with its header
        const char *periodoEnCabecera;
    } casos[] = {
        {"un mes desde el 31 de enero sigue el 27 de febrero", "Internet", F(1999, 1, 31), 1, PeriodoMes,
         "Internet000.LOG", F(1999, 2, 27), false, F(1999, 1, 31), "Internet000.LOG", nullptr},
        {"y termina el 28", "Internet", F(1999, 1, 31), 1, PeriodoMes, "Internet000.LOG", F(1999, 2, 28), true,
         F(1999, 2, 28), "Internet001.LOG", "28/02/1999 - 27/03/1999"},
        {"en año bisiesto termina el 29", "Internet", F(2000, 1, 31), 1, PeriodoMes, "Internet000.LOG",
         F(2000, 2, 29), true, F(2000, 2, 29), "Internet001.LOG", "29/02/2000 - 28/03/2000"},
        {"dos semanas desde un lunes siguen el domingo", "Internet", F(1999, 3, 1), 2, PeriodoSemana,
         "Internet000.LOG", F(1999, 3, 14), false, F(1999, 3, 1), "Internet000.LOG", nullptr},
        {"y terminan el lunes dos semanas despues", "Internet", F(1999, 3, 1), 2, PeriodoSemana, "Internet000.LOG",
         F(1999, 3, 15), true, F(1999, 3, 15), "Internet001.LOG", "15/03/1999 - 28/03/1999"},
        {"un trimestre desde el 30 de noviembre", "Internet", F(1998, 11, 30), 1, PeriodoTrimestre,
         "Internet.LOG", F(1999, 3, 1), true, F(1999, 2, 28), "Internet000.LOG", "28/02/1999 - 27/05/1999"},
        {"un año desde el 29 de febrero", "Internet", F(2000, 2, 29), 1, PeriodoAño, "Internet000.LOG",
         F(2001, 2, 28), true, F(2001, 2, 28), "Internet001.LOG", "28/02/2001 - 27/02/2002"},
        {"sin archivo se pone a cero sin crear ninguno", "Internet", F(1999, 1, 31), 1, PeriodoMes, "",
         F(1999, 3, 1), true, F(1999, 2, 28), "", nullptr},
        {"un inicio futuro no termina", "Internet", F(1999, 6, 1), 1, PeriodoMes, "Internet000.LOG",
         F(1999, 3, 10), false, F(1999, 6, 1), "Internet000.LOG", nullptr},
        {"un dia, futuro: empieza hoy", "Internet", F(1999, 3, 20), 1, PeriodoDia, "Internet000.LOG",
         F(1999, 3, 10), true, F(1999, 3, 10), "Internet000.LOG", nullptr},
        {"un dia, tres dias despues: avanza un dia", "Internet", F(1999, 3, 7), 1, PeriodoDia, "Internet000.LOG",
         F(1999, 3, 10), true, F(1999, 3, 8), "Internet001.LOG", "08/03/1999 - 08/03/1999"},
        {"Hoy se pone a cero el dia siguiente sin archivo", "Hoy", F(1999, 3, 9), 1, PeriodoDia, "Hoy000.LOG",
         F(1999, 3, 10), true, F(1999, 3, 10), "Hoy000.LOG", nullptr},
        {"Hoy tras cinco dias empieza hoy", "Hoy", F(1999, 3, 5), 1, PeriodoDia, "", F(1999, 3, 10), true,
         F(1999, 3, 10), "", nullptr},
        {"Hoy el mismo dia no cambia", "Hoy", F(1999, 3, 10), 1, PeriodoDia, "", F(1999, 3, 10), false,
         F(1999, 3, 10), "", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from an empty folder, so Archivos sees only the file that case created.
        std::filesystem::remove_all(carpeta.Ruta());
        std::filesystem::create_directory(carpeta.Ruta());
        Conexion conexion = ConexionDePrueba(c.nombre, c.inicio, c.numero, c.unidad, c.fichero);
        const Conexion antes = conexion;

        EXPECT_EQ(ActualizaPeriodoInicio(p.ctx, conexion, c.hoy), c.cambia);
        EXPECT_EQ(conexion.PeriodoInicio, c.inicioDespues);
        if (c.cambia) {
            EXPECT_EQ(conexion.NumeroLlamadas, 0);
            EXPECT_EQ(conexion.TiempoAcumulado, 0);
            EXPECT_EQ(conexion.Gasto, 0);
        } else {
            // Without a change the record must be left exactly as it was.
            EXPECT_EQ(conexion, antes);
        }
        EXPECT_EQ(conexion.FicheroLog, *c.ficheroDespues ? dir + c.ficheroDespues : "");
        if (c.periodoEnCabecera) {
            std::vector<std::string> lineas;
            ASSERT_TRUE(CargarArchivoEnLista(p.dialogos, conexion.FicheroLog, lineas));
            ASSERT_THAT(lineas, SizeIs(9));
            EXPECT_EQ(lineas[2].substr(56), c.periodoEnCabecera);
            EXPECT_EQ(lineas[3].substr(23, 11), "          0");
            EXPECT_EQ(lineas[5].substr(23, 11), "       0,00");
            EXPECT_EQ(Archivos(), std::vector<std::string>{c.ficheroDespues});
        } else {
            EXPECT_THAT(Archivos(), SizeIs(0));
        }
    }
    EXPECT_THAT(p.dialogos.Mostrados(), SizeIs(0));
}

// Each call advances one period only. From 10 January to a today of 20 April it takes three calls,
// and the fourth finds 10 May still ahead. Files 001 to 003 are created, while Internet000.LOG was
// never made and did not need to exist.
TEST_F(ActualizaPeriodoInicioTest, TrasTresMesesHacenFaltaTresPasadas)
{
    Conexion c = ConexionDePrueba("Internet", F(1999, 1, 10), 1, PeriodoMes, "Internet000.LOG");
    const Fecha hoy = F(1999, 4, 20);
    EXPECT_TRUE(ActualizaPeriodoInicio(p.ctx, c, hoy));
    EXPECT_EQ(c.PeriodoInicio, F(1999, 2, 10));
    EXPECT_TRUE(ActualizaPeriodoInicio(p.ctx, c, hoy));
    EXPECT_EQ(c.PeriodoInicio, F(1999, 3, 10));
    EXPECT_TRUE(ActualizaPeriodoInicio(p.ctx, c, hoy));
    EXPECT_EQ(c.PeriodoInicio, F(1999, 4, 10));
    EXPECT_FALSE(ActualizaPeriodoInicio(p.ctx, c, hoy));
    EXPECT_EQ(c.FicheroLog, dir + "Internet003.LOG");
    EXPECT_EQ(Archivos(), (std::vector<std::string>{"Internet001.LOG", "Internet002.LOG", "Internet003.LOG"}));
}

// Each case gets its own context on p's registry and clock, so its dialog list starts empty. An
// invalid period returns false, leaves the record unchanged, creates no file and shows one Aceptar
// dialog with error number 22. An unknown unit is shown by its number, as "unidades 9".
TEST_F(ActualizaPeriodoInicioTest, UnPeriodoImposibleSeAvisaYNoCambiaNada)
{
    const struct {
        std::int16_t numero;
        std::uint8_t unidad;
        const char *descripcion;
    } casos[] = {
        {0, PeriodoMes, "El periodo de la conexión Internet no es válido (0 Mes)."},
        {-2, PeriodoDia, "El periodo de la conexión Internet no es válido (-2 Día)."},
        {1, 9, "El periodo de la conexión Internet no es válido (1 unidades 9)."},
    };
    for (const auto &c : casos) {
        DialogosGuionados dialogos;
        Contexto ctx(p.registro(), p.reloj, dialogos);
        Conexion conexion = ConexionDePrueba("Internet", F(1999, 1, 10), c.numero, c.unidad, "Internet000.LOG");
        const Conexion antes = conexion;
        EXPECT_FALSE(ActualizaPeriodoInicio(ctx, conexion, F(2005, 1, 1)));
        EXPECT_EQ(conexion, antes);
        ASSERT_THAT(dialogos.Mostrados(), SizeIs(1));
        EXPECT_EQ(dialogos.Mostrados()[0].texto,
                  std::string("error ActualizaPeriodoInicio.\nerror número 22\n") + c.descripcion);
        EXPECT_EQ(dialogos.Mostrados()[0].botones, Botones::Aceptar);
    }
    EXPECT_THAT(Archivos(), SizeIs(0));
}

TEST_F(ActualizaPeriodoInicioTest, ActualizaPeriodosGuardaLosQueCambianYLosMuestraYa)
{
    // The clock reads 1 March 1999. That is the end of Internet's month from 31 January and past
    // Hoy's day of 28 February, but before BBS's end on 15 March.
    p.reloj.CambiaHora(local_days{year{1999} / 3 / 1} + hours{9});
    ASSERT_TRUE(CreaTarifa(p.ctx, "Local"));
    // Creates the key, then saves the given struct with tariff Local for types above TipoHoy. An
    // ASSERT here ends only the lambda.
    auto crea = [&](Conexion c) {
        ASSERT_TRUE(CrearConexion(p.ctx, c.Nombre, c.TipoConexion));
        c.NombreTarifa = c.TipoConexion > TipoHoy ? "Local" : "";
        ASSERT_TRUE(GuardarConexion(p.ctx, c));
    };
    Conexion internet = ConexionDePrueba("Internet", F(1999, 1, 31), 1, PeriodoMes, "Internet000.LOG");
    Conexion bbs = ConexionDePrueba("BBS", F(1999, 2, 15), 1, PeriodoMes, "");
    bbs.TipoConexion = TipoBBS;
    Conexion hoy = ConexionDePrueba("Hoy", F(1999, 2, 28), 1, PeriodoDia, "");
    crea(internet);
    crea(bbs);
    crea(hoy);
    // The context copies are loaded before the update, so the checks below show it refreshes them
    // as well as the registry.
    LeerConexion(p.ctx, "Internet", p.ctx.ConexionActual);
    LeerConexion(p.ctx, "Hoy", p.ctx.ConexionHoy);
    LeerConexion(p.ctx, "BBS", p.ctx.ConexionPeriodo);  // stands in for the period's record

    ActualizaPeriodos(p.ctx);

    EXPECT_EQ(p.Lee("Conexiones\\Internet", "PeriodoInicio"), "1999/02/28");
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "NumeroLlamadas"), "0");
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "FicheroLog"), dir + "Internet001.LOG");
    EXPECT_EQ(p.Lee("Conexiones\\Hoy", "PeriodoInicio"), "1999/03/01");
    EXPECT_EQ(p.Lee("Conexiones\\Hoy", "Gasto"), "0");
    EXPECT_EQ(p.Lee("Conexiones\\BBS", "PeriodoInicio"), "1999/02/15");
    EXPECT_EQ(p.Lee("Conexiones\\BBS", "NumeroLlamadas"), "12");

    EXPECT_EQ(p.ctx.ConexionActual.PeriodoInicio, F(1999, 2, 28));
    EXPECT_EQ(p.ctx.ConexionActual.NumeroLlamadas, 0);
    EXPECT_EQ(p.ctx.ConexionActual.FicheroLog, dir + "Internet001.LOG");
    EXPECT_EQ(p.ctx.ConexionHoy.PeriodoInicio, F(1999, 3, 1));
    EXPECT_EQ(p.ctx.ConexionPeriodo.NumeroLlamadas, 12);
    EXPECT_TRUE(std::filesystem::exists(dir + "Internet001.LOG"));
    EXPECT_THAT(p.dialogos.Mostrados(), SizeIs(0));
}

TEST(ActualizaPeriodos, CorreAlCargarLasOpcionesYAlCambiarDeDia)
{
    // The clock starts at 9:00 on 1 March 1999, so CargarOpciones already finds Internet's month
    // over.
    ContextoPrueba p(local_days{year{1999} / 3 / 1} + hours{9});
    DirectorioTemporal carpeta;
    const std::string dir = carpeta.Ruta().string() + "/";
    ASSERT_TRUE(CreaTarifa(p.ctx, "Local"));
    ASSERT_TRUE(CrearConexion(p.ctx, "Internet", TipoRAS));
    Conexion internet;
    internet.Nombre = "Internet";
    internet.TipoConexion = TipoRAS;
    internet.NombreTarifa = "Local";
    internet.PeriodoInicio = F(1999, 1, 31);
    internet.PeriodoDuracion = PeriodoMes;
    internet.FicheroLog = dir + "Internet000.LOG";
    internet.NumeroLlamadas = 40;
    ASSERT_TRUE(GuardarConexion(p.ctx, internet));

    ASSERT_TRUE(CargarOpciones(p.ctx, TamanoPantalla{}));
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "PeriodoInicio"), "1999/02/28");
    EXPECT_EQ(p.Lee("Conexiones\\Internet", "FicheroLog"), dir + "Internet001.LOG");
    EXPECT_EQ(p.ctx.ConexionActual.Nombre, "Internet");
    EXPECT_EQ(p.ctx.ConexionActual.NumeroLlamadas, 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "Internet001.LOG"));

    // Hoy gets a cost of 5 so that its reset on the new day is visible. The clock then moves to
    // five seconds past midnight, and activating the connection resets Hoy to 2 March in both the
    // registry and the context.
    p.ctx.ConexionHoy.Gasto = 5;
    ASSERT_TRUE(GuardarConexion(p.ctx, p.ctx.ConexionHoy));
    p.reloj.CambiaHora(local_days{year{1999} / 3 / 2} + hours{0} + seconds{5});
    SetTramoActual(p.ctx);
    ActivaConexion(p.ctx, "Internet");
    EXPECT_EQ(p.Lee("Conexiones\\Hoy", "PeriodoInicio"), "1999/03/02");
    EXPECT_EQ(p.Lee("Conexiones\\Hoy", "Gasto"), "0");
    EXPECT_EQ(p.ctx.ConexionHoy.PeriodoInicio, F(1999, 3, 2));
    EXPECT_EQ(p.ctx.ConexionHoy.Gasto, 0);
    // Any dialog shown counts as a failure and is printed with its text.
    for (const auto &m : p.dialogos.Mostrados())
        ADD_FAILURE() << m.texto;
}

} // namespace
