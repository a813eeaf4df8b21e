/*
 * Recognises the keyboard's request for a pop-up menu and finds the desktop point where it opens:
 * the visible part of a list's current row, or the middle of the control.
 */
#include "ui/menu_teclado.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace telvimar {

bool EsTeclaMenu(const QKeyEvent *evento)
{
    // The keypad flag is dropped, so the same key counts wherever the keyboard reports it from.
    const Qt::KeyboardModifiers teclas = evento->modifiers() & ~Qt::KeypadModifier;
    return (evento->key() == Qt::Key_Menu && teclas == Qt::NoModifier) ||
           (evento->key() == Qt::Key_F10 && teclas == Qt::ShiftModifier);
}

QPoint PuntoMenuTeclado(const QAbstractItemView *lista)
{
    const QRect fila = lista->visualRect(lista->currentIndex());
    const QRect visible = lista->viewport()->rect();
    if (!fila.intersects(visible))
        return PuntoMenuTeclado(static_cast<const QWidget *>(lista));
    return lista->viewport()->mapToGlobal(fila.intersected(visible).center());
}

QPoint PuntoMenuTeclado(const QWidget *control)
{
    return control->mapToGlobal(control->rect().center());
}

} // namespace telvimar
