/*
 * Builds the five-page options dialog over ctx_.Configuracion. Most controls write into the
 * configuration as soon as they change, and a copy taken at construction lets Cancelar put every
 * edited setting back. The pages are built first; then Carga fills them with cargando_ set, so the
 * change handlers, already connected, write nothing back. Each number field pairs a digits-only
 * box with a scroll bar: the bar writes the setting, and TomaNumero checks typed text against the
 * bar's range. Aceptar runs TomaCampos and the dialog stays open on a bad number; closing the
 * window acts like Aceptar. AbreOpciones suspends a control, builds the dialog under a wait cursor
 * and opens it modally.
 */
#include "ui/frmOpciones.h"

#include "control/avisos.h"
#include "control/contexto.h"
#include "control/control_llamadas.h"
#include "desktop/ayuda.h"
#include "platform/portadora.h"
#include "platform/sonido.h"
#include "records/archivo_lineas.h"
#include "ui/ayuda.h"
#include "ui/botones.h"
#include "ui/colores.h"
#include "ui/cursor_espera.h"
#include "ui/dialogos_comunes.h"
#include "ui/etiquetareloj.h"
#include "ui/flechas_numero.h"
#include "ui/paginaprogramas.h"
#include "ui/textos_qt.h"
#include "ui/ventanas.h"
#include "util/cadenas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <optional>
#include <tuple>

namespace telvimar {

namespace {

// The text id that TomaNumero loads through CargaTexto when a typed number is rejected.
constexpr int kTextoNumeroIncorrecto = 5007;

// The start-up state and the state on connecting: each combo entry with its setting's value.
constexpr std::array kEntradasInicio{std::pair{1440, 0}, std::pair{1441, 1}, std::pair{1442, 3}};
// Each combo item carries the setting's value as its data, so a setting is found by value and not
// by position: in this list, value 3 is the first item.
constexpr std::array kEntradasAlConectar{std::pair{1443, 3}, std::pair{1440, 0}, std::pair{1441, 1}};

// N is deduced, so arrays of either length can be passed.
template <std::size_t N>
void LlenaCombo(QComboBox *combo, const std::array<std::pair<int, int>, N> &entradas)
{
    // Items are added in array order, with the text id shown as text and the value kept as item
    // data.
    for (const auto &[texto, valor] : entradas)
        combo->addItem(TextoQt(texto), valor);
}

// The entry of the setting's value; none for a value no entry gives.
void EligeEntrada(QComboBox *combo, int valor) { combo->setCurrentIndex(combo->findData(valor)); }

// Every setting the dialog changes goes back to what `copia` holds.
void DevuelveCopia(Configuracion &c, const Configuracion &copia)
{
    // The fields are restored one by one; any setting not named here, such as MarcarPor, keeps its
    // current value after Cancelar.
    c.PuertoCOM = copia.PuertoCOM;
    c.PuertoMSR = copia.PuertoMSR;
    c.TiempoNegociacion = copia.TiempoNegociacion;
    c.TiempoDescartar = copia.TiempoDescartar;
    c.ConfirmarDesconectar = copia.ConfirmarDesconectar;
    c.SonidoInicio = copia.SonidoInicio;
    c.SonidoFin = copia.SonidoFin;
    c.AvisarDespuesDeModo = copia.AvisarDespuesDeModo;
    c.ActualizaLC = copia.ActualizaLC;
    c.AvisarDespuesDeMs = copia.AvisarDespuesDeMs;
    c.SonidoDespuesDe = copia.SonidoDespuesDe;
    c.Editor = copia.Editor;
    // The help is looked for in HelpDir whenever it is asked for: putting it back is enough.
    c.HelpDir = copia.HelpDir;
    // HelpDir and LogsDir are put back as strings; the text boxes are not refilled because the
    // dialog is closing.
    c.LogsDir = copia.LogsDir;
    c.ActLogsCadaPaso = copia.ActLogsCadaPaso;
    c.WinEstadoInicial = copia.WinEstadoInicial;
    c.MostraTip = copia.MostraTip;
    c.MostrarSplash = copia.MostrarSplash;
    c.BarraFlotanteAlMinimizar = copia.BarraFlotanteAlMinimizar;
    c.BarraCerrarAlDesconectar = copia.BarraCerrarAlDesconectar;
    c.BackColorReloj = copia.BackColorReloj;
    c.ForeColorReloj = copia.ForeColorReloj;
    c.ColoresRelojSegunTarifa = copia.ColoresRelojSegunTarifa;
    c.AlConectar = copia.AlConectar;
    c.OcultaConectado = copia.OcultaConectado;
    c.MuestraTiempo = copia.MuestraTiempo;
    c.MuestraSigPaso = copia.MuestraSigPaso;
    c.MuestraPasos = copia.MuestraPasos;
    c.MuestraCoste = copia.MuestraCoste;
    c.MuestraTarifa = copia.MuestraTarifa;
    c.MuestraConexion = copia.MuestraConexion;
    c.LlamadaEnEsperaIniVal = copia.LlamadaEnEsperaIniVal;
    c.LlamadaEnEsperaFinVal = copia.LlamadaEnEsperaFinVal;
    c.LlamadaEnEsperaIni = copia.LlamadaEnEsperaIni;
    c.LlamadaEnEsperaFin = copia.LlamadaEnEsperaFin;
    c.ContestadorIniVal = copia.ContestadorIniVal;
    c.ContestadorFinVal = copia.ContestadorFinVal;
    c.ContestadorIni = copia.ContestadorIni;
    c.ContestadorFin = copia.ContestadorFin;
}

// With a companion, the label's mnemonic moves focus to that widget.
QLabel *Etiqueta(const QString &texto, QWidget *padre, QWidget *companero = nullptr)
{
    auto *etiqueta = new QLabel(texto, padre);
    if (companero)
        etiqueta->setBuddy(companero);
    return etiqueta;
}

// The object name lets the radio button be found by name.
QRadioButton *Opcion(const QString &texto, const QString &nombre, QWidget *padre)
{
    auto *opcion = new QRadioButton(texto, padre);
    opcion->setObjectName(nombre);
    return opcion;
}

// A line-service frame: its three options, shown 0, 2, 1, and the box of the code it dials.
struct MarcoServicio {
    // The frame's title, read as UTF-8 and shared by a service's start and end frames.
    const char *titulo;
    const char *nombre;            // of the code box; the options add 0, 1, 2 to it
    std::array<const char *, 3> opciones;  // by index
    // A pointer to the option setting: the chosen option's index (0, 1 or 2) is stored there, so
    // one loop in CreaPaginaLineas serves all four frames.
    std::int16_t Configuracion::*valor;
    // A pointer to the code text, written when the box finishes editing and again by TomaCampos.
    std::string Configuracion::*codigo;
};

} // namespace

// The copy of the settings is taken before any page is built, so it holds the values from before
// the dialog opened. modales is passed on to the programs page.
frmOpciones::frmOpciones(Contexto &ctx, DialogosComunes &comunes, Sonido &sonido, QWidget *parent,
                         Modales *modales)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ctx_(ctx), comunes_(comunes), sonido_(sonido), copiaOpciones_(ctx.Configuracion)
{
    setObjectName("frmOpciones");
    setWindowTitle(QStringLiteral("Opciones"));

    tabOpciones_ = new QTabWidget(this);
    tabOpciones_->setObjectName("tabOpciones");
    tabOpciones_->addTab(CreaPaginaGeneral(), QStringLiteral("&General"));
    tabOpciones_->addTab(CreaPaginaPantalla(), QStringLiteral("P&antalla"));
    // The programs page is built separately and rebuilt whenever its tab is shown.
    picOpciones3_ = new PaginaProgramas(ctx_, comunes_, modales);
    tabOpciones_->addTab(picOpciones3_, QStringLiteral("&Programas"));
    tabOpciones_->addTab(CreaPaginaAvisos(), QStringLiteral("&Avisos"));
    tabOpciones_->addTab(CreaPaginaLineas(), QStringLiteral("&Líneas Multiservicio"));

    QPushButton *cmdAceptar = NuevoBoton(TextoQt(230), "cmdAceptar", this);
    QPushButton *cmdCancelar = NuevoBoton(TextoQt(231), "cmdCancelar", this);
    QPushButton *cmdAyuda = NuevoBoton(TextoQt(232), "cmdAyuda", this);
    // Leaving the dialog does not first take the field being left.
    cmdCancelar->setFocusPolicy(Qt::NoFocus);
    // Aceptar and Cancelar go to this class's own accept and reject, which take or undo the
    // settings.
    connect(cmdAceptar, &QPushButton::clicked, this, &frmOpciones::accept);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmOpciones::reject);
    connect(cmdAyuda, &QPushButton::clicked, this, [this] { MuestraAyuda(kAyudaOpciones, this); });

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    botones->addWidget(cmdAyuda);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(tabOpciones_);
    todo->addLayout(botones);
    // A fixed border: the pages' layouts give the size.
    todo->setSizeConstraint(QLayout::SetFixedSize);

