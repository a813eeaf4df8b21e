/*
 * Builds the program's main window: the menus, toolbar, clock, start button, connection combo and
 * list, and status bar, plus the notification-icon and floating-bar menus. User actions mostly
 * leave as signals (OrdenPedida, ModoElegido, AjusteCambiado, ConexionElegida,
 * ControlLlamadasPedido), while the engine drives the window back through public setters such as
 * PonPanel, PonSemaforo, PonTextoReloj and HabilitaInicio. The flags relojEnMarcha_ and
 * controlHabilitado_ gate many commands. itemConexion_ and itemPulsado_ remember the connection
 * row and the last clicked row. When a tray icon (taskBar_) or floating bar (barra_) is present,
 * the light, clock and panels are copied to it. UsaConfiguracion and UsaModalesAbiertos must be
 * called before menus are shown or the bar is used, since handlers dereference the pointers they
 * set.
 */
#include "ui/frmPrincipal.h"

#include "config/configuracion.h"
#include "desktop/barra_flotante.h"
#include "desktop/sesion_grafica.h"
#include "ui/areanotificacion.h"
#include "ui/colores.h"
#include "ui/cursor_espera.h"
#include "ui/etiquetareloj.h"
#include "ui/frmBarraFlotante.h"
#include "ui/imagenes.h"
#include "ui/textos_qt.h"
#include "ui/ventanas.h"
#include "ui/vistaconexiones.h"
#include "util/orden_lista.h"
#include "util/textos.h"
#include "util/titulo.h"

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace telvimar {

namespace {

using Orden = frmPrincipal::Orden;

// Toolbar positions.
constexpr int kBotonOpciones = 2;
// Positions count from 1 and include separators: position p is botones_[p - 1], so 4 is the fourth
// entry of kBotones, tbrSiempreVisible.
constexpr int kBotonSiempreVisible = 4;
constexpr int kBotonModoATR = 6;
constexpr int kBotonModoBBS = 7;
constexpr int kBotonModoManual = 8;
constexpr int kBotonPropiedades = 10;
constexpr int kBotonIconosGrandes = 11;
constexpr int kBotonDetalles = 12;
constexpr int kBotonAyuda = 14;

// Modes: 0 manual, 1 dial-up, 2 BBS.
constexpr std::array kBotonDeModo{kBotonModoManual, kBotonModoATR, kBotonModoBBS};
// Indexed by mode like kBotonDeModo, index 0 being manual, so kItemDeModo[2] names the BBS item;
// PulsaModo and HabilitaModo rely on the three tables sharing this order.
constexpr std::array kItemDeModo{"mnuOpcionesModoManual", "mnuOpcionesModoATR", "mnuOpcionesModoBBS"};
// Same mode order for the notification icon's menu items.
constexpr std::array kItemIconoDeModo{"mnuMiniIconoModoManual", "mnuMiniIconoModoATR", "mnuMiniIconoModoBBS"};
// Also indexed by mode; the menus add their items in the order 1, 2, 0, so the dial-up item is
// listed first.
const std::array<QString, 3> kTextosModo{"&Manual", "&Acceso telefónico a redes", "&BBS"};

// The picture of the status bar's light, and of the floating bar's "Bola".
QPixmap Bola(int estado) { return imagenes::Bola(estado).pixmap(16, 16); }
// What a screen reader says of the light, which is the call's state.
QString NombreBola(int estado)
{
    // Indexed by the light's state, 0 to 2, the same range PonSemaforo accepts before calling
    // this.
    static const char *const kNombres[] = {"Semáforo verde: en reposo", "Semáforo ámbar: estableciendo la conexión",
                                           "Semáforo rojo: llamada en curso"};
    return QString::fromUtf8(kNombres[estado]);
}

// The order must follow the list's columns after the first, because ActualizaItem writes element c
// into column c + 1: cost, time, calls, last, tariff, log file.
QStringList Textos(const CeldasConexion &celdas)
{
    QStringList textos;
    for (const std::string *texto : {&celdas.gasto, &celdas.tiempo, &celdas.llamadas, &celdas.ultima,
                                     &celdas.tarifa, &celdas.archivoLog})
        textos << QString::fromStdString(*texto);
    return textos;
}

// The label is created without a parent and gets one when the status bar adds it; its object name
// is what PonAyudaContextual finds it by.
QLabel *NuevoPanel(const char *nombre, const QString &consejo)
{
    auto *panel = new QLabel;
    panel->setObjectName(nombre);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setToolTip(consejo);
    panel->setContentsMargins(3, 0, 3, 0);
    return panel;
}

} // namespace

// Delegates to the other constructor with the platform's notification area; the lambda returns
// mnuMiniIcono_ only when called, which matters because the menu is created later, in
// CreaMenuMiniIcono.
frmPrincipal::frmPrincipal(QWidget *parent)
    : frmPrincipal(std::make_unique<AreaNotificacionQt>([this] { return mnuMiniIcono_; }), parent)
{
}

// The order of the Crea calls matters. CreaBarra looks up items CreaMenus made, and CreaControles
// checks toolbar buttons through PonVista. PonAyudaContextual needs every named widget and action
// in place, and AjustaAPlataforma needs the floating bar's menu item.
frmPrincipal::frmPrincipal(std::unique_ptr<AreaNotificacion> area, QWidget *parent)
    : QMainWindow(parent), area_(std::move(area))
{
    setObjectName("frmPrincipal");
    setWindowTitle(TituloQt());
    setWindowIcon(imagenes::Programa());

    CreaMenus();
    CreaBarra();
    CreaControles();
    CreaBarraEstado();
    PonAyudaContextual();
    CreaMenuMiniIcono();
    CreaMenuBarraFlotante();
    AjustaAPlataforma(QGuiApplication::platformName());
    // The callback captures this; the destructor clears it first so no mouse event reaches a
    // window being destroyed.
    area_->AlRaton = [this](RatonIcono raton) { AlRatonIcono(raton); };

    // The tick; off until call detection is switched on. Precise, since each tick sets the
    // next one on the clock's whole second.
    HiTimer1_ = new QTimer(this);
    HiTimer1_->setObjectName("HiTimer1");
    HiTimer1_->setTimerType(Qt::PreciseTimer);
    // Every tick programs the next when it is done: a message box inside a tick never lets the
    // timer run the tick again underneath it.
    HiTimer1_->setSingleShot(true);
    // One second by default; ProgramaTick restarts it with other intervals, and a running restart
    // replaces the pending timeout.
    HiTimer1_->setInterval(1000);
    connect(HiTimer1_, &QTimer::timeout, this, &frmPrincipal::Tic);

    // The minimum size also becomes the starting size; alturaVentana_ and anchoVentana_ record it
    // for AplicaLimites.
    setMinimumSize(Pixeles(kAnchoMinimoVentana), Pixeles(kAltoMinimoVentana));
    resize(minimumSize());
    alturaVentana_ = height();
    anchoVentana_ = width();
}

frmPrincipal::~frmPrincipal()
{
    // The callback is cleared before anything else goes; the icon is then removed, which
    // PonConMiniIcono skips when none was ever shown.
    area_->AlRaton = nullptr;
    PonConMiniIcono(false);
}

// Only a pointer is kept: the configuration must outlive the window, and the Ver menu, the
// floating bar and BarraFlotanteAlMinimizar dereference it.
void frmPrincipal::UsaConfiguracion(Configuracion &configuracion) { configuracion_ = &configuracion; }

// The counter belongs to the caller; HayModalesAbiertos reads it and ConectarDesdeMenu raises it,
// so it must be set before the tray menu or mouse events arrive.
void frmPrincipal::UsaModalesAbiertos(std::int16_t &modalesAbiertos) { modalesAbiertos_ = &modalesAbiertos; }

bool frmPrincipal::HayModalesAbiertos() const
{
    // Either test is enough: the caller's count covers modals the program marks itself, as
    // ConectarDesdeMenu does, even when no Qt modal widget is active.
    return *modalesAbiertos_ > 0 || QApplication::activeModalWidget() != nullptr;
}

// ---- Construction -------------------------------------------------------------------------

QAction *frmPrincipal::NuevoItem(QMenu *menu, const char *nombre, const QString &texto)
{
    // The object name is the key Item() finds the action by later, so each name must be unique
    // among the window's children.
    QAction *item = menu->addAction(texto);
    item->setObjectName(nombre);
    return item;
}

QAction *frmPrincipal::NuevoItem(QMenu *menu, const char *nombre, const QString &texto, Orden orden)
{
    // Actions given an Orden carry it as data and only emit OrdenPedida when triggered; the
    // listener does the work.
    QAction *item = NuevoItem(menu, nombre, texto);
    item->setData(QVariant::fromValue(orden));
    Habilita(item, true);
    connect(item, &QAction::triggered, this, [this, orden] { Pide(orden); });
    return item;
}

QMenu *frmPrincipal::NuevoMenu(QMenu *padre, const char *nombre, const QString &texto)
{
    // With no parent menu the menu goes on the menu bar; its menu action gets the same name, so it
    // can also be found by name as an action.
    QMenu *menu = padre ? padre->addMenu(texto) : menuBar()->addMenu(texto);
    menu->setObjectName(nombre);
    menu->menuAction()->setObjectName(nombre);
    return menu;
}

QAction *frmPrincipal::Item(const char *nombre) const
{
    // Searches all descendants by object name and gives nullptr for an unknown name; callers here
    // use the result directly, so names must match those given at creation.
    return findChild<QAction *>(nombre);
}

void frmPrincipal::CreaMenus()
{
    QMenu *archivo = NuevoMenu(nullptr, "mnuArchivo", "&Archivo");
    QAction *imprimir = NuevoItem(archivo, "mnuArchivoImprimir", "&Imprimir...", Orden::Imprimir);
    archivo->addSeparator();
    connect(NuevoItem(archivo, "mnuSalir", "&Salir"), &QAction::triggered, this, &QWidget::close);
    // Printing is offered only while no call is being metered, checked anew each time the menu
    // opens.
    connect(archivo, &QMenu::aboutToShow, this, [this, imprimir] { Habilita(imprimir, !relojEnMarcha_); });

    QMenu *ver = NuevoMenu(nullptr, "mnuVer", "&Ver");
    // Items that show or hide a part of the window and keep it as a setting.
    const auto parte = [this, ver](const char *nombre, const QString &texto, Ajuste ajuste, auto muestra) {
        QAction *item = NuevoItem(ver, nombre, texto);
        item->setCheckable(true);
        item->setChecked(true);
        connect(item, &QAction::triggered, this, [this, ajuste, muestra](bool marcado) {
            (this->*muestra)(marcado);
            emit AjusteCambiado(ajuste, marcado);
        });
    };
    parte("mnuVerBarraHerramientas", "Barra de &Herramientas", Ajuste::VerBarraHerramientas,
          &frmPrincipal::PonVerBarraHerramientas);
    parte("mnuVerInformacionConexion", "&Conexiones", Ajuste::VerConexiones, &frmPrincipal::PonVerInformacionConexion);
    parte("mnuVerBarraEstado", "Barra de &Estado", Ajuste::VerBarraEstado, &frmPrincipal::PonVerBarraEstado);
    ver->addSeparator();
    // The toolbar's two views, for those who use the keyboard or hide the toolbar.
    NuevoItem(ver, "mnuVerIconosGrandes", "Iconos &Grandes");
    NuevoItem(ver, "mnuVerDetalles", "&Detalles");
    ver->addSeparator();
    NuevoItem(ver, "mnuVerResumen", "&Resumen...", Orden::Resumen);
    ver->addSeparator();
    // Its check mark is kept in step with the toolbar button by PonSiempreVisible, whichever of
    // the two was used.
    QAction *siempre = NuevoItem(ver, "mnuVerSiempreVisible", "Siempre &Visible");
    siempre->setCheckable(true);
    connect(siempre, &QAction::triggered, this, [this](bool marcado) {
        PonSiempreVisible(marcado);
        emit AjusteCambiado(Ajuste::SiempreVisible, marcado);
    });
    QAction *flotante = NuevoItem(ver, "mnuVerBarraFlotante", "Barra &Flotante al miminizar");
    flotante->setCheckable(true);
    connect(flotante, &QAction::triggered, this, [this](bool marcado) {
        // Written straight into the configuration, unlike the other items, because
        // BarraFlotanteAlMinimizar and the minimise handling read it from there.
        configuracion_->BarraFlotanteAlMinimizar = marcado;
        emit AjusteCambiado(Ajuste::BarraFlotanteAlMinimizar, marcado);
    });
    // The options dialog changes it too.
    connect(ver, &QMenu::aboutToShow, this,
            [this, flotante] { flotante->setChecked(configuracion_->BarraFlotanteAlMinimizar); });
    QMenu *empezar = NuevoMenu(ver, "mnuVerEmpezar", "Em&pezar");
    QAction *minimizado = NuevoItem(empezar, "mnuVerEmpezarMinimizado", "&Minimizado");
    QAction *miniIcono = NuevoItem(empezar, "mnuVerEmpezarMiniIcono", "Mini&Icono");
    // The two ways to start are exclusive, and neither is allowed too.
    const auto empieza = [this](QAction *item, QAction *otro, int estado) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, otro, estado](bool marcado) {
            if (marcado)
                otro->setChecked(false);
            emit AjusteCambiado(Ajuste::WinEstadoInicial, marcado ? estado : 0);
        });
    };
    empieza(minimizado, miniIcono, 1);
    empieza(miniIcono, minimizado, 3);

    QMenu *opciones = NuevoMenu(nullptr, "mnuOpciones", "&Opciones");
    NuevoItem(opciones, "mnuOpcionesConfiguracion", "&Configuración...", Orden::Configuracion);
    NuevoItem(opciones, "mnuOpcionesTarifas", "&Tarifas...", Orden::Tarifas);
    opciones->addSeparator();
    mnuOpcionesModo_ = NuevoMenu(opciones, "mnuOpcionesModo", "&Modo");
    // The group makes the three items exclusive; modo indexes both the name and text tables, and
    // the loop order 1, 2, 0 sets the order in the menu.
    auto *modos = new QActionGroup(this);
    for (int modo : {1, 2, 0}) {
        QAction *item = NuevoItem(mnuOpcionesModo_, kItemDeModo[modo], kTextosModo[modo]);
        item->setCheckable(true);
        modos->addAction(item);
        // EligeModo also checks the matching toolbar button and tray item, so all three places
        // agree.
        connect(item, &QAction::triggered, this, [this, modo] { EligeModo(modo); });
    }
    opciones->addSeparator();
    // Switching call detection lives in the notification icon's menu; this item only mirrors it.
    NuevoItem(opciones, "mnuOpcionesDeshabilitar", "Deshabilitar")->setVisible(false);
    QAction *guardar = NuevoItem(opciones, "mnuOpcGuardarConfSalir", "&Guardar la configuracion al salir");
    guardar->setCheckable(true);
    // Starts checked; PonGuardarConfiguracionAlSalir sets it from the stored setting.
    guardar->setChecked(true);
    connect(guardar, &QAction::triggered, this,
            [this](bool marcado) { emit AjusteCambiado(Ajuste::GuardarConfiguracionAlSalir, marcado); });
    connect(opciones, &QMenu::aboutToShow, this, &frmPrincipal::PreparaMenuOpciones);

    QMenu *ayuda = NuevoMenu(nullptr, "mnuAyuda", "A&yuda");
    NuevoItem(ayuda, "mnuAyudaContenido", "&Temas de Ayuda", Orden::TemasAyuda);
    NuevoItem(ayuda, "mnuAyudaBuscarAyudaSobre", "&Buscar Ayuda sobre...", Orden::BuscarAyuda);
    NuevoItem(ayuda, "mnuAyudaPaginaWeb", "&WEB de Telvimar en Internet", Orden::PaginaWeb);
    NuevoItem(ayuda, "mnuAyudaUso", "&Uso de la Ayuda", Orden::UsoAyuda);
    ayuda->addSeparator();
    NuevoItem(ayuda, "mnuAyudaTip", "&Consejo...", Orden::Consejo);
    ayuda->addSeparator();
    NuevoItem(ayuda, "mnuAyudaAcerca", "&Acerca de Telvimar...", Orden::AcercaDe);

    // The list's context menu. Conectar and Eliminar go through the checks in OrdenConectar and
    // OrdenEliminar rather than emitting directly. PreparaMenuConexion relabels and enables the
    // items before each popup.
    mnupuConexion_ = new QMenu(this);
    mnupuConexion_->setObjectName("mnupuConexion");
    QAction *conectar = NuevoItem(mnupuConexion_, "mnupuConexionConectar", "C&onectar");
    connect(conectar, &QAction::triggered, this, &frmPrincipal::OrdenConectar);
    mnupuConexion_->addSeparator();
    QAction *eliminar = NuevoItem(mnupuConexion_, "mnupuConexionEliminar", "&Eliminar");
    connect(eliminar, &QAction::triggered, this, &frmPrincipal::OrdenEliminar);
    mnupuConexion_->addSeparator();
    NuevoItem(mnupuConexion_, "mnupuConexionPropiedades", "P&ropiedades...", Orden::Propiedades);
    NuevoItem(mnupuConexion_, "mnupuConexionArchivoLlamadas", "&Archivo de Llamadas...", Orden::ArchivoLlamadas);
    // When the menu closes over a connection row, focus returns to the list, so keyboard use
    // carries on there.
    connect(mnupuConexion_, &QMenu::aboutToHide, this, [this] {
        if (EsConexion(ClaveItemPulsado()))
            livConexiones_->setFocus();
    });
}

