/*
 * Drives dial-up calls through the call controller tick by tick and checks what each call leaves
 * in the hive, the two call files and the main window. Each test gets a MotorPrueba whose
 * simulated clock starts as another program dials; Segundo and Segundos move that clock and run
 * the tick, so every time below is a clock reading. A call is detected three ticks after the dial,
 * its meter is backdated 15 s and starts with two charged steps, and each further step falls due
 * 180 s after the previous one, counted from the backdated start. The last test drives further
 * ticks from inside the display hook of a message the tick raised.
 */
#include "apoyo/limite_archivo.h"
#include "apoyo/motor_prueba.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "util/telefono.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace telvimar;
using namespace telvimar::prueba;
using namespace std::chrono;

namespace {

// Day the simulated clock runs on; expected start times are this day plus a time of day.
constexpr local_days kMiercoles{year{1998} / 1 / 14};

// The dial-up connection "Internet" and the period "Telvim", each with its call file, and "Hoy".
void PreparaConexiones(MotorPrueba &m)
{
    m.Tarifa("Normal");
    // The dial-up connection gets its own call file in the test directory, so each test reads
    // files it alone wrote.
    m.NuevaConexion("Internet", TipoRAS, "Normal", (m.dir / "Internet.LOG").string());
    ASSERT_TRUE(CrearConexion(m.ctx, "Telvim", TipoPeriodo));
    ASSERT_TRUE(CrearConexion(m.ctx, "Hoy", TipoHoy));
    // Telvim's call file is set in the hive before Arranca runs.
    m.Ajuste("Conexiones\\Telvim", "FicheroLog", (m.dir / "Telvim.LOG").string());
    m.Arranca();
}

// The road of one dial-up call, from a dial by another program to the line dropping: the
// simulated network, the hive and the call files are real; only the clock and the window are not.
class LlamadaATR : public ::testing::Test {
protected:
    void SetUp() override { PreparaConexiones(m); }

    // Another program dials "Internet" at 10:00:00; the handle is kept to drop that line later.
    HandleRAS Marca() { return m.MarcaOtroPrograma("Internet"); }

    // A failed read is reported through EXPECT, so the test goes on with whatever lines came back.
    std::vector<std::string> Lineas(const char *archivo)
    {
        std::vector<std::string> lineas;
        std::error_code error;
        EXPECT_TRUE(LeerLineas(m.dir / archivo, lineas, error)) << error.message();
        return lineas;
    }

    MotorPrueba m;
};

TEST_F(LlamadaATR, SeMideDesdeLaAutenticacionHastaQueCaeLaLinea)
{
    // At every charged step the hive already holds the totals the list shows.
    int comprobados = 0;
    m.sup.alPonerCelda = [&](SuperficiePrincipal::Fila fila, SuperficiePrincipal::Columna columna) {
        // Skips the two steps charged at the start and every cell but the connection row's cost,
        // so only later charged steps are counted.
        if (!m.ctx.RelojEnMarcha || m.ctx.PasosLlamada <= 2 || fila != SuperficiePrincipal::Fila::Conexion || columna != SuperficiePrincipal::Gasto)
            return;
        ++comprobados;
        EXPECT_NEAR(m.Guardada("Internet").Gasto, m.ctx.ConexionActual.Gasto, 0.005);
        EXPECT_NEAR(m.Guardada("Telvim").Gasto, m.ctx.ConexionPeriodo.Gasto, 0.005);
        EXPECT_NEAR(m.Guardada("Hoy").Gasto, m.ctx.ConexionHoy.Gasto, 0.005);
    };
    // Cleared so that the first and last Semaforo events checked below come from this call alone.
    m.sup.sucesos.clear();
    const HandleRAS h = Marca();  // 10:00:00
    m.Segundos(2);
    EXPECT_FALSE(m.ctx.RelojEnMarcha) << "still dialing";
    m.Segundo();                  // 10:00:03, authenticating
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.ctx.Control.Semaforo, 1);
    EXPECT_EQ(m.ctx.ConexionActual.Nombre, "Internet");
    EXPECT_EQ(m.sup.captionInicio, "Desconectar");
    // 10:00:03 at detection, less the 15 s backdating, gives 09:59:48.
    EXPECT_EQ(m.ctx.InicioLlamada, kMiercoles + 9h + 59min + 48s);
    EXPECT_EQ(m.sup.textoReloj, "00:00:15");
    EXPECT_EQ(m.ctx.PasosLlamada, 2);
    EXPECT_EQ(m.sonido.tocados, std::vector<std::string>{}) << "no start sound is set";
    m.Segundos(2);
    EXPECT_EQ(m.ctx.Control.Semaforo, 1);
    m.Segundo();                  // 10:00:06, connected
    EXPECT_EQ(m.ctx.Control.Semaforo, 2);

