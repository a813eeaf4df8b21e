/*
 * Google Test cases drive the main window through its public setters, through child widgets found
 * by object name, and through simulated mouse and keyboard input, then check what it shows and
 * what it signals. The VentanaPrincipal fixture owns one window per test and records each
 * OrdenPedida, AjusteCambiado and ConexionElegida emission in arrival order, so a test compares
 * those vectors with the sequence its gestures should produce. Row data comes from FilasDePrueba;
 * the window is expected to list the user's connections followed by three fixed rows.
 * Parameterised suites repeat row gestures over several rows and, for orders, over both list
 * views. A last test checks that every picture from imagenes draws at 16 and 32 pixels.
 */
#include "ui/frmPrincipal.h"
#include "ui/imprime_qt.h"
#include "ui/imagenes.h"
#include "ui/vistaconexiones.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>


namespace telvimar {
namespace {

using Orden = frmPrincipal::Orden;
using Ajuste = frmPrincipal::Ajuste;

// The items a user sees; "-" stands for a separator.
QStringList Textos(const QMenu *menu)
{
    QStringList textos;
    // Actions hidden with setVisible(false) are skipped, so an item the window keeps invisible is
    // absent from the lists compared in MenusTienenSusItemsEnOrden.
    for (const QAction *item : menu->actions())
        if (item->isVisible())
            textos << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return textos;
}

// Six connection records plus the period and today totals. The window is expected to drop the
// kind-1 record and list five connections, then Periodo Actual, Hoy and Nueva Conexión: eight rows
// in all.
FilasConexiones FilasDePrueba()
{
    FilasConexiones filas;
    // Each record is name, kind, ghosted flag and cells in the order amount, time, calls, last
    // call, tariff, log file. The expected keys show kind 4 numbered per kind (RAS0, RAS1), 5 as
    // BBS0, 6 as VOZ0 and 7 as FAX0.
    filas.conexiones = {
        {"Uno", 4, false, {"     10,00", "1:00:00", "3", "01/02/1998 10:00:00", "NORMAL", "/tmp/uno.log"}},
        {"Tablón", 5, false, {"      2,00", "0:10:00", "1", "02/02/1998 11:00:00", "METROPOLITANA", "/tmp/t.log"}},
        {"Dos", 4, true, {"      0,50", "0:01:00", "1", "03/02/1998 12:00:00", "PROVINCIAL", "/tmp/dos.log"}},
        {"Casa", 6, false, {"      1,00", "0:05:00", "2", "04/02/1998 13:00:00", "INTERURBANA", "/tmp/casa.log"}},
        {"Oficina", 7, false, {}},
        {"Oculta", 1, false, {}},  // records of kind 1 are never listed
    };
    // Fills the Periodo Actual row (key Telvim). Its empty tariff puts it among the first rows
    // when sorting ascending by tariff.
    filas.periodo = {"     13,50", "1:16:00", "7", "04/02/1998 13:00:00", "", "/tmp/telvim.log"};
    // Fills the Hoy row. Its tariff and log cells are empty.
    filas.hoy = {"      1,00", "0:05:00", "2", "04/02/1998 13:00:00", "", ""};
    return filas;
}

// Each test gets a fresh window. SetUp connects the three recording lambdas before any test code
// runs, so no emission is missed.
class VentanaPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Orders arrive in emission order, so tests can assert both which orders were asked for
        // and how many.
        QObject::connect(&ventana, &frmPrincipal::OrdenPedida, [this](Orden orden) { ordenes.push_back(orden); });
        // Each setting change is kept as a pair (setting, value). For example, hiding the status
        // bar records {VerBarraEstado, 0}.
        QObject::connect(&ventana, &frmPrincipal::AjusteCambiado,
                [this](Ajuste ajuste, int valor) { ajustes.emplace_back(ajuste, valor); });
        // Only choices made by the user reach this list. Selections made by the program through
        // SeleccionaItem are expected never to appear here.
        QObject::connect(&ventana, &frmPrincipal::ConexionElegida, [this](const QString &n) { elegidas << n; });
    }

    void Muestra()
    {
        // Mouse clicks, focus and geometry checks need a mapped window, so the helper waits until
        // the window is exposed. An ASSERT inside a void helper leaves only the helper; the
        // calling test keeps running.
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    // Shown in details, or in that view, with the sample rows, nothing clicked yet.
    void PreparaLista(const std::string &actual = "", int vista = VistaConexiones::Detalles)
    {
        // actual names the connection to select when nothing is selected yet. The rows are loaded
        // before the view is chosen and the window is shown.
        ventana.ActualizaListaConexiones(FilasDePrueba(), actual);
        ventana.PonVista(vista);
        Muestra();
    }

    QAction *Item(const char *nombre) const
    {
        // findChild searches recursively, so actions owned by nested menus are found as well.
        // EXPECT rather than ASSERT is used because a function returning a value cannot use
        // ASSERT; a missing name records a failure and returns nullptr.
        QAction *item = ventana.findChild<QAction *>(nombre);
        EXPECT_NE(item, nullptr) << nombre;
        return item;
    }
    // This is the same lookup as Item, but for any QObject type. The object names are the ones the
    // window gives its children.
    template <typename T> T *Hijo(const char *nombre) const
    {
        T *hijo = ventana.findChild<T *>(nombre);
        EXPECT_NE(hijo, nullptr) << nombre;
        return hijo;
    }
    // livConexiones wraps both list views. Its detail tree is the child named
    // livConexionesDetalles, which PulsaColumna uses for the header.
    VistaConexiones *Lista() const { return Hijo<VistaConexiones>("livConexiones"); }
    QPushButton *Inicio() const { return Hijo<QPushButton>("cmdInicio"); }
    QComboBox *Combo() const { return Hijo<QComboBox>("cboConexiones"); }
    QMenu *MenuConexion() const { return Hijo<QMenu>("mnupuConexion"); }
    std::string Seleccionada() const
    {
        // This returns the key of the selected row, or an empty string when no row is selected
        // (for example, before any rows are loaded).
        const std::optional<FilaLista> fila = ventana.FilaSeleccionada();
        return fila ? fila->clave : std::string();
    }

    QStringList TextosFilas() const
    {
        QStringList textos;
        // Rows are read in display order from the first column, so sorting tests can compare the
        // whole order at once.
        for (int f = 0; f < Lista()->Filas(); ++f)
            textos << Lista()->Fila(f).data().toString();
        return textos;
    }

    void Pulsa(const QString &fila, Qt::MouseButton boton = Qt::LeftButton, Qt::KeyboardModifiers teclas = {})
    {
        // The row is found by its first-column text in the active view. The ASSERT stops the
        // helper before clicking at an invalid rectangle.
        const QModelIndex indice = Lista()->BuscaTexto(fila);
        ASSERT_TRUE(indice.isValid()) << fila.toStdString();
        QAbstractItemView *vista = Lista()->VistaActiva();
        // A row outside the scrolled area has a visualRect outside the viewport, and a click there
        // would miss it. Scrolling first keeps the centre point on the row.
        vista->scrollTo(indice);
        QTest::mouseClick(vista->viewport(), boton, teclas, vista->visualRect(indice).center());
    }

    void DoblePulsa(const QString &fila)
    {
        // The single click first selects the row, as the first press of a real double click would.
        // The double click then lands on the same centre.
        Pulsa(fila);
        QAbstractItemView *vista = Lista()->VistaActiva();
        QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(Lista()->BuscaTexto(fila)).center());
    }

    void PulsaColumna(int columna)
    {
        QHeaderView *cabecera = Hijo<QTreeView>("livConexionesDetalles")->header();
        // sectionViewportPosition is relative to the header's viewport. Adding half the section
        // width and half the header height gives the middle of that column's header.
        const QPoint punto(cabecera->sectionViewportPosition(columna) + cabecera->sectionSize(columna) / 2,
                           cabecera->height() / 2);
        QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {}, punto);
    }

    frmPrincipal ventana;
    // Orders in the order they were emitted.
    std::vector<Orden> ordenes;
    // Setting changes with their values, in emission order.
    std::vector<std::pair<Ajuste, int>> ajustes;
    // Connection names the user chose, from clicks in the list or from the combo.
    QStringList elegidas;
};

// ---- Menus and toolbar as the window is built ---------------------------------------------