void frmPrincipal::CreaBarra()
{
    tbr_ = addToolBar(QString());
    tbr_->setObjectName("tbr");
    tbr_->setMovable(false);
    tbr_->setFloatable(false);
    tbr_->setIconSize(QSize(16, 16));
    // No context menu on the toolbar, so it cannot be hidden or changed other than through the Ver
    // menu.
    tbr_->setContextMenuPolicy(Qt::PreventContextMenu);

    struct Boton {
        const char *nombre;  // nullptr: a separator
        const char *consejo;
    };
    // One entry per position, a null name marking a separator; its length kPosicionesBarra is also
    // the size of botones_.
    static constexpr std::array<Boton, kPosicionesBarra> kBotones{{
        {nullptr, nullptr},
        {"tbrOpciones", "Opciones"},
        {nullptr, nullptr},
        {"tbrSiempreVisible", "Siempre visible"},
        {nullptr, nullptr},
        {"tbrModoATR", "Modo Acceso telefónico a redes"},
        {"tbrModoBBS", "Modo BBS"},
        {"tbrModoManual", "Modo Manual"},
        {nullptr, nullptr},
        {"tbrPropiedades", "Propiedades"},
        {"tbrIconosGrandes", "Iconos Grandes"},
        {"tbrDetalles", "Detalles"},
        {nullptr, nullptr},
        {"tbrAyuda", "Ayuda"},
    }};
    // imagenes::Barra is given the 1-based position, and the action is stored at p - 1. Separators
    // are stored too, so every position keeps its slot.
    for (int p = 1; p <= kPosicionesBarra; ++p) {
        const Boton &boton = kBotones[p - 1];
        if (!boton.nombre) {
            botones_[p - 1] = tbr_->addSeparator();
            continue;
        }
        QAction *accion = tbr_->addAction(imagenes::Barra(p), QString::fromUtf8(boton.consejo));
        accion->setObjectName(boton.nombre);
        accion->setToolTip(QString::fromUtf8(boton.consejo));
        botones_[p - 1] = accion;
    }

    // Gives a button its Orden as data and enables it; the connect calls that follow decide what a
    // click does.
    const auto orden = [this](int posicion, Orden orden) {
        QAction *boton = BotonBarra(posicion);
        boton->setData(QVariant::fromValue(orden));
        Habilita(boton, true);
    };
    orden(kBotonOpciones, Orden::Configuracion);
    connect(BotonBarra(kBotonOpciones), &QAction::triggered, this, [this] { Pide(Orden::Configuracion); });
    orden(kBotonPropiedades, Orden::Propiedades);
    // Propiedades goes through OrdenPropiedades, which needs a selected row, while Opciones and
    // Ayuda emit their Orden directly.
    connect(BotonBarra(kBotonPropiedades), &QAction::triggered, this, &frmPrincipal::OrdenPropiedades);
    orden(kBotonAyuda, Orden::AyudaContextual);
    connect(BotonBarra(kBotonAyuda), &QAction::triggered, this, [this] { Pide(Orden::AyudaContextual); });

    // Same handling as the Ver menu's item; PonSiempreVisible keeps button and item checked
    // together.
    QAction *siempre = BotonBarra(kBotonSiempreVisible);
    siempre->setCheckable(true);
    connect(siempre, &QAction::triggered, this, [this](bool pulsado) {
        PonSiempreVisible(pulsado);
        emit AjusteCambiado(Ajuste::SiempreVisible, pulsado);
    });

    // A separate group from the menus' groups, since a QActionGroup only makes its own actions
    // exclusive; PulsaModo checks the button, the options item and the tray item together.
    auto *modos = new QActionGroup(this);
    for (int modo : {1, 2, 0}) {
        QAction *boton = BotonBarra(kBotonDeModo[modo]);
        boton->setCheckable(true);
        modos->addAction(boton);
        connect(boton, &QAction::triggered, this, [this, modo] { EligeModo(modo); });
    }

    // The buttons and the items of the Ver menu, each pair checked together.
    auto *vistas = new QActionGroup(this);
    // One group for the two buttons and one for the two menu items, each making its pair
    // exclusive; PonVista checks the matching button and item, so the pairs agree.
    auto *vistasMenu = new QActionGroup(this);
    struct Vista {
        int posicion;
        const char *item;
        int vista;
    };
    for (const Vista &v : {Vista{kBotonIconosGrandes, "mnuVerIconosGrandes", VistaConexiones::IconosGrandes},
                           Vista{kBotonDetalles, "mnuVerDetalles", VistaConexiones::Detalles}}) {
        // For each view, the toolbar button and the menu item get the same handler: switch the
        // list, check both places and report the setting.
        for (auto [accion, grupo] : {std::pair{BotonBarra(v.posicion), vistas}, std::pair{Item(v.item), vistasMenu}}) {
            accion->setCheckable(true);
            grupo->addAction(accion);
            connect(accion, &QAction::triggered, this, [this, vista = v.vista] {
                PonVista(vista);
                emit AjusteCambiado(Ajuste::ListView, vista);
            });
        }
    }
}