    // The first further step falls one cycle after the backdated start: 165 s after detection.
    m.Segundos(162);
    EXPECT_EQ(m.ctx.PasosLlamada, 2);
    m.Segundo();
    EXPECT_EQ(m.ctx.PasosLlamada, 3);
    m.Segundos(180);
    EXPECT_EQ(m.ctx.PasosLlamada, 4);
    // Steps 3 and 4, each checked once against the hive.
    EXPECT_EQ(comprobados, 2);

    m.Segundos(43);               // 10:06:32
    m.CortaLinea(h);
    m.Segundo();                  // 10:06:33: the line is down
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.ctx.Control.Semaforo, 0);
    EXPECT_EQ(m.sup.captionInicio, "Conectar");
    // 15 s of backdating plus the 390 s from 10:00:03 to 10:06:33, 405 s in all.
    EXPECT_EQ(m.ctx.DuracionLlamadaMs, 15000 + 390000);
    EXPECT_EQ(m.sup.Sucesos("Semaforo").front(), "Semaforo 1");
    EXPECT_EQ(m.sup.Sucesos("Semaforo").back(), "Semaforo 0");

    for (const char *nombre : {"Internet", "Telvim", "Hoy"}) {
        const Conexion c = m.Guardada(nombre);
        EXPECT_EQ(c.NumeroLlamadas, 1) << nombre;
        EXPECT_EQ(c.TiempoAcumulado, 405) << nombre;
        // 4 steps at 6.612 each give 26.448, written as 26,45 in the files.
        EXPECT_NEAR(c.Gasto, 26.448, 0.005) << nombre;
        EXPECT_EQ(c.UltimaConexion, kMiercoles + 9h + 59min + 48s) << nombre;
    }
    for (const char *archivo : {"Internet.LOG", "Telvim.LOG"}) {
        const auto lineas = Lineas(archivo);
        // Nine header lines come before the call's line; the header's fields hold the steps,
        // calls, time and cost of the file.
        ASSERT_EQ(lineas.size(), 10u) << archivo;
        EXPECT_EQ(lineas[9], "Internet    Normal        14/01/1998 09:59:48 10:06:33 00:06:45     4     26,45")
            << archivo;
        EXPECT_EQ(Columnas(lineas[2], 24, 11), "          4") << archivo;
        EXPECT_EQ(Columnas(lineas[3], 26, 9), "        1") << archivo;
        EXPECT_EQ(Columnas(lineas[4], 24, 11), "   00:06:45") << archivo;
        EXPECT_EQ(Columnas(lineas[5], 24, 11), "      26,45") << archivo;
    }
    // The list shows the totals as they are now.
    EXPECT_EQ(m.sup.filas.conexiones.at(0).celdas.gasto, "     26,45");
}

