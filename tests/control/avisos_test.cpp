/*
 * Tests sounds and timed call alerts. TocaSonido plays a sound only when its "flag;file" setting
 * is enabled and names a file. The Aviso fixture loads a "Linea" connection in a given mode
 * through PreparaAviso and sets a one-minute alert on the loaded configuration. Tests queue dialog
 * answers and advance MotorPrueba second by second, then check the alerts shown, the sound played
 * and whether the call is still metered.
 */
#include "apoyo/motor_prueba.h"
#include "control/avisos.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace telvimar;
using namespace telvimar::prueba;
using namespace std::chrono;

namespace {

TEST(TocaSonido, SuenaSoloElSonidoActivoConSuArchivo)
{
    MotorPrueba m;
    // A non-zero flag before the semicolon enables the sound, whether -1 or 1; a zero, a
    // non-number, a missing file or an unknown type plays nothing.
    const struct {
        const char *ajuste;
        int tipo;
        std::vector<std::string> tocados;
    } casos[] = {
        {"-1;/s/inicio.wav", SonidoInicio, {"/s/inicio.wav"}},
        {"1;/s/inicio.wav", SonidoFin, {"/s/inicio.wav"}},
        {"0;/s/inicio.wav", SonidoInicio, {}},
        {"", SonidoAvisoLeve, {}},
        {"-1", SonidoInicio, {}},
        {"no;/s/inicio.wav", SonidoInicio, {}},
        {"-1;/s/inicio.wav", 5, {}},
        {"0;/s/x.wav", SonidoDespuesDe, {"/s/despues.wav"}},
    };
    for (const auto &c : casos) {
        Configuracion &cfg = m.ctx.Configuracion;
        // All three settings get the same string so each type reads it; the "after" sound is set
        // apart because it is a bare path with no flag, as the last case shows.
        cfg.SonidoInicio = cfg.SonidoFin = cfg.SonidoAvisoLeve = c.ajuste;
        cfg.SonidoDespuesDe = "/s/despues.wav";
        m.sonido.tocados.clear();
        TocaSonido(m.ctx, m.sonido, c.tipo);
        EXPECT_EQ(m.sonido.tocados, c.tocados) << c.ajuste << " " << c.tipo;
    }
}

TEST(TocaSonido, LaLlamadaSuenaAlEmpezarYAlTerminar)
{
    MotorPrueba m;
    m.Tarifa("Normal");
    m.NuevaConexion("Linea", TipoRAS, "Normal");
    m.Ajuste("General", "Modo", "0");
    m.Ajuste("General", "SonidoInicio", "-1;/s/hola.wav");
    m.Ajuste("General", "SonidoFin", "-1;/s/adios.wav");
    m.Arranca();
    m.control.IniciaControlLlamada();
    m.Segundos(2);
    m.control.DetenControlLlamada();
    EXPECT_EQ(m.sonido.tocados, (std::vector<std::string>{"/s/hola.wav", "/s/adios.wav"}));
}

// The time alert every minute of the call's clock.
void PreparaAviso(MotorPrueba &m, const char *modo, std::int16_t modoAviso, bool confirmar)
{
    m.Tarifa("Normal");
    m.NuevaConexion("Linea", TipoRAS, "Normal");
    // The mode goes into the hive before Arranca reads it; the alert fields are set on the loaded
    // configuration afterwards.
    m.Ajuste("General", "Modo", modo);
    m.Arranca();
    Configuracion &cfg = m.ctx.Configuracion;
    // 1 asks whether to repeat the alert; 2 with confirmation offers to hang up, but only in
    // dial-up mode "1", as the tests below show.
    cfg.AvisarDespuesDeModo = modoAviso;
    cfg.AvisarDespuesDeMs = 60000;
    cfg.SonidoDespuesDe = "/s/aviso.wav";
    cfg.ConfirmarDesconectar = confirmar;
}

class Aviso : public ::testing::Test {
protected:
    void Prepara(const char *modo, std::int16_t modoAviso, bool confirmar) { PreparaAviso(m, modo, modoAviso, confirmar); }

    // A dial-up call dialed by another program, metered from its authentication on.
    void LlamadaATR()
    {
        // The call is dialed outside the application, so only the ATR tick detects it, and the
        // clock starts ahead of the wall time.
        m.MarcaOtroPrograma("Linea");
        m.Segundos(3);
        EXPECT_TRUE(m.ctx.RelojEnMarcha);
    }

    const std::vector<Mensaje> &Avisos() { return m.p.dialogos.Mostrados(); }

