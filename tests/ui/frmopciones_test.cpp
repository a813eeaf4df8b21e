/*
 * Tests the options dialog against settings held in a test context. The `Opciones` fixture gives
 * the settings known starting values, points four port variables at an existing device and builds
 * the dialog lazily. Its helpers reach controls by object name and act as a user would: showing
 * the control's tab, clicking near the left edge, typing and then moving focus away. Each control
 * writes its setting at once. Aceptar and the close box keep what was written, while Cancelar and
 * Escape put back the settings the dialog opened with. Tests that need a fresh dialog reset
 * `dialogo_` so the next helper call rebuilds it from the current settings.
 */
#include "ui/frmOpciones.h"

#include "apoyo/contexto_prueba.h"
#include "apoyo/entorno.h"
#include "apoyo/sonido_grabado.h"
#include "apoyo/temporal.h"
#include "apoyo/wav.h"
#include "config/configuracion.h"
#include "desktop/ayuda.h"
#include "desktop/programas.h"
#include "ui/dialogos_comunes_guion.h"
#include "ui/etiquetareloj.h"
#include "util/textos.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace telvimar {
namespace {

using prueba::ContextoPrueba;
using prueba::DirectorioTemporal;
using prueba::VariableEntorno;

class Opciones : public ::testing::Test {
protected:
    // The constructor runs before `Dialogo` builds the window, so every dialog in these tests
    // opens on these values unless a test changes them first.
    Opciones()
    {
        // The settings as a first start leaves them.
        Configuracion &c = ctx.Configuracion;
        c.PuertoCOM = 2;
        FijaPuertoCOM(c, 2);
        c.TiempoNegociacion = 15;
        c.TiempoDescartar = 25;
        c.ActualizaLC = 30;
        c.AvisarDespuesDeModo = 0;
        c.AvisarDespuesDeMs = 3600000;
        c.Editor = "xdg-open";
        // Both folders end in a slash; the browse tests below rely on that when they cut the last
        // character to get the dialog's starting folder.
        c.HelpDir = (dir / "ayuda/").string();
        c.LogsDir = (dir / "Logs/").string();
        c.WinEstadoInicial = 1;
        c.AlConectar = 0;
        c.MostraTip = true;
        c.MostrarSplash = true;
        c.ColoresRelojSegunTarifa = false;
        c.BackColorReloj = 0;
        c.ForeColorReloj = 65280;
        c.LlamadaEnEsperaIniVal = c.LlamadaEnEsperaFinVal = c.ContestadorIniVal = c.ContestadorFinVal = 1;
        c.LlamadaEnEsperaIni = "#43#";
        c.LlamadaEnEsperaFin = "*43#";
        c.ContestadorIni = "#10#";
        c.ContestadorFin = "*10#";
    }

    // The first call builds, shows and activates the dialog; later calls return the same one until
    // `dialogo_` is reset.
    frmOpciones &Dialogo()
    {
        if (!dialogo_) {
            dialogo_ = std::make_unique<frmOpciones>(ctx, comunes, sonido);
            dialogo_->show();
            // Focus moves only inside the active window.
            dialogo_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialogo_.get()));
        }
        return *dialogo_;
    }
    // Finds a control by object name; a missing name fails the test with that name and returns
    // null.
    template <typename T>
    T *Hijo(const char *nombre)
    {
        T *hijo = Dialogo().findChild<T *>(QString::fromUtf8(nombre));
        EXPECT_TRUE(hijo) << nombre;
        return hijo;
    }
    QTabWidget *Pestanas() { return Hijo<QTabWidget>("tabOpciones"); }
    // Shows the page that holds the control, as the user would before touching it.
    void MuestraPaginaDe(QWidget *control)
    {
        for (int i = 0; i < Pestanas()->count(); ++i)
            if (Pestanas()->widget(i)->isAncestorOf(control))
                Pestanas()->setCurrentIndex(i);
    }
    // Types into a box and leaves it, as the user would.
    void Teclea(const char *caja, const QString &texto)
    {
        auto *c = Hijo<QLineEdit>(caja);
        MuestraPaginaDe(c);
        c->setFocus();
        c->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(c, Qt::Key_Delete);
        else
            QTest::keyClicks(c, texto);
        Hijo<QPushButton>("cmdAyuda")->setFocus();
    }
    void Pulsa(const char *nombre)
    {
        auto *boton = Hijo<QAbstractButton>(nombre);
        MuestraPaginaDe(boton);
        // Near the left edge: a check box takes clicks only on its box and its text.
        QTest::mouseClick(boton, Qt::LeftButton, {}, QPoint(6, boton->height() / 2));
    }
    // Texts of every message the scripted dialogs recorded, in order.
    std::vector<std::string> Mensajes() const
    {
        std::vector<std::string> textos;
        for (const Mensaje &m : p.dialogos.Mostrados())
            textos.push_back(m.texto);
        return textos;
    }

    DirectorioTemporal dir;
    // Four ports that exist, unless a test says otherwise.
    VariableEntorno com1{"TELVIMAR_COM1", "/dev/null"};
    VariableEntorno com2{"TELVIMAR_COM2", "/dev/null"};
    VariableEntorno com3{"TELVIMAR_COM3", "/dev/null"};
    VariableEntorno com4{"TELVIMAR_COM4", "/dev/null"};
    ContextoPrueba p;
    Contexto &ctx = p.ctx;
    prueba::DialogosComunesGuionados comunes;
    prueba::SonidoGrabado sonido;
    std::unique_ptr<frmOpciones> dialogo_;
};