    // Carga runs after every page exists because it touches widgets on all of them.
    Carga();
    // Tab indices start at 0 and pages at 1: choosing the third tab calls CambiaPagina(3), which
    // rebuilds the programs page.
    connect(tabOpciones_, &QTabWidget::currentChanged, this, [this](int indice) { CambiaPagina(indice + 1); });
    // The General page opens with focus in the first number box.
    tiempoNegociacion_->caja->setFocus();
}

// Going with the dialog still on screen, the box being typed in is let go while what it
// writes to still exists.
frmOpciones::~frmOpciones()
{
    // Blocking the focused widget's signals keeps its editingFinished from running a handler while
    // it loses focus.
    SueltaFoco();
    hide();
}

// ---- Pages ---------------------------------------------------------------------------------

frmOpciones::CampoNumero &frmOpciones::CreaCampoNumero(QWidget *padre, const char *nombre, int minimo, int maximo,
                                                       int cifras, std::function<int()> lee,
                                                       std::function<void(int)> escribe)
{
    // Each field is owned through unique_ptr in campos_, so its address stays fixed when the
    // vector grows, and the lambdas below can keep a raw pointer to it.
    auto campo = std::make_unique<CampoNumero>();
    campo->lee = std::move(lee);
    campo->escribe = std::move(escribe);
    campo->caja = CreaCaja(padre, (QByteArray("txt") + nombre).constData());
    campo->caja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The box takes at most cifras characters, and its validator accepts only digits or an empty
    // text.
    campo->caja->setMaxLength(cifras);
    const QRegularExpression cifrasSolas(QStringLiteral("[0-9]*"));
    campo->caja->setValidator(new QRegularExpressionValidator(cifrasSolas, campo->caja));
    // The box is as wide as one more zero than cifras allows, plus 12 pixels: a four-digit box
    // measures "00000".
    const int ancho = campo->caja->fontMetrics().horizontalAdvance(QString(cifras + 1, QLatin1Char('0')));
    campo->caja->setFixedWidth(ancho + 12);
    // The bar holds the range minimo to maximo, which TomaNumero checks typed values against.
    campo->barra = BarraDeNumero(campo->caja, padre, minimo, maximo);
    campo->barra->setObjectName(QStringLiteral("vs") + QLatin1String(nombre));

    CampoNumero *c = campo.get();
    // Moving the bar writes the setting through escribe, except while Carga is filling the page.
    connect(c->barra, &QScrollBar::valueChanged, this, [this, c](int valor) {
        if (!cargando_)
            c->escribe(valor);
    });
    // Typed text is checked only when editing ends; the bar then carries the accepted value.
    connect(c->caja, &QLineEdit::editingFinished, this, [this, c] { TomaNumero(*c); });
    campos_.push_back(std::move(campo));
    return *c;
}

QCheckBox *frmOpciones::CreaCasilla(QWidget *padre, const char *nombre, const QString &texto,
                                    bool Configuracion::*ajuste)
{
    auto *casilla = new QCheckBox(texto, padre);
    casilla->setObjectName(QString::fromUtf8(nombre));
    // The box is set before its handler is connected, so the starting state writes nothing back.
    casilla->setChecked(ctx_.Configuracion.*ajuste);
    // ajuste is a pointer to a bool member of Configuracion, so the same code serves every check
    // box.
    connect(casilla, &QCheckBox::toggled, this, [this, ajuste](bool marcada) {
        if (!cargando_)
            ctx_.Configuracion.*ajuste = marcada;
    });
    return casilla;
}

