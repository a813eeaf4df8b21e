/*
 * Drives the floating bar that stands in for the main window, checking through the fixture's
 * window and settings (cfg) how minimizing, restoring, closing, dragging and keyboard or mouse
 * commands move between the two. Each test changes cfg before the bar is opened, since the bar
 * reads those settings when PonBarraFlotante(true) or Minimiza builds it. Barra() returning null
 * is how the tests tell a destroyed bar from a hidden one. Panels are found by object name, so the
 * names passed to PanelDeBarra must match the bar's child labels.
 */
#include "ui/ayuda.h"
#include "ui/frmAyuda.h"
#include "ui/escritorio.h"
#include "ui/etiquetareloj.h"
#include "ui/imagenes.h"

#include <QAccessible>
#include <QKeyEvent>

namespace telvimar {
namespace {

// Fixture on the desktop test base that turns the bar on for minimizing and asks for four panels,
// so most tests see a full bar; tests wanting otherwise change cfg before the bar is built.
class BarraFlotante : public prueba::Escritorio {
protected:
    BarraFlotante()
    {
        cfg.BarraFlotanteAlMinimizar = true;
        cfg.MuestraSigPaso = cfg.MuestraPasos = cfg.MuestraCoste = cfg.MuestraConexion = true;
    }

    // Null whenever no bar exists, so the helpers below may only be called while the bar is up.
    frmBarraFlotante *Barra() const { return ventana.Barra(); }
    QLabel *PanelDeBarra(const char *clave) const { return Barra()->findChild<QLabel *>(clave); }
    // The status area holding the panels beside the clock; its width enters the bar-width sums
    // checked below.
    QWidget *Estado() const { return Barra()->findChild<QWidget *>("pnlStatus"); }