    MotorPrueba m;
};

TEST_F(Aviso, ElAvisoSonoroLlegaCadaIntervaloHastaQueSeContestaNo)
{
    Prepara("0", 1, false);
    m.control.IniciaControlLlamada();
    // Two queued answers: Sí to the first alert asks for another, and No to the second stops them.
    m.p.dialogos.Responde(Boton::Si);
    m.p.dialogos.Responde(Boton::No);
    m.Segundos(60);
    EXPECT_TRUE(Avisos().empty()) << "at 01:00 the minute is reached, not passed";
    m.Segundo();
    // At 61 s the clock has passed the minute, so the first alert shows, together with its sound.
    ASSERT_EQ(Avisos().size(), 1u);
    const Mensaje &primero = Avisos()[0];
    EXPECT_EQ(primero.texto, "Han transcurrido 1 minutos desde que se inicio la llamada telefónica.\n"
                             "¿ Desea recibir de nuevo este aviso dentro de 1 minutos ?");
    EXPECT_EQ(primero.botones, Botones::SiNo);
    EXPECT_EQ(primero.icono, Icono::Aviso);
    EXPECT_EQ(primero.titulo, "Telvimar");
    EXPECT_TRUE(primero.modalSistema);
    EXPECT_EQ(m.sonido.tocados, std::vector<std::string>{"/s/aviso.wav"});
    m.Segundos(60);
    ASSERT_EQ(Avisos().size(), 2u);
    EXPECT_THAT(Avisos()[1].texto, ::testing::StartsWith("Han transcurrido 2 minutos"));
    m.Segundos(300);
    EXPECT_EQ(Avisos().size(), 2u) << "No stops the alerts of this call";
    EXPECT_TRUE(m.ctx.RelojEnMarcha);
}

TEST(AvisoDesconectar, FueraDelModoDeAccesoTelefonicoEsUnAvisoSonoro)
{
    for (const char *modo : {"0", "2"}) {
        MotorPrueba m;
        PreparaAviso(m, modo, 2, true);
        m.portadora.portadora = true;
        m.control.IniciaControlLlamada();
        // 80 s pass the one-minute mark once and stop short of the second, so exactly one alert is
        // expected.
        m.Segundos(80);
        ASSERT_EQ(m.p.dialogos.Mostrados().size(), 1u) << modo;
        EXPECT_EQ(m.p.dialogos.Mostrados()[0].botones, Botones::SiNo) << modo;
        EXPECT_EQ(m.sonido.tocados, std::vector<std::string>{"/s/aviso.wav"}) << modo;
        EXPECT_FALSE(m.ctx.Control.DesconectarAhora) << modo;
        EXPECT_TRUE(m.ctx.RelojEnMarcha) << modo;
    }
}

TEST_F(Aviso, ConConfirmacionSiCuelgaAlFinalDelMismoTick)
{
    Prepara("1", 2, true);
    LlamadaATR();  // the clock starts at 15 s: the first alert comes 15 s earlier
    m.p.dialogos.Responde(Boton::Si);
    // Because of the clock's head start, 46 s after LlamadaATR is already enough to pass the
    // minute.
    m.Segundos(45);
    EXPECT_TRUE(Avisos().empty());
    m.Segundo();
    ASSERT_EQ(Avisos().size(), 1u);
    const Mensaje &pregunta = Avisos()[0];
    EXPECT_EQ(pregunta.texto,
              "Han transcurrido 1 minutos desde que se inicio la llamada telefónica.\n¿ Desea desconectar ?\n(Pulse Si "
              "para desconectar Ahora,\nPulse No para recibir de nuevo este aviso dentro de 1 minutos,\nPulse Cancelar "
              "para no recibir más este aviso).");
    EXPECT_EQ(pregunta.botones, Botones::SiNoCancelar);
    EXPECT_EQ(pregunta.botonPorDefecto, 2);
    // The confirming question plays no alert sound.
    EXPECT_TRUE(m.sonido.tocados.empty());
    EXPECT_TRUE(m.ConexionesActivas().empty()) << "hung up in the same tick";
    m.Segundo();
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
}

TEST_F(Aviso, ConConfirmacionNoVuelveAPreguntarYCancelarDejaDePreguntar)
{
    Prepara("1", 2, true);
    LlamadaATR();
    m.p.dialogos.Responde(Boton::No);
    m.p.dialogos.Responde(Boton::Cancelar);
    // 46 s reach the first alert, answered No; 60 more reach the second, answered Cancelar; the
    // 180 s after that bring none.
    m.Segundos(46);
    m.Segundos(60);
    ASSERT_EQ(Avisos().size(), 2u);
    m.Segundos(180);
    EXPECT_EQ(Avisos().size(), 2u);
    EXPECT_TRUE(m.ctx.RelojEnMarcha);
}

TEST_F(Aviso, SinConfirmacionCuelgaSinDecirNada)
{
    Prepara("1", 2, false);
    LlamadaATR();
    m.Segundos(46);
    // Without confirmation, reaching the minute hangs up silently.
    m.Segundo();
    EXPECT_TRUE(Avisos().empty());
    EXPECT_TRUE(m.sonido.tocados.empty());
    EXPECT_FALSE(m.ctx.RelojEnMarcha);
}

TEST_F(Aviso, UnIntervaloDeCeroNoAvisaNunca)
{
    Prepara("0", 1, false);
    // A zero interval turns the alerts off however long the call runs.
    m.ctx.Configuracion.AvisarDespuesDeMs = 0;
    m.control.IniciaControlLlamada();
    m.Segundos(10);
    EXPECT_TRUE(Avisos().empty());
}

} // namespace
