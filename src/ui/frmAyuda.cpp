/*
 * Builds the help window: a button bar over a splitter with a three-tab pane (contents tree, index
 * list with a type-ahead box, text search) beside a QTextBrowser that shows the pages. Every tree
 * item and list entry carries its target URL under kRolDestino, and each activation passes it to
 * Navega, the one place the viewer's source is set. PonPaginas fills the tree and the index from a
 * PaginasAyuda and clears old search results; until it runs, the tabs are empty. The viewer
 * follows no link itself: AlPulsarEnlace routes each one, and the browser option and "open in
 * browser" are only reported through signals.
 */
#include "ui/frmAyuda.h"

#include "ui/botones.h"
#include "ui/imagenes.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

namespace telvimar {

namespace {

// Item data role under which every tree item and list entry keeps the QUrl it leads to; the fill
// methods write it and each navigation lambda reads it back with this same role.
constexpr int kRolDestino = Qt::UserRole;

} // namespace

// Qt::Window makes the help a top-level window even when it is given a parent.
frmAyuda::frmAyuda(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Telvimar"));
    setWindowIcon(imagenes::Programa());
    // The object is deleted when the window closes, Escape included, so a pointer kept to it is
    // dangling after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *atras = NuevoBoton(QStringLiteral("< &Atrás"), "cmdAtras", this);
    auto *adelante = NuevoBoton(QStringLiteral("Ade&lante >"), "cmdAdelante", this);
    auto *inicio = NuevoBoton(QStringLiteral("&Inicio"), "cmdInicio", this);
    auto *navegador = NuevoBoton(QStringLiteral("Abrir en el &navegador"), "cmdNavegador", this);
    chkNavegador_ = new QCheckBox(QStringLiteral("Mostrar siempre la ayuda en el navegador"), this);
    chkNavegador_->setObjectName(QStringLiteral("chkNavegador"));
    auto *barra = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(atras), static_cast<QWidget *>(adelante),
                       static_cast<QWidget *>(inicio), static_cast<QWidget *>(navegador)})
        barra->addWidget(w);
    barra->addStretch();

    pestanas_ = new QTabWidget(this);
    pestanas_->setObjectName(QStringLiteral("tabAyuda"));
    contenido_ = new QTreeWidget(pestanas_);
    contenido_->setObjectName(QStringLiteral("trvContenido"));
    contenido_->setHeaderHidden(true);
    contenido_->setAccessibleName(QStringLiteral("Contenido"));
    pestanas_->addTab(contenido_, QStringLiteral("&Contenido"));

    auto *indice = new QWidget(pestanas_);
    txtIndice_ = new QLineEdit(indice);
    txtIndice_->setObjectName(QStringLiteral("txtIndice"));
    txtIndice_->setPlaceholderText(QStringLiteral("Escriba las primeras letras"));
    lstIndice_ = new QListWidget(indice);
    lstIndice_->setObjectName(QStringLiteral("lstIndice"));
    txtIndice_->setAccessibleName(txtIndice_->placeholderText());
    lstIndice_->setAccessibleName(QStringLiteral("Índice"));
    auto *capaIndice = new QVBoxLayout(indice);
    capaIndice->addWidget(txtIndice_);
    capaIndice->addWidget(lstIndice_);
    pestanas_->addTab(indice, QStringLiteral("Í&ndice"));

    auto *buscar = new QWidget(pestanas_);
    txtBuscar_ = new QLineEdit(buscar);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->setPlaceholderText(QStringLiteral("Palabras que busca"));
    auto *cmdBuscar = NuevoBoton(QStringLiteral("&Buscar"), "cmdBuscar", buscar);
    lstBuscar_ = new QListWidget(buscar);
    lstBuscar_->setObjectName(QStringLiteral("lstBuscar"));
    txtBuscar_->setAccessibleName(txtBuscar_->placeholderText());
    lstBuscar_->setAccessibleName(QStringLiteral("Temas encontrados"));
    auto *filaBuscar = new QHBoxLayout;
    filaBuscar->addWidget(txtBuscar_);
    filaBuscar->addWidget(cmdBuscar);
    auto *capaBuscar = new QVBoxLayout(buscar);
    capaBuscar->addLayout(filaBuscar);
    capaBuscar->addWidget(lstBuscar_);
    pestanas_->addTab(buscar, QStringLiteral("&Buscar"));

    visor_ = new QTextBrowser(this);
    visor_->setObjectName(QStringLiteral("txtPagina"));
    // With link opening off, a click emits anchorClicked instead of loading, so every link passes
    // through AlPulsarEnlace.
    visor_->setOpenLinks(false);

    auto *division = new QSplitter(this);
    division->addWidget(pestanas_);
    division->addWidget(visor_);
    division->setStretchFactor(1, 1);
    // The panes start at 240 and 560 pixels; the stretch factor of 1 on the viewer gives it all
    // extra width as the window grows.
    division->setSizes({240, 560});

    auto *capa = new QVBoxLayout(this);
    capa->addLayout(barra);
    capa->addWidget(division, 1);
    // Below the pages, not beside the buttons: the window stays narrow enough for a small screen.
    capa->addWidget(chkNavegador_);
    resize(860, 600);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    connect(atras, &QPushButton::clicked, visor_, &QTextBrowser::backward);
    connect(adelante, &QPushButton::clicked, visor_, &QTextBrowser::forward);
    connect(visor_, &QTextBrowser::backwardAvailable, atras, &QWidget::setEnabled);
    connect(visor_, &QTextBrowser::forwardAvailable, adelante, &QWidget::setEnabled);
    // The availability signals fire only on change, so both buttons start disabled until history
    // exists.
    atras->setEnabled(false);
    adelante->setEnabled(false);
    connect(inicio, &QPushButton::clicked, this, [this] { Navega(paginas_.Url(QStringLiteral("indice.html"))); });
    connect(navegador, &QPushButton::clicked, this, &frmAyuda::AbreEnNavegador);
    connect(chkNavegador_, &QCheckBox::toggled, this, &frmAyuda::EnNavegadorCambiado);
    connect(visor_, &QTextBrowser::anchorClicked, this, &frmAyuda::AlPulsarEnlace);
    // Activation (Enter or double click) and a single click both navigate; an item without a
    // target yields an invalid URL that Navega drops.
    connect(contenido_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { Navega(item->data(0, kRolDestino).toUrl()); });
    connect(contenido_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { Navega(item->data(0, kRolDestino).toUrl()); });
    connect(txtIndice_, &QLineEdit::textChanged, this, &frmAyuda::FiltraIndice);
    // Enter in the index box opens the entry FiltraIndice last selected; with no current item
    // nothing happens.
    connect(txtIndice_, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem *item = lstIndice_->currentItem())
            Navega(item->data(kRolDestino).toUrl());
    });
    connect(lstIndice_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { Navega(item->data(kRolDestino).toUrl()); });
    connect(txtBuscar_, &QLineEdit::returnPressed, this, &frmAyuda::Busca);
    connect(cmdBuscar, &QPushButton::clicked, this, &frmAyuda::Busca);
    // The "not found" row has no target, so Navega ignores it and find still runs on the page
    // already shown. For the query "red local" the viewer looks for "red".
    connect(lstBuscar_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        Navega(item->data(kRolDestino).toUrl());
        // The first place the words appear.
        const QStringList palabras = txtBuscar_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!palabras.isEmpty())
            visor_->find(palabras.first());
    });
}

