/*
 * Drives the whole program through Principal as a user would. Each test writes a REGEDIT4 sample
 * hive into a temporary directory, builds Principal with scripted dialogs, a muted sound and a
 * fake carrier, runs Main, and then inspects the main window, its actions and the hive left on
 * disk. Message boxes are answered in advance through DialogosGuionados. Real modal windows are
 * caught by a polling timer that acts on them once they become the active modal widget. Settings
 * are checked by reopening the hive file, and a simulated dial-up network lets tests start and
 * hang up calls from outside the program.
 */
#include "ui/principal.h"

#include "apoyo/area_grabadora.h"
#include "apoyo/bytes.h"
#include "apoyo/entrada_simulada.h"
#include "apoyo/portadora_falsa.h"
#include "apoyo/registro_ejemplo.h"
#include "apoyo/temporal.h"
#include "control/aplicacion.h"
#include "dialup/redsimulada.h"
#include "platform/sonido.h"
#include "records/alta_conexion.h"
#include "records/archivo_lineas.h"
#include "records/archivo_llamadas.h"
#include "records/conexiones.h"
#include "ui/frmLog.h"
#include "ui/vistaconexiones.h"
#include "util/cadenas.h"
#include "util/textos.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace telvimar {
namespace {

using prueba::DirectorioTemporal;
using prueba::VariableEntorno;

// The program started as a user would, over a hive in a temp dir, with scripted answers.
class Programa : public ::testing::Test {
protected:
    // The "run" folder is handed to Principal as its second option, so it must exist before any
    // test builds the program.
    void SetUp() override { std::filesystem::create_directory(dir / "run"); }

    // Every test and every Lee call use this single hive path. Writing it, starting the program
    // and reading it back all meet on this file.
    std::filesystem::path Archivo() const { return dir / "registro.sqlite"; }

    // Builds without calling Main. The second-copy, wizard and damaged-hive tests need the object
    // first and check Main's result themselves.
    std::unique_ptr<Principal> Nuevo()
    {
        // dialogos, sonido and modem are fixture members. programa is declared after them, so it
        // is destroyed first and never outlives what it was given.
        return std::make_unique<Principal>(OpcionesPrueba(), dialogos, sonido);
    }

    Principal::Opciones OpcionesPrueba()
    {
        // The third member is left empty, so no notification area factory is set. A stored
        // WinEstadoInicial of 3 then has no icon to live in.
        return {Archivo(), QString::fromStdString((dir / "run").string()), {}, &modem};
    }

    // Started as the notification icon (WinEstadoInicial 3), on a desktop with or without a
    // notification area; the area the window was given.
    prueba::AreaGrabadora *ArrancaComoIcono(bool hayArea)
    {
        // The sample hive with WinEstadoInicial set to 3, which asks for the icon instead of the
        // window.
        prueba::PreparaRegistro(Archivo(), prueba::RegistroEjemplo() +
                                               "[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Inicio]\n"
                                               "\"WinEstadoInicial\"=\"3\"\n");
        // Stays null unless Principal calls the factory below. Tests assert it was filled before
        // using it.
        prueba::AreaGrabadora *area = nullptr;
        Principal::Opciones opciones = OpcionesPrueba();
        // The factory hands ownership of each new area to Principal. It keeps only a raw pointer
        // in the local `area` so the test can read `hay`, `visible` and `llamadas` afterwards.
        opciones.areaNotificacion = [&area, hayArea] {
            auto nueva = std::make_unique<prueba::AreaGrabadora>();
            nueva->hay = hayArea;
            area = nueva.get();
            return nueva;
        };
        // Stored in the fixture, not a local, so the program stays alive for the rest of the test
        // and is torn down before its collaborators.
        programa = std::make_unique<Principal>(opciones, dialogos, sonido);
        EXPECT_TRUE(programa->Main());
        return area;
    }