void frmPrincipal::CreaControles()
{
    auto *centro = new QWidget(this);
    centro->setObjectName("centro");
    setCentralWidget(centro);

    lblReloj_ = new EtiquetaReloj(centro);
    lblReloj_->setObjectName("lblReloj");
    lblReloj_->setMinimumSize(Pixeles(2055), Pixeles(615));
    lblReloj_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Reached with Tab too: Enter on it shows the connection's information, as a click does.
    lblReloj_->setFocusPolicy(Qt::StrongFocus);
    connect(lblReloj_, &EtiquetaReloj::Pulsado, this, [this] { Pide(Orden::InformacionConexion); });

    cmdInicio_ = new QPushButton(QStringLiteral("Iniciar"), centro);
    cmdInicio_->setObjectName("cmdInicio");
    // A main window gives no default-button handling, so keyPressEvent clicks this button on Enter
    // itself.
    cmdInicio_->setDefault(true);
    QFont negrita = cmdInicio_->font();
    negrita.setBold(true);
    cmdInicio_->setFont(negrita);
    cmdInicio_->setFixedWidth(Pixeles(1710));
    // Nothing to start until a connection is chosen.
    cmdInicio_->setEnabled(false);
    connect(cmdInicio_, &QPushButton::clicked, this, &frmPrincipal::InicioPulsado);

    cboConexiones_ = new QComboBox(centro);
    cboConexiones_->setObjectName("cboConexiones");
    cboConexiones_->setAccessibleName(QStringLiteral("Conexión"));
    cboConexiones_->setFixedWidth(Pixeles(1695));
    // activated fires only on a user's choice, not on setCurrentIndex, so MarcaItem and
    // AlPulsarFila setting the index do not come back here.
    connect(cboConexiones_, &QComboBox::activated, this, [this](int indice) {
        const QString nombre = cboConexiones_->itemText(indice);
        SeleccionaItem(nombre.toStdString());
        emit ConexionElegida(nombre);
    });

    livConexiones_ = new VistaConexiones(centro);
    livConexiones_->setObjectName("livConexiones");
    connect(livConexiones_, &VistaConexiones::FilaPulsada, this, &frmPrincipal::AlPulsarFila);
    connect(livConexiones_, &VistaConexiones::FilaActivada, this, &frmPrincipal::AlActivarFila);
    // The Delete key on the list goes through the same checks as the context menu's Eliminar.
    connect(livConexiones_, &VistaConexiones::SuprimirPulsado, this, &frmPrincipal::OrdenEliminar);
    connect(livConexiones_, &VistaConexiones::MenuPedido, this, &frmPrincipal::AlPedirMenu);
    connect(livConexiones_, &VistaConexiones::ColumnaPulsada, this, &frmPrincipal::AlPulsarColumna);

    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(3);
    derecha->addWidget(cmdInicio_);
    derecha->addWidget(cboConexiones_);
    auto *arriba = new QHBoxLayout;
    arriba->setContentsMargins(3, 0, 4, 0);
    arriba->setSpacing(3);
    arriba->addWidget(lblReloj_);
    arriba->addLayout(derecha);
    auto *todo = new QVBoxLayout(centro);
    todo->setContentsMargins(0, 4, 0, 0);
    todo->setSpacing(4);
    todo->addLayout(arriba);
    // The list takes all extra height; while it is hidden, the trailing stretch takes it instead.
    todo->addWidget(livConexiones_, 1);
    // With the list hidden the clock stays at the top and the space is left below it.
    todo->addStretch(0);

    // Runs after the toolbar and menus exist, because PonVista also checks the matching button and
    // menu item.
    PonVista(VistaConexiones::IconosGrandes);
}

void frmPrincipal::CreaBarraEstado()
{
    QStatusBar *estado = statusBar();
    estado->setObjectName("pnlStatus");
    const QFontMetrics medidas(estado->font());
    // The minimum width fits a sample string in the status bar's font, plus 10 pixels for frame
    // and margins; the sample 00.000,00 reserves room for an amount up to five integer digits with
    // two decimals.
    const auto ancho = [&medidas](const char *muestra) { return medidas.horizontalAdvance(muestra) + 10; };
    // paneles_[n] is panel n + 1 in the numbering that PonPanel and TextoPanel use, which index
    // with panel - 1.
    paneles_[0] = NuevoPanel("pnlStatus1", "Tiempo para Siguiente Paso");
    paneles_[0]->setText("00:00");
    paneles_[0]->setMinimumWidth(ancho("00:00"));
    paneles_[1] = NuevoPanel("pnlStatus2", "Pasos");
    paneles_[1]->setMinimumWidth(ancho("0000"));
    paneles_[2] = NuevoPanel("pnlStatus3", "Importe");
    paneles_[2]->setMinimumWidth(ancho("00.000,00"));
    paneles_[3] = NuevoPanel("pnlStatus4", "Tarifa");
    // The fifth panel holds only the light's 16-pixel picture, hence the fixed 22-pixel width and
    // centring.
    paneles_[4] = NuevoPanel("pnlStatus5", QString());
    paneles_[4]->setAlignment(Qt::AlignCenter);
    paneles_[4]->setFixedWidth(22);
    // One line, cut where the window ends: the whole notice is its tooltip.
    avisoServicio_ = NuevoPanel("pnlAvisoServicio", QString());
    // The ignored horizontal policy lets the label shrink below its text, so a long notice never
    // widens the window.
    avisoServicio_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    avisoServicio_->hide();
    estado->addWidget(avisoServicio_, 1);
    for (int p = 0; p < 5; ++p)
        estado->addPermanentWidget(paneles_[p], p == 3 ? 1 : 0);
    for (int p : {0, 1, 2})
        paneles_[p]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Starts green, which also sets the fifth panel's picture and accessible name.
    PonSemaforo(0);
}