TEST_F(Opciones, CadaControlEscribeSuAjusteAlMomento)
{
    Configuracion &c = ctx.Configuracion;
    Dialogo();

    const struct {
        const char *control;
        bool Configuracion::*ajuste;
    } casillas[] = {
        {"chkActualizaLogsCadaPaso", &Configuracion::ActLogsCadaPaso},
        {"chkMostrarSplash", &Configuracion::MostrarSplash},
        {"chkMostrarTip", &Configuracion::MostraTip},
        {"chkMinimizarBF", &Configuracion::BarraFlotanteAlMinimizar},
        {"chkCerrarBF", &Configuracion::BarraCerrarAlDesconectar},
        {"chkColoresRelojSegunTarifa", &Configuracion::ColoresRelojSegunTarifa},
        {"chkOcultaConectado", &Configuracion::OcultaConectado},
        {"chkTítuloTiempoLlamada", &Configuracion::MuestraTiempo},
        {"chkTituloTSPaso", &Configuracion::MuestraSigPaso},
        {"chkTítuloNúmeroPasos", &Configuracion::MuestraPasos},
        {"chkTítuloCosteLlamada", &Configuracion::MuestraCoste},
        {"chkTítuloTipoTarifa", &Configuracion::MuestraTarifa},
        {"chkTítuloNombreConexión", &Configuracion::MuestraConexion},
    };
    // Each box must first show its setting; one click must then flip that setting.
    for (const auto &caso : casillas) {
        const bool antes = c.*caso.ajuste;
        ASSERT_EQ(Hijo<QCheckBox>(caso.control)->isChecked(), antes) << caso.control;
        Pulsa(caso.control);
        EXPECT_EQ(c.*caso.ajuste, !antes) << caso.control;
    }

    const struct {
        const char *control;
        std::function<int(const Configuracion &)> ajuste;
        int esperado;
    } opciones[] = {
        {"optPuerto3", [](const Configuracion &c) { return c.PuertoCOM; }, 3},
        {"optPuerto3", [](const Configuracion &c) { return c.PuertoMSR; }, 0x3E8 + 6},
        {"optLlamadaEnEsperaIni0", [](const Configuracion &c) { return c.LlamadaEnEsperaIniVal; }, 0},
        {"optLlamadaEnEsperaFin2", [](const Configuracion &c) { return c.LlamadaEnEsperaFinVal; }, 2},
        {"optContestadorIni2", [](const Configuracion &c) { return c.ContestadorIniVal; }, 2},
        {"optContestadorFin0", [](const Configuracion &c) { return c.ContestadorFinVal; }, 0},
        {"optContestadorFin1", [](const Configuracion &c) { return c.ContestadorFinVal; }, 1},
    };
    for (const auto &caso : opciones) {
        Pulsa(caso.control);
        EXPECT_EQ(caso.ajuste(c), caso.esperado) << caso.control;
    }

    const struct {
        const char *combo;
        int entrada;
        std::function<int(const Configuracion &)> ajuste;
        int esperado;
    } combos[] = {
        {"cboWinEstadoInicial", 2, [](const Configuracion &c) { return c.WinEstadoInicial; }, 3},
        {"cboWinEstadoInicial", 0, [](const Configuracion &c) { return c.WinEstadoInicial; }, 0},
        {"cboInicioConexion", 0, [](const Configuracion &c) { return c.AlConectar; }, 3},
        {"cboInicioConexion", 2, [](const Configuracion &c) { return c.AlConectar; }, 1},
    };
    for (const auto &caso : combos) {
        Hijo<QComboBox>(caso.combo)->setCurrentIndex(caso.entrada);
        EXPECT_EQ(caso.ajuste(c), caso.esperado) << caso.combo << " " << caso.entrada;
    }

    const struct {
        const char *barra;
        int valor;
        std::function<int(const Configuracion &)> ajuste;
        int esperado;
    } barras[] = {
        {"vsTiempoNegociacion", 40, [](const Configuracion &c) { return c.TiempoNegociacion; }, 40},
        {"vsDescartar", 0, [](const Configuracion &c) { return c.TiempoDescartar; }, 0},
        {"vsActualizarLivConexiones", 120, [](const Configuracion &c) { return c.ActualizaLC; }, 120},
        {"vsDespuesDe", 15, [](const Configuracion &c) { return c.AvisarDespuesDeMs; }, 900000},
    };
    for (const auto &caso : barras) {
        Hijo<QScrollBar>(caso.barra)->setValue(caso.valor);
        EXPECT_EQ(caso.ajuste(c), caso.esperado) << caso.barra;
        // Skipping the two characters of "vs" and adding "txt" names the box paired with the bar,
        // e.g. "vsDescartar" becomes "txtDescartar".
        const QByteArray caja = QByteArray("txt") + (caso.barra + 2);
        EXPECT_EQ(Hijo<QLineEdit>(caja.constData())->text(), QString::number(caso.valor)) << caja.constData();
    }

    const struct {
        const char *caja;
        QString texto;
        std::string Configuracion::*ajuste;
        std::string esperado;
    } cajas[] = {
        {"txtEditor", "kate", &Configuracion::Editor, "kate"},
        {"txtAyuda", "/opt/ayuda  ", &Configuracion::HelpDir, "/opt/ayuda/"},
        {"txtAyuda", "", &Configuracion::HelpDir, ""},
        {"txtLogs", "/srv/logs/", &Configuracion::LogsDir, "/srv/logs/"},
        {"txtLlamadaEnEsperaIni", "#99#", &Configuracion::LlamadaEnEsperaIni, "#99#"},
        {"txtLlamadaEnEsperaFin", "*99#", &Configuracion::LlamadaEnEsperaFin, "*99#"},
        {"txtContestadorIni", "#11#", &Configuracion::ContestadorIni, "#11#"},
        {"txtContestadorFin", "*11#", &Configuracion::ContestadorFin, "*11#"},
        {"txtSonidoDespuesDe", "/s/aviso.wav", &Configuracion::SonidoDespuesDe, "/s/aviso.wav"},
    };
    Pulsa("chkDespuesDe");  // the alert's sound box is enabled with the alert
    for (const auto &caso : cajas) {
        Teclea(caso.caja, caso.texto);
        EXPECT_EQ(c.*caso.ajuste, caso.esperado) << caso.caja;
    }
    EXPECT_EQ(Hijo<QLineEdit>("txtLogs")->text(), "/srv/logs/");

    // Aceptar keeps what the controls wrote.
    const Configuracion escrita = c;
    Pulsa("cmdAceptar");
    EXPECT_FALSE(Dialogo().isVisible());
    EXPECT_EQ(Dialogo().result(), QDialog::Accepted);
    EXPECT_TRUE(c == escrita);
    EXPECT_TRUE(Mensajes().empty());
}