    // Starts the program over the sample hive, changed by `cambios` (REGEDIT4 lines).
    frmPrincipal *Arranca(const std::string &cambios = {})
    {
        // Each call rewrites the hive before a new Principal is made. This is why looped tests
        // reset `programa` between passes.
        prueba::PreparaRegistro(Archivo(), prueba::RegistroEjemplo() + cambios);
        programa = Nuevo();
        EXPECT_TRUE(programa->Main());
        frmPrincipal *ventana = programa->Ventana();
        // A hidden or minimised window is never exposed, so waiting for exposure would only time
        // out. For example, WinEstadoInicial 1 yields a minimised window and skips the wait.
        if (ventana && ventana->isVisible() && !ventana->isMinimized()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana));
        }
        return ventana;
    }

    std::string Lee(std::string_view ruta, std::string_view nombre) const
    {
        std::string error;
        // Opens its own handle on the file each time, so the value is what the program saved, not
        // what it holds in memory.
        const std::unique_ptr<Registro> registro = Registro::Abre(Archivo(), error);
        // "<falta>" marks a hive that could not be opened. Tests also compare against it for
        // values that must be absent after a delete or a cancelled start.
        return registro ? prueba::LeeTextoPrograma(*registro, ruta, nombre) : "<falta>";
    }

    QStringList Filas(frmPrincipal *ventana) const
    {
        const auto *lista = ventana->findChild<VistaConexiones *>("livConexiones");
        QStringList textos;
        // Collects the display text of every row in list order, so comparisons also check the
        // order of the connections.
        for (int f = 0; f < lista->Filas(); ++f)
            textos << lista->Fila(f).data().toString();
        return textos;
    }

    // Menu items and toolbar buttons are looked up by object name. A misspelt name returns null,
    // and the test crashes on use instead of failing cleanly.
    static QAction *Item(frmPrincipal *ventana, const char *nombre) { return ventana->findChild<QAction *>(nombre); }

    // Once a modal window of that class is up, hands it to `atiende`.
    void CuandoAparezca(const char *clase, std::function<void(QDialog &)> atiende)
    {
        // Parented to `temporizadores`, so any timer still polling when the test ends is deleted
        // with the fixture.
        auto *espera = new QTimer(&temporizadores);
        QObject::connect(espera, &QTimer::timeout, [espera, clase, atiende] {
            // Looks at the active modal widget because a modal dialog runs its own event loop. The
            // test code after the trigger call does not resume until that loop ends.
            if (auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget()); dialogo && dialogo->inherits(clase)) {
                // Stopped before `atiende` runs. Otherwise, while `atiende` opens nested dialogs,
                // as the about-box test does, the next tick would find the same dialog still modal
                // and handle it twice.
                espera->stop();
                atiende(*dialogo);
            }
        });
        // Polls every 20 ms. Nothing happens until a modal dialog inheriting the named class is
        // up.
        espera->start(20);
    }

    // Infovia's phonebook entry on the simulated network, without which its row is dimmed
    // and cannot be started; the network, for dialing it as another program would.
    RedSimulada &AgregaEntradaInfovia()
    {
        // Created before the program starts, so its tick already finds the phonebook entry. The
        // network uses the real system clock.
        redSimulada = std::make_unique<RedSimulada>(RedSimulada::CarpetaPorDefecto(), relojRed);
        // The entry must be added successfully; a failure here would leave the row dimmed and
        // break later steps.
        EXPECT_EQ(redSimulada->AgregaEntrada(prueba::Entrada("Infovia")), kRasCorrecto);
        return *redSimulada;
    }

    DirectorioTemporal dir;
    // Points the configuration directory at the temporary folder, so no test reads or writes the
    // user's own settings.
    VariableEntorno xdg{"XDG_CONFIG_HOME", dir.Ruta().c_str()};
    VariableEntorno backend{"TELVIMAR_RAS", nullptr};
    // Fixes the locale, because the tests compare Spanish texts and decimal commas such as "1,8".
    VariableEntorno idioma{"LC_ALL", "es_ES.UTF-8"};
    RelojSistema relojRed;
    std::unique_ptr<RedSimulada> redSimulada;
    DialogosGuionados dialogos;
    SonidoMudo sonido;
    prueba::PortadoraFalsa modem;
    // Owner of the polling timers created by CuandoAparezca.
    QObject temporizadores;
    std::unique_ptr<Principal> programa;
};

TEST_F(Programa, ArrancaConLasConexionesYLaUltimaSeleccionada)
{
    // The default sample hive, with Tablón stored as the last connection.
    frmPrincipal *ventana = Arranca();
    ASSERT_TRUE(ventana);
    // A normal start asks nothing: no message box is shown.
    EXPECT_TRUE(dialogos.Mostrados().empty());
    // The sample's three connections come first, then the rows the list always adds after them.
    EXPECT_EQ(Filas(ventana),
              QStringList({"Casa", "Infovia", "Tablón", "Periodo Actual", "Hoy", "Nueva Conexión"}));
    const std::optional<FilaLista> seleccionada = ventana->FilaSeleccionada();
    ASSERT_TRUE(seleccionada);
    EXPECT_EQ(seleccionada->texto, "Tablón");
    EXPECT_EQ(ventana->findChild<QComboBox *>("cboConexiones")->currentText(), "Tablón");
    EXPECT_EQ(ventana->TextoPanel(SuperficiePrincipal::TarifaSeleccionada), "Normal");

    // Placed, sized and arranged as stored.
    EXPECT_EQ(ventana->pos(), QPoint(100, 80));
    EXPECT_EQ(ventana->size(), QSize(400, 300));
    EXPECT_EQ(ventana->Vista(), VistaConexiones::Detalles);
    EXPECT_TRUE(ventana->findChild<QToolBar *>("tbr")->isVisible());
    EXPECT_TRUE(ventana->statusBar()->isVisible());
    EXPECT_TRUE(Item(ventana, "mnuOpcGuardarConfSalir")->isChecked());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is gone";

    // The selected bulletin board puts the program in BBS mode, where the carrier starts calls.
    EXPECT_TRUE(Item(ventana, "tbrModoBBS")->isChecked());
    // The button reads Iniciar but stays disabled, because in BBS mode the carrier, not the
    // button, starts calls.
    EXPECT_EQ(ventana->TextoInicio(), "Iniciar");
    EXPECT_FALSE(ventana->InicioHabilitado());
    EXPECT_EQ(ventana->TextoReloj(), "00:00:00");
}

TEST_F(Programa, LaPresentacionSeVeMientrasArrancaYSeVaDespues)
{
    bool vista = false;
    // Queued before Main so it runs inside the event loop that Main spins while starting, when the
    // splash should be on screen.
    QTimer::singleShot(0, [&vista] {
        for (QWidget *ventana : QApplication::topLevelWidgets())
            if (ventana->objectName() == "frmSplash" && ventana->isVisible()) {
                vista = true;
                // The splash must let clicks pass through to what lies beneath it.
                EXPECT_TRUE(ventana->testAttribute(Qt::WA_TransparentForMouseEvents)) << "it takes no clicks";
                EXPECT_EQ(ventana->size(), QSize(503, 300));
                // The picture in its own colours, not greyed out as a disabled control's.
                const QColor fondo = ventana->grab().toImage().pixelColor(10, 10);
                EXPECT_GT(fondo.hsvSaturation(), 100) << fondo.name().toStdString();
            }
    });
    // MostrarSplash set to -1 turns the splash on, since the sample hive alone is not relied on
    // for it.
    ASSERT_TRUE(Arranca("[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Inicio]\n\"MostrarSplash\"=\"-1\"\n"));
    EXPECT_TRUE(vista);
    // After Main returns, no top-level splash may remain, visible or hidden.
    for (QWidget *ventana : QApplication::topLevelWidgets())
        EXPECT_NE(ventana->objectName(), "frmSplash");
}