// What the toolbar's "Ayuda" shows for the control clicked next.
void frmPrincipal::PonAyudaContextual()
{
    static constexpr std::array<std::pair<const char *, const char *>, 17> kTextos{{
        {"lblReloj", "El reloj de la llamada: horas, minutos y segundos desde que empezó, con los colores del "
                     "tramo horario en vigor. Durante una llamada de acceso telefónico, un clic muestra la "
                     "información de la conexión."},
        {"cmdInicio", "Inicia o detiene el control de la llamada. En modo Acceso telefónico a redes se llama "
                      "Conectar y marca la conexión elegida; durante la llamada, Desconectar cuelga."},
        {"cboConexiones", "La conexión con la que se controlará la próxima llamada: su tarifa y su archivo de "
                          "llamadas."},
        {"livConexiones", "Sus conexiones con los totales del periodo de facturación, y las filas Periodo Actual "
                          "(todas las conexiones), Hoy y Nueva Conexión. El botón derecho da el menú de cada "
                          "conexión; doble clic en Nueva Conexión abre el asistente."},
        {"pnlStatus1", "Tiempo que falta para que se facture el siguiente paso."},
        {"pnlStatus2", "Pasos facturados en la llamada en curso."},
        {"pnlStatus3", "Importe de la llamada en curso, con impuestos si así se ha elegido."},
        {"pnlStatus4", "La tarifa de la conexión actual."},
        {"pnlStatus5", "El semáforo: verde en reposo, ámbar mientras se establece una conexión de acceso "
                       "telefónico, rojo mientras se controla una llamada."},
        {"tbrOpciones", "Abre las opciones de Telvimar."},
        {"tbrSiempreVisible", "Mantiene la ventana por encima de todas las demás."},
        {"tbrModoATR", "Modo Acceso telefónico a redes: la llamada se controla sola en cuanto una conexión de "
                       "acceso telefónico empieza a validar la contraseña, la marque quien la marque."},
        {"tbrModoBBS", "Modo BBS: la portadora del módem (la línea DCD del puerto serie) inicia y termina la "
                       "llamada."},
        {"tbrModoManual", "Modo Manual: usted inicia y detiene la llamada con el botón Iniciar."},
        {"tbrPropiedades", "Las propiedades de la conexión elegida: tarifa, periodo y archivo de llamadas."},
        {"tbrIconosGrandes", "Muestra las conexiones como iconos grandes."},
        {"tbrDetalles", "Muestra las conexiones en columnas con sus totales."},
    }};
    // Each name is tried as a widget first and then as an action, since toolbar buttons are
    // actions; a name found as neither is skipped.
    for (const auto &[nombre, texto] : kTextos) {
        const QString ayuda = QString::fromUtf8(texto);
        if (auto *widget = findChild<QWidget *>(QLatin1String(nombre)))
            widget->setWhatsThis(ayuda);
        else if (auto *accion = findChild<QAction *>(QLatin1String(nombre)))
            accion->setWhatsThis(ayuda);
    }
}

// ---- Commands ---------------------------------------------------------------------------

void frmPrincipal::Habilita(QAction *accion, bool habilitado) { accion->setEnabled(habilitado); }

// Every Orden command leaves the window only through this signal.
void frmPrincipal::Pide(Orden orden) { emit OrdenPedida(orden); }

// The mode is checked in every place it appears before it is reported, so a receiver calling
// PulsaModo or HabilitaModo in response finds a consistent state.
void frmPrincipal::EligeModo(int modo)
{
    PulsaModo(modo);
    emit ModoElegido(modo);
}

void frmPrincipal::OrdenConectar()
{
    if (relojEnMarcha_) {
        // Clicking the start button is how a call is stopped, so during a call the command stops
        // it whatever row is selected.
        cmdInicio_->click();  // which stops the call
        return;
    }
    const QModelIndex fila = livConexiones_->Seleccionada();
    if (!fila.isValid())
        return;
    // The special rows get other commands: Nueva Conexión creates one, Periodo Actual and Hoy show
    // properties, and a dimmed connection does nothing.
    const QString clave = VistaConexiones::Clave(fila);
    if (clave == kClaveNueva)
        Pide(Orden::Crear);
    else if (clave == kClavePeriodo || clave == kClaveHoy)
        OrdenPropiedades();
    else if (!VistaConexiones::Atenuada(fila))
        Pide(Orden::Conectar);
}

void frmPrincipal::OrdenEliminar()
{
    // Never the connection being metered: its call would be written into a record that is gone.
    if (!relojEnMarcha_ && EsConexion(ClaveItemSeleccionado()))
        Pide(Orden::Eliminar);
}

void frmPrincipal::OrdenPropiedades()
{
    // Without a selected row the command is dropped, since properties always refer to one row.
    if (livConexiones_->Seleccionada().isValid())
        Pide(Orden::Propiedades);
}

// ---- The list ---------------------------------------------------------------------------

bool frmPrincipal::EsConexion(const QString &clave) { return EsFilaDeConexion(clave.toStdString()); }

QString frmPrincipal::CeldaTarifa(const QModelIndex &fila) const
{
    return livConexiones_->Celda(fila, VistaConexiones::Tarifa);
}

// itemPulsado_ is the last row clicked or marked, which can differ from the current selection.
QString frmPrincipal::ClaveItemPulsado() const { return VistaConexiones::Clave(itemPulsado_); }

QString frmPrincipal::ClaveItemSeleccionado() const
{
    return VistaConexiones::Clave(livConexiones_->Seleccionada());
}

// Marks a row everywhere that follows it: the list's selection, both remembered rows, the combo
// and the tariff panel.
void frmPrincipal::MarcaItem(const QModelIndex &fila)
{
    livConexiones_->Selecciona(fila);
    itemConexion_ = fila;
    itemPulsado_ = fila;
    cboConexiones_->setCurrentIndex(BuscaTextoExacto(cboConexiones_, fila.data().toString()));
    paneles_[3]->setText(CeldaTarifa(fila));
}

// Adjusts the controls to the kind of row. Nueva Conexión turns off start, properties and the mode
// buttons. Periodo and Hoy keep only properties. A connection row becomes the start button's
// connection, enabled unless it is dimmed or call control is off.
void frmPrincipal::AlPulsarFila(const QModelIndex &fila)
{
    itemPulsado_ = fila;
    const QString nombre = fila.data().toString();
    cboConexiones_->setCurrentIndex(BuscaTextoExacto(cboConexiones_, nombre));
    const QString clave = VistaConexiones::Clave(fila);
    // While a call is metered the button stops it, whatever row is chosen.
    const auto HabilitaInicio = [this](bool habilitado) {
        if (!relojEnMarcha_)
            frmPrincipal::HabilitaInicio(habilitado);
    };
    if (clave == kClaveNueva) {
        HabilitaInicio(false);
        for (int p : {kBotonPropiedades, kBotonModoATR, kBotonModoBBS, kBotonModoManual})
            HabilitaBotonBarra(p, false);
        paneles_[3]->clear();
        return;
    }
    HabilitaBotonBarra(kBotonPropiedades, true);
    if (EsConexion(clave)) {
        // itemConexion_ changes only on connection rows, so clicking a summary row keeps the
        // connection that Iniciar, PonCelda and the menus act on.
        itemConexion_ = fila;
        const bool atenuada = VistaConexiones::Atenuada(fila);
        HabilitaInicio(!atenuada && controlHabilitado_);
        // A dimmed connection also locks the combo, so it cannot be chosen there instead.
        cboConexiones_->setEnabled(!atenuada);
        emit ConexionElegida(nombre);
    } else {
        HabilitaInicio(false);
        for (int p : {kBotonModoATR, kBotonModoBBS, kBotonModoManual})
            HabilitaBotonBarra(p, false);
        paneles_[3]->clear();
    }
}

void frmPrincipal::AlActivarFila()
{
    // Rows whose key starts with BBS are left out, as is an activation with no clicked row.
    if (!itemPulsado_.isValid() || ClaveItemPulsado().startsWith(QLatin1String("BBS")))
        return;
    if (!relojEnMarcha_ && controlHabilitado_)
        OrdenConectar();
}

void frmPrincipal::AlPedirMenu(const QPoint &donde)
{
    // No context menu while a call is metered or before any row has been clicked.
    if (relojEnMarcha_ || !itemPulsado_.isValid())
        return;
    PreparaMenuConexion();
    mnupuConexion_->popup(donde);
}

// For Nueva Conexión the first item becomes Crear. Otherwise it copies the start button's text and
// enabled state, so it reads and behaves as the button does.
void frmPrincipal::PreparaMenuConexion()
{
    const QString clave = ClaveItemPulsado();
    QAction *conectar = Item("mnupuConexionConectar");
    QAction *propiedades = Item("mnupuConexionPropiedades");
    if (clave == kClaveNueva) {
        conectar->setText(QStringLiteral("Crear"));
        conectar->setData(QVariant::fromValue(Orden::Crear));
        Habilita(conectar, true);
    } else {
        conectar->setText(cmdInicio_->text());
        conectar->setData(QVariant::fromValue(Orden::Conectar));
        Habilita(conectar, cmdInicio_->isEnabled());
    }
    Habilita(Item("mnupuConexionEliminar"), EsConexion(clave));
    Habilita(propiedades, clave != kClaveNueva);
    // Archivo de Llamadas is offered on connection rows and Periodo Actual, not on Hoy or Nueva
    // Conexión.
    Habilita(Item("mnupuConexionArchivoLlamadas"), clave != kClaveNueva && clave != kClaveHoy);
    // The default, shown in bold, is Propiedades on the two summary rows and the first item
    // everywhere else.
    mnupuConexion_->setDefaultAction(clave == kClavePeriodo || clave == kClaveHoy ? propiedades : conectar);
}