TEST_F(Opciones, AbreConLosAjustesEnSusControles)
{
    Configuracion &c = ctx.Configuracion;
    c.WinEstadoInicial = 3;
    c.AlConectar = 3;
    c.PuertoCOM = 4;
    c.BarraFlotanteAlMinimizar = false;
    c.ColoresRelojSegunTarifa = true;
    c.AvisarDespuesDeModo = 2;
    c.AvisarDespuesDeMs = 25 * 60000;
    c.ContestadorFinVal = 2;
    // A sound setting is a flag, a semicolon and a path: "1;" checks the box, "0;" leaves it
    // unchecked, and the path fills the text box in both cases.
    c.SonidoInicio = "1;/s/hola.wav";
    c.SonidoFin = "0;/s/adios.wav";
    const Configuracion antes = c;

    EXPECT_EQ(Dialogo().windowTitle(), "Opciones");
    EXPECT_EQ(Hijo<QComboBox>("cboWinEstadoInicial")->currentText(), "Mini-Icono");
    EXPECT_EQ(Hijo<QComboBox>("cboInicioConexion")->currentText(), "No Cambiar");
    EXPECT_TRUE(Hijo<QRadioButton>("optPuerto4")->isChecked());
    // With `BarraFlotanteAlMinimizar` false, its dependent box is disabled. With tariff colours
    // on, the sample clock is disabled.
    EXPECT_FALSE(Hijo<QCheckBox>("chkCerrarBF")->isEnabled());
    EXPECT_FALSE(Hijo<EtiquetaReloj>("lblReloj")->isEnabled());
    EXPECT_TRUE(Hijo<QCheckBox>("chkDespuesDe")->isChecked());
    EXPECT_TRUE(Hijo<QRadioButton>("opcAvisarDesconectar2")->isChecked());
    // 25 × 60000 ms is shown as 25 minutes.
    EXPECT_EQ(Hijo<QLineEdit>("txtDespuesDe")->text(), "25");
    EXPECT_TRUE(Hijo<QRadioButton>("optContestadorFin2")->isChecked());
    EXPECT_TRUE(Hijo<QCheckBox>("chkAlConectar")->isChecked());
    EXPECT_EQ(Hijo<QLineEdit>("txtSonidoAlConectar")->text(), "/s/hola.wav");
    EXPECT_FALSE(Hijo<QCheckBox>("chkAlDesconectar")->isChecked());
    EXPECT_EQ(Hijo<QLineEdit>("txtSonidoAlDesconectar")->text(), "/s/adios.wav");
    EXPECT_EQ(Hijo<QLineEdit>("txtTiempoNegociacion")->text(), "15");
    EXPECT_EQ(Hijo<QLineEdit>("txtActualizarLivConexiones")->text(), "30");
    EXPECT_EQ(Hijo<QLineEdit>("txtAyuda")->text(), QString::fromStdString(c.HelpDir));
    EXPECT_EQ(Hijo<QLineEdit>("txtLlamadaEnEsperaIni")->text(), "#43#");
    EXPECT_TRUE(Hijo<QCheckBox>("chkOcultaConectado")->isEnabled());
    EXPECT_TRUE(c == antes) << "opening changes nothing";
}

