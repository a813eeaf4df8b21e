/*
 * Builds the modal tariff editor with two pages: one to edit tariffs, their day types and time
 * bands, and one to mark holidays on a twelve-month calendar. The tariff tree and the band list
 * are filled from the registry held in the context; each change to a tariff or band goes straight
 * to the registry, mostly inside a transaction, and the widgets are updated only after it
 * succeeds. The price, tax and tax checkbox write into the shared configuration, and the boxes are
 * checked on focus loss, Enter and closing. Holiday clicks change the context's holiday set and
 * the configuration's stored list at once. AbreEditorTarifas opens the dialog and, when it closes,
 * rereads the bands of the current connection.
 */
#include "ui/frmTarifas.h"

#include "config/claves.h"
#include "config/configuracion.h"
#include "config/valores.h"
#include "control/contexto.h"
#include "metering/tarifas.h"
#include "ui/ayuda.h"
#include "ui/cajas.h"
#include "ui/frmTramo.h"
#include "ui/menu_teclado.h"
#include "ui/modales.h"
#include "ui/superficie_calendario.h"
#include "ui/textos_qt.h"
#include "ui/ventanas.h"
#include "util/cadenas.h"
#include "util/formato.h"
#include "util/telefono.h"
#include "util/textos.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace telvimar {

namespace {

// Format masks handed to FormatoNumero both to show the stored values and to compare them with the
// box text in done().
constexpr const char *kMascaraPrecio = "0.0######;;0";
constexpr const char *kMascaraIVA = "0.0#;;0";
// Bounds of the year box and of the clamp applied to today's year when the holidays page is shown.
constexpr int kPrimerAno = 1996;
constexpr int kUltimoAno = 2050;

// What the tree's nodes carry.
enum Rol {
    // Data roles kept on column 0 of every tree node; RolTipo holds a TipoNodo value and drives
    // every "is this a tariff or a day" test below.
    RolClave = Qt::UserRole,  // "raiz", the tariff's name, or the name, "_" and the day key
    RolTipo,
    RolTarifa,                // the tariff's name as the hive has it
    RolDia,                   // the day-type key
};
// Root node (one only), tariff nodes under it, and day-type nodes under each tariff.
enum TipoNodo { NodoRaiz, NodoTarifa, NodoDia };

// What a band row carries, to sort by start and then by end.
enum RolFila { RolInicio = Qt::UserRole, RolFinal };

// Display name for a day-type subkey, matched without regard to case; any unknown key is shown as
// it stands.
QString TextoTipoDia(const std::string &clave)
{
    if (IgualSinMayusculas(clave, "LAV"))
        return QStringLiteral("Lunes a Viernes");
    if (IgualSinMayusculas(clave, "SAB"))
        return QStringLiteral("Sábados");
    if (IgualSinMayusculas(clave, "DOM"))
        return QStringLiteral("Domingos y Festivos");
    return Qs(clave);
}

// The band string with one field replaced and the others kept exactly as they were.
std::string CambiaCampo(std::string_view tramo, int n, std::int32_t valor)
{
    // Splits on every ';', keeping empty fields, so a field count and any blank fields come back
    // unchanged.
    std::vector<std::string> campos;
    std::size_t desde = 0;
    while (true) {
        const std::size_t fin = tramo.find(';', desde);
        campos.emplace_back(tramo.substr(desde, fin == std::string_view::npos ? std::string_view::npos : fin - desde));
        if (fin == std::string_view::npos)
            break;
        desde = fin + 1;
    }
    // Pads with empty fields when the band has fewer than n. For example, "a;b" with n = 4 and
    // valor 7 becomes "a;b;;7"; "a;b;c" with n = 2 and valor 5 becomes "a;5;c".
    if (static_cast<int>(campos.size()) < n)
        campos.resize(static_cast<std::size_t>(n));
    campos[static_cast<std::size_t>(n - 1)] = std::to_string(valor);
    std::string texto;
    for (std::size_t i = 0; i < campos.size(); ++i)
        texto += (i ? ";" : "") + campos[i];
    return texto;
}

// A band row: ordered by start and then by end, as the schedule orders the bands.
class FilaTramo final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares (start, end) pairs taken from the roles on column 1, so sortItems on column 1
    // orders rows by start and breaks ties by end; (100, 200) sorts before (100, 300).
    bool operator<(const QTreeWidgetItem &otra) const override
    {
        const auto clave = [](const QTreeWidgetItem &f) {
            return std::pair{f.data(1, RolInicio).toInt(), f.data(1, RolFinal).toInt()};
        };
        return clave(*this) < clave(otra);
    }
};

// The only feedback for a failed registry change: no message is shown.
void Pita() { QApplication::beep(); }

// Sí or No, with No as the default.
bool ConfirmaEliminar(Contexto &ctx, std::string texto, std::string titulo)
{
    // Button 2 of the Sí/No pair is No; true comes back only when the user picks Sí.
    Mensaje m;
    m.texto = std::move(texto);
    m.titulo = std::move(titulo);
    m.icono = Icono::Aviso;
    m.botones = Botones::SiNo;
    m.botonPorDefecto = 2;
    return ctx.Dialogos.Muestra(m) == Boton::Si;
}

} // namespace