QLineEdit *frmOpciones::CreaCaja(QWidget *padre, const char *nombre)
{
    auto *caja = new QLineEdit(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    SeleccionaTodo(caja);
    return caja;
}

QPushButton *frmOpciones::CreaBotonBuscar(QWidget *padre, const char *nombre, QLineEdit *caja,
                                          std::function<void()> busca)
{
    QPushButton *boton = NuevoBoton(QStringLiteral("..."), nombre, padre);
    boton->setAccessibleName(QStringLiteral("Examinar..."));
    boton->setToolTip(QStringLiteral("Examinar"));
    // The button is kept as narrow as its "..." caption plus a margin.
    boton->setFixedWidth(boton->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    // The focus moves to the box first, so the box being left finishes its editing before the
    // picker opens.
    connect(boton, &QPushButton::clicked, this, [caja, busca = std::move(busca)] {
        caja->setFocus();
        busca();
    });
    return boton;
}

QWidget *frmOpciones::CreaPaginaGeneral()
{
    Configuracion &c = ctx_.Configuracion;
    auto *pagina = new QWidget;
    pagina->setObjectName("picOpciones1");

    auto *fraPuerto = new QGroupBox(QStringLiteral("Puerto de Comunicaciones"), pagina);
    // The group's ids are the port numbers 1 to 4, which CargaPuertos uses to find a button by
    // setting.
    optPuerto_ = new QButtonGroup(this);
    auto *puertos = new QHBoxLayout(fraPuerto);
    for (int puerto = 1; puerto <= 4; ++puerto) {
        QRadioButton *opcion = Opcion(QStringLiteral("COM%1").arg(puerto), QStringLiteral("optPuerto%1").arg(puerto),
                                      fraPuerto);
        optPuerto_->addButton(opcion, puerto);
        puertos->addWidget(opcion);
    }
    // idToggled also fires for the button being unchecked; only the newly checked port, outside
    // loading, is written.
    connect(optPuerto_, &QButtonGroup::idToggled, this, [this](int puerto, bool marcada) {
        if (marcada && !cargando_) {
            ctx_.Configuracion.PuertoCOM = static_cast<std::uint8_t>(puerto);
            FijaPuertoCOM(ctx_.Configuracion, puerto);
        }
    });

    // Both times accept 0 to 90 seconds, in boxes of up to 4 characters.
    tiempoNegociacion_ = &CreaCampoNumero(
        pagina, "TiempoNegociacion", 0, 90, 4, [&c] { return c.TiempoNegociacion; },
        [&c](int valor) { c.TiempoNegociacion = static_cast<std::int16_t>(valor); });
    descartar_ = &CreaCampoNumero(
        pagina, "Descartar", 0, 90, 4, [&c] { return c.TiempoDescartar; },
        [&c](int valor) { c.TiempoDescartar = static_cast<std::int16_t>(valor); });

    txtEditor_ = CreaCaja(pagina, "txtEditor");
    // The editor path is taken exactly as typed; only the two folder boxes go through TomaCarpeta.
    connect(txtEditor_, &QLineEdit::editingFinished, this,
            [this] { ctx_.Configuracion.Editor = Ss(txtEditor_->text()); });
    txtAyuda_ = CreaCaja(pagina, "txtAyuda");
    connect(txtAyuda_, &QLineEdit::editingFinished, this,
            [this] { TomaCarpeta(txtAyuda_, ctx_.Configuracion.HelpDir); });
    txtLogs_ = CreaCaja(pagina, "txtLogs");
    connect(txtLogs_, &QLineEdit::editingFinished, this, [this] { TomaCarpeta(txtLogs_, ctx_.Configuracion.LogsDir); });

    auto *numeros = new QGridLayout;
    // Lays out one row: the label, then the box and its bar with no gap between them, then
    // "segundos.".
    const auto fila = [&](int n, const QString &antes, CampoNumero &campo) {
        numeros->addWidget(Etiqueta(antes, pagina, campo.caja), n, 0);
        auto *caja = new QHBoxLayout;
        caja->setSpacing(0);
        caja->addWidget(campo.caja);
        caja->addWidget(campo.barra);
        numeros->addLayout(caja, n, 1);
        numeros->addWidget(Etiqueta(QStringLiteral("segundos."), pagina), n, 2);
    };
    fila(0, QStringLiteral("Tiempo de Negociación:"), *tiempoNegociacion_);
    fila(1, QStringLiteral("No acumular llamadas de menos de "), *descartar_);
    // The stretch in the empty fourth column keeps the three used columns packed to the left.
    numeros->setColumnStretch(3, 1);

    auto *carpetas = new QGridLayout;
    const auto ruta = [&](int n, const QString &texto, QLineEdit *caja, QPushButton *boton) {
        carpetas->addWidget(Etiqueta(texto, pagina, caja), n, 0);
        carpetas->addWidget(caja, n, 1);
        carpetas->addWidget(boton, n, 2);
    };
    ruta(0, QStringLiteral("Editor:"), txtEditor_,
         CreaBotonBuscar(pagina, "cmdEditor", txtEditor_, [this] { BuscaEditor(); }));
    ruta(1, QStringLiteral("Ayuda:"), txtAyuda_,
         CreaBotonBuscar(pagina, "cmdHelp", txtAyuda_,
                         [this] { BuscaCarpeta(txtAyuda_, ctx_.Configuracion.HelpDir); }));
    ruta(2, QStringLiteral("Logs"), txtLogs_,
         CreaBotonBuscar(pagina, "cmdLogs", txtLogs_, [this] { BuscaCarpeta(txtLogs_, ctx_.Configuracion.LogsDir); }));

    auto *todo = new QVBoxLayout(pagina);
    todo->addWidget(fraPuerto);
    todo->addLayout(numeros);
    todo->addLayout(carpetas);
    todo->addWidget(CreaCasilla(pagina, "chkActualizaLogsCadaPaso", QStringLiteral("Actualizar Logs cada paso"),
                                &Configuracion::ActLogsCadaPaso));
    todo->addStretch(1);
    return pagina;
}

QWidget *frmOpciones::CreaPaginaPantalla()
{
    Configuracion &c = ctx_.Configuracion;
    auto *pagina = new QWidget;
    pagina->setObjectName("picOpciones2");

    cboWinEstadoInicial_ = new QComboBox(pagina);
    cboWinEstadoInicial_->setObjectName("cboWinEstadoInicial");
    LlenaCombo(cboWinEstadoInicial_, kEntradasInicio);
    // An index of -1, meaning no current item, writes nothing.
    connect(cboWinEstadoInicial_, &QComboBox::currentIndexChanged, this, [this] {
        if (!cargando_ && cboWinEstadoInicial_->currentIndex() >= 0)
            ctx_.Configuracion.WinEstadoInicial =
                static_cast<std::uint8_t>(cboWinEstadoInicial_->currentData().toInt());
    });
    auto *inicio = new QHBoxLayout;
    inicio->addWidget(Etiqueta(QStringLiteral("Iniciar como:"), pagina, cboWinEstadoInicial_));
    inicio->addWidget(cboWinEstadoInicial_);
    inicio->addStretch(1);

    chkMinimizarBF_ = CreaCasilla(pagina, "chkMinimizarBF", QStringLiteral("Minimizar como Barra Flotante"),
                                  &Configuracion::BarraFlotanteAlMinimizar);
    chkCerrarBF_ = CreaCasilla(pagina, "chkCerrarBF", QStringLiteral("Cerrar Barra Flotante al Desconectar"),
                               &Configuracion::BarraCerrarAlDesconectar);
    // Cerrar Barra Flotante is usable only while Minimizar is checked; Carga sets the starting
    // state, because no toggle is emitted for the initial value.
    connect(chkMinimizarBF_, &QCheckBox::toggled, chkCerrarBF_, &QWidget::setEnabled);

    // The refresh interval accepts 1 to 120 seconds, so it can never be set to zero.
    actualizarLivConexiones_ = &CreaCampoNumero(
        pagina, "ActualizarLivConexiones", 1, 120, 3, [&c] { return c.ActualizaLC; },
        [&c](int valor) { c.ActualizaLC = static_cast<std::int16_t>(valor); });
    auto *actualizar = new QHBoxLayout;
    actualizar->setSpacing(0);
    actualizar->addWidget(Etiqueta(QStringLiteral("Actualizar información de las Conexiones cada "), pagina,
                                   actualizarLivConexiones_->caja));
    actualizar->addWidget(actualizarLivConexiones_->caja);
    actualizar->addWidget(actualizarLivConexiones_->barra);
    actualizar->addWidget(Etiqueta(QStringLiteral(" segundos."), pagina));
    actualizar->addStretch(1);

    auto *fraReloj = new QGroupBox(QStringLiteral("Colores del Reloj"), pagina);
    lblReloj_ = new EtiquetaReloj(fraReloj);
    lblReloj_->setObjectName("lblReloj");
    lblReloj_->setMinimumSize(110, 34);
    lblReloj_->setToolTip(
        QStringLiteral("Doble clic: color de los dígitos; botón derecho: elegir qué color cambiar"));
    // The dialog's eventFilter handles the label's double click and right click.
    lblReloj_->installEventFilter(this);
    mnuColor_ = new QMenu(this);
    mnuColor_->setObjectName("mnuColor");
    QAction *digitos = mnuColor_->addAction(QStringLiteral("Color de los &Dígitos"));
    digitos->setObjectName("mnuColorDigitos");
    QAction *fondo = mnuColor_->addAction(QStringLiteral("Color de &Fondo"));
    fondo->setObjectName("mnuColorFondo");
    // The default action, which opens the digits' color, is shown in bold in the menu.
    mnuColor_->setDefaultAction(digitos);
    connect(digitos, &QAction::triggered, this, [this] { EligeColorReloj(true); });
    connect(fondo, &QAction::triggered, this, [this] { EligeColorReloj(false); });
    chkColoresRelojSegunTarifa_ = CreaCasilla(fraReloj, "chkColoresRelojSegunTarifa",
                                              QStringLiteral("Colores según Tarifa"),
                                              &Configuracion::ColoresRelojSegunTarifa);
    // While colors follow the tariff, the clock label is disabled, and eventFilter then ignores
    // clicks on it.
    connect(chkColoresRelojSegunTarifa_, &QCheckBox::toggled, lblReloj_, &QWidget::setDisabled);
    auto *reloj = new QVBoxLayout(fraReloj);
    reloj->addWidget(lblReloj_, 0, Qt::AlignHCenter);
    reloj->addWidget(chkColoresRelojSegunTarifa_);

    auto *fraInicioConexion = new QGroupBox(QStringLiteral("Inicio de Conexión"), pagina);
    cboInicioConexion_ = new QComboBox(fraInicioConexion);
    cboInicioConexion_->setObjectName("cboInicioConexion");
    LlenaCombo(cboInicioConexion_, kEntradasAlConectar);
    connect(cboInicioConexion_, &QComboBox::currentIndexChanged, this, [this] {
        if (!cargando_ && cboInicioConexion_->currentIndex() >= 0)
            ctx_.Configuracion.AlConectar = static_cast<std::uint8_t>(cboInicioConexion_->currentData().toInt());
    });
    QCheckBox *chkOcultaConectado = CreaCasilla(fraInicioConexion, "chkOcultaConectado",
                                                QStringLiteral("Ocultar \"Conectado a...\""),
                                                &Configuracion::OcultaConectado);
    chkOcultaConectado->setToolTip(
        QStringLiteral("Los escritorios de Linux no muestran una ventana \"Conectado a\" propia; "
                       "el ajuste se conserva con los demás."));
    auto *inicioConexion = new QVBoxLayout(fraInicioConexion);
    inicioConexion->addWidget(
        Etiqueta(QStringLiteral("Inicio de conexión como:"), fraInicioConexion, cboInicioConexion_));
    inicioConexion->addWidget(cboInicioConexion_);
    inicioConexion->addWidget(chkOcultaConectado);

    auto *fraMostrar = new QGroupBox(QStringLiteral("Mostrar al Minimizar"), pagina);
    auto *mostrar = new QGridLayout(fraMostrar);
    const std::array<std::tuple<const char *, const char *, bool Configuracion::*>, 6> muestras{{
        {"chkTítuloTiempoLlamada", "Tiempo de la Llamada", &Configuracion::MuestraTiempo},
        {"chkTituloTSPaso", "Tiempo Siguiente Paso", &Configuracion::MuestraSigPaso},
        {"chkTítuloNúmeroPasos", "Número de Pasos", &Configuracion::MuestraPasos},
        {"chkTítuloCosteLlamada", "Coste de la Llamada", &Configuracion::MuestraCoste},
        {"chkTítuloTipoTarifa", "Tarifa", &Configuracion::MuestraTarifa},
        {"chkTítuloNombreConexión", "Nombre de la Conexión", &Configuracion::MuestraConexion},
    }};
    int n = 0;
    for (const auto &[nombre, texto, ajuste] : muestras) {
        // Two boxes per row: n / 2 gives the row and n % 2 the column, so n = 3 lands on row 1,
        // column 1.
        mostrar->addWidget(CreaCasilla(fraMostrar, nombre, QString::fromUtf8(texto), ajuste), n / 2, n % 2);
        ++n;
    }

    auto *medio = new QHBoxLayout;
    medio->addWidget(fraReloj);
    medio->addWidget(fraInicioConexion, 1);

    auto *todo = new QVBoxLayout(pagina);
    todo->addLayout(inicio);
    todo->addWidget(CreaCasilla(pagina, "chkMostrarSplash", QStringLiteral("Mostrar ventana de Presentación"),
                                &Configuracion::MostrarSplash));
    todo->addWidget(CreaCasilla(pagina, "chkMostrarTip", QStringLiteral("Mostrar Consejo al Iniciar"),
                                &Configuracion::MostraTip));
    todo->addWidget(chkMinimizarBF_);
    todo->addWidget(chkCerrarBF_);
    todo->addLayout(actualizar);
    todo->addLayout(medio);
    todo->addWidget(fraMostrar);
    todo->addStretch(1);
    return pagina;
}

QWidget *frmOpciones::CreaPaginaAvisos()
{
    Configuracion &c = ctx_.Configuracion;
    auto *pagina = new QWidget;
    pagina->setObjectName("picOpciones4");
    auto *fraAvisos = new QGroupBox(QStringLiteral("Avisos sonoros"), pagina);
    auto *avisos = new QGridLayout(fraAvisos);

    // A sound box with its "..." and "Probar" buttons, on row `fila` from column 1.
    const auto sonido = [&](int fila, QLineEdit *caja, const char *buscar, const char *probar) {
        // The "..." button of a sound box opens the sound-file picker, and Probar plays whatever
        // the box holds.
        QPushButton *cmdBuscar = CreaBotonBuscar(fraAvisos, buscar, caja, [this, caja] { BuscaSonido(caja); });
        QPushButton *cmdProbar = NuevoBoton(QStringLiteral("Probar"), probar, fraAvisos);
        cmdProbar->setToolTip(QStringLiteral("Reproduce el sonido elegido"));
        connect(cmdProbar, &QPushButton::clicked, this, [this, caja] { PruebaSonido(caja); });
        auto *linea = new QHBoxLayout;
        linea->addWidget(caja, 1);
        linea->addWidget(cmdBuscar);
        linea->addWidget(cmdProbar);
        avisos->addLayout(linea, fila, 1, 1, 2);
        // Each box is recorded with its three controls, so HabilitaAvisos enables or disables them
        // together.
        botonesSonido_.push_back({caja, {caja, cmdBuscar, cmdProbar}});
    };

    chkAlConectar_ = new QCheckBox(QStringLiteral("Al Conectar"), fraAvisos);
    chkAlConectar_->setObjectName("chkAlConectar");
    txtSonidoAlConectar_ = CreaCaja(fraAvisos, "txtSonidoAlConectar");
    avisos->addWidget(chkAlConectar_, 0, 0);
    sonido(0, txtSonidoAlConectar_, "cmdAlConectar", "cmdProbarAlConectar");

    chkAlDesconectar_ = new QCheckBox(QStringLiteral("Al Desconectar"), fraAvisos);
    chkAlDesconectar_->setObjectName("chkAlDesconectar");
    txtSonidoAlDesconectar_ = CreaCaja(fraAvisos, "txtSonidoAlDesconectar");
    avisos->addWidget(chkAlDesconectar_, 1, 0);
    sonido(1, txtSonidoAlDesconectar_, "cmdAlDesconectar", "cmdProbarAlDesconectar");

    // Checking or unchecking either box rewrites both sound settings and refreshes which controls
    // are enabled.
    for (QCheckBox *casilla : {chkAlConectar_, chkAlDesconectar_})
        connect(casilla, &QCheckBox::toggled, this, [this] {
            EscribeSonidos();
            HabilitaAvisos();
        });
    // The sound settings are rewritten on every keystroke, not only when editing ends.
    for (QLineEdit *caja : {txtSonidoAlConectar_, txtSonidoAlDesconectar_})
        connect(caja, &QLineEdit::textChanged, this, &frmOpciones::EscribeSonidos);

    chkDespuesDe_ = new QCheckBox(QStringLiteral("Después de"), fraAvisos);
    chkDespuesDe_->setObjectName("chkDespuesDe");
    // The box shows minutes while the setting is in milliseconds: 90 minutes is stored as
    // 5,400,000, and a stored 150,000 reads back as 2.
    despuesDe_ = &CreaCampoNumero(
        fraAvisos, "DespuesDe", 1, 1000, 4, [&c] { return c.AvisarDespuesDeMs / 60000; },
        [&c](int minutos) { c.AvisarDespuesDeMs = minutos * 60000; });
    auto *minutos = new QHBoxLayout;
    minutos->setSpacing(0);
    minutos->addWidget(despuesDe_->caja);
    minutos->addWidget(despuesDe_->barra);
    minutos->addWidget(Etiqueta(QStringLiteral(" minutos de conexión"), fraAvisos));
    minutos->addStretch(1);
    avisos->addWidget(chkDespuesDe_, 2, 0);
    avisos->addLayout(minutos, 2, 1, 1, 2);

    opcAvisarDesconectar1_ = Opcion(QStringLiteral("Aviso sonoro"), QStringLiteral("opcAvisarDesconectar1"), fraAvisos);
    opcAvisarDesconectar2_ = Opcion(QStringLiteral("Desconectar (solamente Acceso telefónico a redes)"),
                                    QStringLiteral("opcAvisarDesconectar2"), fraAvisos);
    // The ids 1 and 2 match the mode values that CambiaAvisoDespuesDe derives from the checked
    // button.
    auto *grupo = new QButtonGroup(this);
    grupo->addButton(opcAvisarDesconectar1_, 1);
    grupo->addButton(opcAvisarDesconectar2_, 2);
    txtSonidoDespuesDe_ = CreaCaja(fraAvisos, "txtSonidoDespuesDe");
    // Unlike the other two sound boxes, this one writes its own setting directly.
    connect(txtSonidoDespuesDe_, &QLineEdit::textChanged, this, [this](const QString &texto) {
        if (!cargando_)
            ctx_.Configuracion.SonidoDespuesDe = Ss(texto);
    });
    avisos->addWidget(opcAvisarDesconectar1_, 3, 0);
    sonido(3, txtSonidoDespuesDe_, "cmdSonidoAvisar", "cmdProbarAvisar");
    // The disconnect option spans all three columns because it has no sound box beside it.
    avisos->addWidget(opcAvisarDesconectar2_, 4, 0, 1, 3);
    chkConfirmarDesconectar_ = CreaCasilla(fraAvisos, "chkConfirmarDesconectar",
                                           QStringLiteral("Pedir Confirmación antes de Desconectar"),
                                           &Configuracion::ConfirmarDesconectar);
    auto *confirmar = new QHBoxLayout;
    confirmar->addSpacing(24);
    confirmar->addWidget(chkConfirmarDesconectar_);
    avisos->addLayout(confirmar, 5, 0, 1, 3);
    avisos->setColumnStretch(1, 1);

    connect(chkDespuesDe_, &QCheckBox::toggled, this, &frmOpciones::CambiaAvisoDespuesDe);
    // Only the newly checked option triggers the update, so one switch between the options updates
    // once.
    connect(grupo, &QButtonGroup::idToggled, this, [this](int, bool marcada) {
        if (marcada)
            CambiaAvisoDespuesDe();
    });

    auto *todo = new QVBoxLayout(pagina);
    todo->addWidget(fraAvisos);
    todo->addStretch(1);
    return pagina;
}

QWidget *frmOpciones::CreaPaginaLineas()
{
    auto *pagina = new QWidget;
    pagina->setObjectName("picOpciones5");
    const QString inicio = QStringLiteral("Al iniciar una conexión de Acceso telefónico a redes");
    const QString fin = QStringLiteral("Al finalizar una conexión de Acceso telefónico a redes");
    // Two frames for each service: the start frame at an even index, then the end frame.
    const std::array<MarcoServicio, 4> marcos{{
        {"Llamada en Espera", "LlamadaEnEsperaIni",
         {"Desactivarlo marcando", "No desactivar nunca", "Antes de desactivarla pedir confirmación"},
         &Configuracion::LlamadaEnEsperaIniVal, &Configuracion::LlamadaEnEsperaIni},
        {"Llamada en Espera", "LlamadaEnEsperaFin",
         {"Activarlo marcando", "No activar nunca", "Antes de activarla pedir confirmación"},
         &Configuracion::LlamadaEnEsperaFinVal, &Configuracion::LlamadaEnEsperaFin},
        {"Contestador Automático", "ContestadorIni",
         {"Desactivar marcando", "No desactivar nunca", "Antes de desactivarla pedir confirmación"},
         &Configuracion::ContestadorIniVal, &Configuracion::ContestadorIni},
        {"Contestador Automático", "ContestadorFin",
         {"Activar marcando", "No activar nunca", "Antes de activarla pedir confirmación"},
         &Configuracion::ContestadorFinVal, &Configuracion::ContestadorFin},
    }};

    auto *todo = new QVBoxLayout(pagina);
    QGroupBox *servicio = nullptr;
    QVBoxLayout *momentos = nullptr;
    for (std::size_t i = 0; i < marcos.size(); ++i) {
        const MarcoServicio &m = marcos[i];
        // An even index opens a new group box for the service, and the following odd index adds
        // its end frame to that same box.
        const bool alIniciar = i % 2 == 0;
        if (alIniciar) {
            servicio = new QGroupBox(QString::fromUtf8(m.titulo), pagina);
            momentos = new QVBoxLayout(servicio);
            todo->addWidget(servicio);
        }
        auto *marco = new QGroupBox(alIniciar ? inicio : fin, servicio);
        marco->setFlat(true);
        auto *grupo = new QButtonGroup(this);
        auto *opciones = new QGridLayout(marco);
        int fila = 0;
        // The options appear in the order 0, 2, 1 with their index as id, so the second row is
        // option 2, the one that asks for confirmation.
        for (int indice : {0, 2, 1}) {
            QRadioButton *opcion = Opcion(QString::fromUtf8(m.opciones[static_cast<std::size_t>(indice)]),
                                          QStringLiteral("opt%1%2").arg(QLatin1String(m.nombre)).arg(indice), marco);
            grupo->addButton(opcion, indice);
            opciones->addWidget(opcion, fila++, 0);
        }
        // button() returns null for a stored value outside 0 to 2, which leaves no option checked.
        if (QAbstractButton *elegida = grupo->button(ctx_.Configuracion.*m.valor))
            elegida->setChecked(true);
        // The chosen option's index is written straight into the service's setting through the
        // member pointer.
        connect(grupo, &QButtonGroup::idToggled, this, [this, valor = m.valor](int indice, bool marcada) {
            if (marcada)
                ctx_.Configuracion.*valor = static_cast<std::int16_t>(indice);
        });
        QLineEdit *codigo = CreaCaja(marco, (QByteArray("txt") + m.nombre).constData());
        codigo->setText(Qs(ctx_.Configuracion.*m.codigo));
        // The box is capped at the width of a ten-character sample, plus a margin.
        codigo->setMaximumWidth(codigo->fontMetrics().horizontalAdvance(QStringLiteral("#00000000#")) + 12);
        connect(codigo, &QLineEdit::editingFinished, this,
                [this, codigo, ajuste = m.codigo] { ctx_.Configuracion.*ajuste = Ss(codigo->text()); });
        // Kept so that TomaCampos takes every code box again on Aceptar, even one still being
        // edited.
        cajasCodigo_.push_back({codigo, m.codigo});
        opciones->addWidget(codigo, 0, 1, Qt::AlignRight);
        opciones->setColumnStretch(0, 1);
        momentos->addWidget(marco);
        // The first code box receives focus when the fifth page is shown.
        if (i == 0)
            txtLlamadaEnEsperaIni_ = codigo;
    }
    todo->addStretch(1);
    return pagina;
}

// ---- Loading -------------------------------------------------------------------------------

void frmOpciones::Carga()
{
    const Configuracion &c = ctx_.Configuracion;
    // While this is set, the handlers fired by filling the controls write nothing back to the
    // settings.
    cargando_ = true;
    CargaPuertos();
    tiempoNegociacion_->barra->setValue(c.TiempoNegociacion);
    descartar_->barra->setValue(c.TiempoDescartar);
    CargaSonidos();
    // Runs while cargando_ is set, so CambiaAvisoDespuesDe only refreshes which controls are
    // enabled.
    CargaAviso();
    actualizarLivConexiones_->barra->setValue(c.ActualizaLC);
    // A value already at the bar's end sends no change: the boxes are filled here.
    for (const auto &campo : campos_)
        campo->caja->setText(QString::number(campo->barra->value()));
    txtEditor_->setText(Qs(c.Editor));
    txtAyuda_->setText(Qs(c.HelpDir));
    txtLogs_->setText(Qs(c.LogsDir));
    // A stored value that no entry carries leaves the combo with no current item.
    EligeEntrada(cboWinEstadoInicial_, c.WinEstadoInicial);
    EligeEntrada(cboInicioConexion_, c.AlConectar);
    // Set by hand because the check box's toggled signal fired only if its state changed.
    chkCerrarBF_->setEnabled(c.BarraFlotanteAlMinimizar);
    MuestraColoresReloj();
    lblReloj_->setDisabled(c.ColoresRelojSegunTarifa);
    // From here on, every control change writes into the settings.
    cargando_ = false;
}

void frmOpciones::CargaPuertos()
{
    // A port's button is enabled only when a modem device exists on that port; all four buttons
    // always exist.
    for (int puerto = 1; puerto <= 4; ++puerto)
        optPuerto_->button(puerto)->setEnabled(
            ExisteDispositivoPuerto(DispositivoModem(ctx_.Registro, ctx_.ClaveRaiz, puerto)));
    // A stored port outside 1 to 4 leaves every port button unchecked.
    if (QAbstractButton *elegida = optPuerto_->button(ctx_.Configuracion.PuertoCOM))
        elegida->setChecked(true);
}

void frmOpciones::CargaSonidos()
{
    // Each stored sound setting is read back as an on/off flag and a file name.
    const AjusteSonido inicio = LeeAjusteSonido(ctx_.Configuracion.SonidoInicio);
    const AjusteSonido fin = LeeAjusteSonido(ctx_.Configuracion.SonidoFin);
    chkAlConectar_->setChecked(inicio.Activo);
    txtSonidoAlConectar_->setText(Qs(inicio.Archivo));
    chkAlDesconectar_->setChecked(fin.Activo);
    txtSonidoAlDesconectar_->setText(Qs(fin.Archivo));
}

void frmOpciones::CargaAviso()
{
    const Configuracion &c = ctx_.Configuracion;
    (c.AvisarDespuesDeModo == 2 ? opcAvisarDesconectar2_ : opcAvisarDesconectar1_)->setChecked(true);
    // Mode 0 leaves the aviso off; mode 1 or 2 turns it on, and only mode 2 picks the disconnect
    // option.
    chkDespuesDe_->setChecked(c.AvisarDespuesDeModo != 0);
    chkConfirmarDesconectar_->setChecked(c.ConfirmarDesconectar);
    txtSonidoDespuesDe_->setText(Qs(c.SonidoDespuesDe));
    // Integer division: a stored time under a minute loads as 0, and the bar then shows its
    // minimum.
    despuesDe_->barra->setValue(c.AvisarDespuesDeMs / 60000);
    HabilitaAvisos();
}

// ---- Behaviour -----------------------------------------------------------------------------

void frmOpciones::CambiaPagina(int pagina)
{
    // Choosing the page already shown does nothing, so the programs page is not rebuilt twice.
    if (pagina == pagina_)
        return;
    // The wait cursor covers the page switch, including a rebuild of the programs page.
    const CursorEspera espera;
    pagina_ = pagina;
    switch (pagina) {
    case 1: tiempoNegociacion_->caja->setFocus(); break;
    case 2: cboWinEstadoInicial_->setFocus(); break;
    case 3: AlMostrarProgramas(); break;
    case 4: txtSonidoAlConectar_->setFocus(); break;
    case 5: txtLlamadaEnEsperaIni_->setFocus(); break;
    default: break;
    }
}

void frmOpciones::AlMostrarProgramas() { picOpciones3_->Reconstruye(); }

void frmOpciones::HabilitaAvisos()
{
    // For example, with Después de checked and Desconectar chosen, the third sound row is disabled
    // and Pedir Confirmación is enabled.
    const bool despuesDe = chkDespuesDe_->isChecked();
    const bool aviso = despuesDe && opcAvisarDesconectar1_->isChecked();
    for (const auto &[caja, controles] : botonesSonido_) {
        const bool habilitados = caja == txtSonidoAlConectar_      ? chkAlConectar_->isChecked()
                                 : caja == txtSonidoAlDesconectar_ ? chkAlDesconectar_->isChecked()
                                                                   : aviso;
        for (QWidget *control : controles)
            control->setEnabled(habilitados);
    }
    for (QWidget *control : std::initializer_list<QWidget *>{despuesDe_->caja, despuesDe_->barra,
                                                             opcAvisarDesconectar1_, opcAvisarDesconectar2_})
        control->setEnabled(despuesDe);
    chkConfirmarDesconectar_->setEnabled(despuesDe && opcAvisarDesconectar2_->isChecked());
}

void frmOpciones::CambiaAvisoDespuesDe()
{
    // While loading, the settings are left as stored; only the enabled states are refreshed.
    if (!cargando_) {
        Configuracion &c = ctx_.Configuracion;
        // Unchecked gives 0, Aviso sonoro gives 1 and Desconectar gives 2.
        c.AvisarDespuesDeModo = !chkDespuesDe_->isChecked() ? 0 : opcAvisarDesconectar1_->isChecked() ? 1 : 2;
        // A stored time under a minute shows as the box's least; switched on, it is that.
        if (c.AvisarDespuesDeModo != 0 && c.AvisarDespuesDeMs < 60000)
            c.AvisarDespuesDeMs = despuesDe_->barra->value() * 60000;
    }
    // Runs even while loading, so the controls match the check boxes' new state.
    HabilitaAvisos();
}

void frmOpciones::EscribeSonidos()
{
    // While loading, the boxes are still being filled, so writing from them would store a
    // half-read pair.
    if (cargando_)
        return;
    Configuracion &c = ctx_.Configuracion;
    // Each sound setting is rebuilt from its check box and the box's file name together.
    c.SonidoInicio = EscribeAjusteSonido({chkAlConectar_->isChecked(), Ss(txtSonidoAlConectar_->text())});
    c.SonidoFin = EscribeAjusteSonido({chkAlDesconectar_->isChecked(), Ss(txtSonidoAlDesconectar_->text())});
}

void frmOpciones::MuestraColoresReloj()
{
    const Configuracion &c = ctx_.Configuracion;
    // The stored signed values are converted to Qt colors for the label.
    lblReloj_->PonColores(ColorQt(static_cast<std::uint32_t>(c.BackColorReloj)),
                          ColorQt(static_cast<std::uint32_t>(c.ForeColorReloj)));
}

void frmOpciones::EligeColorReloj(bool digitos)
{
    // ajuste refers to the setting itself, so a chosen color is stored without another lookup.
    std::int32_t &ajuste = digitos ? ctx_.Configuracion.ForeColorReloj : ctx_.Configuracion.BackColorReloj;
    std::uint32_t color = static_cast<std::uint32_t>(ajuste);
    // If the user cancels the color picker, both the setting and the label stay as they were.
    if (!ElegirColor(ctx_, comunes_, this, color))
        return;
    ajuste = static_cast<std::int32_t>(color);
    MuestraColoresReloj();
}

bool frmOpciones::TomaNumero(CampoNumero &campo)
{
    // Guards against re-entry: the warning box and the focus move below can end editing again
    // while this runs.
    if (ocupado_)
        return true;
    const QString texto = campo.caja->text().trimmed();
    // An empty box, or one showing the bar's own value, is refilled from the bar and counts as
    // valid.
    if (texto.isEmpty() || texto == QString::number(campo.barra->value())) {
        campo.caja->setText(QString::number(campo.barra->value()));
        return true;
    }
    ocupado_ = true;
    bool leido = false;
    const int valor = texto.toInt(&leido);
    // A value counts only when it parses and lies within the bar's range: in a 0 to 90 field,
    // "120" is rejected.
    const bool aceptado = leido && valor >= campo.barra->minimum() && valor <= campo.barra->maximum();
    if (aceptado) {
        // Moving the bar fires valueChanged, which writes the setting through escribe.
        campo.barra->setValue(valor);
        campo.caja->setText(QString::number(valor));
    } else {
        // A rejected value returns the bar to the setting's current value, read through lee.
        campo.barra->setValue(campo.lee());
        campo.caja->setText(QString::number(campo.barra->value()));
        Avisa(ctx_.Dialogos, CargaTexto(kTextoNumeroIncorrecto), Icono::Aviso);
        // The focus goes to the bar, so leaving the box does not run this check a second time.
        campo.barra->setFocus();
    }
    ocupado_ = false;
    return aceptado;
}

void frmOpciones::TomaCarpeta(QLineEdit *caja, std::string &ajuste)
{
    // An empty box leaves no folder: the built-in help, no folder proposed for call files.
    const std::string carpeta = QuitaBlancos(Ss(caja->text()));
    // The text is stripped of blanks first; a non-empty result goes through ConBarraFinal, and an
    // empty one stores an empty setting.
    ajuste = carpeta.empty() ? std::string() : ConBarraFinal(carpeta);
    // The box is refilled with exactly what was stored.
    caja->setText(Qs(ajuste));
}

bool frmOpciones::TomaCampos()
{
    // The first invalid number stops the loop, and none of the boxes after it are taken.
    for (const auto &campo : campos_)
        if (!TomaNumero(*campo))
            return false;
    Configuracion &c = ctx_.Configuracion;
    c.Editor = Ss(txtEditor_->text());
    TomaCarpeta(txtAyuda_, c.HelpDir);
    TomaCarpeta(txtLogs_, c.LogsDir);
    // The code boxes are copied again in case one was still being edited when Aceptar was pressed.
    for (const auto &[caja, ajuste] : cajasCodigo_)
        c.*ajuste = Ss(caja->text());
    return true;
}

void frmOpciones::BuscaEditor()
{
    // An empty result means the picker was cancelled, and then nothing changes.
    const std::string ruta = ElegirArchivo(comunes_, this, Ss(txtEditor_->text()), kArchivoPrograma);
    if (ruta.empty())
        return;
    txtEditor_->setText(Qs(ruta));
    ctx_.Configuracion.Editor = ruta;
}

void frmOpciones::BuscaCarpeta(QLineEdit *caja, std::string &ajuste)
{
    QString desde = caja->text();
    // The box's last character is dropped before the text is used as the picker's starting point;
    // an empty text stays empty.
    desde.chop(1);
    const std::string ruta = ElegirArchivo(comunes_, this, Ss(desde));
    if (ruta.empty())
        return;
    // Only the folder of the chosen file is kept, and TomaCarpeta then normalizes it and stores
    // it.
    caja->setText(Qs(CarpetaDe(ruta)));
    TomaCarpeta(caja, ajuste);
}

void frmOpciones::BuscaSonido(QLineEdit *caja)
{
    const std::string ruta = ElegirArchivo(comunes_, this, Ss(caja->text()), kArchivoSonido);
    // Choosing a file only sets the text; the textChanged handlers connected to the box store it.
    if (!ruta.empty())
        caja->setText(Qs(ruta));
}

void frmOpciones::PruebaSonido(QLineEdit *caja)
{
    const std::string archivo = QuitaBlancos(Ss(caja->text()));
    // A non-empty reason means the file cannot be played: the reason is shown and the focus goes
    // back to the box.
    if (const std::string motivo = MotivoSonidoNoReproducible(archivo); !motivo.empty()) {
        Avisa(ctx_.Dialogos, motivo, Icono::Aviso);
        caja->setFocus();
        return;
    }
    sonido_.Reproduce(archivo);
}

// ---- Closing and keys ----------------------------------------------------------------------

void frmOpciones::accept()
{
    // A bad number, or a check still running, keeps the dialog open with nothing else taken.
    if (ocupado_ || !TomaCampos())
        return;
    QDialog::accept();
}

void frmOpciones::reject()
{
    // Leaving the box being typed in later must not write its text over the settings put back.
    SueltaFoco();
    // The settings are restored only after focus is released, so no handler can write over them
    // afterwards.
    DevuelveCopia(ctx_.Configuracion, copiaOpciones_);
    QDialog::reject();
}

void frmOpciones::SueltaFoco()
{
    // The blocker lasts only while the focus is cleared, so the widget's signals work again right
    // after.
    if (QWidget *foco = focusWidget()) {
        const QSignalBlocker bloqueo(foco);
        foco->clearFocus();
    }
}

void frmOpciones::closeEvent(QCloseEvent *evento)
{
    // Closing acts like Aceptar: if accept left the dialog visible because a number was rejected,
    // the close is refused.
    accept();
    if (isVisible())
        evento->ignore();
    else
        evento->accept();
}

void frmOpciones::showEvent(QShowEvent *evento)
{
    // The dialog sees Alt+G, Alt+A and Alt+P before any of its controls does.
    qApp->installEventFilter(this);
    QDialog::showEvent(evento);
}

void frmOpciones::hideEvent(QHideEvent *evento)
{
    // Removed on hide, so the application-wide filter is active only while the dialog is on
    // screen.
    qApp->removeEventFilter(this);
    QDialog::hideEvent(evento);
}

bool frmOpciones::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    // ShortcutOverride is handled too, so these keys are caught before any shortcut fires.
    if (tipo == QEvent::ShortcutOverride || tipo == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(objeto);
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Only keys aimed at a widget inside this dialog, pressed with Alt alone, count.
        if (widget && widget->window() == this && tecla->modifiers() == Qt::AltModifier) {
            const int pagina = tecla->key() == Qt::Key_G   ? 1
                               : tecla->key() == Qt::Key_A ? 2
                               : tecla->key() == Qt::Key_P ? 3
                                                           : 0;
            if (pagina != 0) {
                // Accepting the override keeps the tabs' own shortcuts (two share Alt+A) away.
                evento->accept();
                // The page changes only on KeyPress; for the override, accepting the event is
                // enough.
                if (tipo == QEvent::KeyPress)
                    tabOpciones_->setCurrentIndex(pagina - 1);
                return true;
            }
        }
    }
    // A disabled clock label, as when colors follow the tariff, ignores clicks.
    if (objeto == lblReloj_ && lblReloj_->isEnabled()) {
        if (tipo == QEvent::MouseButtonDblClick && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
            EligeColorReloj(true);
            return true;
        }
        if (tipo == QEvent::MouseButtonRelease) {
            const auto *raton = static_cast<QMouseEvent *>(evento);
            if (raton->button() == Qt::RightButton && raton->modifiers() == Qt::NoModifier) {
                // The menu opens at the screen point where the right button was released.
                mnuColor_->popup(raton->globalPosition().toPoint());
                return true;
            }
        }
    }
    // Any other event goes on to its normal handling.
    return QDialog::eventFilter(objeto, evento);
}

// ---- Opening -------------------------------------------------------------------------------

void AbreOpciones(Contexto &ctx, DialogosComunes &comunes, Sonido &sonido, QWidget *dueno,
                  const InterruptorControl &control, Modales *modales)
{
    // The control stays suspended for as long as the dialog is open, until this function returns.
    const ControlSuspendido suspendido(control);
    // The wait cursor covers only the construction of the dialog and ends before the dialog opens.
    std::optional<CursorEspera> espera(std::in_place);
    frmOpciones opciones(ctx, comunes, sonido, dueno, modales);
    espera.reset();
    // The dialog lives on the stack, so it is destroyed as soon as AbreModal returns.
    AbreModal(modales, opciones, dueno);
}

} // namespace telvimar
