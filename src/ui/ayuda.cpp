/*
 * Routes help requests from the program's windows and from F1 to one Ayuda object, a child of the
 * application found again by its object name. Ejecuta picks the pages (a configured folder or the
 * built-in ones), turns the command and context number into a URL, then hands it to the desktop's
 * browser or opens the single frmAyuda window. For the browser, built-in pages are first copied
 * into the user's cache. The window is parented to the modal dialog it was opened over, and the
 * application-wide event filter detaches it when that dialog hides and turns an unmodified F1 into
 * a topic or contents request.
 */
#include "ui/ayuda.h"

#include "config/configuracion.h"
#include "desktop/ayuda.h"
#include "ui/frmAyuda.h"
#include "ui/paginas_ayuda.h"
#include "ui/ventanas.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QVariant>

namespace telvimar {

namespace {

// The property PonTemaAyuda sets and TemaAyudaDe reads.
const char *const kPropiedadTema = "temaAyuda";

QString Texto(std::string_view texto) { return QString::fromUtf8(texto.data(), static_cast<int>(texto.size())); }

// The browser cannot read the program's resources: the built-in pages go to the user's cache.
QString CopiaIncorporada()
{
    // Each call removes and copies again every file under ":/ayuda", so the cache always matches
    // the built-in pages. Failing to create the folder or to copy any file returns an empty
    // string, which AbreEnNavegador treats as failure.
    const QString destino =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/telvimar/ayuda/");
    if (!QDir().mkpath(destino))
        return {};
    for (QDirIterator archivos(QStringLiteral(":/ayuda")); archivos.hasNext();) {
        const QString origen = archivos.next();
        const QString copia = destino + archivos.fileName();
        // QFile::copy does not overwrite an existing file, so the previous copy goes first.
        QFile::remove(copia);
        if (!QFile::copy(origen, copia))
            return {};
        // The copy's permissions are set outright: read for everyone, write for the owner only.
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return destino;
}

} // namespace

// Always a context request, sent through the one shared Ayuda object.
void MuestraAyuda(int contexto, QWidget *sobre) { MostrarAyuda(sobre, kAyudaContexto, contexto); }

bool MostrarAyuda(QWidget *dueno, int comando, int contexto)
{
    return Ayuda::DelPrograma().Ejecuta(dueno, comando, contexto);
}

// At each level a positive property wins before the window-name lookup, so a page overrides its
// window. For example, a page with temaAyuda 12 inside a window whose name gives 5 yields 12. The
// walk carries on past a window to its parent; a missing property reads as 0 and is skipped like a
// negative one.
int TemaAyudaDe(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (const int tema = widget->property(kPropiedadTema).toInt(); tema > 0)
            return tema;
        if (widget->isWindow())
            if (const int tema = TemaDeVentana(widget->objectName().toStdString()))
                return tema;
    }
    return 0;
}

void PonTemaAyuda(QWidget *widget, int contexto) { widget->setProperty(kPropiedadTema, contexto); }

Ayuda::Ayuda(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("AyudaTelvimar"));
    // Filtering every object's events is what lets F1 and the hiding of the owning dialog be seen
    // anywhere.
    qApp->installEventFilter(this);
}

// The window may be parented to a dialog or to nothing, so it is deleted here; if it is already
// gone, the QPointer yields null and the delete does nothing.
Ayuda::~Ayuda() { delete ventana_.data(); }

Ayuda &Ayuda::DelPrograma()
{
    // Only direct children of qApp are searched, by the name the constructor sets; the first call
    // creates the object with qApp as parent, so it lives as long as the application.
    if (auto *ayuda = qApp->findChild<Ayuda *>(QStringLiteral("AyudaTelvimar"), Qt::FindDirectChildrenOnly))
        return *ayuda;
    return *new Ayuda(qApp);
}

frmAyuda *Ayuda::Ventana() const { return ventana_; }

PaginasAyuda Ayuda::Paginas() const
{
    // Without settings, or when the settings name the built-in origin, the default PaginasAyuda
    // (the built-in pages) is used.
    if (configuracion_) {
        const OrigenAyuda origen = OrigenDeAyuda(*configuracion_);
        if (origen.tipo != OrigenAyuda::Tipo::Incorporada)
            return PaginasAyuda(QString::fromStdString(origen.carpeta));
    }
    return {};
}

QUrl Ayuda::Destino(const PaginasAyuda &paginas, int comando, int contexto) const
{
    if (comando == kAyudaUso)
        return paginas.Url(Texto(kPaginaUsoAyuda));
    // A context or popup request with an unknown topic number falls through to the index page,
    // like every other command.
    if (comando == kAyudaContexto || comando == kAyudaEmergente)
        if (const auto tema = BuscaTemaAyuda(contexto))
            return paginas.Url(Texto(tema->pagina), Texto(tema->ancla));
    return paginas.Url(Texto(kPaginaIndiceAyuda));
}