// Both references are kept for the dialog's lifetime; comunes_ is passed on to each band dialog.
frmTarifas::frmTarifas(Contexto &ctx, DialogosComunes &comunes, QWidget *parent)
    : QDialog(parent), ctx_(ctx), comunes_(comunes)
{
    setObjectName(QStringLiteral("frmTarifas"));
    setWindowTitle(QStringLiteral("Tarifas"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    tabTarifas_ = new QTabWidget(this);
    tabTarifas_->setObjectName(QStringLiteral("tabTarifas"));
    tabTarifas_->addTab(CreaPaginaTarifas(), QStringLiteral("Tarifas"));
    tabTarifas_->addTab(CreaPaginaFestivos(), QStringLiteral("Dias Festivos"));
    // Connected before the help lambda, so on a page change the year and focus are set before the
    // help topic changes.
    connect(tabTarifas_, &QTabWidget::currentChanged, this, &frmTarifas::CambiaPagina);
    // F1 opens the topic of the page in view, as the Ayuda button does.
    PonTemaAyuda(this, kAyudaTarifas);
    connect(tabTarifas_, &QTabWidget::currentChanged, this,
            [this](int pagina) { PonTemaAyuda(this, pagina == 0 ? kAyudaTarifas : kAyudaFestivos); });

    auto *cmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    // Neither button turns into the default when it takes the focus; Enter in the price and tax
    // boxes is handled by the event filter instead.
    cmdAceptar->setAutoDefault(false);
    auto *cmdAyuda = new QPushButton(QStringLiteral("Ayuda"), this);
    cmdAyuda->setObjectName(QStringLiteral("cmdAyuda"));
    cmdAyuda->setAutoDefault(false);
    // Stays disabled until PonAyuda supplies a non-empty help function.
    cmdAyuda->setEnabled(false);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAyuda, &QPushButton::clicked, this, [this] {
        if (ayuda_)
            ayuda_(tabTarifas_->currentIndex() == 0 ? kAyudaTarifas : kAyudaFestivos, this);
    });

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdAyuda);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(tabTarifas_);
    todo->addLayout(botones);
    // The dialog takes its layout's size and cannot be resized; the tab widget's minimum size
    // fixes that size.
    todo->setSizeConstraint(QLayout::SetFixedSize);
    tabTarifas_->setMinimumSize(Pixeles(7755), Pixeles(4300));

    // Loading: the tree, the price and the tax, the twelve months.
    LlenaArbol();
    const Configuracion &c = ctx_.Configuracion;
    txtPrecioPaso_->setText(Qs(FormatoNumero(c.PrecioPaso, kMascaraPrecio, ctx_.Regional)));
    txtIVA_->setText(Qs(FormatoNumero(c.IVA, kMascaraIVA, ctx_.Regional)));
    {
        // Without the blocker, loading the value would run the toggled handler and recompute
        // FactorIVA from values that were not changed.
        const QSignalBlocker bloqueo(chkAnadirIVA_);
        chkAnadirIVA_->setChecked(c.AñadirIVA);
    }
    // The calendars are first drawn for 1997, the year box's start value; CambiaPagina moves them
    // to the current year when the page is opened.
    for (int mes = 1; mes <= 12; ++mes)
        calDiasFestivos_[static_cast<std::size_t>(mes - 1)]->DibujaCalendario(PreparaCalendarioMes(mes, 1997),
                                                                              Marcas::Festivos, &ctx_.Festivos);
    // Starts on January to June, matching the scrollbar's initial value of 0.
    CambiaSemestre(0);
    txtPrecioPaso_->setFocus();
}

