/*
 * Builds the options page that lists the dial-up programs: a five-column list, three buttons and a
 * pop-up menu that all lead to Propiedades, Nuevo and Eliminar. Each of those edits or deletes
 * through the hive, then calls Reconstruye, which reads ListaProgramas again, applies the user's
 * sort and selects a row by its name in the first column. Habilita follows the selection, so the
 * buttons and menu items that need a row are enabled only while one is selected. The list is also
 * read again each time the application shows the page.
 */
#include "ui/paginaprogramas.h"

#include "control/contexto.h"
#include "desktop/programas.h"
#include "ui/frmPrograma.h"
#include "ui/icono_archivo.h"
#include "util/cadenas.h"
#include "util/textos.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace telvimar {

namespace {

// The resource number of the confirmation text given to TextoRecurso, whose `|1` becomes the
// program's name.
constexpr int kTextoEliminar = 1450;

} // namespace

PaginaProgramas::PaginaProgramas(Contexto &ctx, DialogosComunes &comunes, Modales *modales, QWidget *parent)
    : QWidget(parent), ctx_(ctx), comunes_(comunes), modales_(modales)
{
    setObjectName(QStringLiteral("picOpciones3"));
    auto *etiqueta = new QLabel(QStringLiteral("Programas que se ejecutarán al iniciar un Acceso telefónico a redes:"), this);
    etiqueta->setWordWrap(true);

    livProgramas_ = new QTreeWidget(this);
    livProgramas_->setObjectName(QStringLiteral("livProgramas"));
    livProgramas_->setAccessibleName(QStringLiteral("Programas"));
    livProgramas_->setHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Ruta de Acceso"),
                                    QStringLiteral("Parámetros del programa"), QStringLiteral("Modo"),
                                    QStringLiteral("Cerrar al desconectar")});
    livProgramas_->setRootIsDecorated(false);
    livProgramas_->setUniformRowHeights(true);
    livProgramas_->setAllColumnsShowFocus(true);
    // The menu is opened by the handler connected below, which first makes the clicked row
    // current.
    livProgramas_->setContextMenuPolicy(Qt::CustomContextMenu);
    livProgramas_->header()->setSectionsClickable(true);
    // The list does not sort by itself; OrdenaPor sorts on a header click and only then shows the
    // indicator.
    livProgramas_->header()->setSortIndicatorShown(false);
    // Return, Enter and Delete on the list are caught in eventFilter.
    livProgramas_->installEventFilter(this);
    etiqueta->setBuddy(livProgramas_);

    cmdProgramaPropiedades_ = new QPushButton(QStringLiteral("Propiedades..."), this);
    cmdProgramaPropiedades_->setObjectName(QStringLiteral("cmdProgramaPropiedades"));
    auto *cmdProgramaNuevo = new QPushButton(QStringLiteral("Nuevo"), this);
    cmdProgramaNuevo->setObjectName(QStringLiteral("cmdProgramaNuevo"));
    cmdProgramaEliminar_ = new QPushButton(QStringLiteral("Eliminar"), this);
    cmdProgramaEliminar_->setObjectName(QStringLiteral("cmdProgramaEliminar"));
    // Not auto-default, so a focused button never becomes the one Enter presses in the options
    // dialog.
    for (QPushButton *boton : {cmdProgramaPropiedades_, cmdProgramaNuevo, cmdProgramaEliminar_})
        boton->setAutoDefault(false);

    mnuPrograma_ = new QMenu(this);
    mnuPrograma_->setObjectName(QStringLiteral("mnuPrograma"));
    mnuProgramaPropiedades_ = mnuPrograma_->addAction(QStringLiteral("Propiedades"), this, &PaginaProgramas::Propiedades);
    mnuProgramaPropiedades_->setObjectName(QStringLiteral("mnuProgramaPropiedades"));
    mnuPrograma_->setDefaultAction(mnuProgramaPropiedades_);
    mnuPrograma_->addAction(QStringLiteral("Nuevo"), this, &PaginaProgramas::Nuevo)
        ->setObjectName(QStringLiteral("mnuProgramaNuevo"));
    mnuPrograma_->addSeparator();
    mnuProgramaEliminar_ = mnuPrograma_->addAction(QStringLiteral("Eliminar"), this, &PaginaProgramas::Eliminar);
    mnuProgramaEliminar_->setObjectName(QStringLiteral("mnuProgramaEliminar"));

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdProgramaPropiedades_);
    botones->addWidget(cmdProgramaNuevo);
    botones->addWidget(cmdProgramaEliminar_);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(etiqueta);
    todo->addWidget(livProgramas_, 1);
    todo->addLayout(botones);

    connect(cmdProgramaPropiedades_, &QPushButton::clicked, this, &PaginaProgramas::Propiedades);
    connect(cmdProgramaNuevo, &QPushButton::clicked, this, &PaginaProgramas::Nuevo);
    connect(cmdProgramaEliminar_, &QPushButton::clicked, this, &PaginaProgramas::Eliminar);
    connect(livProgramas_, &QTreeWidget::itemDoubleClicked, this, &PaginaProgramas::Propiedades);
    connect(livProgramas_, &QTreeWidget::itemSelectionChanged, this, &PaginaProgramas::Habilita);
    connect(livProgramas_->header(), &QHeaderView::sectionClicked, this, &PaginaProgramas::OrdenaPor);
    connect(livProgramas_, &QWidget::customContextMenuRequested, this, [this](const QPoint &donde) {
        if (QApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return;
        // A click over a row selects it, so the menu acts on that row; a click on empty space
        // keeps the selection as it was.
        if (QTreeWidgetItem *fila = livProgramas_->itemAt(donde))
            livProgramas_->setCurrentItem(fila);
        mnuPrograma_->popup(livProgramas_->viewport()->mapToGlobal(donde));
    });

    // Empty name: the page opens with nothing selected.
    Reconstruye({});
}