void frmPrincipal::PreparaMenuOpciones()
{
    // During a call the mode is left as the call set it.
    if (!relojEnMarcha_)
        mnuOpcionesModo_->menuAction()->setEnabled(EsConexion(ClaveItemSeleccionado()));
    // The BBS item follows its toolbar button, which HabilitaModo keeps disabled where that mode
    // cannot be used.
    Item(kItemDeModo[ModoBBS])->setEnabled(BotonBarra(kBotonModoBBS)->isEnabled());
}

void frmPrincipal::AlPulsarColumna(int columna)
{
    // Sorting by value parses every cell, so the wait cursor covers it.
    const CursorEspera espera;
    // Money, counts, durations and dates are ordered by their value.
    const ClaseColumna clase = columna == VistaConexiones::Conexion || columna == VistaConexiones::Tarifa ||
                                       columna == VistaConexiones::ArchivoLog
                                   ? ClaseColumna::Texto
                               : columna == VistaConexiones::Tiempo ? ClaseColumna::Duracion
                               : columna == VistaConexiones::Ultima ? ClaseColumna::Fecha
                                                                    : ClaseColumna::Numero;
    // OrdenaAscendente, given the state kept in ordenAscendente_ and the column's class, decides
    // the direction. Text columns sort as text; the rest sort by a value ValorParaOrden reads with
    // the regional settings in regional_.
    const Qt::SortOrder orden = OrdenaAscendente(ordenAscendente_, clase) ? Qt::AscendingOrder : Qt::DescendingOrder;
    if (clase == ClaseColumna::Texto)
        livConexiones_->OrdenaPorTexto(columna, orden);
    else
        livConexiones_->OrdenaPorValor(columna, orden, [this, clase](const QString &texto) {
            return ValorParaOrden(texto.toStdString(), clase, regional_);
        });
}

// Rebuilds the list and the combo from scratch, then restores a selection by name in order of
// preference: the row selected before, the current connection, then Periodo Actual.
void frmPrincipal::ActualizaListaConexiones(const FilasConexiones &filas, const std::string &conexionActual)
{
    const CursorEspera espera;
    QStringList aSeleccionar;
    const QModelIndex seleccionada = livConexiones_->Seleccionada();
    if (seleccionada.isValid())
        aSeleccionar << seleccionada.data().toString();
    // Names are saved before Vacia clears the rows, because model indexes do not survive it.
    aSeleccionar << QString::fromStdString(conexionActual) << kTextoPeriodo;

    livConexiones_->Vacia();
    cboConexiones_->clear();
    // Keys are a type prefix plus a running count per type: tipoConexion 4 maps to RAS, so the
    // first two such connections get RAS0 and RAS1. Values outside 4 to 7 are skipped and appear
    // in neither the list nor the combo.
    static const std::array<QString, 4> kPrefijos{"RAS", "BBS", "VOZ", "FAX"};
    std::array<int, 4> contados{};
    for (const FilaConexion &conexion : filas.conexiones) {
        const int tipo = conexion.tipoConexion - 4;
        if (tipo < 0 || tipo >= 4)
            continue;
        const QString nombre = QString::fromStdString(conexion.nombre);
        livConexiones_->AnadeFila(kPrefijos[tipo] + QString::number(contados[tipo]++), nombre,
                                  conexion.tipoConexion, conexion.atenuada, Textos(conexion.celdas));
        cboConexiones_->addItem(nombre);
    }
    // The three fixed rows always go last, with image types 2, 3 and 1; Nueva Conexión has no
    // cells.
    livConexiones_->AnadeFila(kClavePeriodo, kTextoPeriodo, 2, false, Textos(filas.periodo));
    livConexiones_->AnadeFila(kClaveHoy, kTextoHoy, 3, false, Textos(filas.hoy));
    livConexiones_->AnadeFila(kClaveNueva, kTextoNueva, 1, false, {});

    // A row that has gone (a deleted connection) hands the selection on to the next choice.
    for (const QString &nombre : aSeleccionar) {
        const QModelIndex fila = livConexiones_->BuscaTexto(nombre);
        // An empty name is skipped, as when there is no current connection, and a name no longer
        // in the list passes the choice to the next one.
        if (!nombre.isEmpty() && fila.isValid()) {
            MarcaItem(fila);
            break;
        }
    }
}

void frmPrincipal::SeleccionaItem(const std::string &nombre)
{
    const QModelIndex fila = livConexiones_->BuscaTexto(QString::fromStdString(nombre));
    // An unknown name leaves the selection and the remembered rows as they were.
    if (fila.isValid())
        MarcaItem(fila);
}

std::optional<FilaLista> frmPrincipal::FilaSeleccionada() const
{
    const QModelIndex fila = livConexiones_->Seleccionada();
    if (!fila.isValid())
        return std::nullopt;
    // Gives the key, the displayed name and the dimmed flag as standard strings, or nullopt when
    // nothing is selected.
    return FilaLista{VistaConexiones::Clave(fila).toStdString(), fila.data().toString().toStdString(),
                     VistaConexiones::Atenuada(fila)};
}

void frmPrincipal::EnfocaLista()
{
    // Focus is taken only while the window is active and the list is shown, so an update never
    // pulls focus from another window.
    if (livConexiones_->isVisible() && isActiveWindow())
        livConexiones_->setFocus();
}

void frmPrincipal::ActualizaItem(int tipoConexion, const CeldasConexion &celdas)
{
    // Writes to the selected row, which PonRelojEnMarcha holds on the call's row during a call;
    // the cells go to the columns after column 0.
    const QModelIndex fila = livConexiones_->Seleccionada();
    if (!fila.isValid())
        return;
    livConexiones_->PonImagen(fila, tipoConexion);
    const QStringList textos = Textos(celdas);
    for (int c = 0; c < textos.size(); ++c)
        livConexiones_->PonCelda(fila, c + 1, textos[c]);
    paneles_[3]->setText(QString::fromStdString(celdas.tarifa));
}

// Fila::Conexion targets itemConexion_, the start button's connection, which need not be the
// selected row.
void frmPrincipal::PonCelda(Fila fila, Columna columna, const std::string &texto)
{
    QModelIndex donde;
    switch (fila) {
    case Fila::Conexion:
        donde = itemConexion_;
        break;
    case Fila::Periodo:
        donde = livConexiones_->BuscaClave(kClavePeriodo);
        break;
    case Fila::Hoy:
        donde = livConexiones_->BuscaClave(kClaveHoy);
        break;
    }
    livConexiones_->PonCelda(donde, columna, QString::fromStdString(texto));
}

int frmPrincipal::Vista() const { return livConexiones_->VistaActual(); }

void frmPrincipal::PonVista(int vista)
{
    livConexiones_->PonVista(vista);
    // The view is read back from the list, so the buttons and items show what the list actually
    // took.
    const bool grandes = Vista() == VistaConexiones::IconosGrandes;
    BotonBarra(grandes ? kBotonIconosGrandes : kBotonDetalles)->setChecked(true);
    Item(grandes ? "mnuVerIconosGrandes" : "mnuVerDetalles")->setChecked(true);
}

bool frmPrincipal::VistaDetalles() const { return Vista() == VistaConexiones::Detalles; }

// ---- Parts of the window and its size -----------------------------------------------------

void frmPrincipal::PonVerBarraHerramientas(bool ver)
{
    Item("mnuVerBarraHerramientas")->setChecked(ver);
    // MuestraParte also resizes the window by the toolbar's height, so the rest keeps its size.
    MuestraParte(tbr_, ver);
}

// The item's check mark is the record of whether the list is shown; AplicaLimites and Abre read
// it.
bool frmPrincipal::VerInformacionConexion() const { return Item("mnuVerInformacionConexion")->isChecked(); }

void frmPrincipal::PonVerInformacionConexion(bool ver)
{
    Item("mnuVerInformacionConexion")->setChecked(ver);
    // Hiding the list also disables the toolbar buttons and menu items that act only on it.
    MuestraParte(livConexiones_, ver);
    for (int p : {kBotonPropiedades, kBotonIconosGrandes, kBotonDetalles})
        HabilitaBotonBarra(p, ver);
    for (const char *item : {"mnuVerIconosGrandes", "mnuVerDetalles"})
        Item(item)->setEnabled(ver);
}

void frmPrincipal::PonVerBarraEstado(bool ver)
{
    Item("mnuVerBarraEstado")->setChecked(ver);
    MuestraParte(statusBar(), ver);
}

void frmPrincipal::PonGuardarConfiguracionAlSalir(bool guardar) { Item("mnuOpcGuardarConfSalir")->setChecked(guardar); }

void frmPrincipal::PonSiempreVisible(bool siempre)
{
    Item("mnuVerSiempreVisible")->setChecked(siempre);
    BotonBarra(kBotonSiempreVisible)->setChecked(siempre);
    // Qualified, to call the free function of the same name rather than recurse into this member.
    telvimar::PonSiempreVisible(this, siempre);
}

void frmPrincipal::AjustaAPlataforma(const QString &plataforma)
{
    // Where ColocaSusVentanas is false, the always-on-top controls are disabled with the reason as
    // tooltip and status tip, and bar positions are not saved.
    colocaSusVentanas_ = ColocaSusVentanas(plataforma.toStdString());
    if (colocaSusVentanas_)
        return;
    const QString motivo = QStringLiteral(
        "En Wayland el escritorio decide dónde va cada ventana y cuál queda encima: Telvimar no puede "
        "mantener una ventana encima de las demás ni devolver la barra flotante a donde la dejó. Lo hace "
        "en una sesión X11 o con XWayland.");
    // Includes the floating bar's menu item, so CreaMenuBarraFlotante must have run. Menus hide
    // tooltips unless told to show them; the toolbar button's parent is no menu, so the cast skips
    // it.
    for (QAction *item :
         {Item("mnuVerSiempreVisible"), BotonBarra(kBotonSiempreVisible), Item("mnuBarraFlotanteSiempreVisible")}) {
        item->setEnabled(false);
        item->setToolTip(motivo);
        item->setStatusTip(motivo);
        if (auto *menu = qobject_cast<QMenu *>(item->parent()))
            menu->setToolTipsVisible(true);
    }
}