TEST_F(Programa, SeMuestraEnElEstadoInicialGuardado)
{
    struct Caso {
        const char *estado;
        Qt::WindowState ventana;
        std::uint8_t queda;  // WinEstadoInicial afterwards
    };
    // Each case gives a stored WinEstadoInicial, the window state expected, and the value left in
    // the configuration.
    const Caso casos[] = {
        {"0", Qt::WindowNoState, 0},
        {"1", Qt::WindowMinimized, 1},
        {"2", Qt::WindowMaximized, 2},
        // No notification icon to live in: shown normally, and the next start is normal.
        {"3", Qt::WindowNoState, 0},
        {"9", Qt::WindowNoState, 9},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.estado);
        frmPrincipal *ventana = Arranca(std::string("[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Inicio]\n"
                                                    "\"WinEstadoInicial\"=\"") + caso.estado + "\"\n");
        ASSERT_TRUE(ventana);
        EXPECT_TRUE(ventana->isVisible());
        EXPECT_EQ(ventana->windowState(), caso.ventana);
        EXPECT_EQ(programa->App()->Ctx().Configuracion.WinEstadoInicial, caso.queda);
        EXPECT_EQ(ventana->FilaSeleccionada()->texto, "Tablón");
        // Each pass must destroy the program before the next one rewrites the hive and starts a
        // new one.
        programa.reset();
    }
}

TEST_F(Programa, ComoIconoEmpiezaSinVentanaYCerrarDesdeElIconoTermina)
{
    prueba::AreaGrabadora *area = ArrancaComoIcono(true);
    frmPrincipal *ventana = programa->Ventana();
    ASSERT_TRUE(area);
    EXPECT_TRUE(area->visible);
    // Started as an icon, the window exists but stays hidden.
    EXPECT_FALSE(ventana->isVisible());
    // Unlike the no-area case, the setting keeps its 3.
    EXPECT_EQ(programa->App()->Ctx().Configuracion.WinEstadoInicial, 3);


    // Opened from the icon: the current connection is chosen as a click would, so the
    // bulletin board puts the program in BBS mode, where the carrier starts calls.
    Item(ventana, "mnuMiniIconoAbrir")->trigger();
    EXPECT_TRUE(ventana->isVisible());
    ASSERT_TRUE(ventana->FilaSeleccionada());
    EXPECT_EQ(ventana->FilaSeleccionada()->texto, "Tablón");
    EXPECT_TRUE(Item(ventana, "tbrModoBBS")->isChecked());
    EXPECT_FALSE(ventana->InicioHabilitado());
    // Hidden again so that closing from the icon menu runs with the window back in the tray.
    ventana->hide();

    Item(ventana, "mnuMiniIconoCerrar")->trigger();
    EXPECT_FALSE(area->visible) << "the icon goes with the program";
    // Closing from the icon saves the icon start mode and the position that the hive already held:
    // 100,80 by 400,300, times fifteen.
    EXPECT_EQ(Lee("Inicio", "WinEstadoInicial"), "3");
    EXPECT_EQ(Lee("Pantalla", "Posicion"), " 1500, 1200, 6000, 4500");
}

TEST_F(Programa, SinAreaDeNotificacionEmpiezaConLaVentanaNormal)
{
    prueba::AreaGrabadora *area = ArrancaComoIcono(false);
    frmPrincipal *ventana = programa->Ventana();
    ASSERT_TRUE(area);
    // With no area available, the program never calls into it.
    EXPECT_TRUE(area->llamadas.empty());
    EXPECT_FALSE(ventana->ConMiniIcono());
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_FALSE(ventana->isMinimized());
    EXPECT_EQ(programa->App()->Ctx().Configuracion.WinEstadoInicial, 0) << "the next start is a normal one";
    EXPECT_FALSE(Item(ventana, "mnuVerEmpezarMiniIcono")->isChecked());
    // With no icon to come back from, the close box ends the program.
    ventana->close();
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(Lee("Pantalla", "Posicion"), " 1500, 1200, 6000, 4500");
}

TEST_F(Programa, UnaSegundaCopiaAvisaYTraeLaPrimeraAlFrente)
{
    frmPrincipal *ventana = Arranca();
    ASSERT_TRUE(ventana);
    // Minimised first, so the later wait can prove the second copy restores the first copy's
    // window.
    ventana->showMinimized();

    const std::unique_ptr<Principal> segunda = Nuevo();
    // A second copy refuses to start, exits with code 0 and builds no window.
    EXPECT_FALSE(segunda->Main());
    EXPECT_EQ(segunda->CodigoSalida(), 0);
    EXPECT_EQ(segunda->Ventana(), nullptr);
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    const Mensaje &aviso = dialogos.Mostrados()[0];
    // Resource text 5000 with its |1 placeholder replaced by the program name.
    EXPECT_EQ(aviso.texto, TextoRecurso(5000, {{"|1", "Telvimar"}}));
    EXPECT_EQ(aviso.icono, Icono::Informacion);
    EXPECT_EQ(aviso.titulo, "Telvimar");
    // The first copy is restored asynchronously, so the test waits up to two seconds rather than
    // checking at once.
    EXPECT_TRUE(QTest::qWaitFor([ventana] { return !ventana->isMinimized(); }, 2000));
    EXPECT_TRUE(ventana->isVisible());
}