QWidget *frmTarifas::CreaPaginaTarifas()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("picFondo1"));

    auto *lblPrecioPaso = new QLabel(QStringLiteral("Precio del Paso o Pulso:"), pagina);
    lblPrecioPaso->setObjectName(QStringLiteral("lblPrecioPaso"));
    txtPrecioPaso_ = new QLineEdit(pagina);
    txtPrecioPaso_->setObjectName(QStringLiteral("txtPrecioPaso"));
    lblPrecioPaso->setBuddy(txtPrecioPaso_);
    auto *lblIva = new QLabel(QStringLiteral("Impuestos:"), pagina);
    lblIva->setObjectName(QStringLiteral("lblIva"));
    txtIVA_ = new QLineEdit(pagina);
    txtIVA_->setObjectName(QStringLiteral("txtIVA"));
    txtIVA_->setMaxLength(5);
    lblIva->setBuddy(txtIVA_);
    // Both boxes get the filter so that focus loss and Enter run CompruebaCaja.
    for (QLineEdit *caja : {txtPrecioPaso_, txtIVA_}) {
        caja->setAlignment(Qt::AlignRight);
        SoloCifras(caja, ctx_.Regional);
        SeleccionaTodo(caja);
        caja->installEventFilter(this);
    }
    // Caps each box at the width of a sample string in the dialog's font plus 12 pixels of margin.
    txtPrecioPaso_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000,000000")) + 12);
    txtIVA_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    chkAnadirIVA_ = new QCheckBox(QStringLiteral("Añadir Impuestos a los Gastos"), pagina);
    chkAnadirIVA_->setObjectName(QStringLiteral("chkAñadirIVA"));
    // Unlike the two boxes, the checkbox writes to the configuration on every toggle, not only
    // when a value is checked.
    connect(chkAnadirIVA_, &QCheckBox::toggled, this, [this](bool marcado) {
        ctx_.Configuracion.AñadirIVA = marcado;
        ctx_.Configuracion.FactorIVA = CalculaFactorIVA(ctx_.Configuracion);
    });

    // The tree and the band list, each under its title, with the splitter between them.
    trvTarifas_ = new QTreeWidget(pagina);
    trvTarifas_->setObjectName(QStringLiteral("trvTarifas"));
    trvTarifas_->setHeaderHidden(true);
    trvTarifas_->setAccessibleName(QStringLiteral("Tarifas"));
    trvTarifas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trvTarifas_->setContextMenuPolicy(Qt::PreventContextMenu);
    trvTarifas_->viewport()->installEventFilter(this);
    // Both paths call EligeNodo, so clicking the node already current still clears and refills the
    // band list.
    connect(trvTarifas_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *nodo) { EligeNodo(nodo); });
    connect(trvTarifas_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *nodo) { EligeNodo(nodo); });
    // Day types are sorted only when their tariff is expanded, not while LlenaArbol inserts them.
    connect(trvTarifas_, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *nodo) {
        if (nodo->data(0, RolTipo).toInt() == NodoTarifa)
            nodo->sortChildren(0, Qt::AscendingOrder);
    });
    connect(trvTarifas_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *nodo) {
        // Collapsing any node that has children empties the band list, even though the current
        // node may stay selected.
        if (nodo->childCount() > 0)
            livTramos_->clear();
    });
    connect(trvTarifas_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *nodo) {
        // Only the node opened by CambiarNombreTarifa matters; clearing nodoEditado_ first stops
        // the later setText calls in AlEditarEtiqueta from coming back here.
        if (nodo != nodoEditado_)
            return;
        nodoEditado_ = nullptr;
        // After the editor has closed: the rename may show messages.
        QTimer::singleShot(0, this, [this, nodo] {
            // The node is handled only if it is still a child of the root when the deferred call
            // runs.
            QTreeWidgetItem *raiz = trvTarifas_->topLevelItem(0);
            if (raiz && raiz->indexOfChild(nodo) >= 0)
                AlEditarEtiqueta(nodo);
        });
    });
    connect(trvTarifas_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        // Reached with nodoEditado_ still set only when itemChanged never fired for the rename,
        // for example when the edit was cancelled; the node then loses the editable flag.
        if (QTreeWidgetItem *nodo = std::exchange(nodoEditado_, nullptr))
            nodo->setFlags(nodo->flags() & ~Qt::ItemIsEditable);
    });

    livTramos_ = new QTreeWidget(pagina);
    livTramos_->setObjectName(QStringLiteral("livTramos"));
    livTramos_->setRootIsDecorated(false);
    livTramos_->setAccessibleName(QStringLiteral("Tramos"));
    livTramos_->setAllColumnsShowFocus(true);
    livTramos_->setUniformRowHeights(true);
    livTramos_->setHeaderLabels({QString(), QStringLiteral("Inicio"), QStringLiteral("Final"),
                                 QStringLiteral("Pasos Iniciales"), QStringLiteral("Duración Ciclo")});
    // Hidden column 0 holds the registry value name of each band, which every read, write and
    // delete below uses as its key.
    livTramos_->setColumnHidden(0, true);
    livTramos_->header()->setSectionsMovable(false);
    livTramos_->header()->setSectionsClickable(false);
    for (int columna = 1; columna <= 4; ++columna)
        livTramos_->headerItem()->setTextAlignment(columna, columna <= 2 ? Qt::AlignLeft : Qt::AlignRight);
    for (int columna = 1; columna <= 4; ++columna)
        livTramos_->resizeColumnToContents(columna);
    livTramos_->setContextMenuPolicy(Qt::PreventContextMenu);
    livTramos_->viewport()->installEventFilter(this);
    connect(livTramos_, &QTreeWidget::itemDoubleClicked, this, [this] { PropiedadesTramo(); });

    auto *zonaTarifas = new QWidget;
    auto *columnaTarifas = new QVBoxLayout(zonaTarifas);
    columnaTarifas->setContentsMargins(0, 0, 0, 0);
    columnaTarifas->setSpacing(0);
    tituloTarifas_ = new QLabel(QStringLiteral("Tarifas"), zonaTarifas);
    columnaTarifas->addWidget(tituloTarifas_);
    columnaTarifas->addWidget(trvTarifas_);

    auto *zonaLista = new QWidget;
    auto *columnaLista = new QVBoxLayout(zonaLista);
    columnaLista->setContentsMargins(0, 0, 0, 0);
    columnaLista->setSpacing(0);
    tituloTramos_ = new QLabel(QStringLiteral("Tramos"), zonaLista);
    zonaTramos_ = new QStackedWidget(zonaLista);
    zonaTramos_->addWidget(livTramos_);
    zonaTramos_->addWidget(new QWidget);  // where the list stands while it is hidden
    columnaLista->addWidget(tituloTramos_);
    columnaLista->addWidget(zonaTramos_);
    // The two panels of the titles' bar, each over its side of the splitter.
    tituloTarifas_->setObjectName(QStringLiteral("statusTitulos1"));
    tituloTramos_->setObjectName(QStringLiteral("statusTitulos2"));
    for (QLabel *titulo : {tituloTarifas_, tituloTramos_}) {
        titulo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        titulo->setContentsMargins(4, 1, 4, 1);
    }

    SizeBar_ = new QSplitter(Qt::Horizontal, pagina);
    SizeBar_->setObjectName(QStringLiteral("SizeBar"));
    SizeBar_->setChildrenCollapsible(false);
    SizeBar_->setHandleWidth(4);
    SizeBar_->addWidget(zonaTarifas);
    SizeBar_->addWidget(zonaLista);
    // Kept more than 800 twips from either edge.
    zonaTarifas->setMinimumWidth(Pixeles(800) + 1);
    zonaLista->setMinimumWidth(Pixeles(800) + 1);
    // Extra width goes to the band list. The starting split is 3270 twips for the tree (7755 −
    // 4485) and 4485 for the list.
    SizeBar_->setStretchFactor(1, 1);
    SizeBar_->setSizes({Pixeles(7755 - 4485), Pixeles(4485)});

    mnuTarifa_ = new QMenu(this);
    mnuTarifa_->setObjectName(QStringLiteral("mnuTarifa"));
    const auto item = [](QMenu *menu, const char *nombre, const QString &texto, auto accion) {
        QAction *a = menu->addAction(texto, accion);
        a->setObjectName(QLatin1String(nombre));
        return a;
    };
    item(mnuTarifa_, "mnuTarifaNueva", QStringLiteral("&Nueva"), [this] { NuevaTarifa(); });
    item(mnuTarifa_, "mnuTarifaCopiar", QStringLiteral("&Copiar"), [this] { CopiarTarifa(); });
    item(mnuTarifa_, "mnuTarifaCambiarNombre", QStringLiteral("Camb&iar nombre"), [this] { CambiarNombreTarifa(); });
    item(mnuTarifa_, "mnuTarifaEliminar", QStringLiteral("E&liminar"), [this] { EliminarTarifa(); });
    mnuTramo_ = new QMenu(this);
    mnuTramo_->setObjectName(QStringLiteral("mnuTramo"));
    // Propiedades is the default action of the band menu, the same action a double click or Enter
    // runs.
    mnuTramo_->setDefaultAction(
        item(mnuTramo_, "mnuTramoPropiedades", QStringLiteral("P&ropiedades"), [this] { PropiedadesTramo(); }));
    mnuTramo_->addSeparator();
    item(mnuTramo_, "mnuTramoNuevo", QStringLiteral("&Nuevo"), [this] { NuevoTramo(); });
    item(mnuTramo_, "mnuTramoEliminar", QStringLiteral("E&liminar"), [this] { EliminarTramo(); });

    // The keys a list answers to, on the tariff or the band that has the focus. Each action
    // checks its node itself, as it does from the pop-up; the Menu key opens the pop-up.
    const auto tecla = [this](QWidget *lista, QKeySequence teclas, auto accion) {
        // WidgetShortcut scope: each key works only while its own list has the focus, so Insert
        // and Delete mean a tariff in the tree and a band in the list.
        connect(new QShortcut(teclas, lista, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, this,
                accion);
    };
    tecla(trvTarifas_, QKeySequence(Qt::Key_Insert), [this] { NuevaTarifa(); });
    tecla(trvTarifas_, QKeySequence(Qt::Key_F2), [this] { CambiarNombreTarifa(); });
    tecla(trvTarifas_, QKeySequence(Qt::Key_Delete), [this] { EliminarTarifa(); });
    for (const auto intro : {Qt::Key_Return, Qt::Key_Enter})
        tecla(livTramos_, QKeySequence(intro), [this] { PropiedadesTramo(); });
    tecla(livTramos_, QKeySequence(Qt::Key_Insert), [this] { NuevoTramo(); });
    tecla(livTramos_, QKeySequence(Qt::Key_Delete), [this] { EliminarTramo(); });
    // These filters on the lists themselves catch the Menu key; the earlier filters on the
    // viewports catch the mouse.
    trvTarifas_->installEventFilter(this);
    livTramos_->installEventFilter(this);

    // No more room between the boxes than the layout's own: at twice the scale the row is what
    // makes the editor as wide as a 1280-pixel screen.
    auto *valores = new QHBoxLayout;
    valores->addWidget(lblPrecioPaso);
    valores->addWidget(txtPrecioPaso_);
    valores->addWidget(lblIva);
    valores->addWidget(txtIVA_);
    valores->addWidget(chkAnadirIVA_);
    valores->addStretch();
    auto *columna = new QVBoxLayout(pagina);
    columna->addLayout(valores);
    columna->addWidget(SizeBar_, 1);
    return pagina;
}

