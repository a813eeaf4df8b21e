/*
 * Runs the voice dialer end to end. Each test sets hooks on the fixture that drive the dialer
 * window (alMarcador) and the call-status window (alEstado). Conecta then opens the connection
 * "Casa". VentanasLinea passes each modal window to Ejecuta, which calls the matching hook and
 * returns the window's result. The modem is a pseudo-terminal reached through TELVIMAR_COM2. Each
 * pause the dialer takes moves the manual clock 100 ms and collects what the modem has read so
 * far. The tests then check the AT commands sent, whether the call is metered, and what was stored
 * or shown in a warning.
 */
#include "apoyo/motor_prueba.h"
#include "apoyo/modem_simulado.h"
#include "dialup/marcado.h"
#include "line/marcador.h"
#include "records/conexiones.h"
#include "ui/frmEstadoLlamada.h"
#include "ui/frmMarcadorTelefono.h"
#include "ui/ventanaslinea.h"
#include "util/textos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <functional>
#include <utility>
#include <unistd.h>

namespace telvimar {
namespace {

using namespace std::chrono_literals;

// The voice dialer opened by Conectar on a voice connection, with a pseudo-terminal as the
// modem on COM2 and the whole engine over a real hive. The modal windows run here, and the
// modem's pauses move the manual clock.
class MarcadorVoz : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two tariffs, so the tariff combo has a second entry to pick; "Normal" is the one the
        // voice connection is created with.
        m.Tarifa("Normal");
        m.Tarifa("Reducida");
        ASSERT_TRUE(CrearConexion(ctx, "Telvim", TipoPeriodo));
        ASSERT_TRUE(CrearConexion(ctx, "Hoy", TipoHoy));
        m.Ajuste("Conexiones\\Telvim", "FicheroLog", (m.dir / "Telvim.LOG").string());
        m.NuevaConexion("Casa", TipoVoz, "Normal", (m.dir / "Casa.LOG").string());
        // Mode 0 and port 2 make the engine start outside dial-up mode, and on the COM2 that the
        // environment points at the pseudo-terminal.
        m.Ajuste("General", "Modo", "0");
        m.Ajuste("General", "PuertoCOM", "2");
        m.Arranca();
        ASSERT_FALSE(m.monitor.HayATR());
        // Keeps one descriptor on the slave side open for the whole test; TearDown closes it.
        esclavo_ = ::open(pty.Esclavo().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        // Each dialer pause appends what the modem has read to recibido and advances the manual
        // clock, so waits finish without real time passing.
        ventanas.FijaPausa([this] {
            recibido += pty.Recibido();
            m.p.reloj.Avanza(100ms);
        });
        ventanas.Une(m.control, ganchosMarcado, nullptr);
    }
    void TearDown() override { ::close(esclavo_); }

    void Conecta()
    {
        ASSERT_TRUE(ActivaConexion(ctx, "Casa"));
        m.control.Conectar(ctx.ConexionActual);
    }

    int Ejecuta(QDialog &dialogo)
    {
        dialogo.show();
        if (auto *marcador = qobject_cast<frmMarcadorTelefono *>(&dialogo))
            alMarcador(*marcador);
        else if (auto *estado = qobject_cast<frmEstadoLlamada *>(&dialogo)) {
            // Splits the modem traffic at the moment the call rings. Everything sent before
            // ringing goes to recibidoAlSonar, and recibido is emptied. After that, pty.Recibido()
            // holds only what came later, e.g. "ATH\rATZ\r" once the window closes.
            recibidoAlSonar = std::exchange(recibido, {}) + pty.Recibido();
            alEstado(*estado);
        } else
            ADD_FAILURE() << "unexpected dialog " << dialogo.objectName().toStdString();
        // By now the hook has clicked a button that closes the window, so the window's result code
        // is what VentanasLinea acts on.
        return dialogo.result();
    }

