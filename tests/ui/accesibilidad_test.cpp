// What a screen reader finds in each window: every control the user can act on has a name of
// its own, not only punctuation such as the "..." of a button.

#include "ui/frmPrincipal.h"
#include "ui/ventanas_programa.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace telvimar {
namespace {

bool Interactivo(QAccessible::Role rol)
{
    switch (rol) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::MenuItem:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

bool TieneNombre(const QString &nombre)
{
    return std::any_of(nombre.begin(), nombre.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The visible controls without a name, as "role objectName (name)".
void BuscaSinNombre(QAccessibleInterface *nodo, QStringList &sinNombre)
{
    if (!nodo)
        return;
    // Hidden controls count too: a page of a tab or a wizard is hidden until the user turns to
    // it. Qt's own parts (a toolbar's extension button) are not the program's to name.
    if (nodo->object() && nodo->object()->objectName().startsWith(QLatin1String("qt_")))
        return;
    if (Interactivo(nodo->role()) && !TieneNombre(nodo->text(QAccessible::Name))) {
        const QObject *objeto = nodo->object();
        sinNombre << QStringLiteral("%1 %2 (\"%3\")")
                         .arg(int(nodo->role()), 0, 16)
                         .arg(objeto ? objeto->objectName() + " " + objeto->metaObject()->className() : QString(),
                              nodo->text(QAccessible::Name));
    }
    // The rows of a list are named by their text, and a combo's pop-up list by the combo.
    if (nodo->role() == QAccessible::List || nodo->role() == QAccessible::Table ||
        nodo->role() == QAccessible::Tree || nodo->role() == QAccessible::ComboBox)
        return;
    for (int i = 0; i < nodo->childCount(); ++i)
        BuscaSinNombre(nodo->child(i), sinNombre);
}

QStringList SinNombre(QWidget &ventana)
{
    ventana.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QStringList sinNombre;
    BuscaSinNombre(QAccessible::queryAccessibleInterface(&ventana), sinNombre);
    return sinNombre;
}

class Accesibilidad : public prueba::VentanasPrograma {};

TEST_F(Accesibilidad, CadaControlDeCadaVentanaTieneNombre)
{
    for (const Caso &caso : Casos()) {
        SCOPED_TRACE(caso.nombre);
        const std::unique_ptr<QWidget> ventana = caso.crea();
        const QStringList sinNombre = SinNombre(*ventana);
        EXPECT_TRUE(sinNombre.isEmpty()) << sinNombre.join(QStringLiteral("; ")).toStdString();
    }
    frmPrincipal principal;
    const QStringList sinNombre = SinNombre(principal);
    EXPECT_TRUE(sinNombre.isEmpty()) << "main window: " << sinNombre.join(QStringLiteral("; ")).toStdString();
}

} // namespace
} // namespace telvimar