// Builds twelve calendars but shows six at a time; the scrollbar chooses the half of the year.
QWidget *frmTarifas::CreaPaginaFestivos()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("picFondo2"));
    auto *meses = new QGridLayout;
    meses->setSpacing(6);
    for (int mes = 1; mes <= 12; ++mes) {
        auto *cal = new SuperficieCalendario(pagina);
        cal->setObjectName(QStringLiteral("calDiasFestivos%1").arg(mes));
        cal->setMinimumSize(150, 128);
        calDiasFestivos_[static_cast<std::size_t>(mes - 1)] = cal;
        // January to June and July to December share the same six places.
        const int lugar = (mes - 1) % 6;
        meses->addWidget(cal, lugar / 3, lugar % 3);
        connect(cal, &SuperficieCalendario::Pulsado, this, [this, mes] { AlPulsarMes(mes); });
    }
    vsSemestre_ = new QScrollBar(Qt::Vertical, pagina);
    vsSemestre_->setObjectName(QStringLiteral("vsSemestre"));
    // Two positions only, 0 and 1, one page apart, so any scrollbar move flips between the
    // half-years.
    vsSemestre_->setRange(0, 1);
    vsSemestre_->setPageStep(1);
    vsSemestre_->setToolTip(QStringLiteral("Enero a junio / julio a diciembre"));
    connect(vsSemestre_, &QScrollBar::valueChanged, this, &frmTarifas::CambiaSemestre);

    auto *lblAno = new QLabel(QStringLiteral("Año:"), pagina);
    lblAno->setObjectName(QStringLiteral("lblAno"));
    txtAno_ = new CajaNumero(4, pagina);
    txtAno_->setObjectName(QStringLiteral("txtAno"));
    txtAno_->setRange(kPrimerAno, kUltimoAno);
    txtAno_->setValue(1997);
    lblAno->setBuddy(txtAno_);
    // Every change of year redraws all twelve calendars through CambiaAno.
    connect(txtAno_, &QSpinBox::valueChanged, this, &frmTarifas::CambiaAno);

    auto *ano = new QHBoxLayout;
    ano->addStretch();
    ano->addWidget(lblAno);
    ano->addWidget(txtAno_);
    auto *arriba = new QHBoxLayout;
    arriba->addLayout(meses, 1);
    arriba->addWidget(vsSemestre_);
    auto *columna = new QVBoxLayout(pagina);
    columna->addLayout(arriba, 1);
    columna->addLayout(ano);
    return pagina;
}

// Also passed to each band dialog opened later, so it should be set before the user acts.
void frmTarifas::PonAyuda(MostradorAyuda ayuda)
{
    ayuda_ = std::move(ayuda);
    // Looks the button up by object name, since the constructor keeps no member pointer to it.
    findChild<QPushButton *>(QStringLiteral("cmdAyuda"))->setEnabled(static_cast<bool>(ayuda_));
}

// ---- the tree

void frmTarifas::LlenaArbol()
{
    // With signals blocked, clearing and rebuilding the tree fires no currentItemChanged, so
    // EligeNodo is called by hand at the end.
    const QSignalBlocker bloqueo(trvTarifas_);
    trvTarifas_->clear();
    livTramos_->clear();
    QStyle *estilo = style();
    auto *raiz = new QTreeWidgetItem(trvTarifas_, {QStringLiteral("Tarifas")});
    raiz->setData(0, RolClave, QStringLiteral("raiz"));
    raiz->setData(0, RolTipo, NodoRaiz);
    raiz->setIcon(0, estilo->standardIcon(QStyle::SP_DirIcon));

    Registro &reg = ctx_.Registro;
    // Special tariffs, and tariffs whose key cannot be opened, get no day-type children. A
    // childless tariff node gets no pop-up menu and cannot be renamed.
    for (const std::string &tarifa : ListaTarifas(ctx_)) {
        auto *nodo = new QTreeWidgetItem(raiz, {Qs(tarifa)});
        nodo->setData(0, RolClave, Qs(tarifa));
        nodo->setData(0, RolTipo, NodoTarifa);
        nodo->setData(0, RolTarifa, Qs(tarifa));
        nodo->setIcon(0, estilo->standardIcon(QStyle::SP_FileDialogDetailedView));
        if (EsTarifaEspecial(tarifa))
            continue;
        const ClaveAbierta clave(reg, ctx_.ClaveRaiz, RutaTarifa(tarifa));
        if (!clave)
            continue;
        for (const std::string &dia : reg.EnumerarSubclaves(clave.clave())) {
            auto *hijo = new QTreeWidgetItem(nodo, {TextoTipoDia(dia)});
            // A day node's RolClave is the tariff name, "_" and the day key, for example
            // "Normal_LAV" for tariff "Normal".
            hijo->setData(0, RolClave, Qs(tarifa + "_" + dia));
            hijo->setData(0, RolTipo, NodoDia);
            hijo->setData(0, RolTarifa, Qs(tarifa));
            hijo->setData(0, RolDia, Qs(dia));
            hijo->setIcon(0, estilo->standardIcon(QStyle::SP_FileDialogListView));
        }
    }
    // The hive lists them in alphabetical order already, regardless of case.
    trvTarifas_->collapseItem(raiz);
    trvTarifas_->expandItem(raiz);
    trvTarifas_->setCurrentItem(raiz);
    EligeNodo(raiz);
}

// Matches the stored name without regard to case and does nothing if no tariff matches.
// setCurrentItem is not blocked here, so it reaches EligeNodo through currentItemChanged.
void frmTarifas::SeleccionaTarifa(const QString &nombre)
{
    QTreeWidgetItem *raiz = trvTarifas_->topLevelItem(0);
    for (int i = 0; raiz && i < raiz->childCount(); ++i) {
        QTreeWidgetItem *nodo = raiz->child(i);
        if (nodo->data(0, RolTarifa).toString().compare(nombre, Qt::CaseInsensitive) == 0) {
            trvTarifas_->setCurrentItem(nodo);
            trvTarifas_->scrollToItem(nodo);
            return;
        }
    }
}