    // processEvents lets whatever the double-click sets off, such as restoring the window or
    // asking for help, finish before the test checks.
    void DobleClic(QWidget *donde)
    {
        QTest::mouseDClick(donde, Qt::LeftButton, {}, donde->rect().center());
        QApplication::processEvents();
    }
};

// Values put on the main window before minimizing must reappear on the bar; restoring then
// destroys the bar and gives the same clock text back to the window.
TEST_F(BarraFlotante, MinimizarLlevaALaBarraConElMismoRelojYRestaurarDevuelveLaVentana)
{
    Muestra();
    ventana.PonTextoReloj("00:00:42");
    ventana.PonPanel(SuperficiePrincipal::SiguientePaso, "02:18");
    ventana.PonPanel(SuperficiePrincipal::Pasos, " 2");
    ventana.PonPanel(SuperficiePrincipal::Coste, "      0,18");
    ventana.PonSemaforo(2);

    Minimiza();
    ASSERT_NE(Barra(), nullptr);
    EXPECT_TRUE(Barra()->isVisible());
    EXPECT_FALSE(ventana.isVisible());
    // The window is hidden yet still reports its clock as visible, because the bar is showing it.
    EXPECT_TRUE(ventana.RelojVisible());
    EXPECT_EQ(Barra()->Reloj()->text(), "00:00:42");
    EXPECT_EQ(PanelBarra("SigPaso"), "02:18");
    EXPECT_EQ(PanelBarra("Pasos"), " 2");
    EXPECT_EQ(PanelBarra("Coste"), "      0,18");
    // Conexion was never set in this test; its padded text comes from the fixture's current
    // connection.
    EXPECT_EQ(PanelBarra("Conexion"), "    Casa");
    // Light state 2 is compared pixel for pixel with the image the images module gives for state 2
    // at 16×16.
    EXPECT_EQ(PanelDeBarra("Bola")->pixmap().toImage(), imagenes::Bola(2).pixmap(16, 16).toImage());

    Item("mnuBarraFlotanteRestaurar")->trigger();
    EXPECT_EQ(Barra(), nullptr);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_FALSE(ventana.isMinimized());
    EXPECT_EQ(ventana.TextoReloj(), "00:00:42");
}

// With the setting off, Minimiza leaves an ordinary minimized window, no bar and a clock reported
// as not visible.
TEST_F(BarraFlotante, SinElAjusteMinimizarSoloMinimiza)
{
    cfg.BarraFlotanteAlMinimizar = false;
    Muestra();
    Minimiza();
    EXPECT_EQ(Barra(), nullptr);
    EXPECT_TRUE(ventana.isMinimized());
    EXPECT_FALSE(ventana.RelojVisible());
}

TEST_F(BarraFlotante, ElMenuVerSigueAlAjuste)
{
    cfg.BarraFlotanteAlMinimizar = false;
    // The check mark is synced from the setting only when the menu is about to show, so the signal
    // is sent by hand; triggering the item then turns the setting from false to true.
    emit Menu("mnuVer")->aboutToShow();
    EXPECT_FALSE(Item("mnuVerBarraFlotante")->isChecked());
    Item("mnuVerBarraFlotante")->trigger();
    EXPECT_TRUE(cfg.BarraFlotanteAlMinimizar);
}

TEST_F(BarraFlotante, SoloLosPanelesPedidosYSuTamano)
{
    // Every optional panel off except time, so the bar keeps just the clock, the status area and
    // the light.
    cfg.MuestraSigPaso = cfg.MuestraPasos = cfg.MuestraCoste = cfg.MuestraConexion = false;
    cfg.MuestraTiempo = true;
    ventana.PonBarraFlotante(true);
    for (const char *clave : {"SigPaso", "Pasos", "Coste", "Tarifa", "Conexion"})
        EXPECT_FALSE(TienePanel(clave)) << clave;
    ASSERT_TRUE(TienePanel("Bola"));
    // What the call writes into a panel that is not there is left out.
    ventana.PonPanelBarra("Pasos", " 3");
    EXPECT_EQ(PanelBarra("Pasos"), "");
    const int soloLaBola = Barra()->width();
    // Width is 3 px left margin + clock + 2 px gap + status + 3 px right margin, hence the 8;
    // height adds 3 px above and below the clock, hence the 6.
    EXPECT_EQ(soloLaBola, Barra()->Reloj()->width() + Estado()->width() + 8);
    EXPECT_EQ(Barra()->height(), Barra()->Reloj()->height() + 6);
    // Closing and reopening rebuilds the bar, which is how the new panel settings take effect.
    ventana.PonBarraFlotante(false);

    cfg.MuestraTarifa = cfg.MuestraConexion = true;
    ventana.PonBarraFlotante(true);
    EXPECT_EQ(PanelBarra("Tarifa"), "    NORMAL");
    const int conNombres = Barra()->width();
    EXPECT_GT(conNombres, soloLaBola);
    EXPECT_EQ(PanelDeBarra("Tarifa")->toolTip(), "Tarifa");
    EXPECT_EQ(PanelDeBarra("Conexion")->toolTip(), "Conexión");
    EXPECT_EQ(Barra()->Reloj()->toolTip(), "Tiempo");

    // A longer name widens the bar once it is asked to fit it; the clock stays where it is.
    ventana.PonPanelBarra("Conexion", "Una conexión con un nombre bastante largo");
    // Changing a panel's text alone does not resize the bar; the size is only recomputed by this
    // call.
    ventana.AjustaBarraFlotante();
    EXPECT_GT(Barra()->width(), conNombres);
    EXPECT_EQ(Barra()->width(), Barra()->Reloj()->width() + Estado()->width() + 8);
    // The clock stays at the 3,3 margin and the status area starts 2 px after it, whatever width
    // the long name took.
    EXPECT_EQ(Barra()->Reloj()->pos(), QPoint(3, 3));
    EXPECT_EQ(Estado()->x(), 3 + Barra()->Reloj()->width() + 2);
    EXPECT_GE(PanelDeBarra("Conexion")->width(),
              PanelDeBarra("Conexion")->fontMetrics().horizontalAdvance(PanelBarra("Conexion")));
}

TEST_F(BarraFlotante, VuelveDondeSeDejo)
{
    // The stored position is 15 times the pixel position: 1500/15 = 100 and 3000/15 = 200, and a
    // move to 250,120 is saved back as 3750 and 1800.
    cfg.PosicionBarra = {1500, 3000, 0, 0};
    ventana.PonBarraFlotante(true);
    EXPECT_EQ(Barra()->pos(), QPoint(100, 200));
    Barra()->move(250, 120);
    ventana.PonBarraFlotante(false);
    EXPECT_EQ(cfg.PosicionBarra.Left, 250 * 15);
    EXPECT_EQ(cfg.PosicionBarra.Top, 120 * 15);
    ventana.PonBarraFlotante(true);
    EXPECT_EQ(Barra()->pos(), QPoint(250, 120));
}

TEST_F(BarraFlotante, SeArrastraPorCualquierParte)
{
    ventana.PonBarraFlotante(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Barra()));
    // Pressing on a panel or on the clock and moving 40,25 must move the whole bar by the same
    // amount and store its new place, times 15, as soon as the drag ends.
    for (QWidget *parte : {static_cast<QWidget *>(PanelDeBarra("Pasos")), static_cast<QWidget *>(Barra()->Reloj())}) {
        const QPoint antes = Barra()->pos();
        const QPoint agarre = parte->rect().center();
        QTest::mousePress(parte, Qt::LeftButton, {}, agarre);
        QTest::mouseMove(parte, agarre + QPoint(40, 25));
        // The release point is taken from where the cursor is now, since the move may have carried
        // the bar under it.
        QTest::mouseRelease(parte, Qt::LeftButton, {}, parte->mapFromGlobal(QCursor::pos()));
        EXPECT_EQ(Barra()->pos(), antes + QPoint(40, 25)) << parte->objectName().toStdString();
        EXPECT_EQ(cfg.PosicionBarra.Left, Barra()->x() * 15);
        EXPECT_EQ(cfg.PosicionBarra.Top, Barra()->y() * 15);
    }
}

TEST_F(BarraFlotante, SuMenu)
{
    // The start caption set here is joined with the connection name to make the first menu entry,
    // "Desconectar Casa".
    ventana.PonCaptionInicio("Desconectar");
    ventana.PonBarraFlotante(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Barra()));
    QTest::mouseClick(Barra()->Reloj(), Qt::RightButton);
    QMenu *menu = Menu("mnuPUBarraFlotante");
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(Textos(menu), QStringList({"Desconectar Casa", "-", "Restaurar", "Cerrar Barra Flotante", "-",
                                         "Siempre Visible"}));
    // The default action is Restaurar, the one that Return and the double-click on the clock
    // trigger in later tests.
    EXPECT_EQ(menu->defaultAction(), Item("mnuBarraFlotanteRestaurar"));
    menu->hide();