TEST_F(Opciones, CancelarYEscapeDevuelvenLoQueHabia)
{
    // A folder holding `indice.html` is enough for the help origin to switch to that folder, as
    // the assertion below checks.
    const std::filesystem::path ayudaPropia = dir / "otra";
    std::filesystem::create_directories(ayudaPropia);
    std::ofstream(ayudaPropia / "indice.html") << "<html></html>";
    // Both passes start a fresh dialog on the same starting settings, one leaving with Escape and
    // one with Cancelar.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancelar");
        dialogo_.reset();
        Configuracion &c = ctx.Configuracion;
        const Configuracion antes = c;
        const OrigenAyuda ayudaAntes = OrigenDeAyuda(c);

        Pulsa("optPuerto1");
        Pulsa("optLlamadaEnEsperaFin0");
        Teclea("txtLlamadaEnEsperaFin", "*77#");
        Teclea("txtAyuda", QString::fromStdString(ayudaPropia.string()));
        ASSERT_EQ(OrigenDeAyuda(c).tipo, OrigenAyuda::Tipo::Carpeta) << "the help follows the folder at once";
        Hijo<QScrollBar>("vsTiempoNegociacion")->setValue(60);
        Hijo<QComboBox>("cboInicioConexion")->setCurrentIndex(2);
        Pulsa("chkTituloTSPaso");
        Pulsa("chkDespuesDe");
        Pulsa("opcAvisarDesconectar2");
        Pulsa("chkConfirmarDesconectar");
        Pulsa("chkAlConectar");
        Teclea("txtSonidoAlConectar", "/s/x.wav");
        // The box being typed in when the dialog is left does not write over what is put back.
        auto *editor = Hijo<QLineEdit>("txtEditor");
        MuestraPaginaDe(editor);
        editor->setFocus();
        QTest::keyClicks(editor, "vi");
        ASSERT_EQ(c.LlamadaEnEsperaFinVal, 0);
        ASSERT_FALSE(c == antes);

        // Escape is sent to the box with focus, so that box's pending edit is part of what the
        // check below covers.
        if (escape) {
            QTest::keyClick(editor, Qt::Key_Escape);
        } else {
            Pulsa("cmdCancelar");
        }
        EXPECT_FALSE(Dialogo().isVisible());
        EXPECT_TRUE(c == antes);
        EXPECT_EQ(c.LlamadaEnEsperaFinVal, 1);
        EXPECT_EQ(c.HelpDir, antes.HelpDir);
        EXPECT_EQ(OrigenDeAyuda(c).tipo, ayudaAntes.tipo);
        EXPECT_EQ(OrigenDeAyuda(c).Fichero(), ayudaAntes.Fichero());
    }
}

TEST_F(Opciones, LaCasillaDeCierreGuardaLosCambiosComoAceptar)
{
    Pulsa("optContestadorIni0");
    Teclea("txtContestadorIni", "#55#");
    // `close()` returns true, so the close box does not veto, and the changes stay as if Aceptar
    // had been pressed.
    EXPECT_TRUE(Dialogo().close());
    EXPECT_EQ(ctx.Configuracion.ContestadorIniVal, 0);
    EXPECT_EQ(ctx.Configuracion.ContestadorIni, "#55#");
}