TEST_F(VentanaPrincipal, MenusTienenSusItemsEnOrden)
{
    // Item texts keep their & mnemonics, and "-" marks a separator (see Textos). The Ver list
    // includes the Empezar submenu's own entry as its last item.
    const std::vector<std::pair<const char *, QStringList>> menus{
        {"mnuArchivo", {"&Imprimir...", "-", "&Salir"}},
        {"mnuVer",
         {"Barra de &Herramientas", "&Conexiones", "Barra de &Estado", "-", "Iconos &Grandes", "&Detalles", "-",
          "&Resumen...", "-", "Siempre &Visible",
          "Barra &Flotante al miminizar", "Em&pezar"}},
        {"mnuVerEmpezar", {"&Minimizado", "Mini&Icono"}},
        {"mnuOpciones",
         {"&Configuración...", "&Tarifas...", "-", "&Modo", "-", "&Guardar la configuracion al salir"}},
        {"mnuOpcionesModo", {"&Acceso telefónico a redes", "&BBS", "&Manual"}},
        {"mnuAyuda",
         {"&Temas de Ayuda", "&Buscar Ayuda sobre...", "&WEB de Telvimar en Internet", "&Uso de la Ayuda", "-",
          "&Consejo...", "-", "&Acerca de Telvimar..."}},
        {"mnupuConexion", {"C&onectar", "-", "&Eliminar", "-", "P&ropiedades...", "&Archivo de Llamadas..."}},
    };
    // Each menu is looked up by object name, and its visible texts are compared in order.
    for (const auto &[nombre, textos] : menus)
        EXPECT_EQ(Textos(Hijo<QMenu>(nombre)), textos) << nombre;

    QStringList barra;
    // Each top-level entry's action carries its menu's object name, so this checks which menus the
    // bar shows and in what order.
    for (const QAction *menu : ventana.menuBar()->actions())
        barra << menu->objectName();
    EXPECT_EQ(barra, QStringList({"mnuArchivo", "mnuVer", "mnuOpciones", "mnuAyuda"}));
}

TEST_F(VentanaPrincipal, ItemsEmpiezanConSusMarcasYHabilitados)
{
    struct Caso {
        const char *nombre;
        bool marcable;
        bool marcado;
    };
    // For each item, whether it can be checked and whether it starts checked. Every item is also
    // expected to start enabled.
    const Caso casos[] = {
        {"mnuArchivoImprimir", false, false},
        {"mnuSalir", false, false},
        {"mnuVerBarraHerramientas", true, true},
        {"mnuVerInformacionConexion", true, true},
        {"mnuVerBarraEstado", true, true},
        {"mnuVerSiempreVisible", true, false},
        {"mnuVerBarraFlotante", true, false},
        {"mnuVerEmpezarMinimizado", true, false},
        {"mnuVerEmpezarMiniIcono", true, false},
        {"mnuOpcionesConfiguracion", false, false},
        {"mnuOpcionesTarifas", false, false},
        {"mnuOpcionesModoATR", true, false},
        {"mnuOpcionesModoBBS", true, false},
        {"mnuOpcionesModoManual", true, false},
        {"mnuOpcGuardarConfSalir", true, true},
        {"mnuAyudaContenido", false, false},
        {"mnuAyudaBuscarAyudaSobre", false, false},
        {"mnuAyudaPaginaWeb", false, false},
        {"mnuAyudaUso", false, false},
        {"mnuAyudaTip", false, false},
        {"mnuAyudaAcerca", false, false},
        {"mnupuConexionPropiedades", false, false},
        {"mnupuConexionArchivoLlamadas", false, false},
    };
    for (const Caso &caso : casos) {
        const QAction *item = Item(caso.nombre);
        EXPECT_EQ(item->isCheckable(), caso.marcable) << caso.nombre;
        EXPECT_EQ(item->isChecked(), caso.marcado) << caso.nombre;
        EXPECT_TRUE(item->isEnabled()) << caso.nombre;
    }
    // The start button is the dialog's default button, so Enter elsewhere in the window presses it
    // (see IntroFueraDeLaListaPulsaElBoton).
    EXPECT_FALSE(Inicio()->isEnabled()) << "nothing to start before a connection is chosen";
    EXPECT_EQ(Inicio()->text(), "Iniciar");
    EXPECT_TRUE(Inicio()->isDefault());
}

TEST_F(VentanaPrincipal, MenusDeConfiguracionSeHabilitanYPidenSuVentana)
{
    // Turning configuration off disables both configuration items and toolbar position 2, the
    // Opciones button.
    ventana.HabilitaMenusConfiguracion(false);
    for (const char *nombre : {"mnuOpcionesConfiguracion", "mnuOpcionesTarifas"})
        EXPECT_FALSE(Item(nombre)->isEnabled()) << nombre;
    EXPECT_FALSE(ventana.BotonBarra(2)->isEnabled());
    ventana.HabilitaMenusConfiguracion(true);
    for (const char *nombre : {"mnuOpcionesConfiguracion", "mnuOpcionesTarifas"})
        EXPECT_TRUE(Item(nombre)->isEnabled()) << nombre;
    // Re-enabling leaves the mode submenu and the combo enabled when no mode had been turned off
    // beforehand.
    EXPECT_TRUE(Item("mnuOpcionesModo")->isEnabled());
    EXPECT_TRUE(Combo()->isEnabled());

    Item("mnuOpcionesConfiguracion")->trigger();
    Item("mnuOpcionesTarifas")->trigger();
    // The toolbar button asks for the same Configuracion order as the menu item, so the expected
    // list holds Configuracion twice.
    ventana.BotonBarra(2)->trigger();
    EXPECT_EQ(ordenes, (std::vector<Orden>{Orden::Configuracion, Orden::Tarifas, Orden::Configuracion}));
}

TEST_F(VentanaPrincipal, MenusDeConfiguracionSinTocarElModoBBS)
{
    // Mode 2 is the one on toolbar position 7 (Modo BBS). See ModoSeEligeIgualEnBarraYMenu for the
    // numbers.
    ventana.HabilitaModo(2, false);  // where the port cannot be read
    ventana.HabilitaMenusConfiguracion(false);
    // While configuration is off, the ATR and Manual buttons (positions 6 and 8), the mode submenu
    // and the combo are all disabled.
    for (int p : {6, 8})
        EXPECT_FALSE(ventana.BotonBarra(p)->isEnabled()) << p;
    EXPECT_FALSE(Item("mnuOpcionesModo")->isEnabled());
    EXPECT_FALSE(Combo()->isEnabled());
    ventana.HabilitaMenusConfiguracion(true);
    for (int p : {6, 8})
        EXPECT_TRUE(ventana.BotonBarra(p)->isEnabled()) << p;
    // Re-enabling configuration brings back 6 and 8. Position 7 stays off because HabilitaModo
    // turned it off separately.
    EXPECT_FALSE(ventana.BotonBarra(7)->isEnabled());
    EXPECT_TRUE(Combo()->isEnabled());
}

// The BBS button and items say why the mode is not offered, and stop saying it once it is.
TEST_F(VentanaPrincipal, ElModoBBSDiceQuePuertoNoSePuedeLeer)
{
    const QString motivo = QStringLiteral("No se puede vigilar la portadora del módem: ...");
    // The reason goes on the button after a "Modo BBS" line, and on both BBS items as both tooltip
    // and status tip.
    ventana.ExplicaModoBBS(motivo.toStdString());
    EXPECT_EQ(ventana.BotonBarra(7)->toolTip(), QStringLiteral("Modo BBS\n") + motivo);
    for (const char *item : {"mnuOpcionesModoBBS", "mnuMiniIconoModoBBS"}) {
        EXPECT_EQ(Item(item)->toolTip(), motivo) << item;
        EXPECT_EQ(Item(item)->statusTip(), motivo) << item;
    }
    // An empty reason restores the plain tooltip and clears the status tip.
    ventana.ExplicaModoBBS("");
    EXPECT_EQ(ventana.BotonBarra(7)->toolTip(), QStringLiteral("Modo BBS"));
    EXPECT_TRUE(Item("mnuOpcionesModoBBS")->statusTip().isEmpty());
}

TEST_F(VentanaPrincipal, ControlDeshabilitadoParaElTicYCambiaElItem)
{
    // HiTimer1 drives the clock and only runs while call control is enabled.
    const QTimer *tic = Hijo<QTimer>("HiTimer1");
    EXPECT_FALSE(tic->isActive()) << "off until detection is switched on";
    ventana.PonControlHabilitado(true);
    EXPECT_TRUE(tic->isActive());
    // It starts with a one-second interval and a precise timer type.
    EXPECT_EQ(tic->interval(), 1000);
    EXPECT_EQ(tic->timerType(), Qt::PreciseTimer);
    // Each tick sets the next one on the clock's second.
    ventana.ProgramaTick(437);
    EXPECT_TRUE(tic->isActive());
    EXPECT_EQ(tic->interval(), 437);
    // The item names the opposite action: "Deshabilitar" while control is on, "Habilitar" once it
    // is off.
    EXPECT_EQ(Item("mnuOpcionesDeshabilitar")->text(), "Deshabilitar");
    ventana.PonControlHabilitado(false);
    EXPECT_FALSE(tic->isActive());
    EXPECT_EQ(Item("mnuOpcionesDeshabilitar")->text(), "Habilitar");
    // Once control is off, the item is also hidden.
    EXPECT_FALSE(Item("mnuOpcionesDeshabilitar")->isVisible());
}