    // The entry toggles: one trigger sets the setting, the bar's flag and the stay-on-top hint, a
    // second clears them; changing window flags hides a Qt window, so the bar is checked to be
    // shown again.
    Item("mnuBarraFlotanteSiempreVisible")->trigger();
    EXPECT_TRUE(cfg.SiempreVisibleBarraFlotante);
    EXPECT_TRUE(Barra()->SiempreVisible());
    EXPECT_TRUE(Barra()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Barra()->isVisible());
    Item("mnuBarraFlotanteSiempreVisible")->trigger();
    EXPECT_FALSE(cfg.SiempreVisibleBarraFlotante);
    EXPECT_FALSE(Barra()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Conectar acts on the current connection, as the start button would.
    std::vector<frmPrincipal::Orden> ordenes;
    QObject::connect(&ventana, &frmPrincipal::OrdenPedida, [&](frmPrincipal::Orden orden) { ordenes.push_back(orden); });
    Item("mnuBarraFlotanteConectar")->trigger();
    EXPECT_EQ(ordenes, std::vector<frmPrincipal::Orden>{frmPrincipal::Orden::Conectar});
}

TEST_F(BarraFlotante, SiempreVisibleDelAjusteAlAbrirla)
{
    // Opening the bar reads the setting, so the window hint and the menu check must already match
    // it.
    cfg.SiempreVisibleBarraFlotante = true;
    ventana.PonBarraFlotante(true);
    EXPECT_TRUE(Barra()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Item("mnuBarraFlotanteSiempreVisible")->isChecked());
}

TEST_F(BarraFlotante, CerrarlaConYSinIcono)
{
    // Each case says whether the tray icon is on, which entry is triggered and whether the main
    // window must end visible.
    struct Caso {
        const char *descripcion;
        bool icono;
        const char *item;
        bool ventanaVisible;
    };
    const Caso casos[] = {
        {"Restaurar brings the window back", false, "mnuBarraFlotanteRestaurar", true},
        {"Restaurar brings it back with the icon too", true, "mnuBarraFlotanteRestaurar", true},
        {"Cerrar without the icon restores", false, "mnuBarraFlotanteCerrar", true},
        {"Cerrar with the icon leaves the icon alone", true, "mnuBarraFlotanteCerrar", false},
    };
    for (const Caso &caso : casos) {
        // The icon is set per case and turned off at its end, so each case starts from the same
        // state as the first.
        ventana.PonConMiniIcono(caso.icono);
        ventana.show();
        ventana.PonBarraFlotante(true);
        ASSERT_FALSE(ventana.isVisible());
        Item(caso.item)->trigger();
        EXPECT_EQ(Barra(), nullptr) << caso.descripcion;
        EXPECT_EQ(ventana.isVisible(), caso.ventanaVisible) << caso.descripcion;
        // In all four cases the icon area's visibility just follows the icon setting; only Cerrar
        // with the icon leaves the window hidden, leaving the icon as the way back.
        EXPECT_EQ(area->visible, caso.icono) << caso.descripcion;
        ventana.PonConMiniIcono(false);
    }
}

TEST_F(BarraFlotante, AltF4LaOcultaYAbrirLaDevuelve)
{
    ventana.PonConMiniIcono(true);
    ventana.PonBarraFlotante(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Barra()));
    // Alt+F4 only hides: the bar still exists, so it can be shown again from the icon.
    QTest::keyClick(Barra(), Qt::Key_F4, Qt::AltModifier);
    ASSERT_NE(Barra(), nullptr);
    EXPECT_FALSE(Barra()->isVisible());
    // The desktop's own close (Alt+F4 through the window manager) does the same.
    Barra()->show();
    QCloseEvent cierre;
    // A close event sent to the native window, as the window manager would send, is likewise
    // turned into a hide.
    QCoreApplication::sendEvent(Barra()->windowHandle(), &cierre);
    EXPECT_FALSE(Barra()->isVisible());