bool Ayuda::Ejecuta(QWidget *dueno, int comando, int contexto)
{
    // Only the listed commands go on to read pages. Close returns true even when no window is
    // open; an unknown command returns false without touching anything.
    switch (comando) {
    case kAyudaBuscador:
    case kAyudaContenido:
    case kAyudaBuscar:
    case kAyudaContexto:
    case kAyudaUso:
    case kAyudaEmergente:
        break;
    case kAyudaCerrar:
        if (ventana_)
            ventana_->close();
        return true;
    default:
        return false;
    }
    const PaginasAyuda paginas = Paginas();
    const QUrl destino = Destino(paginas, comando, contexto);
    // The browser is tried only when the settings ask for it, the request is not a search and the
    // pages exist. If opening fails, the help still appears in the window below.
    if (configuracion_ && configuracion_->AyudaEnNavegador && comando != kAyudaBuscar && paginas.Existe() &&
        AbreEnNavegador(paginas, destino))
        return true;
    frmAyuda *ventana = AbreVentana(dueno);
    ventana->PonPaginas(paginas);
    // Missing pages: the window shows the path where the index page was expected instead of
    // navigating.
    if (!paginas.Existe())
        ventana->MuestraFalta(paginas.Url(Texto(kPaginaIndiceAyuda)).toLocalFile());
    else
        ventana->Navega(destino);
    // The search or contents pane is shown after navigating, so the page is already loaded behind
    // it.
    if (comando == kAyudaBuscar)
        ventana->MuestraBusqueda();
    else if (comando == kAyudaBuscador)
        ventana->MuestraContenido();
    return true;
}

frmAyuda *Ayuda::AbreVentana(QWidget *dueno)
{
    // A modal dialog blocks every window but its own: the help opened over one belongs to it.
    QWidget *modal = QApplication::activeModalWidget();
    // The help is a child of the modal dialog only when the owner is that dialog or lies inside
    // it; otherwise it is a top-level window.
    QWidget *padre = modal && dueno && (dueno == modal || modal->isAncestorOf(dueno)) ? modal : nullptr;
    if (!ventana_) {
        ventana_ = new frmAyuda(padre);
        // The raw pointer survives the QPointer being cleared during destruction, so eventFilter
        // can still recognise the window's own events then.
        objetoVentana_ = ventana_;
        CentraVentana(ventana_);
        connect(ventana_, &frmAyuda::EnNavegadorCambiado, this, &Ayuda::PonEnNavegador);
        // Switches the open window to the built-in pages without changing the settings.
        connect(ventana_, &frmAyuda::IncorporadaPedida, this, [this] { ventana_->PonPaginas(PaginasAyuda()); });
        connect(ventana_, &frmAyuda::NavegadorPedido, this, [this](const QUrl &pagina) {
            const PaginasAyuda paginas = Paginas();
            // A request from the window falls back to the built-in pages when the configured
            // folder does not exist.
            AbreEnNavegador(paginas.Existe() ? paginas : PaginasAyuda(), pagina);
        });
    } else if (ventana_->parentWidget() != padre) {
        // Keeping the window flags keeps it a separate window. Reparenting hides a widget, hence
        // the show() below.
        ventana_->setParent(padre, ventana_->windowFlags());
    }
    // The window's browser option is set again from the settings each time the window is opened.
    ventana_->PonEnNavegador(configuracion_ && configuracion_->AyudaEnNavegador);
    ventana_->show();
    ventana_->raise();
    ventana_->activateWindow();
    return ventana_;
}

bool Ayuda::AbreEnNavegador(const PaginasAyuda &paginas, const QUrl &destino)
{
    QUrl url = destino;
    if (paginas.Incorporada()) {
        const QString copia = CopiaIncorporada();
        if (copia.isEmpty())
            return false;
        // A resource URL is rebuilt on the cache copy, keeping the file name and the anchor, so
        // "…/x.htm#y" becomes the cache folder plus "x.htm#y".
        url = QUrl::fromLocalFile(copia + destino.fileName());
        url.setFragment(destino.fragment());
    }
    // Recorded before opening, so a failed launch still leaves the URL here.
    ultimaUrlNavegador_ = url;
    return QDesktopServices::openUrl(url);
}

void Ayuda::PonEnNavegador(bool enNavegador)
{
    // Without settings the choice lasts only as long as the window's own option.
    if (configuracion_)
        configuracion_->AyudaEnNavegador = enNavegador;
}

bool Ayuda::eventFilter(QObject *objeto, QEvent *evento)
{
    // The dialog the help was opened over closes: the help stays on screen on its own.
    // Only another window's Hide reaches the QPointer: the help window itself, and its children,
    // are hidden while it is being destroyed, when it is no frmAyuda any more.
    if (evento->type() == QEvent::Hide && objeto != objetoVentana_ && objeto->isWidgetType() &&
        static_cast<QWidget *>(objeto)->isWindow() && !ventana_.isNull() && objeto == ventana_->parentWidget()) {
        // Made top-level it survives the dialog's closing; reparenting hid it, so it is shown
        // again.
        ventana_->setParent(nullptr, ventana_->windowFlags());
        ventana_->show();
    }
    if (evento->type() == QEvent::KeyPress && objeto->isWidgetType()) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_F1 && tecla->modifiers() == Qt::NoModifier) {
            auto *widget = static_cast<QWidget *>(objeto);
            const int tema = TemaAyudaDe(widget);
            // Topic 0 opens the contents instead. Returning true consumes the key, so the widget
            // never receives this F1.
            MostrarAyuda(widget, tema ? kAyudaContexto : kAyudaBuscador, tema);
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

} // namespace telvimar