TEST_F(VentanaPrincipal, BarraTieneCatorcePosicionesConSusConsejos)
{
    // There is one entry per toolbar position, in order. nullptr marks a separator. Positions 1,
    // 3, 5, 9 and 13 are separators.
    const char *consejos[frmPrincipal::kPosicionesBarra] = {
        nullptr, "Opciones", nullptr, "Siempre visible", nullptr, "Modo Acceso telefónico a redes", "Modo BBS",
        "Modo Manual", nullptr, "Propiedades", "Iconos Grandes", "Detalles", nullptr, "Ayuda"};
    const QList<QAction *> acciones = Hijo<QToolBar>("tbr")->actions();
    ASSERT_EQ(acciones.size(), frmPrincipal::kPosicionesBarra);
    // BotonBarra counts from 1, so position p is the toolbar's action p - 1.
    for (int p = 1; p <= frmPrincipal::kPosicionesBarra; ++p) {
        const QAction *boton = ventana.BotonBarra(p);
        EXPECT_EQ(acciones[p - 1], boton) << p;
        if (!consejos[p - 1]) {
            EXPECT_TRUE(boton->isSeparator()) << p;
            continue;
        }
        EXPECT_EQ(boton->toolTip(), QString::fromUtf8(consejos[p - 1])) << p;
        // Every non-separator button needs an icon that can render a 16-pixel pixmap.
        EXPECT_FALSE(boton->icon().pixmap(16).isNull()) << p;
    }
}

TEST_F(VentanaPrincipal, ModoSeEligeIgualEnBarraYMenu)
{
    std::vector<int> elegidos;
    // ModoElegido carries the mode number: BBS is 2, Manual is 0 and ATR is 1, as the toggles and
    // PulsaModo(1) show.
    QObject::connect(&ventana, &frmPrincipal::ModoElegido, [&elegidos](int modo) { elegidos.push_back(modo); });

    ventana.BotonBarra(7)->trigger();
    // The bar and the menu share one exclusive state, so choosing on one side checks the other
    // side and unchecks the previous mode.
    EXPECT_TRUE(Item("mnuOpcionesModoBBS")->isChecked());
    Item("mnuOpcionesModoManual")->trigger();
    EXPECT_TRUE(ventana.BotonBarra(8)->isChecked());
    EXPECT_FALSE(ventana.BotonBarra(7)->isChecked());
    // PulsaModo is the program's own choice. It moves the checks but emits nothing, so only the
    // two user triggers appear in elegidos.
    ventana.PulsaModo(1);
    EXPECT_TRUE(ventana.BotonBarra(6)->isChecked());
    EXPECT_TRUE(Item("mnuOpcionesModoATR")->isChecked());
    EXPECT_FALSE(Item("mnuOpcionesModoManual")->isChecked());
    EXPECT_EQ(elegidos, (std::vector<int>{2, 0})) << "only the user's choices are reported";
}

TEST_F(VentanaPrincipal, VerOcultaPartesYLoGuarda)
{
    Muestra();
    // Each Ver item toggles its part and records the new visibility as 0 or 1 in ajustes.
    Item("mnuVerBarraEstado")->trigger();
    EXPECT_FALSE(ventana.statusBar()->isVisible());
    Item("mnuVerBarraHerramientas")->trigger();
    EXPECT_FALSE(Hijo<QToolBar>("tbr")->isVisible());
    Item("mnuVerInformacionConexion")->trigger();
    EXPECT_FALSE(Lista()->isVisible());
    // With the list hidden, the Propiedades, Iconos Grandes and Detalles buttons (positions 10 to
    // 12) are disabled.
    for (int p : {10, 11, 12})
        EXPECT_FALSE(ventana.BotonBarra(p)->isEnabled()) << p;
    Item("mnuVerInformacionConexion")->trigger();
    // Showing the list again re-enables the two view buttons.
    for (int p : {11, 12})
        EXPECT_TRUE(ventana.BotonBarra(p)->isEnabled()) << p;
    EXPECT_EQ(ajustes, (std::vector<std::pair<Ajuste, int>>{{Ajuste::VerBarraEstado, 0},
                                                            {Ajuste::VerBarraHerramientas, 0},
                                                            {Ajuste::VerConexiones, 0},
                                                            {Ajuste::VerConexiones, 1}}));
}

TEST_F(VentanaPrincipal, EmpezarMinimizadoYMiniIconoSeExcluyen)
{
    struct Paso {
        const char *item;
        bool minimizado, miniIcono;
        int winEstadoInicial;
    };
    // Each step triggers one item and gives the expected checks and stored state. Minimised is 1,
    // mini icon is 3, and neither is 0. The two items exclude each other, and triggering the
    // checked one again unchecks it.
    const Paso pasos[] = {
        {"mnuVerEmpezarMinimizado", true, false, 1},
        {"mnuVerEmpezarMiniIcono", false, true, 3},
        {"mnuVerEmpezarMiniIcono", false, false, 0},
        {"mnuVerEmpezarMinimizado", true, false, 1},
        {"mnuVerEmpezarMinimizado", false, false, 0},
    };
    for (const Paso &paso : pasos) {
        ajustes.clear();
        Item(paso.item)->trigger();
        EXPECT_EQ(Item("mnuVerEmpezarMinimizado")->isChecked(), paso.minimizado) << paso.item;
        EXPECT_EQ(Item("mnuVerEmpezarMiniIcono")->isChecked(), paso.miniIcono) << paso.item;
        EXPECT_EQ(ajustes, (std::vector<std::pair<Ajuste, int>>{{Ajuste::WinEstadoInicial, paso.winEstadoInicial}}));
    }
    // After the last step both items are unchecked, and 2 leaves them so.
    ventana.PonWinEstadoInicial(2);  // not a state these items show: left as they are
    EXPECT_FALSE(Item("mnuVerEmpezarMinimizado")->isChecked());
    // Setting 3 from the program checks the mini-icon item.
    ventana.PonWinEstadoInicial(3);
    EXPECT_TRUE(Item("mnuVerEmpezarMiniIcono")->isChecked());
}

// ---- Size ----------------------------------------------------------------------------------

TEST_F(VentanaPrincipal, NoSeHaceMenorQueElMinimo)
{
    Muestra();
    // A request below the minimum is clamped to 4020 x 3300 twips at 15 twips per pixel: 268 x 220
    // pixels.
    ventana.resize(50, 50);
    EXPECT_EQ(ventana.size(), QSize(4020 / 15, 3300 / 15));
}

TEST_F(VentanaPrincipal, OcultarLaListaFijaLaAltura)
{
    // Coordinates are in twips. 6000 / 15 = 400 and 4500 / 15 = 300.
    ventana.ColocaVentana(0, 0, 6000, 4500);  // 400 x 300 pixels
    PreparaLista();
    const int alturaConLista = ventana.height();
    const int alturaLista = Lista()->height();
    const QRect reloj = Hijo<QLabel>("lblReloj")->geometry();

    // Hiding the list pins the window height. The expected height is at most the old height minus
    // the list's height, while the clock label keeps its geometry.
    ventana.PonVerInformacionConexion(false);
    const int fija = ventana.height();
    EXPECT_LT(fija, alturaConLista - alturaLista + 1);
    EXPECT_EQ(Hijo<QLabel>("lblReloj")->geometry(), reloj) << "the rest keeps its place and size";
    // AlturaVentana reports the pinned height.
    EXPECT_EQ(ventana.AlturaVentana(), fija);

    struct Caso {
        QSize pedido, obtenido;
    };
    // Width is capped at the start-up 400 and floored at 268 (4020 / 15). The height stays pinned
    // whatever is asked.
    const Caso casos[] = {
        {{500, 600}, {400, fija}},  // never wider than at start-up, nor taller
        {{300, 100}, {300, fija}},  // narrower is allowed
        {{100, fija}, {268, fija}}, // down to 4020 twips
    };
    for (const Caso &caso : casos) {
        ventana.resize(caso.pedido);
        EXPECT_EQ(ventana.size(), caso.obtenido) << caso.pedido.width() << "x" << caso.pedido.height();
    }

    // A bar hidden meanwhile takes its height off the fixed one.
    const int barra = Hijo<QToolBar>("tbr")->height();
    // Hiding the toolbar while the height is pinned lowers both the current height and the maximum
    // height by the toolbar's height.
    ventana.PonVerBarraHerramientas(false);
    EXPECT_EQ(ventana.height(), fija - barra);
    EXPECT_EQ(ventana.maximumHeight(), fija - barra);
    ventana.PonVerBarraHerramientas(true);

    // Showing the list restores the earlier window and list heights and lifts the limits, so a 700
    // x 500 resize is accepted.
    ventana.PonVerInformacionConexion(true);
    EXPECT_EQ(ventana.height(), alturaConLista);
    EXPECT_EQ(Lista()->height(), alturaLista);
    ventana.resize(700, 500);
    EXPECT_EQ(ventana.size(), QSize(700, 500));
}