    // A left click on the icon brings back the bar, not the main window.
    area->Raton(RatonIcono::ClicIzquierdo);
    EXPECT_TRUE(Barra()->isVisible());
    EXPECT_FALSE(ventana.isVisible());
}

TEST_F(BarraFlotante, DobleClicYAyuda)
{
    std::vector<int> ayudas;
    QObject::connect(&ventana, &frmPrincipal::AyudaPedida, [&](int contexto) { ayudas.push_back(contexto); });
    ventana.PonBarraFlotante(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Barra()));
    DobleClic(PanelDeBarra("Coste"));
    // The double-click on a panel asks the main window for help with context 12000, exactly once.
    EXPECT_EQ(ayudas, (std::vector<int>{12000}));
    // F1 is the program's, as in every window: it opens the bar's topic.
    Ayuda::DelPrograma();
    QTest::keyClick(Barra(), Qt::Key_F1);
    ASSERT_TRUE(Ayuda::DelPrograma().Ventana());
    EXPECT_EQ(Ayuda::DelPrograma().Ventana()->Actual().toString(), "qrc:/ayuda/escritorio.html#barra-flotante");
    // The help window is deleted so it does not outlive the test; the bar must still exist
    // afterwards.
    delete Ayuda::DelPrograma().Ventana();
    ASSERT_NE(Barra(), nullptr);

    // A double-click on the clock, unlike one on a panel, restores the window and destroys the
    // bar.
    DobleClic(Barra()->Reloj());
    EXPECT_EQ(Barra(), nullptr);
    EXPECT_TRUE(ventana.isVisible());
}

// Without a mouse: the Menu key or Shift+F10 opens its menu, Enter gives the window back.
TEST_F(BarraFlotante, ConElTecladoSuMenuYRestaurar)
{
    ventana.PonBarraFlotante(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Barra()));
    QMenu *menu = Menu("mnuPUBarraFlotante");
    // Each key combination must open the bar's menu, and Escape must close it, before the next one
    // is tried.
    for (const auto &[tecla, teclas] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers{}},
                                        std::pair{Qt::Key_F10, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        QTest::keyClick(Barra(), tecla, teclas);
        ASSERT_TRUE(menu->isVisible()) << tecla;
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
    }
    // Return runs the menu's default action, Restaurar.
    QTest::keyClick(Barra(), Qt::Key_Return);
    EXPECT_EQ(Barra(), nullptr);
    EXPECT_TRUE(ventana.isVisible());
}

// The light is the call's state: a screen reader reads it in the status bar and in the bar.
TEST_F(BarraFlotante, ElSemaforoDiceElEstadoALosLectoresDePantalla)
{
    ventana.PonBarraFlotante(true);
    // Each light state with the accessible name both the status panel and the bar must then
    // report.
    const std::pair<int, QString> estados[] = {{1, "Semáforo ámbar: estableciendo la conexión"},
                                               {2, "Semáforo rojo: llamada en curso"},
                                               {0, "Semáforo verde: en reposo"}};
    // Falls back to a marker text when Qt gives no accessible interface, so the comparison fails
    // with a readable value instead of dereferencing null.
    const auto nombre = [](QWidget *control) {
        QAccessibleInterface *accesible = QAccessible::queryAccessibleInterface(control);
        return accesible ? accesible->text(QAccessible::Name) : QStringLiteral("<sin interfaz>");
    };
    for (const auto &[estado, texto] : estados) {
        ventana.PonSemaforo(estado);
        // The same name must be read from the main window's pnlStatus5 panel and from the bar's
        // light.
        EXPECT_EQ(nombre(ventana.findChild<QLabel *>("pnlStatus5")), texto) << estado;
        EXPECT_EQ(nombre(PanelDeBarra("Bola")), texto) << estado;
    }
}

TEST_F(BarraFlotante, AlConectarEnEstadoNormalLaCierra)
{
    // With the connect setting at 0, the connect-time window change closes the bar and shows the
    // window.
    ventana.PonAlConectar(0);
    ventana.PonBarraFlotante(true);
    ventana.CambiaWinEstadoAlConectar();
    EXPECT_EQ(Barra(), nullptr);
    EXPECT_TRUE(ventana.isVisible());
}

} // namespace
} // namespace telvimar