bool frmPrincipal::BarraFlotanteAlMinimizar() const { return configuracion_->BarraFlotanteAlMinimizar; }

void frmPrincipal::PonWinEstadoInicial(int estado)
{
    // Values other than 0, 1 and 3 are ignored; 0 leaves both items unchecked.
    if (estado != 0 && estado != 1 && estado != 3)
        return;
    Item("mnuVerEmpezarMinimizado")->setChecked(estado == 1);
    Item("mnuVerEmpezarMiniIcono")->setChecked(estado == 3);
}

void frmPrincipal::ColocaVentana(int izquierda, int arriba, int ancho, int alto)
{
    // The limits follow the new size first: those of a hidden list would hold the old one.
    alturaVentana_ = Pixeles(alto);
    // Sizes arrive in stored units and go through Pixeles.
    anchoVentana_ = Pixeles(ancho);
    AplicaLimites();
    move(Pixeles(izquierda), Pixeles(arriba));
    resize(Pixeles(ancho), Pixeles(alto));
    // Read back after resize, because the window system or the limits may give a different size
    // than asked.
    alturaVentana_ = height();
    anchoVentana_ = width();
    AplicaLimites();
}

// Shows or hides a bar or the list, growing or shrinking the window by its height so that the
// rest keeps its size. A window not shown yet already has room for everything.
void frmPrincipal::MuestraParte(QWidget *parte, bool ver)
{
    // Nothing to do when the part is already in the state asked for, so repeated calls never
    // resize twice.
    if (parte->isHidden() != ver)
        return;
    // Example: hiding a 30-pixel toolbar in a 400-pixel window gives d = -30 and a 370-pixel
    // window. The limits are applied before resizing, so a height pinned by a hidden list does not
    // block the new one.
    int d = AlturaDe(parte);
    if (!ver)
        d = -d;
    else if (!isVisible())
        d = 0;
    parte->setVisible(ver);
    alturaVentana_ = height() + d;
    AplicaLimites();
    resize(width(), alturaVentana_);
}

int frmPrincipal::AlturaDe(QWidget *parte)
{
    if (!isVisible()) {
        // Lay the window out so that its parts have their real sizes.
        layout()->activate();
        centralWidget()->layout()->setGeometry(centralWidget()->rect());
    }
    int alto = parte->height();
    // The list also takes the central layout's spacing, 4 pixels, so a 200-pixel list changes the
    // window by 204.
    if (parte == livConexiones_)
        alto += centralWidget()->layout()->spacing();
    return alto;
}

// With the list hidden the height is fixed and the window may only be made narrower.
void frmPrincipal::AplicaLimites()
{
    const int anchoMinimo = Pixeles(kAnchoMinimoVentana);
    // With the list shown only the minimum applies. Hidden, the height is pinned at
    // alturaVentana_, and the width may range from the minimum to anchoVentana_, never below the
    // minimum even if anchoVentana_ is smaller.
    if (VerInformacionConexion()) {
        setMinimumSize(anchoMinimo, Pixeles(kAltoMinimoVentana));
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setMinimumSize(anchoMinimo, alturaVentana_);
        setMaximumSize(std::max(anchoVentana_, anchoMinimo), alturaVentana_);
    }
}

void frmPrincipal::changeEvent(QEvent *evento)
{
    if (evento->type() == QEvent::WindowStateChange) {
        // Minimised, the title becomes tituloMinimizado_ when one is set; otherwise the normal
        // title returns.
        if (!isMinimized())
            setWindowTitle(TituloQt());
        else if (!tituloMinimizado_.isEmpty())
            setWindowTitle(tituloMinimizado_);
        // The floating bar takes the place of the minimised window, and the window cannot come
        // back beside it. Done once the state change is over.
        QTimer::singleShot(0, this, [this] {
            // On minimise the bar is shown if the setting asks. In any other state it is shown
            // again only if it already exists, and showing it hides this window.
            if (isVisible() && (isMinimized() ? BarraFlotanteAlMinimizar() : barra_ != nullptr))
                PonBarraFlotante(true);
        });
    }
    QMainWindow::changeEvent(evento);
}

void frmPrincipal::closeEvent(QCloseEvent *evento)
{
    // Only spontaneous closes while the tray icon is shown are turned into hiding.
    if (!OcultaEnVezDeCerrar(evento))
        QMainWindow::closeEvent(evento);
}

void frmPrincipal::keyPressEvent(QKeyEvent *evento)
{
    // Enter presses the start button, as in a dialog.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && cmdInicio_->isEnabled()) {
        cmdInicio_->click();
        return;
    }
    QMainWindow::keyPressEvent(evento);
}

// ---- The notification icon ------------------------------------------------------------------

void frmPrincipal::CreaMenuMiniIcono()
{
    mnuMiniIcono_ = new QMenu(this);
    mnuMiniIcono_->setObjectName("mnuMiniIcono");
    QAction *abrir = NuevoItem(mnuMiniIcono_, "mnuMiniIconoAbrir", "Abrir Telvimar");
    connect(abrir, &QAction::triggered, this, &frmPrincipal::Abre);
    // The default action is what a tray activation without a menu runs and what the menu shows in
    // bold.
    mnuMiniIcono_->setDefaultAction(abrir);
    mnuMiniIcono_->addSeparator();
    connect(NuevoItem(mnuMiniIcono_, "mnuMiniIconoConectar", "Conectar"), &QAction::triggered, this,
            [this] { ConectarDesdeMenu(true); });
    mnuMiniIcono_->addSeparator();
    mnuMiniIconoModo_ = NuevoMenu(mnuMiniIcono_, "mnuMiniIconoModo", "Modo");
    auto *modos = new QActionGroup(this);
    for (int modo : {1, 2, 0}) {
        QAction *item = NuevoItem(mnuMiniIconoModo_, kItemIconoDeModo[modo], kTextosModo[modo]);
        item->setCheckable(true);
        modos->addAction(item);
        connect(item, &QAction::triggered, this, [this, modo] { EligeModo(modo); });
    }
    QAction *deshabilitar = NuevoItem(mnuMiniIcono_, "mnuMiniIconoDeshabilitar", "Deshabilitar");
    // Asks for the opposite of the current state; the flag itself changes only through
    // PonControlHabilitado, which also renames this item.
    connect(deshabilitar, &QAction::triggered, this, [this] { emit ControlLlamadasPedido(!controlHabilitado_); });
    // Kept up to date, but not offered in the menu.
    deshabilitar->setVisible(false);
    mnuMiniIcono_->addSeparator();
    NuevoItem(mnuMiniIcono_, "mnuMiniIconoAcerca", "Acerca de Telvimar", Orden::AcercaDe);
    connect(NuevoItem(mnuMiniIcono_, "mnuMiniIconoCerrar", "Cerrar"), &QAction::triggered, this, &QWidget::close);
    // The tray shows the menu by itself too, the desktop's own drawing of it included.
    connect(mnuMiniIcono_, &QMenu::aboutToShow, this, &frmPrincipal::PreparaMenuMiniIcono);
}

void frmPrincipal::PreparaMenuMiniIcono()
{
    QAction *conectar = Item("mnuMiniIconoConectar");
    // CaptionConectarMenu builds the label from the start button's text and the current
    // connection's name.
    conectar->setText(QString::fromStdString(
        CaptionConectarMenu(cmdInicio_->text().toStdString(), NombreConexionActual().toStdString())));
    // The tray opens the menu even while a modal window of the program is up: then it offers
    // nothing.
    const bool libre = !HayModalesAbiertos();
    conectar->setEnabled(libre && cmdInicio_->isEnabled());
    for (const char *clave : {"mnuMiniIconoAbrir", "mnuMiniIconoAcerca", "mnuMiniIconoCerrar"})
        Item(clave)->setEnabled(libre);
    // The mode submenu needs both no open modal and HabilitaMenusConfiguracion's last setting.
    mnuMiniIconoModo_->menuAction()->setEnabled(libre && menusConfiguracion_);
    Item(kItemIconoDeModo[ModoBBS])->setEnabled(BotonBarra(kBotonModoBBS)->isEnabled());
    // Switching control off is refused while a call is metered.
    Item("mnuMiniIconoDeshabilitar")->setEnabled(!relojEnMarcha_);
}

void frmPrincipal::AlRatonIcono(RatonIcono raton)
{
    // AccionRaton maps the mouse event to opening, a menu or nothing, knowing whether a modal is
    // open.
    switch (AccionRaton(raton, HayModalesAbiertos())) {
    case AccionIcono::Abrir:
        Abre();
        break;
    case AccionIcono::Menu:
        // A tray that shows the menu itself has it open already.
        if (mnuMiniIcono_->isVisible())
            break;
        // In front first, so that the menu goes away when the user clicks elsewhere.
        activateWindow();
        mnuMiniIcono_->popup(QCursor::pos());
        break;
    case AccionIcono::Ninguna:
        break;
    }
}