// Special tariffs swap the list for the blank page of the stack and lock the splitter handle.
// Every other node brings the list back and empties it; only a day node fills it.
void frmTarifas::EligeNodo(QTreeWidgetItem *nodo)
{
    if (!nodo)
        return;
    const int tipo = nodo->data(0, RolTipo).toInt();
    if (tipo == NodoTarifa && EsTarifaEspecial(Ss(nodo->data(0, RolTarifa).toString()))) {
        zonaTramos_->setCurrentIndex(1);
        SizeBar_->handle(1)->setEnabled(false);
        tituloTramos_->setText(QStringLiteral("Tarifa Especial"));
        livTramos_->clear();
        return;
    }
    zonaTramos_->setCurrentIndex(0);
    SizeBar_->handle(1)->setEnabled(true);
    tituloTramos_->setText(QStringLiteral("Tramos"));
    livTramos_->clear();
    if (tipo == NodoDia)
        LlenaTramos();
}

// An empty result means no day type is selected; the band actions and the band menu check that
// before they touch the registry.
std::string frmTarifas::RutaTipoDia() const
{
    const QTreeWidgetItem *nodo = trvTarifas_->currentItem();
    if (!nodo || nodo->data(0, RolTipo).toInt() != NodoDia)
        return {};
    // The parent's name as it reads now: a rename changes it.
    return RutaTarifa(Ss(nodo->parent()->data(0, RolTarifa).toString())) + "\\" + Ss(nodo->data(0, RolDia).toString());
}

// Runs only from EligeNodo for a day node; lists every value of the day key except the
// kUltimoTramo counter.
void frmTarifas::LlenaTramos()
{
    livTramos_->clear();
    const ClaveAbierta clave(ctx_.Registro, ctx_.ClaveRaiz, RutaTipoDia());
    if (!clave)
        return;
    for (const auto &[nombre, texto] : ctx_.Registro.EnumerarValores(clave.clave()))
        if (!IgualSinMayusculas(nombre, kUltimoTramo))
            AgregaFila(nombre, texto);
    // Sorting column 1 uses FilaTramo::operator<, so rows follow their start and end values.
    livTramos_->sortItems(1, Qt::AscendingOrder);
    for (int columna = 1; columna <= 4; ++columna)
        livTramos_->resizeColumnToContents(columna);
}

// The row's hidden column 0 keeps the value name; columns 1 to 4 are filled from the band string
// by RefrescaFila.
QTreeWidgetItem *frmTarifas::AgregaFila(const std::string &nombre, const std::string &tramo)
{
    auto *fila = new FilaTramo(livTramos_);
    fila->setText(0, Qs(nombre));
    for (int columna = 3; columna <= 4; ++columna)
        fila->setTextAlignment(columna, Qt::AlignRight | Qt::AlignVCenter);
    RefrescaFila(fila, tramo);
    return fila;
}

void frmTarifas::RefrescaFila(QTreeWidgetItem *fila, const std::string &tramo)
{
    // The numeric start and end go into the sort roles and are shown through FormatoHHMM. Columns
    // 3 and 4 show fields 3 and 4 of the string as they are stored.
    const Tramo t = strATramo(tramo);
    fila->setData(1, RolInicio, t.Inicio);
    fila->setData(1, RolFinal, t.Final);
    fila->setText(1, Qs(FormatoHHMM(t.Inicio)));
    fila->setText(2, Qs(FormatoHHMM(t.Final)));
    fila->setText(3, Qs(Campo(tramo, 3, ";")));
    fila->setText(4, Qs(Campo(tramo, 4, ";")));
}

// ---- pop-up menus

bool frmTarifas::PreparaMenuTarifa()
{
    // No menu opens without a current node or on a childless one; on the root only Nueva stays
    // enabled.
    QTreeWidgetItem *nodo = trvTarifas_->currentItem();
    if (!nodo || nodo->childCount() == 0)
        return false;
    const bool enTarifa = nodo->data(0, RolTipo).toInt() == NodoTarifa;
    for (const char *nombre : {"mnuTarifaCopiar", "mnuTarifaCambiarNombre", "mnuTarifaEliminar"})
        mnuTarifa_->findChild<QAction *>(QLatin1String(nombre))->setEnabled(enTarifa);
    return true;
}

bool frmTarifas::PreparaMenuTramo(bool filaPulsada)
{
    // Needs a day type in the tree. A click on empty space opens the menu only when the list has
    // no rows, and then only Nuevo is available.
    if (RutaTipoDia().empty())
        return false;
    const int filas = livTramos_->topLevelItemCount();
    if (!filaPulsada && filas > 0)
        return false;
    mnuTramo_->findChild<QAction *>(QStringLiteral("mnuTramoPropiedades"))->setEnabled(filaPulsada);
    // Eliminar needs at least two rows, the same rule EliminarTramo applies, so a day type always
    // keeps one band.
    mnuTramo_->findChild<QAction *>(QStringLiteral("mnuTramoEliminar"))->setEnabled(filaPulsada && filas > 1);
    return true;
}

