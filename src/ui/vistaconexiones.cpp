/*
 * Keeps one QStandardItemModel of seven columns and shows it either in a QListView, for the three
 * icon views, or in a QTreeView, for details, stacked so that PonVista picks the visible one. Both
 * views share the details view's selection model, so one row stays selected across switches. The
 * first cell of each row holds the key, image number and dimmed flag in custom roles, and fixed
 * columns only ever widen as texts arrive. Changes made by the program raise seleccionPorPrograma_
 * so that only the user's moves become FilaPulsada. An event filter on both views turns clicks and
 * keys into signals and swallows them while the selection is held.
 */
#include "ui/vistaconexiones.h"

#include "config/configuracion.h"
#include "ui/imagenes.h"
#include "ui/menu_teclado.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <array>

namespace telvimar {

namespace {

// Layout of one details column: header title, design width in twips, alignment of header and
// cells, and a sample text that sets a lower bound on the width.
struct ColumnaLista {
    const char *titulo;
    int anchoTwips;  // 0: takes the rest of the width
    Qt::Alignment alineacion;
    const char *muestra;  // a usual text, which the column is never too narrow to show
};

// Indexed by the Columna enum, so the order must follow it; the zero width of the last entry pairs
// with setStretchLastSection in the constructor.
constexpr std::array<ColumnaLista, VistaConexiones::NumeroColumnas> kColumnas{{
    {"Conexión", 1520, Qt::AlignLeft, "Nueva Conexión"},
    {"Gasto", 700, Qt::AlignRight, "  00.000,00"},
    {"Tiempo", 646, Qt::AlignRight, "000:00:00"},
    {"Llamadas", 571, Qt::AlignRight, "0.000"},
    {"Última", 1340, Qt::AlignLeft, "00/00/0000 00:00:00"},
    {"Tarifa", 500, Qt::AlignLeft, "PROVINCIAL"},
    {"Archivo log", 0, Qt::AlignLeft, ""},
}};

// Cells sort by their text as the user's language orders words, capitals or not; or by the
// value their text stands for, while the list is sorted by value.
class CeldaLista : public QStandardItem {
public:
    using QStandardItem::QStandardItem;
    // Used by QStandardItemModel::sort. RolValorOrden is the sort role only inside OrdenaPorValor,
    // which fills that role first; a cell without it reads as 0.
    bool operator<(const QStandardItem &otra) const override
    {
        // model() is null for a cell not yet in a model, which then falls back to text order.
        if (model() && model()->sortRole() == VistaConexiones::RolValorOrden)
            return data(VistaConexiones::RolValorOrden).toDouble() < otra.data(VistaConexiones::RolValorOrden).toDouble();
        return QString::localeAwareCompare(text(), otra.text()) < 0;
    }
};

// What the list ignores while its selection is held: clicks and keys, but not moving the focus on.
bool Retenido(const QEvent *evento)
{
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    case QEvent::KeyPress: {
        const int tecla = static_cast<const QKeyEvent *>(evento)->key();
        return tecla != Qt::Key_Tab && tecla != Qt::Key_Backtab;
    }
    default:
        return false;
    }
}

// Builds an icon from the disabled-mode pixmaps at the two sizes the views use, so a dimmed row
// looks greyed while the view stays enabled.
QIcon Atenuado(const QIcon &icono)
{
    QIcon atenuado;
    for (int lado : {16, 32})
        atenuado.addPixmap(icono.pixmap(lado, QIcon::Disabled));
    return atenuado;
}

} // namespace