TEST_F(Opciones, LosNumerosFueraDeSusLimitesSeRechazanConElTexto5007)
{
    Configuracion &c = ctx.Configuracion;
    // Mode 1 turns the alert on so its minutes box and bar are enabled.
    c.AvisarDespuesDeModo = 1;
    const struct {
        const char *campo;
        QString tecleado;
        bool aceptado;
        std::function<int(const Configuracion &)> ajuste;
        int esperado;
        QString mostrado;
    } casos[] = {
        {"TiempoNegociacion", "90", true, [](const Configuracion &c) { return c.TiempoNegociacion; }, 90, "90"},
        {"TiempoNegociacion", "91", false, [](const Configuracion &c) { return c.TiempoNegociacion; }, 90, "90"},
        {"TiempoNegociacion", "0", true, [](const Configuracion &c) { return c.TiempoNegociacion; }, 0, "0"},
        {"TiempoNegociacion", "", true, [](const Configuracion &c) { return c.TiempoNegociacion; }, 0, "0"},
        {"Descartar", "007", true, [](const Configuracion &c) { return c.TiempoDescartar; }, 7, "7"},
        {"Descartar", "9999", false, [](const Configuracion &c) { return c.TiempoDescartar; }, 7, "7"},
        {"ActualizarLivConexiones", "0", false, [](const Configuracion &c) { return c.ActualizaLC; }, 30, "30"},
        {"ActualizarLivConexiones", "121", false, [](const Configuracion &c) { return c.ActualizaLC; }, 30, "30"},
        {"ActualizarLivConexiones", "1", true, [](const Configuracion &c) { return c.ActualizaLC; }, 1, "1"},
        {"DespuesDe", "15", true, [](const Configuracion &c) { return c.AvisarDespuesDeMs; }, 900000, "15"},
        {"DespuesDe", "1001", false, [](const Configuracion &c) { return c.AvisarDespuesDeMs; }, 900000, "15"},
        {"DespuesDe", "0", false, [](const Configuracion &c) { return c.AvisarDespuesDeMs; }, 900000, "15"},
        {"DespuesDe", "1000", true, [](const Configuracion &c) { return c.AvisarDespuesDeMs; }, 60000000, "1000"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE((caso.campo + (" " + caso.tecleado)).toStdString());
        const std::size_t mostrados = p.dialogos.Mostrados().size();
        // The box, the setting and the paired bar must all agree after each entry, accepted or
        // not.
        Teclea(("txt" + std::string(caso.campo)).c_str(), caso.tecleado);
        EXPECT_EQ(caso.ajuste(c), caso.esperado);
        EXPECT_EQ(Hijo<QLineEdit>(("txt" + std::string(caso.campo)).c_str())->text(), caso.mostrado);
        auto *barra = Hijo<QScrollBar>(("vs" + std::string(caso.campo)).c_str());
        EXPECT_EQ(barra->value(), caso.mostrado.toInt());
        ASSERT_EQ(p.dialogos.Mostrados().size(), mostrados + (caso.aceptado ? 0 : 1));
        if (!caso.aceptado) {
            const Mensaje &m = p.dialogos.Mostrados().back();
            EXPECT_EQ(m.texto, "El número no es correcto");
            EXPECT_EQ(m.icono, Icono::Aviso);
            EXPECT_EQ(m.titulo, "Telvimar");
            // After a rejection, focus goes to the bar so the user can correct the value.
            EXPECT_TRUE(barra->hasFocus());
        }
    }
}

TEST_F(Opciones, LasFlechasNoPasanDeLosLimites)
{
    ctx.Configuracion.AvisarDespuesDeModo = 1;
    // Starting one step below the 1000-minute limit.
    ctx.Configuracion.AvisarDespuesDeMs = 999 * 60000;
    Dialogo();
    auto *minutos = Hijo<QLineEdit>("txtDespuesDe");
    MuestraPaginaDe(minutos);
    minutos->setFocus();
    // Up adds one minute, stored as 1000 × 60000 ms; a second Up stays at 1000.
    QTest::keyClick(minutos, Qt::Key_Up);
    EXPECT_EQ(ctx.Configuracion.AvisarDespuesDeMs, 1000 * 60000);
    QTest::keyClick(minutos, Qt::Key_Up);
    EXPECT_EQ(minutos->text(), "1000");
    EXPECT_EQ(ctx.Configuracion.AvisarDespuesDeMs, 1000 * 60000);
    QTest::keyClick(minutos, Qt::Key_Down);
    EXPECT_EQ(ctx.Configuracion.AvisarDespuesDeMs, 999 * 60000);

    ctx.Configuracion.TiempoDescartar = 0;
    // The next helper call rebuilds the dialog so it reads `TiempoDescartar` = 0. Down at the
    // lower limit stays at 0 and shows no message.
    dialogo_.reset();
    auto *descartar = Hijo<QLineEdit>("txtDescartar");
    descartar->setFocus();
    QTest::keyClick(descartar, Qt::Key_Down);
    EXPECT_EQ(descartar->text(), "0");
    EXPECT_EQ(ctx.Configuracion.TiempoDescartar, 0);
    EXPECT_TRUE(p.dialogos.Mostrados().empty());
}

TEST_F(Opciones, AceptarNoCierraMientrasUnNumeroTecleadoSeRechaza)
{
    auto *caja = Hijo<QLineEdit>("txtTiempoNegociacion");
    caja->setFocus();
    caja->selectAll();
    // The typed 95 is above the 90 limit and the box still has focus when `accept` runs, so the
    // dialog shows one message, stays open and keeps 15.
    QTest::keyClicks(caja, "95");
    Dialogo().accept();
    EXPECT_TRUE(Dialogo().isVisible());
    EXPECT_EQ(Mensajes(), std::vector<std::string>{"El número no es correcto"});
    EXPECT_EQ(ctx.Configuracion.TiempoNegociacion, 15);
}

TEST_F(Opciones, DespuesDeHabilitaSusControlesYEligeElModo)
{
    Configuracion &c = ctx.Configuracion;
    Dialogo();
    const auto habilitados = [this](std::initializer_list<const char *> nombres) {
        std::vector<bool> estados;
        for (const char *nombre : nombres)
            estados.push_back(Hijo<QWidget>(nombre)->isEnabled());
        return estados;
    };
    // The minutes controls follow the alert box. The three sound controls are enabled only in mode
    // 1, and the confirm box only in mode 2.
    const auto controles = {"txtDespuesDe",       "vsDespuesDe",     "opcAvisarDesconectar1",  "opcAvisarDesconectar2",
                            "txtSonidoDespuesDe", "cmdSonidoAvisar", "cmdProbarAvisar", "chkConfirmarDesconectar"};
    const struct {
        const char *gesto;  // null: as the dialog opens
        std::int16_t modo;
        std::vector<bool> habilitados;  // in the order of `controles`
    } pasos[] = {
        {nullptr, 0, {false, false, false, false, false, false, false, false}},
        {"chkDespuesDe", 1, {true, true, true, true, true, true, true, false}},
        {"opcAvisarDesconectar2", 2, {true, true, true, true, false, false, false, true}},
        {"chkDespuesDe", 0, {false, false, false, false, false, false, false, false}},
        {"chkDespuesDe", 2, {true, true, true, true, false, false, false, true}},
        {"opcAvisarDesconectar1", 1, {true, true, true, true, true, true, true, false}},
    };
    for (const auto &paso : pasos) {
        SCOPED_TRACE(paso.gesto ? paso.gesto : "al abrir");
        if (paso.gesto)
            Pulsa(paso.gesto);
        EXPECT_EQ(c.AvisarDespuesDeModo, paso.modo);
        EXPECT_EQ(habilitados(controles), paso.habilitados);
    }
    // The millisecond value stays at the constructor's 3600000 throughout.
    EXPECT_EQ(c.AvisarDespuesDeMs, 3600000) << "the minutes were never touched";
}

TEST_F(Opciones, UnAvisoDeMenosDeUnMinutoSeGuardaComoElMinutoQueSeVe)
{
    // Zero minutes is shown as 1, and turning the alert on stores that shown minute as 60000 ms.
    ctx.Configuracion.AvisarDespuesDeMs = 0;
    Dialogo();
    EXPECT_EQ(Hijo<QLineEdit>("txtDespuesDe")->text(), "1");
    Pulsa("chkDespuesDe");
    EXPECT_EQ(ctx.Configuracion.AvisarDespuesDeModo, 1);
    EXPECT_EQ(ctx.Configuracion.AvisarDespuesDeMs, 60000);
}

TEST_F(Opciones, LosSonidosSeReescribenConSuMarcaYSuArchivo)
{
    Configuracion &c = ctx.Configuracion;
    c.SonidoInicio = "0;/s/hola.wav";
    Dialogo();
    EXPECT_FALSE(Hijo<QLineEdit>("txtSonidoAlConectar")->isEnabled());
    EXPECT_FALSE(Hijo<QPushButton>("cmdAlConectar")->isEnabled());
    EXPECT_FALSE(Hijo<QPushButton>("cmdProbarAlConectar")->isEnabled());
    // Checking the box rewrites only the flag and keeps the path; clearing it writes "0;" with the
    // current path.
    Pulsa("chkAlConectar");
    EXPECT_EQ(c.SonidoInicio, "1;/s/hola.wav");
    EXPECT_TRUE(Hijo<QLineEdit>("txtSonidoAlConectar")->isEnabled());
    EXPECT_TRUE(Hijo<QPushButton>("cmdProbarAlConectar")->isEnabled());
    Teclea("txtSonidoAlConectar", "/s/otro.wav");
    EXPECT_EQ(c.SonidoInicio, "1;/s/otro.wav");
    Pulsa("chkAlDesconectar");
    // With no path, the checked disconnect sound is stored as "1;".
    EXPECT_EQ(c.SonidoFin, "1;");
    Pulsa("chkAlConectar");
    EXPECT_EQ(c.SonidoInicio, "0;/s/otro.wav");
}

TEST_F(Opciones, ProbarReproduceElSonidoOExplicaPorQueNo)
{
    prueba::EscribeWav(dir / "bueno.wav");
    std::ofstream(dir / "texto.wav") << "no soy un sonido";
    // The "OggS" start followed by padding is enough to be played, while plain text under a .wav
    // name is rejected.
    std::ofstream(dir / "vorbis.ogg") << "OggS" << std::string(60, '\0');
    std::filesystem::create_directory(dir / "carpeta.wav");
    const auto ruta = [&](const char *nombre) { return (dir / nombre).string(); };
    const struct {
        std::string archivo;
        std::string mensaje;  // empty: it plays
    } casos[] = {
        {ruta("bueno.wav"), ""},
        {ruta("vorbis.ogg"), ""},
        {ruta("falta.wav"), "El Archivo\n" + ruta("falta.wav") + "\nno existe"},
        {ruta("texto.wav"), "El Archivo\n" + ruta("texto.wav") + "\nno es un sonido WAV ni Ogg."},
        {ruta("carpeta.wav"), "El Archivo\n" + ruta("carpeta.wav") + "\nno es un archivo de sonido."},
        {"", "No se ha indicado ningún archivo de sonido."},
    };
    // The flag on enables the disconnect sound's box and test button.
    ctx.Configuracion.SonidoFin = "1;";
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.archivo);
        // `sonido.tocados` records what the recording sound plays; it is cleared so each case sees
        // only its own play.
        sonido.tocados.clear();
        const std::size_t mostrados = p.dialogos.Mostrados().size();
        Teclea("txtSonidoAlDesconectar", QString::fromStdString(caso.archivo));
        Pulsa("cmdProbarAlDesconectar");
        if (caso.mensaje.empty()) {
            EXPECT_EQ(sonido.tocados, std::vector<std::string>{caso.archivo});
            EXPECT_EQ(p.dialogos.Mostrados().size(), mostrados);
        } else {
            EXPECT_TRUE(sonido.tocados.empty());
            ASSERT_EQ(p.dialogos.Mostrados().size(), mostrados + 1);
            EXPECT_EQ(p.dialogos.Mostrados().back().texto, caso.mensaje);
            EXPECT_EQ(p.dialogos.Mostrados().back().icono, Icono::Aviso);
        }
    }
}