TEST_F(VentanaPrincipal, ListaOcultaAntesDeMostrarseYaFijaLaAltura)
{
    ventana.ColocaVentana(0, 0, 6000, 4500);
    // The list is hidden before the first show. The height must still come out pinned, with
    // minimum, maximum and current height equal.
    ventana.PonVerInformacionConexion(false);
    Muestra();
    EXPECT_LT(ventana.height(), 300);
    EXPECT_EQ(ventana.minimumHeight(), ventana.height());
    EXPECT_EQ(ventana.maximumHeight(), ventana.height());
    EXPECT_FALSE(Lista()->isVisible());
    // Shown again, the list gets back the room it had in the design.
    ventana.PonVerInformacionConexion(true);
    // When the list is shown, the window returns to 300 pixels, the height given by ColocaVentana
    // (4500 twips).
    EXPECT_EQ(ventana.height(), 300);
}

TEST_F(VentanaPrincipal, MostrarLoQueYaSeVeNoCambiaLaAltura)
{
    PreparaLista();
    const int altura = ventana.height();
    // Calling the setters for parts that are already visible must not add their heights a second
    // time.
    ventana.PonVerBarraEstado(true);
    ventana.PonVerInformacionConexion(true);
    ventana.PonVerBarraHerramientas(true);
    EXPECT_EQ(ventana.height(), altura);
}

// ---- Rows ----------------------------------------------------------------------------------

TEST_F(VentanaPrincipal, FilasSeRehacenEnSuOrdenConSusClaves)
{
    PreparaLista();
    struct Fila {
        QString texto, clave;
        int imagen;
        bool atenuada;
    };
    // Expected rows in order, with their key, picture index and ghosted flag. The fixed rows use
    // pictures 2, 3 and 1.
    const Fila esperadas[] = {
        {"Uno", "RAS0", 4, false},         {"Tablón", "BBS0", 5, false},
        {"Dos", "RAS1", 4, true},          {"Casa", "VOZ0", 6, false},
        {"Oficina", "FAX0", 7, false},     {"Periodo Actual", "Telvim", 2, false},
        {"Hoy", "Hoy", 3, false},          {"Nueva Conexión", "NC", 1, false},
    };
    ASSERT_EQ(Lista()->Filas(), int(std::size(esperadas)));
    for (int f = 0; f < Lista()->Filas(); ++f) {
        const QModelIndex fila = Lista()->Fila(f);
        EXPECT_EQ(fila.data().toString(), esperadas[f].texto) << f;
        EXPECT_EQ(VistaConexiones::Clave(fila), esperadas[f].clave) << f;
        EXPECT_EQ(fila.data(VistaConexiones::RolImagen).toInt(), esperadas[f].imagen) << f;
        EXPECT_EQ(VistaConexiones::Atenuada(fila), esperadas[f].atenuada) << f;
        // Every row, fixed ones included, must carry a decoration icon.
        EXPECT_FALSE(fila.data(Qt::DecorationRole).value<QIcon>().isNull()) << f;
    }
    const QModelIndex periodo = Lista()->BuscaClave("Telvim");
    EXPECT_EQ(Lista()->Celda(periodo, VistaConexiones::Gasto), "     13,50");
    EXPECT_EQ(Lista()->Celda(periodo, VistaConexiones::ArchivoLog), "/tmp/telvim.log");
    EXPECT_EQ(Lista()->Celda(Lista()->BuscaTexto("Tablón"), VistaConexiones::Tarifa), "METROPOLITANA");
    // The new-connection row leaves every column after the first empty.
    for (int c = 1; c < VistaConexiones::NumeroColumnas; ++c)
        EXPECT_TRUE(Lista()->Celda(Lista()->BuscaClave("NC"), c).isEmpty()) << c;

    QStringList combo;
    for (int i = 0; i < Combo()->count(); ++i)
        combo << Combo()->itemText(i);
    // The combo lists only the user's connections, in list order. It holds neither the fixed rows
    // nor the kind-1 record.
    EXPECT_EQ(combo, QStringList({"Uno", "Tablón", "Dos", "Casa", "Oficina"}));
}

TEST_F(VentanaPrincipal, SinConexionesPropiasQuedanLasTresFijas)
{
    // With no connections, only the three fixed rows remain. Selection falls back to the period
    // row, and the start button stays off.
    ventana.ActualizaListaConexiones({}, "");
    EXPECT_EQ(TextosFilas(), QStringList({"Periodo Actual", "Hoy", "Nueva Conexión"}));
    EXPECT_EQ(Seleccionada(), "Telvim");
    EXPECT_EQ(Combo()->count(), 0);
    EXPECT_FALSE(Inicio()->isEnabled());
}

TEST_F(VentanaPrincipal, RehacerLaListaConservaLaSeleccion)
{
    struct Caso {
        const char *descripcion;
        std::string seleccionada;  // selected before the rebuild; empty for none
        bool borrarla;              // the selected row is gone from the new rows
        std::string actual;
        QString esperada;
    };
    // Each case gives the selection before the rebuild, whether that row disappears, the current
    // connection, and which row should end up selected.
    const Caso casos[] = {
        {"no selection: the current connection", "", false, "Casa", "Casa"},
        {"no selection nor current connection", "", false, "", "Periodo Actual"},
        {"current connection unknown", "", false, "Nadie", "Periodo Actual"},
        {"the selected row stays selected", "Tablón", false, "Casa", "Tablón"},
        {"selected row deleted", "Tablón", true, "", "Periodo Actual"},
        {"selected row deleted, current one left", "Tablón", true, "Uno", "Uno"},
    };
    for (const Caso &caso : casos) {
        // Each case uses a fresh window so no selection carries over from the previous case.
        frmPrincipal otra;
        if (!caso.seleccionada.empty()) {
            // Rows must exist before SeleccionaItem can select one.
            otra.ActualizaListaConexiones(FilasDePrueba(), "");
            otra.SeleccionaItem(caso.seleccionada);
        }
        FilasConexiones filas = FilasDePrueba();
        if (caso.borrarla)
            std::erase_if(filas.conexiones, [&](const FilaConexion &f) { return f.nombre == caso.seleccionada; });
        otra.ActualizaListaConexiones(filas, caso.actual);
        auto *lista = otra.findChild<VistaConexiones *>("livConexiones");
        EXPECT_EQ(lista->Seleccionada().data().toString(), caso.esperada) << caso.descripcion;
        // The combo follows the selection. When the period row is selected, the combo's current
        // text is empty.
        EXPECT_EQ(otra.findChild<QComboBox *>("cboConexiones")->currentText(),
                  caso.esperada == "Periodo Actual" ? QString() : caso.esperada)
            << caso.descripcion;
    }
}

TEST_F(VentanaPrincipal, FilaSeleccionadaParaElBotonDeInicio)
{
    // With no rows loaded, there is no selected row to report.
    EXPECT_FALSE(ventana.FilaSeleccionada().has_value());
    ventana.ActualizaListaConexiones(FilasDePrueba(), "Dos");
    const std::optional<FilaLista> fila = ventana.FilaSeleccionada();
    ASSERT_TRUE(fila.has_value());
    EXPECT_EQ(fila->clave, "RAS1");
    EXPECT_EQ(fila->texto, "Dos");
    // Dos is the ghosted record, so the start button's caller sees it as dimmed.
    EXPECT_TRUE(fila->atenuada);
}

TEST_F(VentanaPrincipal, SeleccionaItemSoloPorElNombreExacto)
{
    PreparaLista("Uno");
    // The match is exact and case sensitive, so "casa" leaves Uno (RAS0) selected.
    ventana.SeleccionaItem("casa");
    EXPECT_EQ(Seleccionada(), "RAS0");
    ventana.SeleccionaItem("Casa");
    EXPECT_EQ(Seleccionada(), "VOZ0");
    EXPECT_EQ(ventana.ClaveItemPulsado(), "VOZ0");
    EXPECT_EQ(Combo()->currentText(), "Casa");
    // Selecting by name also updates the clicked key, the combo and the tariff panel, which shows
    // the row's tariff (INTERURBANA for Casa).
    EXPECT_EQ(ventana.TextoPanel(SuperficiePrincipal::TarifaSeleccionada), "INTERURBANA");
    EXPECT_TRUE(elegidas.isEmpty()) << "a selection by the program is not the user's choice";
}