void frmAyuda::PonPaginas(const PaginasAyuda &paginas)
{
    // The same base with a filled tree means these pages are already loaded, so the user's place
    // is kept; the count check makes the first call fill the tabs even when the new base equals
    // the default one.
    if (paginas.Base() == paginas_.Base() && contenido_->topLevelItemCount() > 0)
        return;
    paginas_ = paginas;
    LlenaContenido();
    LlenaIndice();
    lstBuscar_->clear();
}

void frmAyuda::LlenaContenido()
{
    contenido_->clear();
    // Each page becomes a top-level item pointing at its file, and each section a child pointing
    // at the same file with the section's anchor.
    for (const PaginasAyuda::Pagina &pagina : paginas_.Contenido()) {
        auto *item = new QTreeWidgetItem(contenido_, {pagina.titulo});
        item->setData(0, kRolDestino, paginas_.Url(pagina.archivo));
        for (const PaginasAyuda::Seccion &seccion : pagina.secciones)
            (new QTreeWidgetItem(item, {seccion.titulo}))
                ->setData(0, kRolDestino, paginas_.Url(pagina.archivo, seccion.ancla));
    }
}

void frmAyuda::LlenaIndice()
{
    lstIndice_->clear();
    for (const PaginasAyuda::Entrada &entrada : paginas_.Indice()) {
        auto *item = new QListWidgetItem(entrada.termino, lstIndice_);
        item->setData(kRolDestino, entrada.destino);
    }
}

