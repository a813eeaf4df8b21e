/*
 * Checks deferred metering: pricing a call from its tariff, start and length without writing to
 * the registry, and entering a finished call afterwards so that the totals and the connection's
 * call file change as if it had been metered live. The Diferida fixture builds a MotorPrueba with
 * two tariffs and two connections. Its tests call MidePrecio and RegistraLlamada directly on that
 * engine's registry, and compare a regedit export before and after a refusal to show that nothing
 * was written. The OrdenesMedida tests run the same operations through the command-line binary,
 * reading its exit code, standard output and error text, and one of them kills that binary in the
 * middle of a call.
 */
#include "apoyo/ejecuta_programa.h"
#include "apoyo/motor_prueba.h"
#include "apoyo/pila_corta.h"
#include "apoyo/senal_proceso.h"
#include "config/regedit.h"
#include "control/llamada_en_curso.h"
#include "control/medicion_diferida.h"
#include "records/archivo_lineas.h"

#include <QProcess>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace telvimar;
using namespace telvimar::prueba;
using namespace std::chrono;
using ::testing::HasSubstr;

namespace {

constexpr local_days kMiercoles{year{1998} / 1 / 14};

// Every test gets a fresh engine with two tariffs. "Internet" is a dial-up connection that writes
// Internet.LOG in the engine's directory, and "Amiga" is a BBS connection set up without a file
// argument. Arranca comes last so the program starts with all of them in place.
class Diferida : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.Tarifa("Normal");
        m.Tarifa("TELEFONICA 0610");
        m.NuevaConexion("Internet", TipoRAS, "Normal", (m.dir / "Internet.LOG").string());
        m.NuevaConexion("Amiga", TipoBBS, "Normal");
        m.Arranca();
    }

    MotorPrueba m;
    // This reference is bound while the fixture is being constructed. It works only because m is
    // declared above it and so is built first.
    Registro &registro = m.p.registro();
    ResultadoMedida r;
    std::string error;
};

TEST_F(Diferida, ElPrecioDeUnaLlamadaSaleComoLoMostrariaSinTocarElRegistro)
{
    // The export is taken here and compared at the end, so any registry write made by MidePrecio
    // fails the test.
    const std::string antes = ExportaRegedit(registro);
    const struct {
        const char *tarifa;
        FechaHora inicio;
        int duracion, negociacion, pasos;
        const char *importe;
    } casos[] = {
        {"Normal", kMiercoles + 10h, 390, 0, 4, "26,45"},
        {"normal", kMiercoles + 10h, 390, 15, 4, "26,45"},
        {"Normal", kMiercoles + 10h, 180, 0, 2, "13,22"},
        {"Normal", kMiercoles + 10h, 181, 0, 3, "19,84"},
        {"Normal", kMiercoles + 10h, 0, 0, 2, "13,22"},
        {"TELEFONICA 0610", kMiercoles + 10h, 1799, 0, 7, "46,28"},
    };
    // At 10:00 on the test day, 180 s costs 2 steps (13,22) and 181 s already costs 3 (19,84), so
    // the step edge is pinned exactly. A 0 s call still charges 2 steps. The lower-case "normal"
    // must find the same tariff. A 15 s negotiation leaves a 390 s call at 4 steps and 26,45.
    for (const auto &c : casos) {
        ResultadoMedida r;
        ASSERT_TRUE(MidePrecio(registro, c.tarifa, c.inicio, c.duracion, c.negociacion, r, error)) << error;
        EXPECT_EQ(r.pasos, c.pasos) << c.tarifa << " " << c.duracion;
        EXPECT_EQ(r.importe, c.importe) << c.tarifa << " " << c.duracion;
        EXPECT_EQ(r.inicio, c.inicio);
        // The duration goes in as seconds and comes back in milliseconds, so 390 must be reported
        // as 390000.
        EXPECT_EQ(r.duracionMs, c.duracion * 1000);
        EXPECT_FALSE(r.descartada);
    }
    EXPECT_EQ(ExportaRegedit(registro), antes);
}

