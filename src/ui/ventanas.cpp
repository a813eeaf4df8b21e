#include "ui/ventanas.h"

#include "desktop/pantalla.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace telvimar {

namespace {

RectanguloPantalla Rect(const QRect &r) { return {r.left(), r.top(), r.width(), r.height()}; }

// Larger than the screen (a large scale factor): made to fit, as far as its content allows.
void AjustaAPantalla(QWidget *ventana, const QScreen &pantalla)
{
    const QSize marco = ventana->frameGeometry().size() - ventana->size();
    const QSize cabe = pantalla.availableGeometry().size() - marco;
    if (ventana->width() > cabe.width() || ventana->height() > cabe.height())
        ventana->resize(ventana->size().boundedTo(cabe));
}

// Selects a box's text once it has the focus, after the click that gave it has been handled
// (a click places the cursor and would undo the selection).
class SeleccionAlEntrar final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::FocusIn)
            return false;
        if (auto *caja = qobject_cast<QLineEdit *>(objeto))
            QTimer::singleShot(0, caja, &QLineEdit::selectAll);
        else if (auto *numero = qobject_cast<QAbstractSpinBox *>(objeto))
            QTimer::singleShot(0, numero, &QAbstractSpinBox::selectAll);
        return false;
    }
};

} // namespace

void PonSiempreVisible(QWidget *ventana, bool siempre)
{
    Qt::WindowFlags flags = ventana->windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == siempre)
        return;
    flags.setFlag(Qt::WindowStaysOnTopHint, siempre);
    if (QWindow *nativa = ventana->windowHandle()) {
        // Told straight to the window system: through the widget the window would be hidden
        // and shown again.
        ventana->overrideWindowFlags(flags);
        nativa->setFlags(flags);
    } else {
        ventana->setWindowFlags(flags);
    }
}

void MantenEnPantalla(QWidget *ventana)
{
    const QScreen *pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    AjustaAPantalla(ventana, *pantalla);
    // Centred over its own place: it stays there, or moves only as far as it must.
    const QRect propia = ventana->frameGeometry();
    const PuntoPantalla punto =
        CentraVentana(propia.width(), propia.height(), Rect(propia), Rect(pantalla->availableGeometry()));
    ventana->move(punto.X, punto.Y);
}

void CentraVentana(QWidget *ventana, const QWidget *dueno)
{
    const QWidget *propia = dueno ? dueno->window() : nullptr;
    const QScreen *pantalla = propia ? propia->screen() : ventana->screen();
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    std::optional<RectanguloPantalla> referencia;
    if (propia && propia->isVisible() && !propia->isMinimized())
        referencia = Rect(propia->frameGeometry());
    AjustaAPantalla(ventana, *pantalla);
    const QSize tamano = ventana->frameGeometry().size();
    const PuntoPantalla punto = CentraVentana(tamano.width(), tamano.height(), referencia, Rect(pantalla->availableGeometry()));
    ventana->move(punto.X, punto.Y);
}

void SeleccionaTodo(QLineEdit *caja) { caja->installEventFilter(new SeleccionAlEntrar(caja)); }

void SeleccionaTodo(QAbstractSpinBox *caja) { caja->installEventFilter(new SeleccionAlEntrar(caja)); }

int BuscaTextoExacto(const QComboBox *combo, const QString &texto) { return combo->findText(texto, Qt::MatchFixedString); }

int BuscaTextoExacto(const QListWidget *lista, const QString &texto)
{
    const QList<QListWidgetItem *> halladas = lista->findItems(texto, Qt::MatchFixedString);
    return halladas.isEmpty() ? -1 : lista->row(halladas.first());
}

} // namespace telvimar