TEST_F(LlamadaATR, UnaLlamadaCortaSeDescartaYDejaCadaTotalComoEstaba)
{
    const HandleRAS primera = Marca();
    m.Segundos(3);
    // Sixty more seconds keep the first call above the 25 s limit, so it is recorded.
    m.Segundos(60);
    m.CortaLinea(primera);
    m.Segundo();
    ASSERT_FALSE(m.ctx.RelojEnMarcha);
    // A few idle ticks after the first call ends, before the second dial.
    m.Segundos(5);  // the dropped line is gone
    const Conexion antes[] = {m.Guardada("Internet"), m.Guardada("Telvim"), m.Guardada("Hoy")};
    const auto lineasAntes = Lineas("Internet.LOG");

    const HandleRAS segunda = Marca();
    m.Segundos(3);
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.ctx.ConexionActual.NumeroLlamadas, 2);
    m.Segundos(8);
    m.CortaLinea(segunda);
    // Detection at 3 s after the dial and the hang-up seen at 12 s leave 9 s metered.
    m.Segundo();  // 15 + 9 = 24 seconds: below 25
    ASSERT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_EQ(m.ctx.DuracionLlamadaMs, 24000);

    const Conexion despues[] = {m.Guardada("Internet"), m.Guardada("Telvim"), m.Guardada("Hoy")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(despues[i].NumeroLlamadas, antes[i].NumeroLlamadas) << i;
        EXPECT_EQ(despues[i].Gasto, antes[i].Gasto) << i;
        EXPECT_EQ(despues[i].TiempoAcumulado, antes[i].TiempoAcumulado) << i;
        EXPECT_EQ(despues[i].UltimaConexion, antes[i].UltimaConexion) << i;
    }
    // Discarding the call also takes back the count raised to 2 at detection.
    EXPECT_EQ(m.ctx.ConexionActual.NumeroLlamadas, 1);
    EXPECT_EQ(Lineas("Internet.LOG"), lineasAntes);
}

TEST_F(LlamadaATR, UnaLlamadaDeVeinteSegundosSeGuardaPorqueCuentaLaNegociacion)
{
    const HandleRAS h = Marca();
    m.Segundos(3);
    m.Segundos(19);
    m.CortaLinea(h);
    m.Segundo();
    // 3 + 19 + 1 = 23 s after the dial is 20 s metered; with 15 s backdated it reaches 35 s, at
    // least 25, so it is kept.
    EXPECT_EQ(m.sup.textoReloj, "00:00:35");
    EXPECT_EQ(m.Guardada("Internet").NumeroLlamadas, 1);
    EXPECT_EQ(Lineas("Internet.LOG").size(), 10u);
}

TEST_F(LlamadaATR, ConActualizarCadaPasoLaPrimeraLineaYaMuestraLaNegociacion)
{
    // With this set, the call's line is written at detection and rewritten at each step.
    m.ctx.Configuracion.ActLogsCadaPaso = true;
    const HandleRAS h = Marca();
    m.Segundos(3);
    auto lineas = Lineas("Internet.LOG");
    ASSERT_EQ(lineas.size(), 10u);
    // Written at detection, before any further step.
    EXPECT_EQ(Columnas(lineas[9], 56, 8), "00:00:15");
    m.Segundos(166);  // the third step
    lineas = Lineas("Internet.LOG");
    // 10:00:03 to 10:02:49 is 166 s; with the 15 s backdated that is 181 s, shown with step 3.
    EXPECT_EQ(Columnas(lineas[9], 56, 14), "00:03:01     3");
    m.CortaLinea(h);
    m.Segundo();
    EXPECT_EQ(Lineas("Internet.LOG").size(), 10u) << "the final line replaces the interim one";
}

TEST_F(LlamadaATR, DesconectarCuelgaYLaLlamadaTerminaEnElTickSiguiente)
{
    Marca();
    m.Segundos(6);
    ASSERT_TRUE(m.ctx.RelojEnMarcha);
    // The button hangs up at once, but the meter is stopped by the tick.
    m.control.cmdInicio_Click();
    EXPECT_TRUE(m.ctx.RelojEnMarcha) << "the meter stops on the next tick, not at once";
    EXPECT_TRUE(m.ConexionesActivas().empty());
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
}

TEST_F(LlamadaATR, LosProgramasSeLanzanEnElQuintoTickConectado)
{
    int lanzados = 0;
    m.control.Ganchos().LanzaProgramasAlConectar = [&] { ++lanzados; };
    Marca();
    // Connected ticks fall at 10:00:06, 07, 08, 09 and 10, so the fifth comes with the Segundo
    // below.
    m.Segundos(6);  // connected from 10:00:06
    m.Segundos(3);
    EXPECT_EQ(lanzados, 0);
    EXPECT_THAT(m.sup.Sucesos("AlConectar"), ::testing::IsEmpty());
    m.Segundo();
    EXPECT_EQ(lanzados, 1);
    EXPECT_THAT(m.sup.Sucesos("AlConectar"), ::testing::SizeIs(1));
    m.Segundos(10);
    EXPECT_EQ(lanzados, 1);
}