TEST_F(Opciones, LosBotonesDeBuscarUsanElDialogoDeArchivosYCanceladoNoCambianNada)
{
    Configuracion &c = ctx.Configuracion;
    c.AvisarDespuesDeModo = 1;
    const struct {
        const char *boton;
        const char *caja;
        std::optional<std::string> elegido;
        // The cases run in sequence. The second editor case starts from the file the first chose,
        // and a cancelled choice leaves box and setting as they were.
        std::string inicial;      // where the dialog starts
        std::string tipo;         // the first entry of its type list
        QString texto;            // the box afterwards
        std::function<std::string(const Configuracion &)> ajuste;
    } casos[] = {
        {"cmdEditor", "txtEditor", "/usr/bin/kate", "xdg-open", "Programas ", "/usr/bin/kate",
         [](const Configuracion &c) { return c.Editor; }},
        {"cmdEditor", "txtEditor", std::nullopt, "/usr/bin/kate", "Programas ", "/usr/bin/kate",
         [](const Configuracion &c) { return c.Editor; }},
        {"cmdHelp", "txtAyuda", "/opt/ayuda/indice.html", c.HelpDir.substr(0, c.HelpDir.size() - 1),
         "Todos los archivos (*.*)", "/opt/ayuda/", [](const Configuracion &c) { return c.HelpDir; }},
        {"cmdLogs", "txtLogs", std::nullopt, c.LogsDir.substr(0, c.LogsDir.size() - 1), "Todos los archivos (*.*)",
         QString::fromStdString(c.LogsDir), [](const Configuracion &c) { return c.LogsDir; }},
        {"cmdLogs", "txtLogs", "/srv/llamadas/Casa.LOG", c.LogsDir.substr(0, c.LogsDir.size() - 1),
         "Todos los archivos (*.*)", "/srv/llamadas/", [](const Configuracion &c) { return c.LogsDir; }},
        {"cmdSonidoAvisar", "txtSonidoDespuesDe", "/s/aviso.wav", "", "Sonidos (.wav)", "/s/aviso.wav",
         [](const Configuracion &c) { return c.SonidoDespuesDe; }},
        {"cmdSonidoAvisar", "txtSonidoDespuesDe", std::nullopt, "/s/aviso.wav", "Sonidos (.wav)", "/s/aviso.wav",
         [](const Configuracion &c) { return c.SonidoDespuesDe; }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.boton) + (caso.elegido ? " " + *caso.elegido : " cancelado"));
        // `nullopt` scripts a cancelled file dialog; a string scripts that file as chosen.
        comunes.archivo = caso.elegido;
        Pulsa(caso.boton);
        EXPECT_EQ(comunes.archivoInicial, caso.inicial);
        ASSERT_FALSE(comunes.filtros.empty());
        EXPECT_EQ(comunes.filtros.front().Descripcion, caso.tipo);
        EXPECT_EQ(Hijo<QLineEdit>(caso.caja)->text(), caso.texto);
        EXPECT_EQ(caso.ajuste(c), caso.texto.toStdString());
    }
    // The connect sound's browse button needs the box checked, which turns the flag on; choosing a
    // file then rewrites the path after "1;".
    Pulsa("chkAlConectar");
    comunes.archivo = "/s/hola.wav";
    Pulsa("cmdAlConectar");
    EXPECT_EQ(c.SonidoInicio, "1;/s/hola.wav");
}