VistaConexiones::VistaConexiones(QWidget *parent)
    : QStackedWidget(parent)
    , modelo_(new QStandardItemModel(0, NumeroColumnas, this))
    , iconos_(new QListView(this))
    , detalles_(new QTreeView(this))
{
    for (int c = 0; c < NumeroColumnas; ++c) {
        modelo_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(kColumnas[c].titulo));
        modelo_->setHeaderData(c, Qt::Horizontal, QVariant::fromValue(kColumnas[c].alineacion | Qt::AlignVCenter),
                               Qt::TextAlignmentRole);
    }

    detalles_->setObjectName("livConexionesDetalles");
    detalles_->setModel(modelo_);
    detalles_->setRootIsDecorated(false);
    detalles_->setItemsExpandable(false);
    detalles_->setUniformRowHeights(true);
    detalles_->setAllColumnsShowFocus(true);
    detalles_->setIconSize(QSize(16, 16));
    detalles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    detalles_->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView *cabecera = detalles_->header();
    cabecera->setSectionsClickable(true);
    cabecera->setSectionsMovable(false);
    cabecera->setStretchLastSection(true);
    const QFontMetrics medidasCabecera(cabecera->font());
    // Each fixed column starts at the largest of the design width, the title plus 20 pixels, and
    // the sample text; a 40-pixel title gives at least 60.
    for (int c = 0; c < NumeroColumnas; ++c) {
        if (kColumnas[c].anchoTwips == 0)
            continue;
        // The design's widths were made for a smaller font: never cut the title or a usual text.
        const int titulo = medidasCabecera.horizontalAdvance(QString::fromUtf8(kColumnas[c].titulo)) + 20;
        detalles_->setColumnWidth(c, std::max({Pixeles(kColumnas[c].anchoTwips), titulo,
                                               AnchoCelda(c, QString::fromUtf8(kColumnas[c].muestra))}));
    }
    // Sorting happens only through OrdenaPorTexto or OrdenaPorValor; a header click just becomes
    // ColumnaPulsada.
    connect(cabecera, &QHeaderView::sectionClicked, this, &VistaConexiones::ColumnaPulsada);

    iconos_->setObjectName("livConexionesIconos");
    iconos_->setModel(modelo_);
    iconos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iconos_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Icons show only the first cell; a click still chooses the whole row, as in the details.
    iconos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    iconos_->setMovement(QListView::Static);
    iconos_->setResizeMode(QListView::Adjust);
    iconos_->setWordWrap(true);
    iconos_->setUniformItemSizes(true);
    // Both views show one selection.
    QItemSelectionModel *propia = iconos_->selectionModel();
    iconos_->setSelectionModel(detalles_->selectionModel());
    delete propia;

    addWidget(iconos_);
    addWidget(detalles_);

    // Mouse events reach the viewport and keys reach the view, so the filter goes on both.
    for (QAbstractItemView *vista : {static_cast<QAbstractItemView *>(iconos_), static_cast<QAbstractItemView *>(detalles_)}) {
        vista->setAccessibleName(QStringLiteral("Conexiones"));
        vista->installEventFilter(this);
        vista->viewport()->installEventFilter(this);
        connect(vista, &QAbstractItemView::clicked, this, &VistaConexiones::AlPulsar);
        connect(vista, &QAbstractItemView::doubleClicked, this, &VistaConexiones::FilaActivada);
    }
    connect(detalles_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &actual) { AlCambiarActual(actual); });

    // vista_ already starts as IconosGrandes, but only PonVista configures the list view and shows
    // it.
    PonVista(IconosGrandes);
}

void VistaConexiones::PonVista(int vista)
{
    // Any value outside the Vista range, such as 7 or -1, shows the details.
    if (vista < IconosGrandes || vista > Detalles)
        vista = Detalles;
    vista_ = vista;
    if (vista == Detalles) {
        setCurrentWidget(detalles_);
    } else {
        const QFontMetrics medidas(iconos_->font());
        if (vista == IconosGrandes) {
            // Icons in rows from the top, their names below in up to two lines.
            iconos_->setViewMode(QListView::IconMode);
            iconos_->setIconSize(QSize(32, 32));
            // Each grid cell is at least 72 pixels wide, or the width of "Conexión" plus 16. Its
            // height is the 32-pixel icon, two text lines and 14 pixels: 32 + 2*16 + 14 = 78 with
            // a 16-pixel line.
            const int ancho = std::max(72, medidas.horizontalAdvance(QStringLiteral("Conexión")) + 16);
            iconos_->setGridSize(QSize(ancho, 32 + 2 * medidas.lineSpacing() + 14));
            iconos_->setFlow(QListView::LeftToRight);
        } else {
            iconos_->setViewMode(QListView::ListMode);
            iconos_->setIconSize(QSize(16, 16));
            // An empty size removes the grid left by the large-icon view.
            iconos_->setGridSize(QSize());
            // With wrapping, left to right fills rows (small icons) and top to bottom fills
            // columns (list).
            iconos_->setFlow(vista == IconosPequenos ? QListView::LeftToRight : QListView::TopToBottom);
        }
        // setViewMode resets wrapping and movement, so they are set again after it.
        iconos_->setWrapping(true);
        iconos_->setMovement(QListView::Static);
        iconos_->setResizeMode(QListView::Adjust);
        setCurrentWidget(iconos_);
    }
    // Focus given to the stack goes to the view that is shown.
    setFocusProxy(VistaActiva());
    // The shared selection survives the switch and the new view scrolls to it.
    if (Seleccionada().isValid())
        VistaActiva()->scrollTo(Seleccionada());
}

QAbstractItemView *VistaConexiones::VistaActiva() const
{
    return vista_ == Detalles ? static_cast<QAbstractItemView *>(detalles_) : iconos_;
}