void frmPrincipal::PonConMiniIcono(bool con)
{
    // A repeated request does nothing, so the icon is never added or removed twice.
    if (con == conMiniIcono_)
        return;
    if (con) {
        // taskBar_ is built on first use over area_. Without a tray the flag stays false, so a
        // later call tries again and every other icon call here is skipped.
        if (!taskBar_)
            taskBar_.emplace(*area_);
        if (!taskBar_->Disponible() || !taskBar_->TieneTaskBar())
            return;
        conMiniIcono_ = true;
        // The icon starts as the green light; PonSemaforo and PonControlHabilitado change it
        // afterwards.
        taskBar_->AddIcon(std::string(kTitulo), ImagenIcono::Semaforo0);
        paneles_[4]->setPixmap(Bola(0));
        paneles_[4]->setAccessibleName(NombreBola(0));
    } else {
        conMiniIcono_ = false;
        // Reached only when conMiniIcono_ was true, which implies taskBar_ was built.
        taskBar_->DeleteIcon();
    }
}

bool frmPrincipal::OcultaEnVezDeCerrar(QCloseEvent *evento)
{
    // The program's own closes (Salir, the icon's Cerrar, the end of the session) go on.
    if (!conMiniIcono_ || !evento->spontaneous())
        return false;
    // A spontaneous close comes from the window system, such as the title bar's button. Ignoring
    // it keeps the window object alive while the icon's Abrir brings it back.
    evento->ignore();
    hide();
    return true;
}

// The connection the start button acts on, while it is one of the user's.
QString frmPrincipal::NombreConexionActual() const
{
    // Empty when itemConexion_ is not one of the user's connection rows, which CaptionConectarMenu
    // and the bar's panel receive as is.
    return EsConexion(VistaConexiones::Clave(itemConexion_)) ? itemConexion_.data().toString() : QString();
}

// "Conectar" of the icon's or the floating bar's menu: the current connection selected and the
// command run on it.
void frmPrincipal::ConectarDesdeMenu(bool desdeIcono)
{
    // Raises the caller's open-modal count for as long as the command runs, so the tray menu
    // offers nothing while any dialog it opens is up; the destructor lowers it on every way out.
    struct Modal {
        std::int16_t *contador;
        explicit Modal(std::int16_t *c) : contador(c)
        {
            if (contador)
                ++*contador;
        }
        ~Modal()
        {
            if (contador)
                --*contador;
        }
    } modal(desdeIcono ? modalesAbiertos_ : nullptr);
    if (desdeIcono && isMinimized())
        showNormal();
    HabilitaBotonBarra(kBotonPropiedades, true);
    // Reselects the start button's connection, in case another row was selected since, then runs
    // the same command as the list's Conectar.
    SeleccionaItem(NombreConexionActual().toStdString());
    OrdenConectar();
}

// ---- The floating bar -------------------------------------------------------------------------

void frmPrincipal::CreaMenuBarraFlotante()
{
    mnuPUBarraFlotante_ = new QMenu(this);
    mnuPUBarraFlotante_->setObjectName("mnuPUBarraFlotante");
    connect(NuevoItem(mnuPUBarraFlotante_, "mnuBarraFlotanteConectar", "Conectar"), &QAction::triggered, this,
            [this] { ConectarDesdeMenu(false); });
    mnuPUBarraFlotante_->addSeparator();
    QAction *restaurar = NuevoItem(mnuPUBarraFlotante_, "mnuBarraFlotanteRestaurar", "Restaurar");
    connect(restaurar, &QAction::triggered, this, &frmPrincipal::RestaurarNormal);
    mnuPUBarraFlotante_->setDefaultAction(restaurar);
    connect(NuevoItem(mnuPUBarraFlotante_, "mnuBarraFlotanteCerrar", "Cerrar Barra Flotante"), &QAction::triggered,
            this, &frmPrincipal::CerrarBarraFlotante);
    mnuPUBarraFlotante_->addSeparator();
    QAction *siempre = NuevoItem(mnuPUBarraFlotante_, "mnuBarraFlotanteSiempreVisible", "Siempre Visible");
    siempre->setCheckable(true);
    connect(siempre, &QAction::triggered, this, &frmPrincipal::PonSiempreVisibleBarra);
    // The Conectar label is rebuilt each time, since the start button's text and the connection
    // change with calls.
    connect(mnuPUBarraFlotante_, &QMenu::aboutToShow, this, [this] {
        Item("mnuBarraFlotanteConectar")
            ->setText(QString::fromStdString(
                CaptionConectarMenu(cmdInicio_->text().toStdString(), NombreConexionActual().toStdString())));
    });
}

// The bar is created once and kept while it is reused. Its first fill copies the clock colours,
// the tariff and the connection name. Each time it is put up it also gets the clock text, the
// panels the configuration asks for, the light and the always-on-top setting, and this window is
// hidden.
void frmPrincipal::PonBarraFlotante(bool pon, bool restauraNormal)
{
    const Configuracion &c = *configuracion_;
    if (pon) {
        if (!barra_) {
            barra_ = std::make_unique<frmBarraFlotante>(PanelesBarra(c), PosicionEnPixeles(c.PosicionBarra));
            barra_->Reloj()->PonColores(lblReloj_->Fondo(), lblReloj_->Digitos());
            barra_->PonPanel("Tarifa", QString::fromStdString(
                                           TextoInicialPanel(CeldaTarifa(itemConexion_).toStdString())));
            barra_->PonPanel("Conexion", QString::fromStdString(
                                             TextoInicialPanel(NombreConexionActual().toStdString())));
            // The light's picture first: its panel is sized to it.
            barra_->PonBola(Bola(semaforo_), NombreBola(semaforo_));
            barra_->ActualizaSize();
            connect(barra_.get(), &frmBarraFlotante::MenuPedido, this,
                    [this](const QPoint &donde) { mnuPUBarraFlotante_->popup(donde); });
            connect(barra_.get(), &frmBarraFlotante::RestaurarPedido, this, &frmPrincipal::RestaurarNormal);
            connect(barra_.get(), &frmBarraFlotante::AyudaPedida, this, &frmPrincipal::AyudaPedida);
            // Positions are saved only where the program can place its windows.
            connect(barra_.get(), &frmBarraFlotante::Movida, this, [this](const QPoint &donde) {
                if (colocaSusVentanas_)
                    GuardaPosicion(configuracion_->PosicionBarra, {donde.x(), donde.y()});
            });
        }
        barra_->Reloj()->setText(lblReloj_->text());
        barra_->show();
        struct Copia {
            bool muestra;
            const char *clave;
            Panel panel;
        };
        const Copia copias[] = {{c.MuestraPasos, "Pasos", Pasos},
                                {c.MuestraCoste, "Coste", Coste},
                                {c.MuestraSigPaso, "SigPaso", SiguientePaso}};
        for (const Copia &copia : copias)
            if (copia.muestra)
                barra_->PonPanel(copia.clave, paneles_[copia.panel - 1]->text());
        barra_->PonBola(Bola(semaforo_), NombreBola(semaforo_));
        PonSiempreVisibleBarra(c.SiempreVisibleBarraFlotante);
        hide();
        return;
    }
    // On closing, the position is saved where honoured, and the bar's connections to this window
    // are cut so nothing arrives while it is deleted.
    if (barra_) {
        if (colocaSusVentanas_)
            GuardaPosicion(configuracion_->PosicionBarra, {barra_->x(), barra_->y()});
        barra_->disconnect(this);
        barra_->hide();
        // It may be the bar itself asking (a double click on its clock).
        barra_.release()->deleteLater();
    }
    // RestauraVentanaAlCerrarBarra decides from the icon's presence and the caller's wish whether
    // the window comes back to the front.
    if (RestauraVentanaAlCerrarBarra(conMiniIcono_, restauraNormal)) {
        showNormal();
        raise();
        activateWindow();
    }
}

void frmPrincipal::RestaurarNormal() { PonBarraFlotante(false, true); }

// Without an icon, closing the bar must bring back the window, or nothing of the program would
// remain on screen.
void frmPrincipal::CerrarBarraFlotante()
{
    if (!conMiniIcono_) {
        RestaurarNormal();
        return;
    }
    // Only the icon remains.
    PonBarraFlotante(false, false);
    hide();
}

void frmPrincipal::PonSiempreVisibleBarra(bool siempre)
{
    // Stored even with no bar shown, so the next bar starts with it.
    configuracion_->SiempreVisibleBarraFlotante = siempre;
    Item("mnuBarraFlotanteSiempreVisible")->setChecked(siempre);
    if (barra_)
        barra_->PonSiempreVisible(siempre);
}

void frmPrincipal::PonPanelBarra(std::string_view clave, const std::string &texto)
{
    // Ignored while no bar exists; the bar gets its panels afresh from the status bar when it is
    // put up.
    if (barra_)
        barra_->PonPanel(clave, QString::fromStdString(texto));
}

void frmPrincipal::AjustaBarraFlotante()
{
    if (barra_)
        barra_->ActualizaSize();
}

// The end of a call closes the bar; with the icon shown the program goes back to the icon alone.
void frmPrincipal::CierraBarraFlotante() { PonBarraFlotante(false, false); }

// ---- What the engine drives ----------------------------------------------------------------

QAction *frmPrincipal::BotonBarra(int posicion) const
{
    // Out of range gives nullptr; a separator's position gives its separator action.
    return posicion >= 1 && posicion <= kPosicionesBarra ? botones_[posicion - 1] : nullptr;
}

void frmPrincipal::HabilitaBotonBarra(int posicion, bool habilitado)
{
    // Null and separator positions are skipped, so a wrong position does nothing.
    if (QAction *boton = BotonBarra(posicion); boton && !boton->isSeparator())
        Habilita(boton, habilitado);
}