    prueba::MotorPrueba m;
    // No dial-up service to dial through (NetworkManager is not there): numbers go to the modem.
    prueba::VariableEntorno sinATR{"TELVIMAR_RAS", "networkmanager"};
    Contexto &ctx = m.ctx;
    prueba::ModemSimulado pty;
    // Declared after pty because its initializer reads the pty's slave path; members are built in
    // declaration order.
    prueba::VariableEntorno com2{"TELVIMAR_COM2", pty.Esclavo().c_str()};
    GanchosMarcado ganchosMarcado;
    // Modal windows are not exec'd. They are shown and handled synchronously by Ejecuta.
    VentanasLinea ventanas{ctx, m.monitor, [this](QDialog &d, QWidget *) { return Ejecuta(d); }};
    // Default hook: dial whatever the field holds.
    std::function<void(frmMarcadorTelefono &)> alMarcador = [](frmMarcadorTelefono &f) { f.cmdMarcar()->click(); };
    std::function<void(frmEstadoLlamada &)> alEstado;
    std::string recibidoAlSonar;
    // What the modem received during the pauses, as it answered.
    std::string recibido;

private:
    int esclavo_ = -1;
};

TEST_F(MarcadorVoz, ElTecladoEscribeEnElNumeroYMarcarSoloSeHabilitaConNumero)
{
    bool visto = false;
    alMarcador = [&](frmMarcadorTelefono &f) {
        visto = true;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Marcador"));
        EXPECT_EQ(f.txtNumeroTelefono()->text(), QString());
        EXPECT_FALSE(f.cmdMarcar()->isEnabled());
        EXPECT_TRUE(f.cmdMarcar()->isDefault());
        ASSERT_EQ(f.cboTarifa()->count(), 2);
        EXPECT_EQ(f.cboTarifa()->itemText(0), QStringLiteral("Normal"));
        EXPECT_EQ(f.cboTarifa()->itemText(1), QStringLiteral("Reducida"));
        EXPECT_EQ(f.cboTarifa()->currentText(), QStringLiteral("Normal"));
        EXPECT_TRUE(f.optMarcarPor(0)->isChecked());
        const char *captions[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "#"};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(f.cmdNumero(i)->text(), QString::fromLatin1(captions[i]));

        // Keys 9, 1, 10 and 11 carry "9", "1", "*" and "#", giving "91*#".
        for (int i : {9, 1, 10, 11})
            f.cmdNumero(i)->click();
        EXPECT_EQ(f.txtNumeroTelefono()->text(), QStringLiteral("91*#"));
        EXPECT_TRUE(f.cmdMarcar()->isEnabled());
        // At the caret, as typed.
        f.txtNumeroTelefono()->setCursorPosition(1);
        // With the caret after the first digit, "5" lands between 9 and 1, giving "951*#".
        f.cmdNumero(5)->click();
        EXPECT_EQ(f.txtNumeroTelefono()->text(), QStringLiteral("951*#"));
        // The connection's number follows the field as it is typed, before anything is dialed.
        EXPECT_EQ(ctx.ConexionActual.NumeroTelefono, "951*#");

        f.txtNumeroTelefono()->clear();
        EXPECT_FALSE(f.cmdMarcar()->isEnabled());
        EXPECT_EQ(ctx.ConexionActual.NumeroTelefono, "951*#") << "an empty field keeps the last number";
        // Rejecting the dialer sends nothing to the modem and starts no clock, as checked below.
        f.reject();
    };
    Conecta();
    EXPECT_TRUE(visto);
    EXPECT_EQ(pty.Recibido(), "");
    EXPECT_FALSE(ctx.RelojEnMarcha);
}

// Hablar meters the call and stores the number and tariff chosen; Colgar meters nothing and
// leaves them only in memory. Either way the modem hangs up once the window closes.
TEST_F(MarcadorVoz, HablarMideYGuardaColgarNoYAmbosCuelganElModem)
{
    const Conexion antes = m.Guardada("Casa");
    // Colgar runs first on the same fixture, so Hablar then starts with the clock stopped and the
    // stored connection still unchanged.
    for (const bool hablar : {false, true}) {
        SCOPED_TRACE(hablar ? "Hablar" : "Colgar");
        alMarcador = [](frmMarcadorTelefono &f) {
            f.txtNumeroTelefono()->setText(QStringLiteral("912345678"));
            f.cboTarifa()->setCurrentIndex(1);
            // Option 1 makes the modem dial with ATDP; the default used in the other tests dials
            // with ATDT.
            f.optMarcarPor(1)->click();
            f.cmdMarcar()->click();
        };
        alEstado = [&](frmEstadoLlamada &e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Estado de la llamada"));
            (hablar ? e.cmdHablar() : e.cmdColgar())->click();
        };
        Conecta();
        EXPECT_EQ(recibidoAlSonar, "ATZ\rATDP912345678\r");
        EXPECT_EQ(pty.Recibido(), "ATH\rATZ\r");
        EXPECT_EQ(ctx.RelojEnMarcha, hablar);
        EXPECT_EQ(ctx.Configuracion.MarcarPor, 1);
        EXPECT_EQ(ctx.ConexionActual.NumeroTelefono, "912345678");
        EXPECT_EQ(ctx.ConexionActual.NombreTarifa, "Reducida");
        const Conexion guardada = m.Guardada("Casa");
        // Colgar leaves the stored number as it was before the loop; only Hablar writes the chosen
        // one.
        EXPECT_EQ(guardada.NumeroTelefono, hablar ? "912345678" : antes.NumeroTelefono);
        EXPECT_EQ(guardada.NombreTarifa, hablar ? "Reducida" : "Normal");
    }
    // The call goes on through the telephone until the user stops it.
    m.Segundos(30);
    EXPECT_TRUE(ctx.RelojEnMarcha);
    m.control.cmdInicio_Click();
    EXPECT_FALSE(ctx.RelojEnMarcha);
    // Only the Hablar call counts, so the total is 1 and not 2.
    EXPECT_EQ(m.Guardada("Casa").NumeroLlamadas, 1);
}

// With no dial-up connection to follow, the tick of dial-up mode leaves a voice call running.
TEST_F(MarcadorVoz, EnModoAccesoTelefonicoLaLlamadaDeVozSigueHastaQueElUsuarioLaPara)
{
    // The engine is switched to dial-up mode before the voice call, so the mode's periodic tick
    // runs during it.
    m.control.Modo(ModoATR);
    ASSERT_EQ(m.control.Modo(), ModoATR);
    alMarcador = [](frmMarcadorTelefono &f) {
        f.txtNumeroTelefono()->setText(QStringLiteral("912345678"));
        f.cmdMarcar()->click();
    };
    alEstado = [](frmEstadoLlamada &e) { e.cmdHablar()->click(); };
    Conecta();
    ASSERT_TRUE(ctx.RelojEnMarcha);
    m.Segundos(30);
    EXPECT_TRUE(ctx.RelojEnMarcha);
    m.control.cmdInicio_Click();
    EXPECT_FALSE(ctx.RelojEnMarcha);
}

// What the modem answers, or a number it cannot be given, is told; nothing rings or is metered.
TEST_F(MarcadorVoz, UnaLlamadaQueNoSaleDiceLoQueLePasa)
{
    const struct {
        std::string numero, marcado, texto, recibido;
    } casos[] = {
        {"912345678", "BUSY", "La línea está ocupada. El módem responde: BUSY", "ATZ\rATDT912345678\r"},
        {"912345678", "NO DIALTONE", "No hay tono de marcado. El módem responde: NO DIALTONE", "ATZ\rATDT912345678\r"},
        {"91 ABC", "", "No se puede marcar ese número: el número solo puede llevar cifras, *, #, espacios, los signos "
                       "+ , - ( ) y las letras W, P y T.", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.marcado);
        // ATZ is answered OK and the dial command gets the case's reply. The third case has an
        // empty reply, but its number is rejected before anything is sent, so its expected traffic
        // is empty.
        pty.respuestas = {{"ATZ", "OK"}, {"ATD", c.marcado}};
        alMarcador = [&c](frmMarcadorTelefono &f) {
            f.txtNumeroTelefono()->setText(QString::fromStdString(c.numero));
            f.cmdMarcar()->click();
        };
        alEstado = [](frmEstadoLlamada &) { ADD_FAILURE() << "nothing rings"; };
        Conecta();
        ASSERT_FALSE(m.p.dialogos.Mostrados().empty());
        EXPECT_EQ(m.p.dialogos.Mostrados().back().texto, c.texto);
        EXPECT_EQ(m.p.dialogos.Mostrados().back().icono, Icono::Aviso);
        // Clears recibido so the next case starts with no leftover traffic.
        EXPECT_EQ(std::exchange(recibido, {}) + pty.Recibido(), c.recibido);
        EXPECT_FALSE(ctx.RelojEnMarcha);
    }
    EXPECT_EQ(m.Guardada("Casa").NumeroLlamadas, 0);
}

TEST_F(MarcadorVoz, UnPuertoQueNoSePuedeUsarDaElAviso1501YNoMideNada)
{
    // Points COM2 at a path under the test directory that the test never creates. This holds only
    // for this test, through the scoped variable.
    const prueba::VariableEntorno otro{"TELVIMAR_COM2", (m.dir / "ttyS9").c_str()};
    alMarcador = [](frmMarcadorTelefono &f) {
        f.txtNumeroTelefono()->setText(QStringLiteral("912345678"));
        f.cmdMarcar()->click();
    };
    alEstado = [](frmEstadoLlamada &) { ADD_FAILURE() << "nothing rings"; };
    Conecta();
    ASSERT_FALSE(m.p.dialogos.Mostrados().empty());
    EXPECT_EQ(m.p.dialogos.Mostrados().back().texto, CargaTexto(kTextoDispositivoOcupado));
    EXPECT_EQ(m.p.dialogos.Mostrados().back().icono, Icono::Aviso);
    EXPECT_FALSE(ctx.RelojEnMarcha);
    EXPECT_EQ(m.Guardada("Casa").NumeroLlamadas, 0);
}

} // namespace
} // namespace telvimar