TEST_F(LlamadaATR, UnaEntradaSinConexionPreguntaYSiNoSeAceptaApagaLaDeteccion)
{
    // The sound expected to play is the path after the ';'.
    m.ctx.Configuracion.SonidoAvisoLeve = "-1;/sonidos/aviso.wav";
    m.MarcaOtroPrograma("Desconocida");
    // The answer is queued before the question shows, and is given when it does.
    m.p.dialogos.Responde(Boton::No);
    m.Segundos(3);
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    ASSERT_EQ(m.p.dialogos.Mostrados().size(), 1u);
    const Mensaje &pregunta = m.p.dialogos.Mostrados()[0];
    EXPECT_EQ(pregunta.texto, "No puede controlar automáticamente el Acceso telefónico a Redes\npara la conexión "
                              "Desconocida\nporque no se ha configurado para Telvimar.\n\n¿Desea iniciar el "
                              "asistente de Conexiones?");
    EXPECT_EQ(pregunta.titulo, "Conexion no existente");
    EXPECT_EQ(pregunta.botones, Botones::SiNoCancelar);
    EXPECT_EQ(pregunta.icono, Icono::Error);
    EXPECT_TRUE(pregunta.modalSistema);
    EXPECT_EQ(m.sonido.tocados, std::vector<std::string>{"/sonidos/aviso.wav"});
    EXPECT_FALSE(m.ctx.Control.HabilitarControlLlamadas);
    EXPECT_FALSE(m.sup.controlHabilitado);
    EXPECT_EQ(m.ctx.Control.Semaforo, 1) << "the light stays as it was";
}

TEST_F(LlamadaATR, SiEnElTexto5012AbreElAsistenteSobreLaEntrada)
{
    std::vector<std::string> asistente;
    // Records the entry the wizard would open on.
    m.control.Ganchos().AbreAsistente = [&](const std::string &entrada) { asistente.push_back(entrada); };
    m.MarcaOtroPrograma("Desconocida");
    m.p.dialogos.Responde(Boton::Si);
    m.Segundos(3);
    EXPECT_EQ(asistente, std::vector<std::string>{"Desconocida"});
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
    EXPECT_TRUE(m.ctx.Control.HabilitarControlLlamadas);
}

// A message the tick raises with a call in progress, and what makes the tick raise it.
struct MensajeDelTick {
    const char *nombre;
    const char *texto;  // part of the message's text
    // Sets up the engine so that the tick raises this message during the call.
    std::function<void(MotorPrueba &)> prepara;
    bool archivoLleno = false;  // the connection's call file cannot grow
};