TEST_F(Opciones, ElRelojDeMuestraCambiaSusColoresConDobleClicYConSuMenu)
{
    Configuracion &c = ctx.Configuracion;
    auto *reloj = Hijo<EtiquetaReloj>("lblReloj");
    MuestraPaginaDe(reloj);
    // The constructor's `ForeColorReloj` of 65280 shows as pure green digits.
    EXPECT_EQ(reloj->Digitos(), QColor(0, 255, 0));

    comunes.color = QColor(255, 0, 0);
    // Double-click opens the colour dialog on the current digit colour. Red, chosen there, is
    // stored as 255, so red sits in the low byte of the stored value.
    QTest::mouseDClick(reloj, Qt::LeftButton);
    EXPECT_EQ(comunes.colorInicial, QColor(0, 255, 0));
    EXPECT_EQ(c.ForeColorReloj, 255);
    EXPECT_EQ(reloj->Digitos(), QColor(255, 0, 0));

    auto *menu = Hijo<QMenu>("mnuColor");
    // A right-click with Shift held does not open the menu; a plain right-click does.
    QTest::mouseClick(reloj, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_FALSE(menu->isVisible());
    QTest::mouseClick(reloj, Qt::RightButton);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->defaultAction(), Hijo<QAction>("mnuColorDigitos"));
    menu->close();
    comunes.color = QColor(0, 0, 255);
    Hijo<QAction>("mnuColorFondo")->trigger();
    // Blue is stored as 0xFF0000, the same byte order seen with red above.
    EXPECT_EQ(c.BackColorReloj, 0xFF0000);
    EXPECT_EQ(reloj->Fondo(), QColor(0, 0, 255));
    EXPECT_FALSE(c.CustomColors.empty()) << "the custom colours are kept as the colour dialog left them";

    // Cancelled: nothing changes.
    Hijo<QAction>("mnuColorDigitos")->trigger();
    EXPECT_EQ(c.ForeColorReloj, 255);

    // Colours that follow the tariff are not chosen here.
    Pulsa("chkColoresRelojSegunTarifa");
    EXPECT_FALSE(reloj->isEnabled());
    comunes.color = QColor(1, 2, 3);
    QTest::mouseDClick(reloj, Qt::LeftButton);
    EXPECT_EQ(c.ForeColorReloj, 255);
}