TEST_F(Diferida, UnaTarifaConClavesMuyAnidadasSeMideSinAgotarLaPila)
{
    // Keys a tariff does not use, nested as deep as a hand-edited hive may have them.
    Clave honda = 0;
    // This builds a chain of 4000 nested keys under the tariff's LAV key. The measurement must
    // still give 4 steps and 26,45 on a 256 KiB stack, which a descent of one stack frame per
    // level could exhaust.
    ASSERT_TRUE(registro.CrearClave(HKEY_CURRENT_USER,
                                    std::string(kRutaRaiz) + "\\" + RutaTarifa("Normal") + "\\LAV\\" + RutaAnidada(4000),
                                    honda));
    // Only the existence of the key matters, so its handle is closed at once.
    registro.CerrarClave(honda);
    bool medida = false;
    EnPilaCorta(256 * 1024, [&] { medida = MidePrecio(registro, "Normal", kMiercoles + 10h, 390, 0, r, error); });
    ASSERT_TRUE(medida) << error;
    EXPECT_EQ(r.pasos, 4);
    EXPECT_EQ(r.importe, "26,45");
}

TEST_F(Diferida, UnaTarifaDesconocidaOUnaDuracionMenorQueLaNegociacionNoSeMiden)
{
    // An unknown tariff is reported by its name. A 10 s call with a 15 s negotiation is refused
    // because it is shorter than the negotiation.
    EXPECT_FALSE(MidePrecio(registro, "Otra", kMiercoles + 10h, 60, 0, r, error));
    EXPECT_EQ(error, "tarifa desconocida: Otra");
    EXPECT_FALSE(MidePrecio(registro, "Normal", kMiercoles + 10h, 10, 15, r, error));
    EXPECT_THAT(error, HasSubstr("negociación"));
}

TEST_F(Diferida, UnaLlamadaAnotadaCambiaLosTotalesYElArchivoComoSiSeHubieraMedido)
{
    const FechaHora ahora = kMiercoles + 12h;
    // With "now" at 12:00, a 405 s call from 11:00 ends at 11:06:45, earlier the same day, so it
    // is accepted. std::nullopt passes no explicit mode.
    ASSERT_TRUE(RegistraLlamada(registro, "Internet", kMiercoles + 11h, 405, std::nullopt, ahora, r, error)) << error;
    EXPECT_FALSE(r.descartada);
    EXPECT_EQ(r.inicio, kMiercoles + 11h);
    EXPECT_EQ(r.fin, kMiercoles + 11h + 405s);
    EXPECT_EQ(r.pasos, 4);
    // The one call must reach the connection's totals and also the Telvim and Hoy totals. Each
    // shows 1 call, 405 s and the unrounded expense near 26.448, while the file line shows the
    // rounded 26,45.
    for (const char *nombre : {"Internet", "Telvim", "Hoy"}) {
        const Conexion c = m.Guardada(nombre);
        EXPECT_EQ(c.NumeroLlamadas, 1) << nombre;
        EXPECT_EQ(c.TiempoAcumulado, 405) << nombre;
        EXPECT_NEAR(c.Gasto, 26.448, 0.005) << nombre;
    }
    std::vector<std::string> lineas;
    std::error_code ec;
    ASSERT_TRUE(LeerLineas(m.dir / "Internet.LOG", lineas, ec));
    // The call's line is the tenth, so the file as first written holds nine lines before it. The
    // expected text gives connection, tariff, date, start, end, length, steps and amount in fixed
    // columns.
    ASSERT_EQ(lineas.size(), 10u);
    EXPECT_EQ(lineas[9], "Internet    Normal        14/01/1998 11:00:00 11:06:45 00:06:45     4     26,45");
}

