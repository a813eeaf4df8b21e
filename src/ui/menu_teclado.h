#pragma once

#include <QPoint>

class QAbstractItemView;
class QKeyEvent;
class QWidget;

namespace telvimar {

// The keys that ask for a control's pop-up menu: the Menu key and Shift+F10.
bool EsTeclaMenu(const QKeyEvent *evento);

// Where a pop-up asked for from the keyboard opens, on the desktop: over the current row of a
// list, or in the middle of any other control.
QPoint PuntoMenuTeclado(const QAbstractItemView *lista);
QPoint PuntoMenuTeclado(const QWidget *control);

} // namespace telvimar