TEST_F(Programa, CerrarDuranteUnaLlamadaPreguntaYSoloConSiLaDetiene)
{
    AgregaEntradaInfovia();
    frmPrincipal *ventana = Arranca();
    ASSERT_TRUE(ventana);
    // A manual call on Infovia, started from the window.
    auto *lista = ventana->findChild<VistaConexiones *>("livConexiones");
    QAbstractItemView *vista = lista->VistaActiva();
    const QModelIndex fila = lista->BuscaTexto("Infovia");
    // Selecting the row by clicking its centre, as the user would, before switching to manual
    // mode.
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(fila).center());
    Item(ventana, "tbrModoManual")->trigger();
    QTest::mouseClick(ventana->findChild<QPushButton *>("cmdInicio"), Qt::LeftButton);
    // Clicking cmdInicio starts the clock synchronously, so the call is already marked as running
    // when the click returns.
    ASSERT_TRUE(programa->App()->Ctx().RelojEnMarcha);
    EXPECT_EQ(ventana->TextoInicio(), "Parar");
    // The tick runs the call: the clock moves and the steps are charged.
    EXPECT_TRUE(QTest::qWaitFor([ventana] { return ventana->TextoReloj() != "00:00:00"; }, 3000));
    // After at least one clock change, the steps panel reads 2. The panel pads the number, hence
    // the trim.
    EXPECT_EQ(QString::fromStdString(ventana->TextoPanel(SuperficiePrincipal::Pasos)).trimmed(), "2");

    // Moved so that a save on close would show: 300,200 times fifteen gives " 4500, 3000".
    ventana->move(300, 200);
    // The answer is queued before close, because the question is asked synchronously inside it.
    dialogos.Responde(Boton::No);
    // Answering No cancels the close. The call continues and nothing is written to the hive.
    EXPECT_FALSE(ventana->close());
    EXPECT_TRUE(ventana->isVisible());
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(dialogos.Mostrados()[0].texto, TextoRecurso(1009, {{"|1", "Telvimar"}}));
    EXPECT_TRUE(programa->App()->Ctx().RelojEnMarcha) << "the call goes on";
    EXPECT_EQ(Lee("Pantalla", "Posicion"), " 1500, 1200, 6000, 4500") << "nothing saved";

    dialogos.Responde(Boton::Si);
    // Answering Si stops the call, records it and saves the new position.
    EXPECT_TRUE(ventana->close());
    EXPECT_FALSE(programa->App()->Ctx().RelojEnMarcha);
    // The sample stores twelve calls for this entry, so 13 means the interrupted call was counted.
    EXPECT_EQ(Lee("Conexiones\\Infovia", "NumeroLlamadas"), "13") << "the call is kept";
    EXPECT_EQ(Lee("Pantalla", "Posicion"), " 4500, 3000, 6000, 4500");
}

TEST_F(Programa, UnaConexionMarcadaPorOtroProgramaSeMideYElRelojDaSuInformacion)
{
    RedSimulada &red = AgregaEntradaInfovia();
    frmPrincipal *ventana =
        Arranca("[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Conexiones]\n\"ConexionUltima\"=\"Infovia\"\n");
    ASSERT_TRUE(ventana);
    EXPECT_TRUE(Item(ventana, "tbrModoATR")->isChecked());

    ParametrosMarcadoRAS marcado;
    marcado.entrada = "Infovia";
    HandleRAS handle = 0;
    // Dialled through the network directly, not through the window, so only the program's polling
    // can notice it.
    ASSERT_EQ(red.Marca(marcado, false, handle), kRasCorrecto);
    Contexto &ctx = programa->App()->Ctx();
    // Up to ten seconds, enough for several ticks of the program's detection.
    ASSERT_TRUE(QTest::qWaitFor([&ctx] { return ctx.RelojEnMarcha; }, 10000)) << "the tick sees the dial";
    EXPECT_EQ(ventana->TextoInicio(), "Desconectar");

    bool informacion = false;
    // Armed before the click, because the information dialog is modal and the click only returns
    // once it is closed.
    CuandoAparezca("telvimar::frmInfoConexion", [&](QDialog &info) {
        informacion = true;
        info.accept();
    });
    QTest::mouseClick(ventana->findChild<QLabel *>("lblReloj"), Qt::LeftButton);
    EXPECT_TRUE(informacion);

    red.Cuelga(handle);
    // Hanging up must also be noticed by the tick, which stops the clock.
    EXPECT_TRUE(QTest::qWaitFor([&ctx] { return !ctx.RelojEnMarcha; }, 10000)) << "and its end";
}

// Killed during a call whose line then drops; the next start ends the call, and a message on
// the way (the call file ends in a part line) is answered a good while later. Once started,
// the program still meters the next call.
TEST_F(Programa, UnMensajeAlTerminarLaLlamadaDeUnaEjecucionMatadaNoParaLaDeteccion)
{
    RedSimulada &red = AgregaEntradaInfovia();
    const std::string archivo = (dir / "Infovia.LOG").string();
    const std::string raiz = "[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Conexiones";
    // The entry writes its calls to Infovia.LOG in the temporary folder, so the test can corrupt
    // that file after the kill.
    const std::string cambios = raiz + "]\n\"ConexionUltima\"=\"Infovia\"\n\n" + raiz + "\\Infovia]\n\"FicheroLog\"=\"" +
                                archivo + "\"\n";
    ASSERT_TRUE(Arranca(cambios));
    ParametrosMarcadoRAS marcado;
    marcado.entrada = "Infovia";
    HandleRAS handle = 0;
    ASSERT_EQ(red.Marca(marcado, false, handle), kRasCorrecto);
    ASSERT_TRUE(QTest::qWaitFor([this] { return programa->App()->Ctx().RelojEnMarcha; }, 10000));
    // Destroyed mid-call, standing in for a killed process. The hang-up that follows happens with
    // no program running.
    programa.reset();
    red.Cuelga(handle);
    // 46 bytes with no line end, leaving the call file ending in a partial line.
    std::ofstream(archivo, std::ios::binary | std::ios::app) << std::string(46, 'I');

    // Every message box now takes 2.5 seconds to be answered, to show that a slow reply does not
    // stop detection.
    dialogos.AlMostrar = [](const Mensaje &) { QTest::qWait(2500); };
    programa = Nuevo();
    ASSERT_TRUE(programa->Main());
    // Exactly one message, about the incomplete line, is shown during the restart.
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    EXPECT_THAT(dialogos.Mostrados()[0].texto, ::testing::HasSubstr("línea incompleta"));
    dialogos.AlMostrar = nullptr;

    // A fresh dial after the restart must still be metered within the usual wait.
    ASSERT_EQ(red.Marca(marcado, false, handle), kRasCorrecto);
    EXPECT_TRUE(QTest::qWaitFor([this] { return programa->App()->Ctx().RelojEnMarcha; }, 10000));
    red.Cuelga(handle);
}