// Expected enabled state of the start button, the combo and the mode buttons after a left click on
// a row, plus the names reported and the tariff panel's text.
struct CasoPulsar {
    const char *fila;
    bool inicio, combo, modos;
    QStringList elegidas;
    std::string panelTarifa;
};

// Google Test prints a parameter with this overload, so failures name the row.
void PrintTo(const CasoPulsar &caso, std::ostream *salida) { *salida << caso.fila; }

class PulsarFila : public VentanaPrincipal, public ::testing::WithParamInterface<CasoPulsar> {};

TEST_P(PulsarFila, PreparaElBotonYLosModos)
{
    const CasoPulsar &caso = GetParam();
    PreparaLista("Uno");
    // The panel is seeded with "ANTES" so the cases can tell a click that clears it from one that
    // leaves it alone.
    ventana.PonPanel(SuperficiePrincipal::TarifaSeleccionada, "ANTES");
    Pulsa(QString::fromUtf8(caso.fila));
    EXPECT_EQ(ventana.ClaveItemPulsado(), VistaConexiones::Clave(Lista()->BuscaTexto(QString::fromUtf8(caso.fila))));
    EXPECT_EQ(Inicio()->isEnabled(), caso.inicio);
    EXPECT_EQ(Combo()->isEnabled(), caso.combo);
    for (int p : {6, 7, 8})
        EXPECT_EQ(ventana.BotonBarra(p)->isEnabled(), caso.modos) << p;
    EXPECT_EQ(elegidas, caso.elegidas);
    EXPECT_EQ(ventana.TextoPanel(SuperficiePrincipal::TarifaSeleccionada), caso.panelTarifa);
}

// For connections (even the ghosted Dos), the click reports the name and keeps "ANTES". For fixed
// rows, the click reports nothing, clears the panel and disables the modes. The ghosted row also
// disables the button and the combo.
INSTANTIATE_TEST_SUITE_P(
    Filas, PulsarFila,
    ::testing::Values(CasoPulsar{"Casa", true, true, true, {"Casa"}, "ANTES"},
                      CasoPulsar{"Dos", false, false, true, {"Dos"}, "ANTES"},
                      CasoPulsar{"Hoy", false, true, false, {}, ""},
                      CasoPulsar{"Periodo Actual", false, true, false, {}, ""},
                      CasoPulsar{"Nueva Conexión", false, true, false, {}, ""}));

TEST_F(VentanaPrincipal, ConControlDeshabilitadoElBotonNoSeHabilita)
{
    PreparaLista();
    // With control off, even a connectable row must not enable the start button.
    ventana.PonControlHabilitado(false);
    Pulsa("Casa");
    EXPECT_FALSE(Inicio()->isEnabled());
}

TEST_F(VentanaPrincipal, DuranteUnaLlamadaLaSeleccionNoSeMueve)
{
    PreparaLista("Uno");
    // With the clock running, a click must not move the selection, open the row menu or report a
    // choice.
    ventana.PonRelojEnMarcha(true);
    Pulsa("Casa");
    EXPECT_EQ(Seleccionada(), "RAS0");
    Pulsa("Hoy", Qt::RightButton);
    EXPECT_FALSE(MenuConexion()->isVisible());
    EXPECT_TRUE(elegidas.isEmpty());
}

// Expected state of the row menu: the first item's text and enabled state, the other three items'
// enabled states, and which item is the default.
struct CasoMenu {
    const char *fila;
    QString conectar;
    bool conectarHabilitado, eliminar, propiedades, archivo;
    const char *porDefecto;
};

void PrintTo(const CasoMenu &caso, std::ostream *salida) { *salida << caso.fila; }

class MenuDeFila : public VentanaPrincipal, public ::testing::WithParamInterface<CasoMenu> {};

TEST_P(MenuDeFila, OfreceLoQueLaFilaPermite)
{
    const CasoMenu &caso = GetParam();
    PreparaLista();
    Pulsa(QString::fromUtf8(caso.fila), Qt::RightButton);
    // A right click opens the popup. Closing it at the end keeps it from staying open into later
    // checks.
    ASSERT_TRUE(MenuConexion()->isVisible());
    const QAction *conectar = Item("mnupuConexionConectar");
    EXPECT_EQ(conectar->text(), caso.conectar);
    EXPECT_EQ(conectar->isEnabled(), caso.conectarHabilitado);
    EXPECT_EQ(Item("mnupuConexionEliminar")->isEnabled(), caso.eliminar);
    EXPECT_EQ(Item("mnupuConexionPropiedades")->isEnabled(), caso.propiedades);
    EXPECT_EQ(Item("mnupuConexionArchivoLlamadas")->isEnabled(), caso.archivo);
    EXPECT_EQ(MenuConexion()->defaultAction(), Item(caso.porDefecto));
    MenuConexion()->close();
}

// Nueva Conexión offers only Crear. Both totals rows default to Propiedades, and only the period
// row keeps the call file. The ghosted Dos keeps Iniciar as default even though it is disabled.
INSTANTIATE_TEST_SUITE_P(
    Filas, MenuDeFila,
    ::testing::Values(
        CasoMenu{"Nueva Conexión", "Crear", true, false, false, false, "mnupuConexionConectar"},
        CasoMenu{"Periodo Actual", "Iniciar", false, false, true, true, "mnupuConexionPropiedades"},
        CasoMenu{"Uno", "Iniciar", true, true, true, true, "mnupuConexionConectar"},
        CasoMenu{"Dos", "Iniciar", false, true, true, true, "mnupuConexionConectar"},
        CasoMenu{"Hoy", "Iniciar", false, false, true, false, "mnupuConexionPropiedades"}));

TEST_F(VentanaPrincipal, MenuDeFilaLlevaElTextoDelBoton)
{
    PreparaLista();
    Pulsa("Uno");
    // The caption set for the button is copied to the menu's first item the next time the menu
    // opens.
    ventana.PonCaptionInicio("Conectar");
    Pulsa("Uno", Qt::RightButton);
    EXPECT_EQ(Item("mnupuConexionConectar")->text(), "Conectar");
    MenuConexion()->close();
}

TEST_F(VentanaPrincipal, MenuDeFilaNoSaleConMayusculasNiSinFilas)
{
    Muestra();
    QAbstractItemView *vista = Lista()->VistaActiva();
    // A right click in the middle of an empty list hits no row, so no menu opens.
    QTest::mouseClick(vista->viewport(), Qt::RightButton, {}, vista->viewport()->rect().center());
    EXPECT_FALSE(MenuConexion()->isVisible()) << "no row yet";
    ventana.ActualizaListaConexiones(FilasDePrueba(), "");
    // A right click with Shift held does not open the menu either.
    Pulsa("Uno", Qt::RightButton, Qt::ShiftModifier);
    EXPECT_FALSE(MenuConexion()->isVisible());
}

// The row's menu without a mouse: the Menu key or Shift+F10 on the row the keys moved to,
// then the item's letter.
struct CasoMenuTeclado {
    const char *fila;
    Qt::Key tecla;
    Qt::KeyboardModifiers teclas;
    char letra;
    Orden pedida;
};

TEST_F(VentanaPrincipal, MenuDeFilaConElTeclado)
{
    const CasoMenuTeclado casos[] = {
        {"Uno", Qt::Key_Menu, {}, 'r', Orden::Propiedades},
        {"Uno", Qt::Key_F10, Qt::ShiftModifier, 'a', Orden::ArchivoLlamadas},
        {"Tablón", Qt::Key_Menu, {}, 'r', Orden::Propiedades},
        {"Casa", Qt::Key_F10, Qt::ShiftModifier, 'a', Orden::ArchivoLlamadas},
        {"Periodo Actual", Qt::Key_Menu, {}, 'r', Orden::Propiedades},
    };
    // The same keys are tried in both views. Details move by rows with Down, and icons move with
    // Right.
    for (const VistaConexiones::Vista vista : {VistaConexiones::Detalles, VistaConexiones::IconosGrandes}) {
        PreparaLista("", vista);
        QAbstractItemView *lista = Lista()->VistaActiva();
        lista->setFocus();
        for (const CasoMenuTeclado &caso : casos) {
            SCOPED_TRACE(caso.fila);
            ordenes.clear();
            // Home starts each case from the first row.
            QTest::keyClick(lista, Qt::Key_Home);
            const QString fila = QString::fromUtf8(caso.fila);
            // In details, the current index can sit in another column, so its first-column sibling
            // gives the row's name. The ASSERT ends the loop if the arrows stop moving before the
            // row is reached.
            while (lista->currentIndex().siblingAtColumn(0).data().toString() != fila) {
                const QModelIndex antes = lista->currentIndex();
                QTest::keyClick(lista, vista == VistaConexiones::Detalles ? Qt::Key_Down : Qt::Key_Right);
                ASSERT_NE(lista->currentIndex(), antes) << "row not reached by the arrows";
            }
            QTest::keyClick(lista, caso.tecla, caso.teclas);
            ASSERT_TRUE(MenuConexion()->isVisible());
            // It opens over the row, not wherever the pointer happens to be.
            const QRect rectFila(lista->viewport()->mapToGlobal(lista->visualRect(lista->currentIndex()).topLeft()),
                                 lista->visualRect(lista->currentIndex()).size());
            EXPECT_TRUE(rectFila.contains(MenuConexion()->pos())) << "menu at " << MenuConexion()->x() << ","
                                                                   << MenuConexion()->y();
            // The letter picks the item by its mnemonic: 'r' for P&ropiedades and 'a' for &Archivo
            // de Llamadas. The menu closes after the item runs.
            QTest::keyClick(MenuConexion(), caso.letra);
            EXPECT_FALSE(MenuConexion()->isVisible());
            EXPECT_EQ(ordenes, std::vector<Orden>{caso.pedida});
        }
    }
}

