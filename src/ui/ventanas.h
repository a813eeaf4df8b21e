#pragma once

class QAbstractSpinBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRect;
class QString;
class QWidget;

namespace telvimar {

// Keeps a window above all others or not, leaving its place and size as they are. A window
// on screen changes at once, without being hidden and shown again.
void PonSiempreVisible(QWidget *ventana, bool siempre);

// Centres a window over its owner (a window of the program), or over the screen without one or
// while the owner is minimised or hidden, keeping it inside the screen; one larger than the
// screen is first made smaller: down to its minimum size, and a dialog whose content cannot
// shrink that far gets a body that scrolls above its buttons.
void CentraVentana(QWidget *ventana, const QWidget *dueno = nullptr);
// The same within `disponible`, the part of the screen that windows may take.
void CentraVentana(QWidget *ventana, const QWidget *dueno, const QRect &disponible);

// A window partly off the screen (placed for another screen or scale) is made to fit and moved
// only as far as it must to be wholly on it.
void MantenEnPantalla(QWidget *ventana);

// From now on the box selects its whole text whenever it receives the focus, however it gets it.
void SeleccionaTodo(QLineEdit *caja);
void SeleccionaTodo(QAbstractSpinBox *caja);

// The row whose text equals `texto` (capital letters do not count), -1 when there is none.
int BuscaTextoExacto(const QComboBox *combo, const QString &texto);
int BuscaTextoExacto(const QListWidget *lista, const QString &texto);

} // namespace telvimar