void VistaConexiones::Vacia()
{
    // Removing rows moves the current index; the flag keeps that from counting as the user's
    // choice, and the rollback restores its earlier value.
    const QScopedValueRollback<bool> guarda(seleccionPorPrograma_, true);
    modelo_->removeRows(0, modelo_->rowCount());
}

// Cells after the name take celdas[c-1]. Missing texts leave cells empty and extra ones are
// ignored: three texts fill Gasto, Tiempo and Llamadas and leave the rest blank.
QModelIndex VistaConexiones::AnadeFila(const QString &clave, const QString &texto, int imagen, bool atenuada,
                                       const QStringList &celdas)
{
    QList<QStandardItem *> fila;
    fila.reserve(NumeroColumnas);
    auto *nombre = new CeldaLista(texto);
    nombre->setData(clave, RolClave);
    fila.append(nombre);
    for (int c = 1; c < NumeroColumnas; ++c) {
        auto *celda = new CeldaLista(c - 1 < celdas.size() ? celdas[c - 1] : QString());
        celda->setTextAlignment(kColumnas[c].alineacion | Qt::AlignVCenter);
        fila.append(celda);
    }
    for (QStandardItem *celda : fila)
        celda->setEditable(false);
    {
        const QScopedValueRollback<bool> guarda(seleccionPorPrograma_, true);
        modelo_->appendRow(fila);
    }
    // The name column's needed width includes the icon.
    for (int c = 0; c < NumeroColumnas; ++c)
        EnsanchaColumna(c, fila[c]->text());
    // The new row is the last one even when the list was sorted, until the next sort.
    PonAspecto(modelo_->rowCount() - 1, imagen, atenuada);
    return modelo_->index(modelo_->rowCount() - 1, 0);
}

// fila must be a row of the model. The image and dimmed flag are stored so that PonImagen and
// Atenuada can read them back.
void VistaConexiones::PonAspecto(int fila, int imagen, bool atenuada)
{
    QStandardItem *nombre = modelo_->item(fila, 0);
    nombre->setData(imagen, RolImagen);
    nombre->setData(atenuada, RolAtenuada);
    const QIcon icono = imagenes::Conexion(imagen);
    nombre->setIcon(atenuada ? Atenuado(icono) : icono);
    // Clearing ForegroundRole gives the cell back the view's normal colour.
    for (int c = 0; c < NumeroColumnas; ++c) {
        QStandardItem *celda = modelo_->item(fila, c);
        if (atenuada)
            celda->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        else
            celda->setData(QVariant(), Qt::ForegroundRole);
    }
}

int VistaConexiones::Filas() const { return modelo_->rowCount(); }

QModelIndex VistaConexiones::Fila(int numero) const { return modelo_->index(numero, 0); }

QModelIndex VistaConexiones::BuscaTexto(const QString &texto) const
{
    for (int f = 0; f < modelo_->rowCount(); ++f)
        if (modelo_->item(f, 0)->text() == texto)
            return Fila(f);
    return {};
}

QModelIndex VistaConexiones::BuscaClave(const QString &clave) const
{
    for (int f = 0; f < modelo_->rowCount(); ++f)
        if (Clave(Fila(f)) == clave)
            return Fila(f);
    return {};
}

QString VistaConexiones::Celda(const QModelIndex &fila, int columna) const
{
    // An out-of-range column gives an invalid index, whose data reads as an empty string.
    return fila.isValid() ? modelo_->index(fila.row(), columna).data().toString() : QString();
}

void VistaConexiones::PonCelda(const QModelIndex &fila, int columna, const QString &texto)
{
    if (fila.isValid() && columna >= 0 && columna < NumeroColumnas) {
        modelo_->item(fila.row(), columna)->setText(texto);
        EnsanchaColumna(columna, texto);
    }
}

int VistaConexiones::AnchoCelda(int columna, const QString &texto) const
{
    // Text width plus 14 pixels, plus the icon and 8 pixels in the name column: a 100-pixel name
    // with 16-pixel icons needs 100 + 14 + 24 = 138.
    const int icono = columna == Conexion ? detalles_->iconSize().width() + 8 : 0;
    return detalles_->fontMetrics().horizontalAdvance(texto) + 14 + icono;
}

void VistaConexiones::EnsanchaColumna(int columna, const QString &texto)
{
    // The last column takes the rest of the width and shows its text as far as it fits.
    if (kColumnas[columna].anchoTwips == 0)
        return;
    const int ancho = AnchoCelda(columna, texto);
    if (detalles_->columnWidth(columna) < ancho)
        detalles_->setColumnWidth(columna, ancho);
}