// The views from the Ver menu by its letters, as from the toolbar, and the clock reached with
// Tab shows the connection's information with Enter.
TEST_F(VentanaPrincipal, VistasYRelojConElTeclado)
{
    PreparaLista("", VistaConexiones::IconosGrandes);
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    // Alt+V must open the Ver menu as the active popup. A letter then picks the item by its
    // mnemonic: 'd' for &Detalles and 'g' for Iconos &Grandes.
    const auto eligeEnVer = [this](char letra) {
        QTest::keyClick(&ventana, Qt::Key_V, Qt::AltModifier);
        QWidget *menu = QApplication::activePopupWidget();
        ASSERT_EQ(menu, Hijo<QMenu>("mnuVer"));
        QTest::keyClick(menu, letra);
    };
    eligeEnVer('d');
    EXPECT_EQ(ventana.Vista(), VistaConexiones::Detalles);
    EXPECT_TRUE(Item("tbrDetalles")->isChecked());
    EXPECT_TRUE(Item("mnuVerDetalles")->isChecked());
    eligeEnVer('g');
    EXPECT_EQ(ventana.Vista(), VistaConexiones::IconosGrandes);
    EXPECT_TRUE(Item("tbrIconosGrandes")->isChecked());
    EXPECT_TRUE(Item("mnuVerIconosGrandes")->isChecked());
    // ListView stores the view number: Detalles is 3 and IconosGrandes is 0, as VistasDeLaLista
    // also expects.
    EXPECT_EQ(ajustes, (std::vector<std::pair<Ajuste, int>>{{Ajuste::ListView, VistaConexiones::Detalles},
                                                            {Ajuste::ListView, VistaConexiones::IconosGrandes}}));
    // The toolbar's choice shows in the menu too.
    Item("tbrDetalles")->trigger();
    EXPECT_TRUE(Item("mnuVerDetalles")->isChecked());

    QWidget *reloj = Hijo<QWidget>("lblReloj");
    Lista()->setFocus();
    // At most ten Tab presses from the list must reach the clock label. The loop stops as soon as
    // focus lands on it.
    for (int i = 0; i < 10 && QApplication::focusWidget() != reloj; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), reloj) << "Tab never reaches the clock";
    // Enter on the focused clock asks for the connection information.
    QTest::keyClick(reloj, Qt::Key_Return);
    EXPECT_EQ(ordenes, std::vector<Orden>{Orden::InformacionConexion});
}

// One gesture on one row with the call and control states set. pedida is the single expected
// order, or empty when the gesture must ask for nothing.
struct CasoOrden {
    const char *descripcion;
    const char *fila;
    enum Gesto { DobleClic, Intro, Suprimir, ItemDelMenu } gesto;
    bool enLlamada, control;
    std::optional<Orden> pedida;
};

void PrintTo(const CasoOrden &caso, std::ostream *salida) { *salida << caso.descripcion; }

// Every gesture does the same in the icons, which show only a row's first cell, as in the details.
class OrdenDeLaLista : public VentanaPrincipal,
                       public ::testing::WithParamInterface<std::tuple<CasoOrden, VistaConexiones::Vista>> {};

TEST_P(OrdenDeLaLista, PideLoQueCorresponde)
{
    const auto &[caso, vista] = GetParam();
    // Control is set before the click, and the clock is started only after it, because a running
    // clock keeps clicks from moving the selection.
    PreparaLista("", vista);
    ventana.PonControlHabilitado(caso.control);
    const QString fila = QString::fromUtf8(caso.fila);
    Pulsa(fila);
    ventana.PonRelojEnMarcha(caso.enLlamada);
    switch (caso.gesto) {
    case CasoOrden::DobleClic:
        DoblePulsa(fila);
        break;
    case CasoOrden::Intro:
        QTest::keyClick(Lista()->VistaActiva(), Qt::Key_Return);
        break;
    case CasoOrden::Suprimir:
        QTest::keyClick(Lista()->VistaActiva(), Qt::Key_Delete);
        break;
    case CasoOrden::ItemDelMenu:
        Pulsa(fila, Qt::RightButton);
        ASSERT_TRUE(MenuConexion()->isVisible());
        // The default item is triggered directly, so the case checks which order it maps to rather
        // than the menu's key handling.
        MenuConexion()->defaultAction()->trigger();
        MenuConexion()->close();
        break;
    }
    std::vector<Orden> esperadas;
    if (caso.pedida)
        esperadas.push_back(*caso.pedida);
    EXPECT_EQ(ordenes, esperadas) << caso.descripcion;
}

// Combine runs each of the 13 cases in both views: 26 instances.
INSTANTIATE_TEST_SUITE_P(
    Gestos, OrdenDeLaLista,
    ::testing::Combine(::testing::Values(
        CasoOrden{"double click on a connection", "Uno", CasoOrden::DobleClic, false, true, Orden::Conectar},
        CasoOrden{"Enter on a connection", "Casa", CasoOrden::Intro, false, true, Orden::Conectar},
        CasoOrden{"a BBS row is never connected by hand", "Tablón", CasoOrden::DobleClic, false, true, {}},
        CasoOrden{"a ghosted row cannot connect", "Dos", CasoOrden::DobleClic, false, true, {}},
        CasoOrden{"call control off", "Uno", CasoOrden::DobleClic, false, false, {}},
        CasoOrden{"new connection opens the wizard", "Nueva Conexión", CasoOrden::DobleClic, false, true, Orden::Crear},
        CasoOrden{"period totals open their properties", "Periodo Actual", CasoOrden::Intro, false, true,
                  Orden::Propiedades},
        CasoOrden{"Delete on a connection", "Casa", CasoOrden::Suprimir, false, true, Orden::Eliminar},
        CasoOrden{"Delete on the totals", "Hoy", CasoOrden::Suprimir, false, true, {}},
        CasoOrden{"Delete during a call", "Casa", CasoOrden::Suprimir, true, true, {}},
        CasoOrden{"Enter on the new connection", "Nueva Conexión", CasoOrden::Intro, false, true, Orden::Crear},
        CasoOrden{"Crear from its menu", "Nueva Conexión", CasoOrden::ItemDelMenu, false, true, Orden::Crear},
        CasoOrden{"the menu's default on a connection", "Uno", CasoOrden::ItemDelMenu, false, true,
                  Orden::Conectar}),
        ::testing::Values(VistaConexiones::Detalles, VistaConexiones::IconosGrandes)));

TEST_F(VentanaPrincipal, IntroFueraDeLaListaPulsaElBoton)
{
    PreparaLista();
    Pulsa("Uno");
    // Enter in the combo presses the default start button. That press emits InicioPulsado and asks
    // for no order.
    int pulsado = 0;
    QObject::connect(&ventana, &frmPrincipal::InicioPulsado, [&pulsado] { ++pulsado; });
    QTest::keyClick(Combo(), Qt::Key_Return);
    EXPECT_EQ(pulsado, 1);
    EXPECT_TRUE(ordenes.empty());
}

TEST_F(VentanaPrincipal, ElegirEnElComboSeleccionaLaFila)
{
    PreparaLista("Uno");
    Combo()->setFocus();
    // Down in the combo moves from Uno to the next name, Tablón. This selects its row (BBS0) and
    // reports the choice as the user's.
    QTest::keyClick(Combo(), Qt::Key_Down);  // a non-editable combo moves to the next name at once
    EXPECT_EQ(Seleccionada(), "BBS0");
    EXPECT_EQ(elegidas, QStringList({"Tablón"}));
}