// The program, open and idle, then meters a call of its own: it adds to the totals as the
// terminal left them, not to those it had read before.
TEST_F(Diferida, LaSiguienteLlamadaDelProgramaAbiertoSumaALaQueAnotoLaTerminal)
{
    // The program's own clock is used as "now", so the running program sees the call as today's
    // and finished.
    ASSERT_TRUE(RegistraLlamada(registro, "Internet", kMiercoles + 9h, 405, ModoManual, m.p.reloj.Ahora(), r, error))
        << error;
    // This raises the dial-up line as if another program had connected, then lets three seconds
    // pass so the program starts metering. All three totals must then read 2 calls, so the program
    // added onto what RegistraLlamada wrote, not onto the values it had loaded earlier.
    m.MarcaOtroPrograma("Internet");
    m.Segundos(3);
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    for (const char *nombre : {"Internet", "Telvim", "Hoy"})
        EXPECT_EQ(m.Guardada(nombre).NumeroLlamadas, 2) << nombre;
}

TEST_F(Diferida, UnArchivoDeLlamadasRechazadoSeDiceComoError)
{
    // A directory named like the call file means the file cannot be written. The call is still
    // entered and RegistraLlamada returns true, but the result carries conErrores and a message
    // about the folder.
    std::filesystem::create_directory(m.dir / "Carpeta.LOG");
    m.NuevaConexion("Carpeta", TipoBBS, "Normal", (m.dir / "Carpeta.LOG").string());
    ASSERT_TRUE(RegistraLlamada(registro, "Carpeta", kMiercoles + 11h, 390, ModoManual, kMiercoles + 12h, r, error))
        << error;
    EXPECT_TRUE(r.conErrores);
    ASSERT_FALSE(r.mensajes.empty());
    EXPECT_THAT(r.mensajes[0], HasSubstr("sino una carpeta"));

    ResultadoMedida bien;
    // A call on a connection whose call file is writable reports no errors and no messages.
    ASSERT_TRUE(RegistraLlamada(registro, "Internet", kMiercoles + 11h, 390, ModoManual, kMiercoles + 12h, bien, error));
    EXPECT_FALSE(bien.conErrores);
    EXPECT_TRUE(bien.mensajes.empty());
}

TEST_F(Diferida, UnaLlamadaCortaDeAccesoTelefonicoSeDescartaComoEnVivo)
{
    const FechaHora ahora = kMiercoles + 12h;
    // In ATR mode a 24 s dial-up call is discarded, leaving the totals untouched. The same call
    // one minute later in manual mode is counted, both for the connection and in Hoy.
    ASSERT_TRUE(RegistraLlamada(registro, "Internet", kMiercoles + 11h, 24, ModoATR, ahora, r, error)) << error;
    EXPECT_TRUE(r.descartada);
    EXPECT_EQ(m.Guardada("Internet").NumeroLlamadas, 0);
    // In manual mode nothing is discarded.
    ASSERT_TRUE(RegistraLlamada(registro, "Internet", kMiercoles + 11h + 1min, 24, ModoManual, ahora, r, error));
    EXPECT_FALSE(r.descartada);
    EXPECT_EQ(m.Guardada("Internet").NumeroLlamadas, 1);
    EXPECT_EQ(m.Guardada("Hoy").NumeroLlamadas, 1);
}

TEST_F(Diferida, MientrasElProgramaTieneUnaLlamadaEnCursoNoSeAnotaOtra)
{
    // This marks a call in progress under the in-progress key. While that value is present, the
    // deferred entry is refused: the registry export is unchanged and no call file is created.
    m.p.Escribe(std::string(kClaveLlamadaEnCurso), "Conexion", "Internet");
    const std::string antes = ExportaRegedit(registro);
    EXPECT_FALSE(RegistraLlamada(registro, "Internet", kMiercoles + 11h, 405, std::nullopt, kMiercoles + 12h, r, error));
    EXPECT_THAT(error, HasSubstr("midiendo una llamada"));
    EXPECT_EQ(ExportaRegedit(registro), antes);
    EXPECT_FALSE(std::filesystem::exists(m.dir / "Internet.LOG"));
}