void VistaConexiones::PonImagen(const QModelIndex &fila, int imagen)
{
    if (fila.isValid())
        PonAspecto(fila.row(), imagen, Atenuada(fila));
}

void VistaConexiones::Selecciona(const QModelIndex &fila)
{
    if (!fila.isValid())
        return;
    // setCurrentIndex fires currentRowChanged, and the flag stops FilaPulsada. ClearAndSelect with
    // Rows leaves exactly this row selected.
    const QScopedValueRollback<bool> guarda(seleccionPorPrograma_, true);
    detalles_->selectionModel()->setCurrentIndex(fila, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    VistaActiva()->scrollTo(fila);
}

QModelIndex VistaConexiones::Seleccionada() const
{
    // Not selectedRows(): that asks for every cell of the row, and a view may hold only some.
    const QModelIndexList celdas = detalles_->selectionModel()->selectedIndexes();
    // Gives the first cell of the selected row, or an invalid index when nothing is selected.
    return celdas.isEmpty() ? QModelIndex() : celdas.first().siblingAtColumn(0);
}

void VistaConexiones::OrdenaPorTexto(int columna, Qt::SortOrder orden)
{
    // Sorting may move the current index, and the flag hides that. The indicator is set here
    // because the view does not sort by itself.
    const QScopedValueRollback<bool> guarda(seleccionPorPrograma_, true);
    modelo_->sort(columna, orden);
    detalles_->header()->setSortIndicator(columna, orden);
    detalles_->header()->setSortIndicatorShown(true);
}

void VistaConexiones::OrdenaPorValor(int columna, Qt::SortOrder orden,
                                     const std::function<double(const QString &)> &valor)
{
    // Each cell takes valor(text) under RolValorOrden, so a parser giving 1000 for "1.000" and 200
    // for "200" puts "200" first when ascending.
    for (int fila = 0; fila < modelo_->rowCount(); ++fila)
        if (QStandardItem *celda = modelo_->item(fila, columna))
            celda->setData(valor(celda->text()), RolValorOrden);
    modelo_->setSortRole(RolValorOrden);
    OrdenaPorTexto(columna, orden);
    // Back on DisplayRole, later sorts compare texts; the stored values stay but are ignored.
    modelo_->setSortRole(Qt::DisplayRole);
}

QString VistaConexiones::Clave(const QModelIndex &fila)
{
    return fila.siblingAtColumn(0).data(RolClave).toString();
}

bool VistaConexiones::Atenuada(const QModelIndex &fila)
{
    return fila.siblingAtColumn(0).data(RolAtenuada).toBool();
}

void VistaConexiones::AlCambiarActual(const QModelIndex &actual)
{
    // Selecciona, Vacia, AnadeFila and the sorts raise seleccionPorPrograma_, so only the user's
    // moves are reported.
    if (!seleccionPorPrograma_ && actual.isValid())
        emit FilaPulsada(actual.siblingAtColumn(0));
}

// clicked arrives on release. actualAlPulsar_, taken at the press, tells a click on the current
// row (row 2 current, click on 2: emitted here) from one on another row, which currentRowChanged
// already reported. With no current row at the press its row is -1, so nothing is emitted here.
void VistaConexiones::AlPulsar(const QModelIndex &indice)
{
    // A click that moved to another row was already reported as a change of row.
    if (indice.row() == actualAlPulsar_.row())
        emit FilaPulsada(indice.siblingAtColumn(0));
}

bool VistaConexiones::eventFilter(QObject *objeto, QEvent *evento)
{
    // A held selection swallows clicks and keys first, so right clicks, Enter and Delete do
    // nothing then either.
    if (seleccionFija_ && Retenido(evento))
        return true;
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        // The filter runs before the view, so this is the current row before the press changes it.
        actualAlPulsar_ = detalles_->selectionModel()->currentIndex();
        break;
    case QEvent::MouseButtonRelease: {
        const auto *raton = static_cast<QMouseEvent *>(evento);
        // Not consumed, so the view still handles the release.
        if (raton->button() == Qt::RightButton && !(raton->modifiers() & Qt::ShiftModifier))
            emit MenuPedido(raton->globalPosition().toPoint());
        break;
    }
    case QEvent::KeyPress: {
        const auto *teclado = static_cast<QKeyEvent *>(evento);
        if (EsTeclaMenu(teclado)) {
            emit MenuPedido(PuntoMenuTeclado(VistaActiva()));
            return true;
        }
        const int tecla = teclado->key();
        // Enter and Delete are consumed, so the view's own handling of them does not run.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            emit FilaActivada();
            return true;
        }
        if (tecla == Qt::Key_Delete) {
            emit SuprimirPulsado();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QStackedWidget::eventFilter(objeto, evento);
}

} // namespace telvimar