TEST_F(VentanaPrincipal, ModoDelMenuSegunLaFilaSeleccionada)
{
    PreparaLista();
    QMenu *opciones = Hijo<QMenu>("mnuOpciones");
    // The submenu's enabled state is checked after the Opciones menu pops up and closes, so the
    // state it gets on opening is what is read.
    const auto abre = [&] {
        opciones->popup(ventana.mapToGlobal(QPoint(0, 0)));
        opciones->close();
        return Item("mnuOpcionesModo")->isEnabled();
    };
    // With a fixed row selected, the Modo submenu is disabled. A connection row enables it.
    for (const char *fila : {"Nueva Conexión", "Periodo Actual", "Hoy"}) {
        ventana.SeleccionaItem(fila);
        EXPECT_FALSE(abre()) << fila;
    }
    ventana.SeleccionaItem("Uno");
    EXPECT_TRUE(abre());
    // During a call the state is left as it was, so Hoy does not disable the submenu that Uno
    // enabled.
    ventana.PonRelojEnMarcha(true);
    ventana.SeleccionaItem("Hoy");
    EXPECT_TRUE(abre()) << "left as it is during a call";
}

TEST_F(VentanaPrincipal, OrdenarPorColumnaAlternaEntreColumnas)
{
    PreparaLista("Uno");
    const QStringList ascendente{"Casa", "Dos", "Hoy", "Nueva Conexión", "Oficina", "Periodo Actual", "Tablón", "Uno"};
    QStringList descendente = ascendente;
    std::reverse(descendente.begin(), descendente.end());

    // The first click on the name column sorts descending, and the second sorts ascending.
    PulsaColumna(VistaConexiones::Conexion);
    EXPECT_EQ(TextosFilas(), descendente) << "the first click sorts a text column descending";
    PulsaColumna(VistaConexiones::Conexion);
    EXPECT_EQ(TextosFilas(), ascendente);
    // Rows with equal tariff keep the order the Gasto sort gave them. Tariff text then orders
    // INTERURBANA, METROPOLITANA, NORMAL and PROVINCIAL.
    PulsaColumna(VistaConexiones::Gasto);  // flips the shared direction
    PulsaColumna(VistaConexiones::Tarifa);
    // Ascending by tariff: the empty ones first, in their previous order (by amount).
    EXPECT_EQ(TextosFilas(), QStringList({"Nueva Conexión", "Oficina", "Hoy", "Periodo Actual", "Casa",
                                          "Tablón", "Uno", "Dos"}));

    // Rows keep who they are when they move.
    EXPECT_EQ(Seleccionada(), "RAS0");
    // Cells are set through the connection and period roles, not by position, so the update must
    // find Uno and Periodo Actual wherever the sort moved them.
    ventana.PonCelda(SuperficiePrincipal::Fila::Conexion, SuperficiePrincipal::Llamadas, "4");
    ventana.PonCelda(SuperficiePrincipal::Fila::Periodo, SuperficiePrincipal::Gasto, "     99,00");
    EXPECT_EQ(Lista()->Celda(Lista()->BuscaTexto("Uno"), VistaConexiones::Llamadas), "4");
    EXPECT_EQ(Lista()->Celda(Lista()->BuscaTexto("Periodo Actual"), VistaConexiones::Gasto), "     99,00");
}

TEST_F(VentanaPrincipal, LasColumnasDeValoresOrdenanPorLoQueValenYEmpiezanAscendentes)
{
    PreparaLista("Uno");
    struct Fila {
        const char *texto;
        const char *gasto;
        const char *tiempo;
        const char *ultima;
    };
    // The cells are chosen so that text order and value order differ: 9,00 before 10,00, 1.234,56
    // with a thousands dot, 100:00:00 hours, and 31/12/1997 before 01/01/1998. Empty cells come
    // first when ascending.
    const Fila filas[] = {
        {"Nueva Conexión", "", "", ""},
        {"Hoy", "      1,40", "0:02:00", "10/01/1998 12:00:00"},
        {"Tablón", "      3,00", "0:01:00", "01/01/1998 00:00:00"},
        {"Casa", "      9,00", "0:00:10", "31/12/1997 23:59:59"},
        {"Oficina", "     10,00", "10:00:00", "05/02/1998 08:00:00"},
        {"Dos", "    999,99", "0:59:59", "04/02/1998 10:00:00"},
        {"Uno", "  1.234,56", "1:05:00", "05/02/1998 09:00:00"},
        {"Periodo Actual", "  2.000,00", "100:00:00", "05/02/1998 09:00:01"},
    };
    for (const Fila &fila : filas) {
        const QModelIndex indice = Lista()->BuscaTexto(QString::fromUtf8(fila.texto));
        Lista()->PonCelda(indice, VistaConexiones::Gasto, QString::fromUtf8(fila.gasto));
        Lista()->PonCelda(indice, VistaConexiones::Tiempo, QString::fromUtf8(fila.tiempo));
        Lista()->PonCelda(indice, VistaConexiones::Ultima, QString::fromUtf8(fila.ultima));
    }
    QHeaderView *cabecera = Hijo<QTreeView>("livConexionesDetalles")->header();
    const auto orden = [](std::initializer_list<const char *> textos) {
        QStringList lista;
        for (const char *texto : textos)
            lista << QString::fromUtf8(texto);
        return lista;
    };
    const QStringList porGasto =
        orden({"Nueva Conexión", "Hoy", "Tablón", "Casa", "Oficina", "Dos", "Uno", "Periodo Actual"});

    // The first click on a value column sorts ascending, and the header shows that column and
    // direction.
    PulsaColumna(VistaConexiones::Gasto);
    EXPECT_EQ(TextosFilas(), porGasto) << "the first click sorts a value column ascending, 9 before 10";
    EXPECT_EQ(cabecera->sortIndicatorSection(), VistaConexiones::Gasto);
    EXPECT_EQ(cabecera->sortIndicatorOrder(), Qt::AscendingOrder);
    PulsaColumna(VistaConexiones::Gasto);
    QStringList alReves = porGasto;
    std::reverse(alReves.begin(), alReves.end());
    EXPECT_EQ(TextosFilas(), alReves);
    EXPECT_EQ(cabecera->sortIndicatorOrder(), Qt::DescendingOrder);

    // Times compare as durations: 0:00:10 < 0:01:00 < 0:02:00 < 0:59:59 < 1:05:00 < 10:00:00 <
    // 100:00:00.
    PulsaColumna(VistaConexiones::Tiempo);
    EXPECT_EQ(TextosFilas(),
              orden({"Nueva Conexión", "Casa", "Tablón", "Hoy", "Dos", "Uno", "Oficina", "Periodo Actual"}));
    // Dates compare by day, month and year, with the time of day breaking ties: 09:00:01 on 05/02
    // comes before 09:00:00 in descending order.
    PulsaColumna(VistaConexiones::Ultima);
    EXPECT_EQ(TextosFilas(),
              orden({"Periodo Actual", "Uno", "Oficina", "Dos", "Hoy", "Tablón", "Casa", "Nueva Conexión"}))
        << "the shared direction makes this one descending";
    EXPECT_EQ(cabecera->sortIndicatorSection(), VistaConexiones::Ultima);
}

TEST_F(VentanaPrincipal, ActualizaItemRehaceLaFilaSeleccionada)
{
    PreparaLista("Hoy");
    // With Hoy selected, the new cells rewrite Hoy's row: 6 calls and 0:30:00. The period row
    // keeps its 7 calls.
    ventana.ActualizaItem(3, {"      5,00", "0:30:00", "6", "05/02/1998 09:00:00", "", ""});
    const QModelIndex hoy = Lista()->BuscaClave("Hoy");
    EXPECT_EQ(Lista()->Celda(hoy, VistaConexiones::Llamadas), "6");
    EXPECT_EQ(Lista()->Celda(hoy, VistaConexiones::Tiempo), "0:30:00");
    EXPECT_EQ(Lista()->Celda(Lista()->BuscaClave("Telvim"), VistaConexiones::Llamadas), "7");
}

// ---- Views ---------------------------------------------------------------------------------

TEST_F(VentanaPrincipal, ColumnasYPanelDeTarifaMuestranSuTextoEntero)
{
    FilasConexiones filas = FilasDePrueba();
    // A tariff longer than the sample ones, given to the first connection, Uno.
    filas.conexiones[0].celdas.tarifa = "TarifaEjemplo de Noche";
    // The window is sized before it is shown, so the detail columns have room to widen.
    ventana.resize(1000, 500);
    PreparaLista("Uno");
    const auto *detalles = Hijo<QTreeView>("livConexionesDetalles");
    const auto cabe = [detalles](int columna, const QString &texto) {
        // A column fits when its width covers the text's advance plus 6 pixels of margin.
        return detalles->columnWidth(columna) >= detalles->fontMetrics().horizontalAdvance(texto) + 6;
    };
    ventana.ActualizaListaConexiones(filas, "Uno");
    EXPECT_TRUE(cabe(VistaConexiones::Tarifa, "TarifaEjemplo de Noche"));
    // A cell that grows during a call widens its column too.
    ventana.PonCelda(SuperficiePrincipal::Fila::Conexion, SuperficiePrincipal::Gasto, "  1.234.567,00");
    EXPECT_TRUE(cabe(VistaConexiones::Gasto, "  1.234.567,00"));

    const QLabel *panel = Hijo<QLabel>("pnlStatus4");
    EXPECT_EQ(panel->text(), "TarifaEjemplo de Noche");
    // Processing pending events lets the status bar lay out its panels before the panel's width is
    // measured.
    QTest::qWait(0);
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(panel->text()));
}