bool frmTarifas::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    // Press, release and double click of the right button are all swallowed, so the tree's current
    // node never moves; the menu opens on release.
    if (objeto == trvTarifas_->viewport() &&
        (tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseButtonRelease || tipo == QEvent::MouseButtonDblClick)) {
        // The right button does not choose a node: the pop-up acts on the selected one.
        const auto *raton = static_cast<QMouseEvent *>(evento);
        if (raton->button() != Qt::RightButton)
            return false;
        if (tipo == QEvent::MouseButtonRelease && PreparaMenuTarifa())
            mnuTarifa_->exec(raton->globalPosition().toPoint());
        return true;
    }
    if (objeto == livTramos_->viewport() && tipo == QEvent::MouseButtonRelease) {
        const auto *raton = static_cast<QMouseEvent *>(evento);
        // A Shift plus right click is passed on untouched. Otherwise the row under the cursor, if
        // any, becomes current before the menu opens.
        if (raton->button() == Qt::RightButton && !(raton->modifiers() & Qt::ShiftModifier)) {
            QTreeWidgetItem *fila = livTramos_->itemAt(raton->position().toPoint());
            if (fila)
                livTramos_->setCurrentItem(fila);
            if (PreparaMenuTramo(fila != nullptr))
                mnuTramo_->exec(raton->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    // The Menu key opens the same pop-ups at the spot PuntoMenuTeclado gives, on the current node
    // or row.
    if (tipo == QEvent::KeyPress && EsTeclaMenu(static_cast<QKeyEvent *>(evento))) {
        if (objeto == trvTarifas_) {
            if (PreparaMenuTarifa())
                mnuTarifa_->exec(PuntoMenuTeclado(trvTarifas_));
            return true;
        }
        if (objeto == livTramos_) {
            if (PreparaMenuTramo(livTramos_->currentItem() != nullptr))
                mnuTramo_->exec(PuntoMenuTeclado(livTramos_));
            return true;
        }
    }
    if (objeto == txtPrecioPaso_ || objeto == txtIVA_) {
        auto *caja = static_cast<QLineEdit *>(objeto);
        if (tipo == QEvent::FocusOut) {
            const Qt::FocusReason razon = static_cast<QFocusEvent *>(evento)->reason();
            // Not when a message box or a menu takes the focus for a moment.
            if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
                CompruebaCaja(caja);
        } else if (tipo == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            // Enter checks the box and is consumed, so it neither closes the dialog nor reaches
            // the line edit.
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                CompruebaCaja(caja);
                return true;
            }
        }
    }
    // Events not handled above, including the focus and key events of the boxes once checked, go
    // on to the base filter.
    return QDialog::eventFilter(objeto, evento);
}

// ---- tariffs

void frmTarifas::NuevaTarifa()
{
    // The name goes through the same prompt and checks as a copy; a failed creation beeps.
    CreaConNombre("Escriba el nombre de la Tarifa", "Nueva Tarifa",
                  [this](const std::string &nombre) { return CreaTarifa(ctx_, nombre); });
}

void frmTarifas::CopiarTarifa()
{
    QTreeWidgetItem *nodo = trvTarifas_->currentItem();
    if (!nodo || nodo->data(0, RolTipo).toInt() != NodoTarifa)
        return;
    const std::string origen = Ss(nodo->data(0, RolTarifa).toString());
    // origen is captured by reference; this is valid because CreaConNombre runs the lambda before
    // this function returns.
    CreaConNombre("Escriba el nombre de la nueva Tarifa ", "Copiar Tarifa",
                  [&](const std::string &nombre) { return CopiaTarifa(ctx_, origen, nombre); });
}

void frmTarifas::CreaConNombre(const std::string &pregunta, const std::string &titulo,
                               const std::function<bool(const std::string &)> &crea)
{
    std::string nombre;
    // A cancelled prompt or a name that CompruebaNombreTarifa rejects ends quietly here; messages,
    // if any, come from those calls.
    if (!ctx_.Dialogos.PideTexto(pregunta, titulo, nombre) || !CompruebaNombreTarifa(ctx_, nombre))
        return;
    if (!crea(nombre)) {
        Pita();
        return;
    }
    // The tree is rebuilt from the registry, so the new tariff and its day types show in registry
    // order, and the new tariff is then selected.
    LlenaArbol();
    SeleccionaTarifa(Qs(nombre));
}

void frmTarifas::CambiarNombreTarifa()
{
    QTreeWidgetItem *nodo = trvTarifas_->currentItem();
    if (!nodo || nodo->data(0, RolTipo).toInt() != NodoTarifa)
        return;
    // Makes only this node editable, and only until the editor closes; the tree itself has no edit
    // triggers.
    nodo->setFlags(nodo->flags() | Qt::ItemIsEditable);
    nodoEditado_ = nodo;
    trvTarifas_->editItem(nodo, 0);
}

void frmTarifas::AlEditarEtiqueta(QTreeWidgetItem *nodo)
{
    // RolTarifa still holds the old name; only the visible text has the new one.
    const QString viejo = nodo->data(0, RolTarifa).toString();
    // Puts the old text back with signals blocked, so the itemChanged handler is not run again.
    const auto deshaz = [&] {
        const QSignalBlocker bloqueo(trvTarifas_);
        nodo->setText(0, viejo);
    };
    // Childless tariffs are special or unreadable ones, and they keep their name.
    if (nodo->childCount() == 0)
        return deshaz();
    std::string nuevo = Ss(nodo->text(0));
    if (QuitaEspacios(nuevo).empty()) {
        Pita();
        return deshaz();
    }
    // A name equal to the old one, once trimmed, needs no registry change.
    if (QuitaEspacios(nuevo) == Ss(viejo))
        return deshaz();
    if (!CompruebaNombreTarifa(ctx_, nuevo))
        return deshaz();
    // Copy and delete as one change: never both tariffs, never neither.
    bool bien = false;
    {
        Transaccion transaccion(ctx_.Registro);
        // Any failure leaves the transaction unconfirmed, so neither the copy nor the deletion
        // stays.
        bien = CopiaTarifa(ctx_, Ss(viejo), nuevo) && EliminaTarifa(ctx_, Ss(viejo)) && transaccion.Confirma();
    }
    if (!bien) {
        Pita();
        return deshaz();
    }
    const QSignalBlocker bloqueo(trvTarifas_);
    const QString nombre = Qs(nuevo);
    nodo->setText(0, nombre);
    nodo->setData(0, RolClave, nombre);
    nodo->setData(0, RolTarifa, nombre);
    // The children keep their positions; only their stored names and keys change, which
    // RutaTipoDia and RolClave depend on.
    for (int i = 0; i < nodo->childCount(); ++i) {
        QTreeWidgetItem *hijo = nodo->child(i);
        hijo->setData(0, RolTarifa, nombre);
        hijo->setData(0, RolClave, nombre + "_" + hijo->data(0, RolDia).toString());
    }
}

void frmTarifas::EliminarTarifa()
{
    QTreeWidgetItem *nodo = trvTarifas_->currentItem();
    if (!nodo || nodo->data(0, RolTipo).toInt() != NodoTarifa)
        return;
    const std::string nombre = Ss(nodo->data(0, RolTarifa).toString());
    // The node is removed only after the registry deletion has succeeded.
    if (ConfirmaEliminar(ctx_, "¿ Desea realmente eliminar la Tarifa " + nombre + " ?", "Eliminar Tarifa") &&
        EliminaTarifa(ctx_, nombre))
        delete nodo;
}

// ---- bands

void frmTarifas::PropiedadesTramo()
{
    // The band's current string is read from the registry, not from the row's text.
    QTreeWidgetItem *fila = livTramos_->currentItem();
    const std::string ruta = RutaTipoDia();
    if (!fila || ruta.empty())
        return;
    Registro &reg = ctx_.Registro;
    const std::string nombre = Ss(fila->text(0));
    std::string actual;
    {
        const ClaveAbierta clave(reg, ctx_.ClaveRaiz, ruta);
        if (!clave || !reg.LeerValor(clave.clave(), nombre, actual, ""))
            return;
    }
    const int i = livTramos_->indexOfTopLevelItem(fila);
    // Neighbours are the rows just before and after in the sorted list; either is null at an end
    // of the list.
    Vecinos vecinos{livTramos_->topLevelItem(i - 1), livTramos_->topLevelItem(i + 1), {}, {}};

    frmTramo dialogo(ctx_, comunes_, this);
    dialogo.PonAyuda(ayuda_);
    dialogo.PonStrTramo(actual);
    // The first band and the last band get different start limits; a lone band counts as the
    // first, so only the first branch runs.
    if (!vecinos.anterior)
        dialogo.LimitaInicio(0, 0);
    else if (!vecinos.siguiente)
        dialogo.LimitaInicio(24, 0);
    // An accepted dialog with an empty band string is treated like a cancel.
    if (AbreModal(modales_, dialogo, this) != QDialog::Accepted || dialogo.strTramo().empty())
        return;
    const std::string nuevo = dialogo.strTramo();

    // The band and the neighbours it moves, all or none.
    bool bien = false;
    {
        Transaccion transaccion(reg);
        const ClaveAbierta clave(reg, ctx_.ClaveRaiz, ruta);
        // The band and both neighbours are written under one transaction, so an unfinished write
        // leaves the old bands.
        bien = clave && reg.EscribirValor(clave.clave(), nombre, nuevo) &&
               MueveVecinos(clave.clave(), strATramo(nuevo), vecinos) && transaccion.Confirma();
    }
    if (!bien) {
        Pita();
        return;
    }
    // The rows change only after the commit; vecinos now holds the neighbours' new strings.
    RefrescaFila(fila, nuevo);
    RefrescaVecinos(vecinos);
}

bool frmTarifas::MueveVecinos(Clave clave, const Tramo &tramo, Vecinos &vecinos)
{
    Registro &reg = ctx_.Registro;
    // A missing neighbour or an unreadable value counts as success and leaves texto empty, which
    // tells RefrescaVecinos to skip that row.
    const auto mueve = [&](QTreeWidgetItem *fila, int campo, std::int32_t valor, std::string &texto) {
        texto.clear();
        if (!fila || !reg.LeerValor(clave, Ss(fila->text(0)), texto, ""))
            return true;
        texto = CambiaCampo(texto, campo, valor);
        return reg.EscribirValor(clave, Ss(fila->text(0)), texto);
    };
    // Keeps the bands adjoining: the previous band's end (field 2) takes the new start, and the
    // next band's start (field 1) takes the new end. With a new band of 500 to 900, a previous
    // "100;400;…" becomes "100;500;…".
    return mueve(vecinos.anterior, 2, tramo.Inicio, vecinos.textoAnterior) &&
           mueve(vecinos.siguiente, 1, tramo.Final, vecinos.textoSiguiente);
}

void frmTarifas::RefrescaVecinos(const Vecinos &vecinos)
{
    if (vecinos.anterior && !vecinos.textoAnterior.empty())
        RefrescaFila(vecinos.anterior, vecinos.textoAnterior);
    if (vecinos.siguiente && !vecinos.textoSiguiente.empty())
        RefrescaFila(vecinos.siguiente, vecinos.textoSiguiente);
    // Starts may have moved, so the list is sorted again.
    livTramos_->sortItems(1, Qt::AscendingOrder);
}

void frmTarifas::NuevoTramo()
{
    const std::string ruta = RutaTipoDia();
    QTreeWidgetItem *s = livTramos_->currentItem();
    // Requires a day type, and either a selected row or an empty list; the new band goes after the
    // selected row.
    if (ruta.empty() || (!s && livTramos_->topLevelItemCount() > 0))
        return;
    QTreeWidgetItem *n = s ? livTramos_->topLevelItem(livTramos_->indexOfTopLevelItem(s) + 1) : nullptr;
    Registro &reg = ctx_.Registro;
    std::string textoS, textoN;
    {
        const ClaveAbierta clave(reg, ctx_.ClaveRaiz, ruta);
        if (!clave)
            return;
        if (s)
            reg.LeerValor(clave.clave(), Ss(s->text(0)), textoS, "");
        if (n)
            reg.LeerValor(clave.clave(), Ss(n->text(0)), textoN, "");
    }

    Tramo propuesto;
    // The proposal fills the gap: from the selected band's end, or 0, up to the next band's start,
    // or 86400 when no band follows.
    propuesto.Inicio = s ? strATramo(textoS).Final : 0;
    propuesto.Final = n ? strATramo(textoN).Inicio : 86400;
    propuesto.PasosIniciales = 1;
    propuesto.DuracionCiclo = 180000;
    propuesto.BackColor = 0;
    propuesto.ForeColor = 65280;
    frmTramo dialogo(ctx_, comunes_, this);
    dialogo.PonAyuda(ayuda_);
    dialogo.PonStrTramo(TramoAStr(propuesto));
    if (s)
        dialogo.Restringe(textoS, n ? std::string_view(textoN) : std::string_view());
    if (AbreModal(modales_, dialogo, this) != QDialog::Accepted || dialogo.strTramo().empty())
        return;
    const std::string nuevo = dialogo.strTramo();

    Vecinos vecinos{s, n, {}, {}};
    std::string nombre;
    bool bien = false;
    {
        Transaccion transaccion(reg);
        const ClaveAbierta clave(reg, ctx_.ClaveRaiz, ruta);
        if (clave) {
            std::string texto;
            reg.LeerValor(clave.clave(), kUltimoTramo, texto, "1");
            std::int32_t numero = 1;
            // An unreadable or negative counter restarts at 1, and the value read falls back to
            // "1" when missing.
            if (!LeeEntero(texto, numero) || numero < 0)
                numero = 1;
            // A name already taken (a list edited by hand) would lose that band.
            ValorRegistro ocupado;
            // Increments before use and skips names already present: counter 5 with t6 taken gives
            // t7 and stores counter 7. The loop stops at the int32 maximum.
            do {
                nombre = "t" + std::to_string(++numero);
            } while (numero < std::numeric_limits<std::int32_t>::max() &&
                     reg.LeerValorCrudo(clave.clave(), nombre, ocupado));
            // The counter, the new band and the neighbour changes commit together or not at all.
            bien = reg.EscribirValor(clave.clave(), kUltimoTramo, " " + std::to_string(numero)) &&
                   reg.EscribirValor(clave.clave(), nombre, nuevo) &&
                   MueveVecinos(clave.clave(), strATramo(nuevo), vecinos) && transaccion.Confirma();
        }
    }
    if (!bien) {
        Pita();
        return;
    }
    // The row is appended and then sorted into place by RefrescaVecinos before it is selected.
    QTreeWidgetItem *fila = AgregaFila(nombre, nuevo);
    RefrescaVecinos(vecinos);
    livTramos_->setCurrentItem(fila);
}

void frmTarifas::EliminarTramo()
{
    QTreeWidgetItem *fila = livTramos_->currentItem();
    const std::string ruta = RutaTipoDia();
    // The last band of a day type cannot be deleted.
    if (!fila || ruta.empty() || livTramos_->topLevelItemCount() < 2)
        return;
    if (!ConfirmaEliminar(ctx_, "¿ Desea realmente eliminar el Tramo ?", "Eliminar Tramo"))
        return;
    const ClaveAbierta clave(ctx_.Registro, ctx_.ClaveRaiz, ruta);
    // The row goes only when the registry value was removed.
    if (clave && ctx_.Registro.BorrarValor(clave.clave(), Ss(fila->text(0))))
        delete fila;
}

// ---- price and tax

bool frmTarifas::CompruebaCaja(QLineEdit *caja)
{
    // Guards against re-entry: the warning box or setFocus can cause another focus loss or a
    // done() while the check is still running.
    if (comprobando_)
        return false;
    comprobando_ = true;
    Configuracion &c = ctx_.Configuracion;
    const bool precio = caja == txtPrecioPaso_;
    std::string texto = QuitaEspacios(Ss(caja->text()));
    // An empty box counts as zero, which then has to pass the range check like any typed value.
    if (texto.empty())
        texto = "0";
    const std::optional<double> leido = LeeNumeroTecleado(texto, ctx_.Regional);
    const bool valido = leido && (precio ? PrecioPasoValido(*leido) : IVAValido(*leido));
    if (valido) {
        const float valor = static_cast<float>(*leido);
        if (precio) {
            c.PrecioPaso = valor;
            // A new price also recomputes MascaraDecimales from it; a new tax recomputes
            // FactorIVA.
            c.MascaraDecimales = MascaraDecimales(valor);
        } else {
            c.IVA = valor;
            c.FactorIVA = CalculaFactorIVA(c);
        }
    } else {
        Avisa(ctx_.Dialogos, CargaTexto(5007), Icono::Aviso);
    }
    // Either way the box shows what is stored: the new value, or the old one kept.
    caja->setText(Qs(FormatoNumero(precio ? c.PrecioPaso : c.IVA, precio ? kMascaraPrecio : kMascaraIVA, ctx_.Regional)));
    // A rejected value keeps the focus in the box with the text selected, ready to be retyped.
    if (!valido) {
        caja->setFocus();
        caja->selectAll();
    }
    comprobando_ = false;
    return valido;
}

// Runs for Aceptar and for closing alike, since both end in done(); nothing closes while a check
// is running.
void frmTarifas::done(int resultado)
{
    if (comprobando_)
        return;
    const Configuracion &c = ctx_.Configuracion;
    const std::pair<QLineEdit *, std::string> cajas[] = {
        {txtPrecioPaso_, FormatoNumero(c.PrecioPaso, kMascaraPrecio, ctx_.Regional)},
        {txtIVA_, FormatoNumero(c.IVA, kMascaraIVA, ctx_.Regional)},
    };
    // A box is checked only when its text differs from the stored value as formatted: a tax box
    // holding "21" with 16 stored is checked. An invalid box keeps the dialog open.
    for (const auto &[caja, guardado] : cajas)
        if (Ss(caja->text()) != guardado && !CompruebaCaja(caja))
            return;
    QDialog::done(resultado);
}

// ---- holidays

void frmTarifas::CambiaPagina(int pagina)
{
    if (pagina == 1) {
        // Today's year from the context clock, clamped to the box's range; a year beyond it shows
        // the last year allowed.
        const int hoy = static_cast<int>(std::chrono::year_month_day{ctx_.Reloj.Hoy()}.year());
        const int ano = std::clamp(hoy, kPrimerAno, kUltimoAno);
        // The blocker keeps setValue from redrawing through the signal; CambiaAno is then called
        // once by hand.
        const QSignalBlocker bloqueo(txtAno_);
        txtAno_->setValue(ano);
        CambiaAno(ano);
        txtAno_->setFocus();
    } else {
        txtPrecioPaso_->setFocus();
    }
}

void frmTarifas::CambiaAno(int ano)
{
    for (int mes = 1; mes <= 12; ++mes) {
        SuperficieCalendario *cal = calDiasFestivos_[static_cast<std::size_t>(mes - 1)];
        // Each calendar moves to the first of its month in the new year before redrawing.
        cal->Datos().FechaActual = FechaDePartes(ano, mes, 1);
        cal->DibujaMes();
    }
}

void frmTarifas::CambiaSemestre(int semestre)
{
    for (int mes = 1; mes <= 12; ++mes) {
        SuperficieCalendario *cal = calDiasFestivos_[static_cast<std::size_t>(mes - 1)];
        // Semester 0 shows months 1 to 6 and semester 1 shows months 7 to 12; hidden calendars are
        // also disabled.
        const bool enVista = (mes <= 6) == (semestre == 0);
        cal->setVisible(enVista);
        cal->setEnabled(enVista);
    }
}

void frmTarifas::AlPulsarMes(int mes)
{
    SuperficieCalendario *cal = calDiasFestivos_[static_cast<std::size_t>(mes - 1)];
    // The day toggled is the calendar's current date, as its FechaActual reports it after the
    // click.
    const int dia = NumeroDia(cal->FechaActual());
    if (ctx_.Festivos.EsFestivo(dia))
        ctx_.Festivos.QuitaFestivo(dia);
    else
        ctx_.Festivos.AgregaFestivo(dia);
    // The configuration's stored list is rewritten from the set after every click, and only that
    // month is redrawn.
    ctx_.Configuracion.DiasFestivos = ctx_.Festivos.EscribeFestivos();
    cal->DibujaMes();
}

// ---- opening it

void AbreEditorTarifas(Contexto &ctx, DialogosComunes &comunes, QWidget *dueno, const InterruptorControl &control,
                       const MostradorAyuda &ayuda, Modales *modales)
{
    {
        // The root key is opened only to test that it exists, and is closed at once; without it
        // the editor does not open.
        Clave raiz = 0;
        if (!ctx.Registro.AbrirClave(HKEY_CURRENT_USER, kRutaRaiz, raiz))
            return;
        ctx.Registro.CerrarClave(raiz);
    }
    // Held until the function returns, so the suspension also covers the reactivation below.
    const ControlSuspendido suspendido(control);
    {
        // The editor lives in its own scope and is destroyed before the bands are read again.
        frmTarifas editor(ctx, comunes, dueno);
        editor.PonAyuda(ayuda);
        editor.PonModales(modales);
        AbreModal(modales, editor, dueno);
    }
    // The bands in force may have changed: read them again for the current connection.
    if (!ctx.RelojEnMarcha && !ctx.ConexionActual.Nombre.empty()) {
        // Clearing the cached tariff name first is meant to make ActivaConexion take the bands
        // from the registry again; this is skipped while the clock runs or when no connection is
        // current.
        ctx.EstadoTramos.Tarifa.clear();
        ActivaConexion(ctx, ctx.ConexionActual.Nombre);
    }
}

} // namespace telvimar