TEST_F(Opciones, AltGAPEligenSusPaginasYLaPaginaDaElFocoASuPrimerControl)
{
    Dialogo();
    // `Pagina` counts from 1 while the tab index counts from 0.
    EXPECT_EQ(Dialogo().Pagina(), 1);
    EXPECT_TRUE(Hijo<QLineEdit>("txtTiempoNegociacion")->hasFocus());
    const struct {
        Qt::Key tecla;
        int pagina;
        const char *foco;
    } casos[] = {
        {Qt::Key_A, 2, "cboWinEstadoInicial"},
        {Qt::Key_P, 3, "livProgramas"},
        {Qt::Key_G, 1, "txtTiempoNegociacion"},
    };
    for (const auto &caso : casos) {
        // Alt with G, A or P selects pages 1, 2 and 3 and gives focus to that page's first
        // control.
        QTest::keyClick(QApplication::focusWidget(), caso.tecla, Qt::AltModifier);
        EXPECT_EQ(Dialogo().Pagina(), caso.pagina);
        EXPECT_EQ(Pestanas()->currentIndex(), caso.pagina - 1);
        EXPECT_EQ(QApplication::focusWidget(), Hijo<QWidget>(caso.foco)) << caso.foco;
    }
    // Choosing a tab directly also moves focus, here to the first box of the fifth tab.
    Pestanas()->setCurrentIndex(4);
    EXPECT_EQ(QApplication::focusWidget(), Hijo<QWidget>("txtLlamadaEnEsperaIni"));
    Pestanas()->setCurrentIndex(3);
    EXPECT_EQ(Dialogo().Pagina(), 4);
}

TEST_F(Opciones, LosProgramasEliminadosNoVuelvenConCancelar)
{
    // Two programs are stored before the dialog is built; the third tab reads them when shown.
    ASSERT_TRUE(CreaPrograma(ctx, {"Correo", "/usr/bin/correo", "", kModoNormal, true}));
    ASSERT_TRUE(CreaPrograma(ctx, {"Agenda", "/usr/bin/agenda", "", kModoNormal, false}));
    Pestanas()->setCurrentIndex(2);
    auto *lista = Hijo<QTreeWidget>("livProgramas");
    ASSERT_EQ(lista->topLevelItemCount(), 2) << "the page reads the list when shown";
    lista->setCurrentItem(lista->findItems("Correo", Qt::MatchExactly).first());
    // The Yes answers the delete confirmation; the deletion is stored at once, so Cancel below
    // does not bring it back.
    p.dialogos.Responde(Boton::Si);
    Hijo<QPushButton>("cmdProgramaEliminar")->click();
    Pulsa("cmdCancelar");
    ProgramaConexion programa;
    EXPECT_FALSE(LeePrograma(ctx, "Correo", programa));
    EXPECT_TRUE(LeePrograma(ctx, "Agenda", programa));
}

TEST_F(Opciones, LosPuertosQueNoExistenSeDeshabilitan)
{
    // Ports 1 and 3 point at paths that cannot be opened, one missing and one under a regular
    // file, and are disabled. Port 4 points at a regular file and port 2 at a device; both stay
    // enabled.
    std::ofstream(dir / "fichero") << "x";
    const std::string noHay = (dir / "no-hay").string();
    const std::string debajoDeFichero = (dir / "fichero" / "tty").string();
    const std::string fichero = (dir / "fichero").string();
    VariableEntorno com1("TELVIMAR_COM1", noHay.c_str());
    VariableEntorno com2("TELVIMAR_COM2", "/dev/null");
    VariableEntorno com3("TELVIMAR_COM3", debajoDeFichero.c_str());
    VariableEntorno com4("TELVIMAR_COM4", fichero.c_str());
    ctx.Configuracion.PuertoCOM = 1;
    Dialogo();
    EXPECT_FALSE(Hijo<QRadioButton>("optPuerto1")->isEnabled());
    EXPECT_TRUE(Hijo<QRadioButton>("optPuerto1")->isChecked()) << "the port in use stays chosen";
    EXPECT_TRUE(Hijo<QRadioButton>("optPuerto2")->isEnabled());
    EXPECT_FALSE(Hijo<QRadioButton>("optPuerto3")->isEnabled());
    EXPECT_TRUE(Hijo<QRadioButton>("optPuerto4")->isEnabled());
}

TEST_F(Opciones, SinVariableElPuertoEsElDelRegistro)
{
    // With the variable unset, the port's path comes from the `DispositivoCOM3` entry under
    // "General".
    VariableEntorno com3("TELVIMAR_COM3", nullptr);
    p.Escribe("General", "DispositivoCOM3", (dir / "no-hay").string());
    EXPECT_FALSE(Hijo<QRadioButton>("optPuerto3")->isEnabled());
    // Resetting makes the next helper call build a dialog that reads the new entry.
    dialogo_.reset();
    p.Escribe("General", "DispositivoCOM3", "/dev/null");
    EXPECT_TRUE(Hijo<QRadioButton>("optPuerto3")->isEnabled());
}

} // namespace
} // namespace telvimar