// The selection is kept by name, since the rows are all made anew.
void PaginaProgramas::Reconstruye() { Reconstruye(Seleccionado()); }

void PaginaProgramas::Reconstruye(const QString &seleccionar)
{
    livProgramas_->clear();
    QTreeWidgetItem *elegida = nullptr;
    for (const ProgramaConexion &programa : ListaProgramas(ctx_)) {
        // An entry without a name gets no row, so every row has a non-empty name and Seleccionado
        // is empty only when nothing is selected.
        if (programa.Nombre.empty())
            continue;
        auto *fila = new QTreeWidgetItem(livProgramas_, {QString::fromStdString(programa.Nombre),
                                                         QString::fromStdString(programa.Path),
                                                         QString::fromStdString(programa.Parametros),
                                                         QString::fromStdString(NombreModo(programa.Modo)),
                                                         QString::fromStdString(SiNo(programa.CerrarAlDesconectar))});
        fila->setIcon(0, IconoArchivo(programa.Path));
        // With two programs of the same name, the last one read is selected; the pointer stays
        // valid through the sort below.
        if (!seleccionar.isEmpty() && fila->text(0) == seleccionar)
            elegida = fila;
    }
    // While columnaOrden_ is -1 the rows keep the hive's order.
    if (columnaOrden_ >= 0)
        livProgramas_->sortItems(columnaOrden_, orden_);
    for (int columna = 0; columna < livProgramas_->columnCount(); ++columna)
        livProgramas_->resizeColumnToContents(columna);
    // A null current item leaves no row current, and clearing the selection leaves none selected.
    livProgramas_->setCurrentItem(elegida);
    if (!elegida)
        livProgramas_->clearSelection();
    // The buttons and menu items are recomputed for the selection just set.
    Habilita();
    livProgramas_->setFocus();
}

QString PaginaProgramas::Seleccionado() const
{
    const QList<QTreeWidgetItem *> seleccion = livProgramas_->selectedItems();
    return seleccion.isEmpty() ? QString() : seleccion.first()->text(0);
}

void PaginaProgramas::Habilita()
{
    const bool hayFila = !Seleccionado().isEmpty();
    for (QWidget *boton : {cmdProgramaPropiedades_, cmdProgramaEliminar_})
        boton->setEnabled(hayFila);
    mnuProgramaPropiedades_->setEnabled(hayFila);
    mnuProgramaEliminar_->setEnabled(hayFila);
}

// A new column sorts ascending, the same one again the other way round.
void PaginaProgramas::OrdenaPor(int columna)
{
    // Example: the first click on column 1 sorts ascending, a second click descending, a third
    // ascending again; a click on column 2 then starts ascending.
    orden_ = columna == columnaOrden_ && orden_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    columnaOrden_ = columna;
    livProgramas_->sortItems(columna, orden_);
    livProgramas_->header()->setSortIndicator(columna, orden_);
    livProgramas_->header()->setSortIndicatorShown(true);
}

void PaginaProgramas::Propiedades()
{
    const QString nombre = Seleccionado();
    if (nombre.isEmpty())
        return;
    // A non-empty result is the name that was saved, which may differ from the old one, and is
    // selected; an empty one selects the old name again.
    const std::string guardado = EditaPrograma(ctx_, comunes_, window(), nombre.toStdString(), modales_);
    Reconstruye(guardado.empty() ? nombre : QString::fromStdString(guardado));
}

void PaginaProgramas::Nuevo()
{
    const std::string guardado = EditaPrograma(ctx_, comunes_, window(), {}, modales_);
    // With an empty result the row selected before stays selected.
    Reconstruye(guardado.empty() ? Seleccionado() : QString::fromStdString(guardado));
}

void PaginaProgramas::Eliminar()
{
    const QString nombre = Seleccionado();
    if (nombre.isEmpty())
        return;
    Mensaje pregunta;
    pregunta.texto = TextoRecurso(kTextoEliminar, {{"|1", nombre.toStdString()}});
    pregunta.icono = Icono::Aviso;
    pregunta.botones = Botones::SiNoCancelar;
    pregunta.botonPorDefecto = 2;
    // Any answer but Sí leaves the list untouched and gives the focus back to it.
    if (ctx_.Dialogos.Muestra(pregunta) != Boton::Si) {
        livProgramas_->setFocus();
        return;
    }
    // The list is rebuilt either way: after a deletion no row has that name and nothing is
    // selected; after a failure the same program stays selected.
    if (!BorraPrograma(ctx_, nombre.toStdString()))
        QApplication::beep();
    Reconstruye(nombre);
}

bool PaginaProgramas::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only key presses on the list are taken; returning true keeps them from the dialog around the
    // page.
    if (objeto == livProgramas_ && evento->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(evento)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The list's Enter, not the options dialog's Aceptar.
            Propiedades();
            return true;
        case Qt::Key_Delete:
            Eliminar();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void PaginaProgramas::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // Only a show the application asked for, such as turning to this page, reads the list again;
    // one from the window system, such as a window restored, keeps the rows as they are.
    if (!evento->spontaneous())
        Reconstruye();
}

} // namespace telvimar