TEST_F(Programa, AlCerrarGuardaLaConfiguracionYLaVentana)
{
    frmPrincipal *ventana = Arranca();
    ASSERT_TRUE(ventana);
    // Both toggles change stored display settings: the toolbar becomes hidden and the list
    // switches to large icons.
    Item(ventana, "mnuVerBarraHerramientas")->trigger();
    Item(ventana, "tbrIconosGrandes")->trigger();
    ventana->move(150, 120);
    ventana->resize(450, 320);
    EXPECT_TRUE(ventana->close());
    EXPECT_TRUE(dialogos.Mostrados().empty());
    EXPECT_EQ(Lee("Pantalla", "VerBarraHerramientas"), "0");
    EXPECT_EQ(Lee("Pantalla", "ListView"), "0");
    // 150,120 and 450,320 times fifteen give " 2250, 1800, 6750, 4800".
    EXPECT_EQ(Lee("Pantalla", "Posicion"), " 2250, 1800, 6750, 4800");
    EXPECT_EQ(Lee("Conexiones", "ConexionUltima"), "Tablón");
    EXPECT_EQ(Lee("General", "GuardarConfiguracionAlSalir"), "-1");
}

TEST_F(Programa, SinGuardarAlSalirSoloQuedaEsaPreferencia)
{
    frmPrincipal *ventana = Arranca();
    ASSERT_TRUE(ventana);
    // Unchecks save-on-exit. The later toolbar and position changes must then be lost.
    Item(ventana, "mnuOpcGuardarConfSalir")->trigger();
    Item(ventana, "mnuVerBarraHerramientas")->trigger();
    ventana->move(150, 120);
    EXPECT_TRUE(ventana->close());
    // The preference itself is still written, even though nothing else is.
    EXPECT_EQ(Lee("General", "GuardarConfiguracionAlSalir"), "0");
    EXPECT_EQ(Lee("Pantalla", "VerBarraHerramientas"), "-1");
    EXPECT_EQ(Lee("Pantalla", "Posicion"), " 1500, 1200, 6000, 4500");
}

TEST_F(Programa, ArrancarYCerrarDejaLaVentanaComoEstaba)
{
    // With parts hidden the stored size is the window's own; starting must not take their
    // height off it again.
    const std::string partes = "[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Pantalla]\n"
                               "\"VerBarraHerramientas\"=\"0\"\n\"VerBarraEstado\"=\"0\"\n";
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        // The second pass adds only the header, so it starts from what the first close saved.
        prueba::PreparaRegistro(Archivo(), vez == 1 ? prueba::RegistroEjemplo() + partes : std::string("REGEDIT4\n"));
        programa = Nuevo();
        ASSERT_TRUE(programa->Main());
        frmPrincipal *ventana = programa->Ventana();
        // Each pass must open at 100,80 by 400,300. Had starting subtracted the hidden bars again,
        // the size would shrink on every run.
        EXPECT_EQ(ventana->pos(), QPoint(100, 80));
        EXPECT_EQ(ventana->size(), QSize(400, 300));
        EXPECT_FALSE(ventana->findChild<QToolBar *>("tbr")->isVisible());
        EXPECT_TRUE(ventana->close());
        // Closing writes back the same figures, so repeated starts are stable.
        EXPECT_EQ(Lee("Pantalla", "Posicion"), " 1500, 1200, 6000, 4500");
        programa.reset();
    }
}

TEST_F(Programa, EliminarUnaConexionDesdeLaLista)
{
    frmPrincipal *ventana = Arranca();
    ASSERT_TRUE(ventana);
    // Si is queued, because Delete asks for confirmation synchronously.
    dialogos.Responde(Boton::Si);
    // Sent to the active view, since the list widget switches between inner views by display mode.
    QTest::keyClick(ventana->findChild<VistaConexiones *>("livConexiones")->VistaActiva(), Qt::Key_Delete);
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(dialogos.Mostrados()[0].texto, "¿Realmente desea eliminar la Conexión Tablón de la Lista?");
    EXPECT_EQ(Filas(ventana), QStringList({"Casa", "Infovia", "Periodo Actual", "Hoy", "Nueva Conexión"}));
    // The selection moves to the next row, which is not a connection that can be started.
    EXPECT_EQ(ventana->FilaSeleccionada()->texto, "Periodo Actual");
    EXPECT_FALSE(ventana->InicioHabilitado()) << "nothing left for the start button to start";
    // The deleted connection's key is gone from the hive, so its value reads as absent.
    EXPECT_EQ(Lee("Conexiones\\Tablón", "TipoConexion"), "<falta>");
}

// Tablón's call file: a header and two calls of 65 seconds and one hour.
std::filesystem::path ArchivoTablon(const std::filesystem::path &carpeta)
{
    // Header lines for user "Ana", then two call lines padded into fixed columns: name 12 wide,
    // band 14 wide.
    std::vector<std::string> lineas = LineasCabecera("Ana");
    lineas.push_back(AjustaIzquierda("Tablón", 12) + AjustaIzquierda("Normal", 14) +
                     "13/12/2026 10:00:00 10:01:05 00:01:05     3      0,27");
    lineas.push_back(AjustaIzquierda("Tablón", 12) + AjustaIzquierda("Normal", 14) +
                     "13/12/2026 11:00:00 12:00:00 01:00:00    20      1,80");
    const std::filesystem::path ruta = carpeta / "Tablon000.LOG";
    // LineasEnDisco gives the on-disk form of the lines, written as raw bytes.
    prueba::EscribeBytes(ruta, LineasEnDisco(lineas));
    return ruta;
}

