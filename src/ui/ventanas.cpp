#include "ui/ventanas.h"

#include "desktop/pantalla.h"

#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace telvimar {

namespace {

RectanguloPantalla Rect(const QRect &r) { return {r.left(), r.top(), r.width(), r.height()}; }

// What the window system adds round a window: its own frame once it has one, else its
// owner's, else a title bar and borders as the style draws them, a guess before it is shown.
QSize Marco(const QWidget *ventana, const QWidget *dueno)
{
    const QSize propio = ventana->frameGeometry().size() - ventana->size();
    if (!propio.isNull())
        return propio;
    if (dueno && dueno->isVisible())
        return dueno->frameGeometry().size() - dueno->size();
    const QStyle *estilo = ventana->style();
    const int borde = estilo->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, ventana);
    return {2 * borde, estilo->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, ventana) + 2 * borde};
}

// A dialog's buttons, kept out of the part that scrolls: a button box, a lone button, or a row
// (or column) of buttons.
bool SonBotones(QLayoutItem *item)
{
    if (QWidget *control = item->widget())
        return qobject_cast<QDialogButtonBox *>(control) || qobject_cast<QPushButton *>(control);
    QLayout *capa = item->layout();
    if (!capa)
        return false;
    bool alguno = false;
    for (int i = 0; i < capa->count(); ++i) {
        QLayoutItem *hijo = capa->itemAt(i);
        if (hijo->spacerItem())
            continue;
        if (!qobject_cast<QAbstractButton *>(hijo->widget()))
            return false;
        alguno = true;
    }
    return alguno;
}

// A dialog that needs more than the screen even at its smallest: all but its buttons goes
// into an area that scrolls, and the dialog may then be as small as the screen.
void DesplazaCuerpo(QWidget *ventana, const QSize &cabe)
{
    auto *capa = qobject_cast<QBoxLayout *>(ventana->layout());
    if (!capa || !qobject_cast<QDialog *>(ventana) || capa->count() == 0)
        return;
    const QSize deseado = ventana->size().expandedTo(ventana->sizeHint()).expandedTo(ventana->minimumSize());
    const QMargins margenes = capa->contentsMargins();
    QLayoutItem *botones = SonBotones(capa->itemAt(capa->count() - 1)) ? capa->takeAt(capa->count() - 1) : nullptr;

    // The layout takes its controls along, and its size constraint now binds only the body.
    auto *cuerpo = new QWidget;
    cuerpo->setLayout(capa);
    auto *zona = new QScrollArea;
    zona->setObjectName(QStringLiteral("zonaDesplazable"));
    zona->setFrameShape(QFrame::NoFrame);
    zona->setWidgetResizable(true);
    zona->setWidget(cuerpo);
    const bool vertical = capa->direction() == QBoxLayout::TopToBottom;
    auto *todo = new QBoxLayout(capa->direction(), ventana);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);
    todo->addWidget(zona, 1);
    if (botones) {
        auto *fila = new QBoxLayout(capa->direction());
        fila->setContentsMargins(vertical ? margenes.left() : 0, vertical ? 0 : margenes.top(), margenes.right(),
                                 margenes.bottom());
        fila->addItem(botones);
        todo->addLayout(fila);
    }
    ventana->setMinimumSize(0, 0);
    ventana->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The body's own size, which the dialog's did not always tell, and room for the scroll bar
    // that crosses the side cut short.
    const QSize enCuerpo = cuerpo->sizeHint();
    const QSize enFila = botones ? todo->itemAt(1)->sizeHint() : QSize(0, 0);
    QSize tamano = deseado.expandedTo(
        vertical ? QSize(std::max(enCuerpo.width(), enFila.width()), enCuerpo.height() + enFila.height())
                 : QSize(enCuerpo.width() + enFila.width(), std::max(enCuerpo.height(), enFila.height())));
    const int barra = zona->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, zona);
    if (tamano.height() > cabe.height())
        tamano.rwidth() += barra;
    if (tamano.width() > cabe.width())
        tamano.rheight() += barra;
    ventana->resize(tamano.boundedTo(cabe));
}

bool Cabe(const QSize &tamano, const QSize &cabe)
{
    return tamano.width() <= cabe.width() && tamano.height() <= cabe.height();
}

// Larger than the screen (a large scale factor or a small screen): made to fit. A size of the
// window's own (a fixed dialog, the main window without its list) gives way first, down to what
// its content needs; a dialog whose content needs more gets a body that scrolls.
void AjustaAPantalla(QWidget *ventana, const QSize &marco, const QRect &disponible)
{
    // A window not shown yet may still hold the sizes its controls had before it was filled in.
    if (!ventana->isVisible()) {
        for (QWidget *control : ventana->findChildren<QWidget *>())
            control->updateGeometry();
        for (QLayout *capa : ventana->findChildren<QLayout *>())
            capa->invalidate();
    }
    const QSize cabe = disponible.size() - marco;
    if (!Cabe(ventana->minimumSize(), cabe))
        ventana->setMinimumSize(ventana->minimumSize().boundedTo(cabe).expandedTo(ventana->minimumSizeHint()));
    if (!Cabe(QLayout::closestAcceptableSize(ventana, cabe), cabe))
        DesplazaCuerpo(ventana, cabe);
    if (!Cabe(ventana->size(), cabe))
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
    const QSize marco = Marco(ventana, nullptr);
    AjustaAPantalla(ventana, marco, pantalla->availableGeometry());
    // Centred over its own place: it stays there, or moves only as far as it must.
    const QRect propia(ventana->frameGeometry().topLeft(), ventana->size() + marco);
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
    if (pantalla)
        CentraVentana(ventana, dueno, pantalla->availableGeometry());
}

void CentraVentana(QWidget *ventana, const QWidget *dueno, const QRect &disponible)
{
    const QWidget *propia = dueno ? dueno->window() : nullptr;
    std::optional<RectanguloPantalla> referencia;
    if (propia && propia->isVisible() && !propia->isMinimized())
        referencia = Rect(propia->frameGeometry());
    const QSize marco = Marco(ventana, propia);
    AjustaAPantalla(ventana, marco, disponible);
    const QSize tamano = ventana->size() + marco;
    const PuntoPantalla punto = CentraVentana(tamano.width(), tamano.height(), referencia, Rect(disponible));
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