// The ticks go on under a message the tick raised: while it is up the call is metered, a step
// falls due on time, and the hang-up stops the clock there; once it is answered the call is
// written as long as it lasted, and nothing is charged for the time after the hang-up.
TEST_F(LlamadaATR, BajoUnMensajeDelTickSeSigueMidiendoYSeVeElCuelgue)
{
    // The three cases: a missing program to launch, a time warning after 60 s, and a call file
    // that cannot grow.
    const MensajeDelTick casos[] = {
        {"programa a lanzar", "no existe",
         [](MotorPrueba &m) {
             m.control.Ganchos().LanzaProgramasAlConectar = [&m] {
                 Avisa(m.ctx.Dialogos, "El Archivo /no/existe no existe", Icono::Aviso);
             };
         }},
        {"aviso de tiempo", "minutos",
         [](MotorPrueba &m) {
             m.ctx.Configuracion.AvisarDespuesDeModo = 1;
             m.ctx.Configuracion.AvisarDespuesDeMs = 60000;
         }},
        {"error del archivo de llamadas", "grabar", [](MotorPrueba &m) { m.ctx.Configuracion.ActLogsCadaPaso = true; },
         true},
    };
    for (const MensajeDelTick &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A fresh engine per case, hiding the fixture's one, so no case sees another's hive or
        // files.
        MotorPrueba m;
        PreparaConexiones(m);
        caso.prepara(m);
        std::unique_ptr<LimiteTamanoArchivo> lleno;
        if (caso.archivoLleno) {
            // Larger than the hive, which must still grow.
            auto archivo = AbrirArchivoLlamadas(m.ctx, (m.dir / "Internet.LOG").string(), m.ctx.ConexionActual);
            ASSERT_TRUE(archivo);
            // 50,000 empty lines after the header make the call file far larger than the hive; the
            // size limit taken from it stops this file growing while the hive still can.
            for (int i = 0; i < 50'000; ++i)
                ASSERT_FALSE(archivo->EscribirLineaEn(kLineasCabecera + 1 + i, ""));
            archivo.reset();
            lleno = std::make_unique<LimiteTamanoArchivo>(
                static_cast<rlim_t>(std::filesystem::file_size(m.dir / "Internet.LOG")));
        }

        const HandleRAS h = m.MarcaOtroPrograma("Internet");
        bool visto = false;
        std::int32_t alColgar = 0;
        // Runs while the message is on display, so the ticks it drives are nested inside the tick
        // that raised it; only the first matching message is handled.
        m.p.dialogos.AlMostrar = [&](const Mensaje &mensaje) {
            if (visto || mensaje.texto.find(caso.texto) == std::string::npos)
                return;
            visto = true;
            // Lifts the size limit so later writes can succeed.
            lleno.reset();
            const auto transcurrido = [&m] {
                // Milliseconds since the call clock's start, compared with the meter and, later,
                // the call's duration.
                return static_cast<std::int32_t>(m.ctx.Reloj.Tick() - m.ctx.RelojLlamada.HoraInicialLong());
            };
            for (int i = 0; i < 200; ++i) {
                m.p.reloj.Avanza(seconds{1});
                m.control.Tick();
            }
            EXPECT_EQ(m.ctx.RelojLlamada.HoraActualLong(), transcurrido()) << "the clock goes on";
            EXPECT_EQ(m.ctx.PasosLlamada, 3) << "the step due at 00:03:00 is charged on time";
            m.CortaLinea(h);
            m.p.reloj.Avanza(seconds{1});
            m.control.Tick();
            alColgar = transcurrido();
            EXPECT_EQ(m.ctx.RelojLlamada.HoraActualLong(), alColgar) << "stopped at the hang-up";
            for (int i = 0; i < 150; ++i) {
                m.p.reloj.Avanza(seconds{1});
                m.control.Tick();
            }
            EXPECT_EQ(m.ctx.RelojLlamada.HoraActualLong(), alColgar);
            EXPECT_EQ(m.ctx.PasosLlamada, 3) << "nothing charged after the hang-up";
        };
        // Seventy ticks are enough for each case's message to show; the hook does its work inside
        // them.
        m.Segundos(70);
        // Cleared so the tick that ends the call runs without the hook.
        m.p.dialogos.AlMostrar = nullptr;
        lleno.reset();
        ASSERT_TRUE(visto);
        m.Segundo();
        EXPECT_FALSE(m.ctx.RelojEnMarcha);
        EXPECT_EQ(m.ctx.DuracionLlamadaMs, alColgar);
        EXPECT_EQ(m.ctx.PasosLlamada, 3);
        const Conexion guardada = m.Guardada("Internet");
        // alColgar is in milliseconds; the hive holds whole seconds.
        EXPECT_EQ(guardada.TiempoAcumulado, alColgar / 1000);
        // Three steps at 6.612 each.
        EXPECT_NEAR(guardada.Gasto, 3 * 6.612, 0.005);
        std::vector<std::string> lineas;
        std::error_code error;
        // The period's file must hold one call line whose duration is alColgar and whose steps are
        // 3.
        ASSERT_TRUE(LeerLineas(m.dir / "Telvim.LOG", lineas, error)) << error.message();
        ASSERT_EQ(lineas.size(), 10u);
        EXPECT_EQ(Columnas(lineas[9], 56, 14), FormatoHHMMSS(alColgar) + "     3");
    }
}

} // namespace