TEST_F(Programa, ArchivoDeLlamadasGuardadoPasaSusTotalesALaConexion)
{
    const std::filesystem::path archivo = ArchivoTablon(dir.Ruta());
    frmPrincipal *ventana = Arranca("[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Conexiones\\Tablón]\n"
                                    "\"FicheroLog\"=\"" + archivo.string() + "\"\n");
    ASSERT_TRUE(ventana);
    // First No, so that deleting a line without confirming leaves the record untouched, then Si,
    // which applies it.
    for (const Boton respuesta : {Boton::No, Boton::Si}) {
        CuandoAparezca("telvimar::frmLog", [&](QDialog &dialogo) {
            auto &visor = static_cast<frmLog &>(dialogo);
            EXPECT_EQ(visor.ArchivoLog(), archivo.string());
            // Row 9 is made current, and the Delete key release triggers the deletion in the
            // viewer.
            visor.Lista()->selectionModel()->setCurrentIndex(visor.Lista()->model()->index(9, 0),
                                                             QItemSelectionModel::ClearAndSelect);
            QTest::keyRelease(visor.Lista(), Qt::Key_Delete);
            // Queued inside the handler, because the viewer asks only after the key event.
            dialogos.Responde(respuesta);
            // The viewer is closed with reject. The main window then updates the record according
            // to the answer given.
            visor.reject();
        });
        Item(ventana, "mnupuConexionArchivoLlamadas")->trigger();
        if (respuesta == Boton::No) {
            EXPECT_EQ(Lee("Conexiones\\Tablón", "NumeroLlamadas"), "2") << "the record stays as it was";
            // The sample hive's own totals for Tablón, not the file's.
            EXPECT_EQ(Lee("Conexiones\\Tablón", "TiempoAcumulado"), "600");
        }
    }
    // Only the one-hour call remains: one call, 3600 seconds and a cost of 1,8.
    EXPECT_EQ(Lee("Conexiones\\Tablón", "NumeroLlamadas"), "1");
    EXPECT_EQ(Lee("Conexiones\\Tablón", "TiempoAcumulado"), "3600");
    EXPECT_EQ(Lee("Conexiones\\Tablón", "Gasto"), "1,8");
    const auto *lista = ventana->findChild<VistaConexiones *>("livConexiones");
    // The list row is refreshed with the new call count, not only the hive.
    EXPECT_EQ(lista->Celda(lista->BuscaTexto("Tablón"), VistaConexiones::Llamadas), "1");
    std::vector<std::string> guardadas;
    std::error_code error;
    ASSERT_TRUE(LeerLineas(archivo, guardadas, error));
    // Ten lines on disk, one fewer than before the deletion.
    EXPECT_EQ(guardadas.size(), 10u);
}

TEST_F(Programa, TarifasAbreElEditorComoModalConLaDeteccionApagada)
{
    frmPrincipal *ventana = Arranca();
    ASSERT_TRUE(ventana);
    Contexto &ctx = programa->App()->Ctx();
    bool abierto = false;
    CuandoAparezca("telvimar::frmTarifas", [&](QDialog &editor) {
        abierto = true;
        // While the editor is open, call detection is off and one modal window is counted.
        EXPECT_FALSE(ctx.Control.HabilitarControlLlamadas);
        EXPECT_EQ(ctx.ModalesAbiertos, 1);
        editor.accept();
    });
    Item(ventana, "mnuOpcionesTarifas")->trigger();
    EXPECT_TRUE(abierto);
    // Both are restored once the editor closes.
    EXPECT_TRUE(ctx.Control.HabilitarControlLlamadas);
    EXPECT_EQ(ctx.ModalesAbiertos, 0);
}

TEST_F(Programa, OpcionesAbreComoModalYSusAjustesLleganAlRegistroAlSalir)
{
    // The hive asks for always-on-top and band-coloured clock digits, with stored colours to fall
    // back to.
    frmPrincipal *ventana = Arranca("[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Pantalla]\n"
                                    "\"SiempreVisible\"=\"-1\"\n\"ColoresRelojSegunTarifa\"=\"-1\"\n"
                                    "\"ForeColorReloj\"=\"255\"\n\"BackColorReloj\"=\"16777215\"\n");
    ASSERT_TRUE(ventana);
    Contexto &ctx = programa->App()->Ctx();
    bool abierto = false;
    CuandoAparezca("telvimar::frmOpciones", [&](QDialog &opciones) {
        abierto = true;
        EXPECT_FALSE(ctx.Control.HabilitarControlLlamadas);
        EXPECT_EQ(ctx.ModalesAbiertos, 1);
        // Not yet on top while the options dialog is open, although the hive asks for it.
        EXPECT_FALSE(ventana->SiempreVisible());
        // Clears band colouring, and index 1 of the start state chooses a minimised start.
        opciones.findChild<QCheckBox *>("chkColoresRelojSegunTarifa")->click();
        opciones.findChild<QComboBox *>("cboWinEstadoInicial")->setCurrentIndex(1);
        opciones.accept();
    });
    // Toolbar button 2 opens the options dialog.
    ventana->BotonBarra(2)->trigger();
    ASSERT_TRUE(abierto);
    EXPECT_TRUE(ctx.Control.HabilitarControlLlamadas);
    EXPECT_EQ(ctx.ModalesAbiertos, 0);
    EXPECT_TRUE(ventana->SiempreVisible());
    // The clock leaves the band's colours for the stored ones at once.
    EXPECT_EQ(ventana->ColorDigitosReloj(), 255u);
    EXPECT_EQ(ventana->ColorFondoReloj(), 16777215u);
    EXPECT_TRUE(Item(ventana, "mnuVerEmpezarMinimizado")->isChecked());
    // Accepted options live in memory until close, so the hive still holds the old -1.
    EXPECT_EQ(Lee("Pantalla", "ColoresRelojSegunTarifa"), "-1") << "nothing reaches the hive before the end";

    EXPECT_TRUE(ventana->close());
    // Close writes the options: band colouring 0 and start state 1.
    EXPECT_EQ(Lee("Pantalla", "ColoresRelojSegunTarifa"), "0");
    EXPECT_EQ(Lee("Inicio", "WinEstadoInicial"), "1");
}