TEST_F(VentanaPrincipal, VistasDeLaLista)
{
    ventana.ActualizaListaConexiones(FilasDePrueba(), "Casa");
    Muestra();
    // Position 12 is Detalles and position 11 is Iconos Grandes. Each records its view number: 3,
    // then 0.
    ventana.BotonBarra(12)->trigger();
    EXPECT_TRUE(ventana.VistaDetalles());
    EXPECT_EQ(Lista()->currentWidget(), Hijo<QTreeView>("livConexionesDetalles"));
    ventana.BotonBarra(11)->trigger();
    EXPECT_EQ(ventana.Vista(), VistaConexiones::IconosGrandes);
    // The large-icons view uses 32-pixel icons.
    EXPECT_EQ(Lista()->VistaActiva()->iconSize(), QSize(32, 32));
    EXPECT_EQ(Seleccionada(), "VOZ0") << "both views show one selection";
    EXPECT_EQ(ajustes, (std::vector<std::pair<Ajuste, int>>{{Ajuste::ListView, 3}, {Ajuste::ListView, 0}}));

    // Small icons and list come only from the setting; the toolbar then shows "Detalles".
    for (int vista : {1, 2}) {
        ventana.PonVista(vista);
        EXPECT_EQ(ventana.Vista(), vista);
        EXPECT_FALSE(ventana.VistaDetalles());
        EXPECT_TRUE(ventana.BotonBarra(12)->isChecked()) << vista;
    }
    // 9 is not a known view, so the details are shown.
    ventana.PonVista(9);
    EXPECT_TRUE(ventana.VistaDetalles()) << "an unknown view shows the details";
}

// ---- What the engine drives ----------------------------------------------------------------

TEST_F(VentanaPrincipal, ColoresDelRelojSeLeenComoLosGuardaLaConfiguracion)
{
    // By default the background is 0 and the digits are 0x00FF00.
    EXPECT_EQ(ventana.ColorFondoReloj(), 0u);
    EXPECT_EQ(ventana.ColorDigitosReloj(), 0x00FF00u);
    // Colours are stored with red in the low byte. 0x0000FF paints a red background, and 0xFF8000
    // paints digits with blue FF, green 80 and red 00.
    ventana.PonColoresReloj(0x0000FF, 0xFF8000);
    const QLabel *reloj = Hijo<QLabel>("lblReloj");
    EXPECT_EQ(reloj->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(reloj->palette().color(QPalette::WindowText), QColor(0, 0x80, 0xFF));
    // The clock repaints a colour only when it differs from the one read back.
    EXPECT_EQ(ventana.ColorFondoReloj(), 0x0000FFu);
    EXPECT_EQ(ventana.ColorDigitosReloj(), 0xFF8000u);
    ventana.PonTextoReloj("00:12:47");
    EXPECT_EQ(ventana.TextoReloj(), "00:12:47");
}

TEST_F(VentanaPrincipal, SemaforoCambiaLaLuzDeLaBarraDeEstado)
{
    const QLabel *luz = Hijo<QLabel>("pnlStatus5");
    // Each state puts the matching 16 x 16 ball into panel pnlStatus5.
    for (int estado : {0, 1, 2}) {
        ventana.PonSemaforo(estado);
        const QImage esperada = imagenes::Bola(estado).pixmap(16, 16).toImage();
        EXPECT_EQ(luz->pixmap().toImage(), esperada) << estado;
    }
    // Balls 0 and 2 must differ, or the comparison above could not tell the states apart.
    EXPECT_NE(imagenes::Bola(0).pixmap(16).toImage(), imagenes::Bola(2).pixmap(16).toImage());
}

TEST_F(VentanaPrincipal, TituloMinimizado)
{
    Muestra();
    // The minimised title is kept but not shown while the window is in its normal state.
    ventana.PonTituloMinimizado("[00:01:02] 3");
    EXPECT_EQ(ventana.windowTitle(), "Telvimar");
    ventana.setWindowState(Qt::WindowMinimized);
    // Minimising shows the stored text, and updates while minimised apply at once.
    EXPECT_EQ(ventana.windowTitle(), "[00:01:02] 3");
    ventana.PonTituloMinimizado("[00:01:03] 3");
    EXPECT_EQ(ventana.windowTitle(), "[00:01:03] 3");
    // Restoring brings back the program's name and leaves the clock visible.
    ventana.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(ventana.windowTitle(), "Telvimar");
    EXPECT_TRUE(ventana.RelojVisible());
}

TEST_F(VentanaPrincipal, EstadoDeLaVentanaAlConectar)
{
    struct Caso {
        const char *descripcion;
        int alConectar;
        bool oculta, dialogoAbierto;
        bool visible, minimizada;
    };
    // 0 shows the window, 1 shows it and then minimises it unless a modal dialog is open, and 3
    // leaves a hidden window hidden.
    const Caso casos[] = {
        {"0 brings a hidden window back", 0, true, false, true, false},
        {"0 leaves a shown window", 0, false, false, true, false},
        {"1 minimises", 1, false, false, true, true},
        {"1 shows a hidden window, then minimises it", 1, true, false, true, true},
        {"1 never minimises over a dialog", 1, false, true, true, false},
        {"3 leaves the window as it is", 3, true, false, false, false},
    };
    for (const Caso &caso : casos) {
        frmPrincipal otra;
        otra.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
        if (caso.oculta)
            otra.hide();
        // The dialog exists in every case but is shown only when the case asks for it. It goes
        // away at the end of each pass.
        QDialog dialogo;
        if (caso.dialogoAbierto) {
            dialogo.setModal(true);
            dialogo.show();
        }
        otra.PonAlConectar(caso.alConectar);
        otra.CambiaWinEstadoAlConectar();
        EXPECT_EQ(otra.isVisible(), caso.visible) << caso.descripcion;
        EXPECT_EQ(otra.isMinimized(), caso.minimizada) << caso.descripcion;
    }
}

// ---- Pictures ------------------------------------------------------------------------------

TEST(Imagenes, TodasSeDibujan)
{
    std::vector<std::pair<std::string, QIcon>> imagenes;
    // Connection pictures 1 to 7, which cover the kinds seen in the rows.
    for (int i = 1; i <= 7; ++i)
        imagenes.emplace_back("conexion " + std::to_string(i), imagenes::Conexion(i));
    // The toolbar positions that have buttons, which are the ones
    // BarraTieneCatorcePosicionesConSusConsejos expects icons for.
    for (int p : {2, 4, 6, 7, 8, 10, 11, 12, 14})
        imagenes.emplace_back("barra " + std::to_string(p), imagenes::Barra(p));
    for (int e = 0; e <= 2; ++e) {
        imagenes.emplace_back("semaforo " + std::to_string(e), imagenes::Semaforo(e));
        imagenes.emplace_back("bola " + std::to_string(e), imagenes::Bola(e));
    }
    imagenes.emplace_back("prohibido", imagenes::Prohibido());
    imagenes.emplace_back("programa", imagenes::Programa());
    for (const auto &[nombre, icono] : imagenes) {
        for (int lado : {16, 32}) {
            const QImage imagen = icono.pixmap(lado).toImage();
            ASSERT_FALSE(imagen.isNull()) << nombre << " " << lado;
            int pintados = 0;
            for (int y = 0; y < imagen.height(); ++y)
                for (int x = 0; x < imagen.width(); ++x)
                    pintados += imagen.pixelColor(x, y).alpha() > 0;
            // More than an eighth of the pixels must be opaque. At 16 x 16 that means more than 32
            // of 256 pixels, and at 32 x 32 more than 128.
            EXPECT_GT(pintados, imagen.width() * imagen.height() / 8) << nombre << " " << lado;
        }
    }
    // Numbers outside a picture set give a null icon: connection 0 and 8, separator position 1 and
    // traffic-light state 3.
    for (int sinImagen : {0, 8})
        EXPECT_TRUE(imagenes::Conexion(sinImagen).isNull()) << sinImagen;
    EXPECT_TRUE(imagenes::Barra(1).isNull());
    EXPECT_TRUE(imagenes::Semaforo(3).isNull());
}

} // namespace
} // namespace telvimar