// The line is busy with one call at a time: a call that shares any second with one already in
// the connection's call file is refused and changes nothing; one that starts as the other ends
// is not.
TEST_F(Diferida, UnaLlamadaQueSeSolapaConOtraYaAnotadaSeRechaza)
{
    // The first call starts at 03:15:00 and lasts 62 min, so it ends at 04:17:00. Each row below
    // shares at least one second with it; the last starts at 04:16:59 and runs past 04:17:00.
    const FechaHora ahora = kMiercoles + 12h;
    ASSERT_TRUE(RegistraLlamada(registro, "Internet", kMiercoles + 3h + 15min, 62 * 60, ModoManual, ahora, r, error))
        << error;
    const std::string antes = ExportaRegedit(registro);
    const struct {
        FechaHora inicio;
        int duracion;
    } solapadas[] = {
        {kMiercoles + 4h, 60},                      // inside it
        {kMiercoles + 3h, 20 * 60},                 // across its start
        {kMiercoles + 3h, 2 * 3600},                // around it
        {kMiercoles + 4h + 16min + 59s, 60},        // its last second
    };
    for (const auto &c : solapadas) {
        EXPECT_FALSE(RegistraLlamada(registro, "Internet", c.inicio, c.duracion, ModoManual, ahora, r, error));
        // The error names the conflicting call with the date and times it was entered with.
        EXPECT_EQ(error, "la llamada coincide en el tiempo con otra de Internet ya anotada, del 14/01/1998 de "
                         "03:15:00 a 04:17:00");
    }
    // Refusals write nothing: the export matches and the call file keeps its 10 lines.
    EXPECT_EQ(ExportaRegedit(registro), antes);
    std::vector<std::string> lineas;
    std::error_code ec;
    ASSERT_TRUE(LeerLineas(m.dir / "Internet.LOG", lineas, ec));
    EXPECT_EQ(lineas.size(), 10u);

    // Touching calls are accepted. One starts at 04:17:00, exactly when the entered call ends, and
    // one runs 60 s from 03:14:00, ending at 03:15:00, exactly when it starts.
    EXPECT_TRUE(RegistraLlamada(registro, "Internet", kMiercoles + 4h + 17min, 60, ModoManual, ahora, r, error))
        << error;
    EXPECT_TRUE(RegistraLlamada(registro, "Internet", kMiercoles + 3h + 14min, 60, ModoManual, ahora, r, error))
        << error;
    // Another connection has a line of its own.
    EXPECT_TRUE(RegistraLlamada(registro, "Amiga", kMiercoles + 4h, 60, ModoManual, ahora, r, error)) << error;
}

TEST_F(Diferida, UnaLlamadaBBSTomaLaNegociacion)
{
    // The BBS call keeps the given start and its full 390 s in TiempoAcumulado, and charges the
    // same 4 steps that MidePrecio gives for 390 s.
    ASSERT_TRUE(RegistraLlamada(registro, "Amiga", kMiercoles + 11h, 390, std::nullopt, kMiercoles + 12h, r, error))
        << error;
    EXPECT_EQ(r.pasos, 4);
    EXPECT_EQ(r.inicio, kMiercoles + 11h);
    EXPECT_EQ(m.Guardada("Amiga").TiempoAcumulado, 390);
}