void frmAyuda::FiltraIndice(const QString &texto)
{
    // Both sides are compared with accents removed. Typing "indice" selects the first entry that
    // starts with "Índice" and scrolls it to the top; empty text matches row 0, and text that
    // matches nothing leaves the selection where it was.
    const QString buscado = SinAcentos(texto);
    for (int i = 0; i < lstIndice_->count(); ++i) {
        if (SinAcentos(lstIndice_->item(i)->text()).startsWith(buscado)) {
            lstIndice_->setCurrentRow(i);
            lstIndice_->scrollToItem(lstIndice_->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void frmAyuda::Busca()
{
    // Results are rebuilt from scratch on each search. The "not found" row is added only for a
    // non-blank query, so an empty search leaves the list empty.
    lstBuscar_->clear();
    const QList<PaginasAyuda::Entrada> halladas = paginas_.Busca(txtBuscar_->text());
    for (const PaginasAyuda::Entrada &entrada : halladas) {
        auto *item = new QListWidgetItem(entrada.termino, lstBuscar_);
        item->setData(kRolDestino, entrada.destino);
    }
    if (halladas.isEmpty() && !txtBuscar_->text().trimmed().isEmpty())
        new QListWidgetItem(QStringLiteral("(No se ha encontrado ninguna página)"), lstBuscar_);
}

void frmAyuda::Navega(const QUrl &url)
{
    // Invalid URLs, such as items without a target, are dropped here, so callers pass item data
    // unchecked.
    if (url.isValid())
        visor_->setSource(url);
}

QUrl frmAyuda::Actual() const { return visor_->source(); }

void frmAyuda::MuestraFalta(const QString &fichero)
{
    // The history is cleared first so Back cannot return to a page of the folder that failed. The
    // page's only link uses the telvimar scheme, which AlPulsarEnlace handles, and the escaped
    // file name keeps characters such as < or & from being read as markup.
    visor_->clearHistory();
    visor_->setHtml(QStringLiteral("<h1>No se encuentra fichero de Ayuda</h1><p><tt>%1</tt></p>"
                                   "<p>La carpeta elegida para la Ayuda (el valor <tt>HelpDir</tt>, en "
                                   "Opciones &gt; Configuración) no contiene las páginas de la Ayuda.</p>"
                                   "<p><a href=\"telvimar:incorporada\">Ver la Ayuda incluida en Telvimar</a></p>")
                        .arg(fichero.toHtmlEscaped()));
}

void frmAyuda::MuestraContenido()
{
    // Tab 0 is the contents and tab 2 the search, following the order of addTab in the
    // constructor; reordering the tabs means changing these indexes.
    pestanas_->setCurrentIndex(0);
    contenido_->setFocus();
}

void frmAyuda::MuestraBusqueda()
{
    pestanas_->setCurrentIndex(2);
    txtBuscar_->clear();
    txtBuscar_->setFocus();
}

void frmAyuda::PonEnNavegador(bool enNavegador)
{
    // The blocker keeps toggled from re-emitting EnNavegadorCambiado when the setting is applied
    // from outside, so only the user's clicks report a change.
    const QSignalBlocker bloqueo(chkNavegador_);
    chkNavegador_->setChecked(enNavegador);
}

void frmAyuda::AlPulsarEnlace(const QUrl &url)
{
    // The link from MuestraFalta: listeners are asked for the built-in help, then indice.html is
    // opened from paginas_ as they stand after the signal.
    if (url.scheme() == QLatin1String("telvimar")) {
        emit IncorporadaPedida();
        Navega(paginas_.Url(QStringLiteral("indice.html")));
    } else if (url.scheme() == QLatin1String("qrc") || url.isLocalFile() || url.isRelative()) {
        Navega(visor_->source().resolved(url));
    } else {
        QDesktopServices::openUrl(url);
    }
}

void frmAyuda::AbreEnNavegador()
{
    // Nothing is sent while the viewer has no valid source.
    if (visor_->source().isValid())
        emit NavegadorPedido(visor_->source());
}

} // namespace telvimar