TEST_F(Programa, ElConsejoDelDiaSaleAlArrancarSoloSiSeEligeYConLaVentanaNormal)
{
    bool visto = false;
    // Armed before Arranca, since the tip appears during Main.
    CuandoAparezca("telvimar::frmTip", [&](QDialog &tip) {
        visto = true;
        // The tip is owned by the main window, not left without a parent.
        EXPECT_EQ(tip.parentWidget(), programa->Ventana());
        // Unchecking "see every time" and accepting turns the tip off.
        tip.findChild<QCheckBox *>("chkVerCadaVez")->click();
        tip.findChild<QPushButton *>("cmdAceptar")->click();
    });
    ASSERT_TRUE(Arranca("[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Inicio]\n\"MostraTip\"=\"-1\"\n"));
    EXPECT_TRUE(visto);
    EXPECT_FALSE(programa->App()->Ctx().Configuracion.MostraTip) << "the box was cleared";
    EXPECT_TRUE(programa->Ventana()->close());
    // The cleared setting is what reaches the hive on close.
    EXPECT_EQ(Lee("Inicio", "MostraTip"), "0");
    programa.reset();

    // Minimised, no tip; the menu item shows it once the window is normal again.
    visto = false;
    CuandoAparezca("telvimar::frmTip", [&](QDialog &tip) {
        visto = true;
        tip.reject();
    });
    frmPrincipal *ventana = Arranca("[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Inicio]\n"
                                    "\"MostraTip\"=\"-1\"\n\"WinEstadoInicial\"=\"1\"\n");
    ASSERT_TRUE(ventana);
    EXPECT_TRUE(ventana->isMinimized());
    // The menu item does nothing while the window is minimised.
    Item(ventana, "mnuAyudaTip")->trigger();
    EXPECT_FALSE(visto);
    ventana->showNormal();
    // Gives the window time to leave the minimised state before the second attempt.
    QTest::qWait(50);
    Item(ventana, "mnuAyudaTip")->trigger();
    EXPECT_TRUE(visto);
    // Rejecting the tip leaves the setting unchanged.
    EXPECT_TRUE(programa->App()->Ctx().Configuracion.MostraTip) << "closed without Aceptar";
}

TEST_F(Programa, ElMenuAyudaAbreLaAyudaElConsejoYAcercaDeYAlCerrarSeVaLaAyuda)
{
    frmPrincipal *ventana = Arranca();
    ASSERT_TRUE(ventana);
    // Every help entry, the web page item and the help toolbar button must be enabled.
    for (const char *item : {"mnuAyudaContenido", "mnuAyudaBuscarAyudaSobre", "mnuAyudaUso", "mnuAyudaTip",
                             "mnuAyudaAcerca", "mnuAyudaPaginaWeb", "tbrAyuda"})
        EXPECT_TRUE(Item(ventana, item)->isEnabled()) << item;
    Item(ventana, "mnuAyudaUso")->trigger();
    // QPointer becomes null if the help window is deleted, so the last check is valid whether it
    // was hidden or destroyed.
    QPointer<QWidget> ayuda;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmAyuda" && w->isVisible())
            ayuda = w;
    ASSERT_TRUE(ayuda);

    bool infoSistema = false;
    CuandoAparezca("telvimar::frmAcercaDe", [&](QDialog &acerca) {
        // Armed inside the about handler, because the system information dialog opens from the
        // about box's picture while the about box is modal.
        CuandoAparezca("telvimar::frmInfoSys", [&](QDialog &info) {
            infoSistema = true;
            EXPECT_EQ(info.parentWidget(), &acerca);
            info.accept();
        });
        // The click returns only after the nested handler has accepted the information dialog.
        QTest::mouseClick(acerca.findChild<QLabel *>("imgTelvimar"), Qt::LeftButton);
        acerca.accept();
    });
    Item(ventana, "mnuAyudaAcerca")->trigger();
    EXPECT_TRUE(infoSistema);

    EXPECT_TRUE(ventana->close());
    // Runs pending events, so a deferred close of the help window takes effect before the check.
    QTest::qWait(0);
    EXPECT_TRUE(!ayuda || !ayuda->isVisible()) << "the help closes with the program";
}

TEST_F(Programa, SinConexionesPropiasArrancaConElAsistenteYCancelarloTermina)
{
    // A hive holding only the header has no connections of its own, which sends the start to the
    // wizard.
    prueba::PreparaRegistro(Archivo(), "REGEDIT4\n");
    bool abierto = false;
    CuandoAparezca("telvimar::frmAsistente", [&](QDialog &asistente) {
        abierto = true;
        for (QWidget *ventana : QApplication::topLevelWidgets())
            EXPECT_FALSE(ventana->objectName() == "frmSplash" && ventana->isVisible()) << "the splash goes first";
        asistente.reject();
    });
    programa = Nuevo();
    // A cancelled wizard ends the start with exit code 0, no window, and no settings written.
    EXPECT_FALSE(programa->Main());
    EXPECT_TRUE(abierto);
    EXPECT_EQ(programa->CodigoSalida(), 0) << "the user's choice";
    EXPECT_EQ(programa->Ventana(), nullptr);
    EXPECT_EQ(Lee("General", "GuardarConfiguracionAlSalir"), "<falta>") << "nothing saved";
}