void frmPrincipal::PonCaptionInicio(const std::string &texto) { cmdInicio_->setText(QString::fromStdString(texto)); }

std::string frmPrincipal::TextoInicio() const { return cmdInicio_->text().toStdString(); }

void frmPrincipal::HabilitaInicio(bool habilitado) { cmdInicio_->setEnabled(habilitado); }

bool frmPrincipal::InicioHabilitado() const { return cmdInicio_->isEnabled(); }

void frmPrincipal::PonCaptionConectar(const std::string &texto)
{
    Item("mnupuConexionConectar")->setText(QString::fromStdString(texto));
}

void frmPrincipal::PonPanel(Panel panel, const std::string &texto)
{
    // Positions outside SiguientePaso to TarifaSeleccionada are ignored; the light's panel is set
    // only by PonSemaforo.
    if (panel >= SiguientePaso && panel <= TarifaSeleccionada)
        paneles_[panel - 1]->setText(QString::fromStdString(texto));
}

std::string frmPrincipal::TextoPanel(Panel panel) const
{
    if (panel < SiguientePaso || panel > TarifaSeleccionada)
        return {};
    return paneles_[panel - 1]->text().toStdString();
}

void frmPrincipal::PonSemaforo(int estado)
{
    // Only states 0 to 2. The same state goes to the tray icon, the status panel and the floating
    // bar, and semaforo_ keeps it for a bar created later.
    if (estado < 0 || estado > 2)
        return;
    semaforo_ = estado;
    if (conMiniIcono_)
        taskBar_->ChangeIcon(ImagenSemaforo(estado));
    paneles_[4]->setPixmap(Bola(estado));
    paneles_[4]->setAccessibleName(NombreBola(estado));
    if (barra_)
        barra_->PonBola(Bola(estado), NombreBola(estado));
}

// The clock's text and colours go to the floating bar's clock as well while the bar is in use.
void frmPrincipal::PonTextoReloj(const std::string &texto)
{
    lblReloj_->setText(QString::fromStdString(texto));
    // The bar copies the main clock's text, so both always show the same time.
    if (barra_)
        barra_->Reloj()->setText(lblReloj_->text());
}

std::string frmPrincipal::TextoReloj() const { return lblReloj_->text().toStdString(); }

void frmPrincipal::PonColoresReloj(std::uint32_t fondo, std::uint32_t digitos)
{
    lblReloj_->PonColores(ColorQt(fondo), ColorQt(digitos));
    // Both clocks get the same colours; a bar created later takes them from lblReloj_.
    if (barra_)
        barra_->Reloj()->PonColores(ColorQt(fondo), ColorQt(digitos));
}

std::uint32_t frmPrincipal::ColorFondoReloj() const { return ColorGuardado(lblReloj_->Fondo()); }

std::uint32_t frmPrincipal::ColorDigitosReloj() const { return ColorGuardado(lblReloj_->Digitos()); }

// The clock counts as visible on the floating bar too.
bool frmPrincipal::RelojVisible() const { return BarraFlotante() || (isVisible() && !isMinimized()); }

void frmPrincipal::PonRelojEnMarcha(bool enMarcha)
{
    relojEnMarcha_ = enMarcha;
    // The selection stays on the call's row.
    livConexiones_->FijaSeleccion(enMarcha);
}

void frmPrincipal::PonControlHabilitado(bool habilitado)
{
    controlHabilitado_ = habilitado;
    // Switching on starts the tick, which then reprograms itself. Switching off stops it and shows
    // the forbidden picture in the window and the tray. The tray picture goes back to a light only
    // through PonSemaforo.
    if (habilitado)
        HiTimer1_->start();
    else
        HiTimer1_->stop();
    setWindowIcon(habilitado ? imagenes::Programa() : imagenes::Prohibido());
    if (!habilitado && conMiniIcono_)
        taskBar_->ChangeIcon(ImagenIcono::Prohibido);
    const QString texto = habilitado ? QStringLiteral("Deshabilitar") : QStringLiteral("Habilitar");
    Item("mnuOpcionesDeshabilitar")->setText(texto);
    Item("mnuMiniIconoDeshabilitar")->setText(texto);
}

// Single shot, so each call sets only the next tick; restarting while one is pending replaces it.
void frmPrincipal::ProgramaTick(std::int32_t ms) { HiTimer1_->start(ms); }

void frmPrincipal::HabilitaMenusConfiguracion(bool habilitados)
{
    // Remembered for the tray menu, which rebuilds its state each time it opens.
    menusConfiguracion_ = habilitados;
    Habilita(Item("mnuOpcionesConfiguracion"), habilitados);
    Habilita(Item("mnuOpcionesTarifas"), habilitados);
    mnuOpcionesModo_->menuAction()->setEnabled(habilitados);
    mnuMiniIconoModo_->menuAction()->setEnabled(habilitados);
    Item("mnuMiniIconoDeshabilitar")->setEnabled(habilitados);
    // The BBS button is left to HabilitaModo: it stays off where the port cannot be read.
    for (int p : {kBotonOpciones, kBotonModoATR, kBotonModoManual, kBotonPropiedades})
        HabilitaBotonBarra(p, habilitados);
    cboConexiones_->setEnabled(habilitados);
}

void frmPrincipal::PulsaModo(int modo)
{
    if (modo < 0 || modo > 2)
        return;
    // setChecked does not emit triggered, so this never loops back through EligeModo; the three
    // groups keep each place exclusive.
    BotonBarra(kBotonDeModo[modo])->setChecked(true);
    Item(kItemDeModo[modo])->setChecked(true);
    Item(kItemIconoDeModo[modo])->setChecked(true);
}

void frmPrincipal::HabilitaModo(int modo, bool habilitado)
{
    if (modo < 0 || modo > 2)
        return;
    HabilitaBotonBarra(kBotonDeModo[modo], habilitado);
    Item(kItemDeModo[modo])->setEnabled(habilitado);
    Item(kItemIconoDeModo[modo])->setEnabled(habilitado);
}

void frmPrincipal::ExplicaModoBBS(const std::string &motivo)
{
    const QString texto = QString::fromStdString(motivo);
    QAction *boton = BotonBarra(kBotonModoBBS);
    // An empty reason puts the button's tooltip back to its own text and stops the menus showing
    // tooltips.
    boton->setToolTip(texto.isEmpty() ? boton->text() : boton->text() + QStringLiteral("\n") + texto);
    for (QAction *item : {Item(kItemDeModo[ModoBBS]), Item(kItemIconoDeModo[ModoBBS])}) {
        item->setToolTip(texto);
        item->setStatusTip(texto);
    }
    mnuOpcionesModo_->setToolTipsVisible(!texto.isEmpty());
    mnuMiniIconoModo_->setToolTipsVisible(!texto.isEmpty());
}

void frmPrincipal::HabilitaConexiones(bool habilitado) { cboConexiones_->setEnabled(habilitado); }

void frmPrincipal::PonCursorEspera(bool espera)
{
    // The flag keeps set and restore paired: Qt stacks override cursors, so an extra set would
    // need an extra restore.
    if (espera == cursorEspera_)
        return;
    cursorEspera_ = espera;
    if (espera)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

// Lets the event loop run inside a long task, so user input can be handled here too.
void frmPrincipal::ProcesaMensajesPendientes() { QCoreApplication::processEvents(); }

void frmPrincipal::CambiaWinEstadoAlConectar()
{
    // 0 brings the window back from the floating bar, 1 minimises it; other values do nothing.
    if (alConectar_ != 0 && alConectar_ != 1)
        return;
    if (alConectar_ == 0 && barra_)
        RestaurarNormal();
    if (!isVisible())
        Abre();
    // Never under a dialog the user is answering.
    if (alConectar_ == 1 && !QApplication::activeModalWidget())
        showMinimized();
}

void frmPrincipal::Abre()
{
    // With the floating bar in use it is brought forward instead of the window.
    if (barra_) {
        barra_->show();
        barra_->raise();
        barra_->activateWindow();
        barra_->setFocus();
        return;
    }
    showNormal();
    raise();
    activateWindow();
    // Focus goes to the list only when it is shown; VentanaAbierta is not sent while a call is
    // metered.
    if (VerInformacionConexion()) {
        livConexiones_->setFocus();
        // The row being metered stays as it is.
        if (!relojEnMarcha_)
            emit VentanaAbierta();
    }
}

void frmPrincipal::PonTituloMinimizado(const std::string &titulo)
{
    tituloMinimizado_ = QString::fromStdString(titulo);
    if (isMinimized() && !tituloMinimizado_.isEmpty())
        setWindowTitle(tituloMinimizado_);
    // The tray message follows the title unless a service notice is shown, which takes its place;
    // tituloEnMiniIcono_ keeps the title to return to.
    if (conMiniIcono_) {
        tituloEnMiniIcono_ = titulo;
        if (avisoServicio_->isHidden())
            taskBar_->ChangeMessage(titulo);
    }
}

void frmPrincipal::PonAvisoServicio(const std::string &texto)
{
    const QString aviso = QString::fromStdString(texto);
    avisoServicio_->setText(aviso);
    avisoServicio_->setToolTip(aviso);
    avisoServicio_->setAccessibleName(aviso);
    avisoServicio_->setVisible(!aviso.isEmpty());
    // An empty text hides the notice and puts the saved title back in the tray.
    if (conMiniIcono_)
        taskBar_->ChangeMessage(aviso.isEmpty() ? tituloEnMiniIcono_ : texto);
}

} // namespace telvimar