TEST_F(Diferida, SoloSeAnotanLlamadasDeConexionesDelUsuarioEmpezadasHoyYTerminadas)
{
    const FechaHora ahora = kMiercoles + 12h;
    // Each row breaks one rule. The first two give an unknown name and Telvim, a totals key, which
    // is refused as a connection. The next start is an hour before the test day, and 11:59 plus
    // 120 s ends at 12:01, after "now". In ATR mode 10 s is shorter than the 15 s negotiation.
    const struct {
        const char *conexion;
        FechaHora inicio;
        int duracion;
        std::optional<std::uint8_t> modo;
        const char *error;
    } casos[] = {
        {"Otra", kMiercoles + 11h, 60, std::nullopt, "conexión desconocida: Otra"},
        {"Telvim", kMiercoles + 11h, 60, std::nullopt, "conexión desconocida: Telvim"},
        {"Internet", kMiercoles - 1h, 60, std::nullopt, "la llamada ha de haber empezado hoy y haber terminado ya"},
        {"Internet", kMiercoles + 11h + 59min, 120, std::nullopt,
         "la llamada ha de haber empezado hoy y haber terminado ya"},
        {"Internet", kMiercoles + 11h, 10, ModoATR, "la duración no puede ser menor que la negociación (15 s)"},
    };
    const std::string antes = ExportaRegedit(registro);
    for (const auto &c : casos) {
        EXPECT_FALSE(RegistraLlamada(registro, c.conexion, c.inicio, c.duracion, c.modo, ahora, r, error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(ExportaRegedit(registro), antes);
}

// The orders as a user types them.
class OrdenesMedida : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test is skipped rather than failed when the command-line binary has not been built.
        if (!std::filesystem::exists(kTelvimarCli))
            GTEST_SKIP() << "telvimar-cli is not built";
    }
    // Runs the binary with the given arguments, keeps its standard output and error text for the
    // assertions, and returns its exit code.
    int Ejecuta(const QStringList &argumentos)
    {
        Salida resultado = EjecutaPrograma(kTelvimarCli, argumentos);
        salida = std::move(resultado.normal);
        errores = std::move(resultado.errores);
        return resultado.codigo;
    }

    DirectorioTemporal dir;
    std::string salida, errores;
};

TEST_F(OrdenesMedida, PrecioMuestraPasosEImporteYLosErroresDicenQueFalla)
{
    const QString hive = QString::fromStdString((dir / "registro.sqlite").string());
    std::ofstream(dir / "t.reg") << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Tarifas\\Normal"
                                    "\\LAV]\n\"t1\"=\"0;86400;2;180000;0;65280\"\n";
    // The regedit text is imported into the hive first. The precio run after it must give the same
    // 4 steps and 26,45 for 390 s at 10:00 as the library test.
    ASSERT_EQ(Ejecuta({"registro", "importar", QString::fromStdString((dir / "t.reg").string()), "--registro", hive}),
              0)
        << errores;
    EXPECT_EQ(Ejecuta({"precio", "--tarifa", "Normal", "--inicio", "1998-01-14 10:00:00", "--duracion", "390",
                       "--registro", hive}),
              0)
        << errores;
    EXPECT_THAT(salida, HasSubstr("Pasos:     4\nImporte:   26,45\n"));

    const struct {
        QStringList argumentos;
        int codigo;
        const char *error;
    } casos[] = {
        {{"precio", "--tarifa", "Otra", "--inicio", "1998-01-14 10:00:00", "--duracion", "1", "--registro", hive},
         1, "tarifa desconocida: Otra"},
        {{"precio", "--tarifa", "Normal", "--inicio", "1998-02-30 10:00:00", "--duracion", "1", "--registro", hive},
         2, "hora de inicio no válida"},
        {{"precio", "--tarifa", "Normal", "--inicio", "14/01/1998 10:00", "--duracion", "1", "--registro", hive},
         2, "hora de inicio no válida"},
        {{"precio", "--tarifa", "Normal", "--inicio", "-001-12-13 10:00:00", "--duracion", "1", "--registro", hive},
         2, "hora de inicio no válida"},
        {{"precio", "--tarifa", "Normal", "--inicio", "+998-01-14 10:00:00", "--duracion", "1", "--registro", hive},
         2, "hora de inicio no válida"},
        {{"precio", "--tarifa", "Normal", "--inicio", "0000-01-14 10:00:00", "--duracion", "1", "--registro", hive},
         2, "hora de inicio no válida"},
        {{"precio", "--tarifa", "Normal", "--inicio", "1998-01-14  1:00:00", "--duracion", "1", "--registro", hive},
         2, "hora de inicio no válida"},
        {{"precio", "--tarifa", "Normal", "--inicio", "1998-01-14 10:00:00", "--duracion", "-5"}, 2,
         "--duracion no válida"},
        {{"precio", "--tarifa", "Normal", "--duracion", "5"}, 2, "falta --inicio"},
        {{"llamada", "--conexion", "Nadie", "--inicio", "1998-01-14 10:00:00", "--duracion", "5", "--modo", "fax"},
         2, "modo desconocido: fax"},
        {{"llamada", "--conexion", "Nadie", "--inicio", "1998-01-14 10:00:00", "--duracion", "5", "--registro",
          hive},
         1, "la llamada ha de haber empezado hoy"},
    };
    // Exit code 1 marks a failure of the operation itself: an unknown tariff or a refused call.
    // Exit code 2 marks a bad command line: an impossible date, another date layout, a signed,
    // three-digit or zero year, an hour padded with a space, a negative duration, a missing
    // --inicio or an unknown mode. The last row gets the date error even though the connection
    // does not exist, so the date rule is reported first.
    for (const auto &c : casos) {
        EXPECT_EQ(Ejecuta(c.argumentos), c.codigo) << c.argumentos.join(' ').toStdString();
        EXPECT_THAT(errores, HasSubstr(c.error)) << c.argumentos.join(' ').toStdString();
    }
}

TEST_F(OrdenesMedida, LlamadaTerminaConErrorSiUnArchivoDeLlamadasSeRechaza)
{
    const QString hive = QString::fromStdString((dir / "registro.sqlite").string());
    std::filesystem::create_directory(dir / "Carpeta.LOG");
    const std::string raiz = "[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0";
    // The tariff is defined under LAV, SAB and DOM alike, and the connection's call file points at
    // the directory made above.
    std::ofstream(dir / "t.reg") << "REGEDIT4\n\n" << raiz << "\\Tarifas\\Normal\\LAV]\n\"t1\"=\"0;86400;2;180000;0;65280\"\n\n"
                                 << raiz << "\\Tarifas\\Normal\\SAB]\n\"t1\"=\"0;86400;2;180000;0;65280\"\n\n"
                                 << raiz << "\\Tarifas\\Normal\\DOM]\n\"t1\"=\"0;86400;2;180000;0;65280\"\n\n"
                                 << raiz << "\\Conexiones\\Carpeta]\n\"TipoConexion\"=\"5\"\n\"Tarifa\"=\"Normal\"\n"
                                 << "\"FicheroLog\"=\"" << (dir / "Carpeta.LOG").string() << "\"\n";
    ASSERT_EQ(Ejecuta({"registro", "importar", QString::fromStdString((dir / "t.reg").string()), "--registro", hive}),
              0)
        << errores;
    // A call of no length that began a moment ago, so that it is today's and over.
    const std::time_t ahora = std::time(nullptr);
    std::tm local {};
    char inicio[32];
    // Formats the local time as "YYYY-MM-DD HH:MM:SS", the layout that --inicio accepts.
    std::strftime(inicio, sizeof inicio, "%F %T", ::localtime_r(&ahora, &local));
    // With a length of 0 the call is over at once. The run must exit 1 and print both the folder
    // message and the summary that not everything was done, yet still print the 2 steps it
    // charged.
    EXPECT_EQ(Ejecuta({"llamada", "--conexion", "Carpeta", "--inicio", QString::fromUtf8(inicio), "--duracion",
                       "0", "--modo", "manual", "--registro", hive}),
              1)
        << salida << errores;
    EXPECT_THAT(errores, HasSubstr("sino una carpeta"));
    EXPECT_THAT(errores, HasSubstr("no se ha podido hacer todo"));
    EXPECT_THAT(salida, HasSubstr("Pasos:     2\n"));
}

TEST_F(OrdenesMedida, MatarlaAMitadDeUnaLlamadaNoDejaNadaDeEllaEnLosTotales)
{
    // A step every second, for hours of today: long enough to be killed in the middle.
    const FechaHora ahora = RelojSistema().Ahora();
    const Fecha hoy = floor<days>(ahora);
    // The call runs from midnight for up to 30000 s and ends at least 5 s before now. At 01:00:00
    // that gives 3600 − 5 = 3595, which is under 5000, so the test is skipped.
    const int duracion = std::min(static_cast<int>((ahora - hoy).count()) - 5, 30'000);
    if (duracion < 5'000)
        GTEST_SKIP() << "too close to midnight";
    const std::string ruta = "HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0";
    const std::string archivo = (dir / "Internet.LOG").string();
    std::string texto = "REGEDIT4\n\n[" + ruta + "\\Conexiones\\Internet]\n\"TipoConexion\"=\"4\"\n"
                        "\"Tarifa\"=\"Normal\"\n\"NumeroLlamadas\"=\"0\"\n\"Gasto\"=\"0\"\n\"FicheroLog\"=\"" +
                        archivo + "\"\n\n";
    for (const char *dia : {"LAV", "SAB", "DOM"})
        texto += "[" + ruta + "\\Tarifas\\Normal\\" + dia + "]\n\"t1\"=\"0;86400;0;1000;0;65280\"\n\n";
    const std::filesystem::path hive = dir / "registro.sqlite";
    // The hive holds only this connection, with 0 calls and 0 expense, and has no Telvim or Hoy
    // keys. That is why those keys read "<falta>" below if the call was not entered.
    prueba::PreparaRegistro(hive, texto);

    const year_month_day dia{hoy};
    char inicio[32];
    // Builds today's midnight in the layout that --inicio accepts.
    std::snprintf(inicio, sizeof inicio, "%04d-%02u-%02u 00:00:00", static_cast<int>(dia.year()),
                  static_cast<unsigned>(dia.month()), static_cast<unsigned>(dia.day()));
    QProcess proceso;
    proceso.start(QString::fromStdString(kTelvimarCli.string()),
                  {"llamada", "--conexion", "Internet", "--inicio", inicio, "--duracion", QString::number(duracion),
                   "--modo", "manual", "--registro", QString::fromStdString(hive.string())});
    // The call files are opened when the call starts.
    const auto limite = steady_clock::now() + 20s;
    // Polls for up to 20 s for the call file to appear, so the kill lands after the call has
    // started.
    while (!std::filesystem::exists(archivo) && steady_clock::now() < limite)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(std::filesystem::exists(archivo));
    // SIGKILL gives the process no chance to finish its work. The process must still be gone
    // within 10 s before the hive is read.
    EnviaSenal(proceso, SIGKILL);
    ASSERT_TRUE(proceso.waitForFinished(10000));

    std::string error;
    // The hive is reopened from disk, so the checks see only what the killed process had written.
    const auto registro = Registro::Abre(hive, error);
    ASSERT_TRUE(registro) << error;
    std::vector<std::string> lineas;
    std::error_code ec;
    ASSERT_TRUE(LeerLineas(archivo, lineas, ec));
    // The call is either entered whole or not at all. Whole means 10 lines, 1 call and the full
    // duration in every total. Not at all means Internet keeps its imported 0 calls and 0 expense,
    // and Telvim and Hoy are still absent.
    const bool anotada = lineas.size() == 10;
    for (const char *nombre : {"Internet", "Telvim", "Hoy"}) {
        const std::string clave = std::string("Conexiones\\") + nombre;
        const std::string llamadas = LeeTextoPrograma(*registro, clave, "NumeroLlamadas");
        EXPECT_EQ(llamadas, anotada ? "1" : nombre == std::string("Internet") ? "0" : "<falta>") << nombre;
        if (anotada) {
            EXPECT_EQ(LeeTextoPrograma(*registro, clave, "TiempoAcumulado"), std::to_string(duracion)) << nombre;
        } else if (nombre == std::string("Internet")) {
            EXPECT_EQ(LeeTextoPrograma(*registro, clave, "Gasto"), "0") << nombre;
        }
    }
}

} // namespace