TEST_F(Programa, LaPrimeraEjecucionMuestraLaConexionCreadaConLaBarraYLosDetalles)
{
    // No hive yet: the program makes it, and its wizard opens.
    CuandoAparezca("telvimar::frmAsistente", [&](QDialog &asistente) {
        // The wizard's work is done directly on the program's context, creating a voice connection
        // named Casa.
        ASSERT_TRUE(CrearConexion(programa->App()->Ctx(), "Casa", TipoVoz));
        asistente.accept();
    });
    // A newcomer gets the tip of the day too.
    bool consejo = false;
    CuandoAparezca("telvimar::frmTip", [&](QDialog &tip) {
        consejo = true;
        tip.accept();
    });
    programa = Nuevo();
    ASSERT_TRUE(programa->Main());
    EXPECT_TRUE(consejo);
    frmPrincipal *ventana = programa->Ventana();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
    EXPECT_EQ(ventana->windowState(), Qt::WindowNoState);
    EXPECT_TRUE(ventana->findChild<QToolBar *>("tbr")->isVisible());
    EXPECT_TRUE(ventana->findChild<VistaConexiones *>("livConexiones")->isVisible());
    EXPECT_TRUE(ventana->VistaDetalles());
    EXPECT_TRUE(Filas(ventana).contains("Casa"));
    // The first window must fit inside the screen's available area.
    EXPECT_TRUE(ventana->screen()->availableGeometry().contains(ventana->frameGeometry()));
    EXPECT_GE(ventana->height(), 300) << "room for the list";
    EXPECT_TRUE(ventana->close());
    programa.reset();

    // Later starts follow what is stored.
    ventana = Arranca("[HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0\\Pantalla]\n"
                      "\"VerBarraHerramientas\"=\"0\"\n\"ListView\"=\"0\"\n");
    ASSERT_TRUE(ventana);
    EXPECT_FALSE(ventana->findChild<QToolBar *>("tbr")->isVisible());
    EXPECT_FALSE(ventana->VistaDetalles());
}

TEST_F(Programa, NuevaConexionAbreElAsistenteYLuegoRehaceLaLista)
{
    frmPrincipal *ventana = Arranca();
    ASSERT_TRUE(ventana);
    bool abierto = false;
    CuandoAparezca("telvimar::frmAsistente", [&](QDialog &asistente) {
        abierto = true;
        // The wizard counts as one open modal window.
        EXPECT_EQ(programa->App()->Ctx().ModalesAbiertos, 1);
        // Stands for the user's Finalizar: the connection is stored and current.
        Conexion nueva;
        nueva.Nombre = "Nueva";
        nueva.TipoConexion = TipoVoz;
        nueva.NombreTarifa = "Normal";
        // The connection is stored as a finished wizard would do it, and the result must report it
        // as created.
        ASSERT_EQ(CreaConexionNueva(programa->App()->Ctx(), nueva), AltaConexion::Creada);
        asistente.accept();
    });
    auto *lista = ventana->findChild<VistaConexiones *>("livConexiones");
    QAbstractItemView *vista = lista->VistaActiva();
    const QRect fila = vista->visualRect(lista->BuscaTexto("Nueva Conexión"));
    // The row is selected first, and then the double click on it opens the wizard.
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, fila.center());
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, fila.center());
    EXPECT_TRUE(abierto);
    EXPECT_TRUE(Filas(ventana).contains("Nueva"));
    // Once the list is rebuilt, the new connection is selected and can be started.
    EXPECT_EQ(ventana->FilaSeleccionada()->texto, "Nueva") << "the new connection, ready to start";
    EXPECT_TRUE(ventana->InicioHabilitado());
    EXPECT_EQ(ventana->findChild<QComboBox *>("cboConexiones")->currentText(), "Nueva");
}

TEST_F(Programa, UnRegistroDanadoSeNombraYNoSeToca)
{
    QFile danado(QString::fromStdString(Archivo().string()));
    ASSERT_TRUE(danado.open(QIODevice::WriteOnly));
    // 4096 copies of one byte, which is not a readable hive.
    const QByteArray contenido(4096, '\x5a');
    danado.write(contenido);
    danado.close();

    programa = Nuevo();
    EXPECT_FALSE(programa->Main());
    // Unlike the user's choice to cancel, an unreadable hive ends with a non-zero code.
    EXPECT_NE(programa->CodigoSalida(), 0);
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    // The error message must include the hive path.
    EXPECT_NE(dialogos.Mostrados()[0].texto.find(Archivo().string()), std::string::npos);
    EXPECT_EQ(dialogos.Mostrados()[0].icono, Icono::Error);
    ASSERT_TRUE(danado.open(QIODevice::ReadOnly));
    // The file is compared byte for byte, so the program must not repair or overwrite it.
    EXPECT_EQ(danado.readAll(), contenido);
}

TEST_F(Programa, SinLaClaveDelProgramaAvisaYTerminaConError)
{
    // The removal line deletes the program's whole key, leaving a hive without it.
    prueba::PreparaRegistro(Archivo(), "REGEDIT4\n\n[-HKEY_CURRENT_USER\\Software\\Orvande\\Telvimar\\2.0]\n");
    programa = Nuevo();
    EXPECT_FALSE(programa->Main());
    // Exit code 1 and resource text 5002, with no window built.
    EXPECT_EQ(programa->CodigoSalida(), 1);
    ASSERT_EQ(dialogos.Mostrados().size(), 1u);
    EXPECT_EQ(dialogos.Mostrados()[0].texto, CargaTexto(5002));
    EXPECT_EQ(programa->Ventana(), nullptr);
}

} // namespace
} // namespace telvimar
