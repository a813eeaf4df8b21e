/*
 * Exercises the window helpers from ui/ventanas.h on real Qt widgets. The helpers cover exact text
 * lookup in combo boxes and lists, stay-on-top toggling, centring on an owner or a screen, keeping
 * a window inside the available screen area, and selecting a line edit's whole text when it gains
 * focus. Tests that measure placement or focus first show the widget and wait until the platform
 * has exposed or activated it. Until then, geometry and focus have not been settled by the window
 * system.
 */
#include "ui/ventanas.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace telvimar {
namespace {

// The match covers the whole text and ignores case, so "INFOVIA PLUS" finds index 1. A prefix
// ("Info"), a trailing space or an empty string gives -1. The same call is checked against a
// QComboBox and a QListWidget holding the same items, so both overloads must agree.
TEST(BuscaTextoExacto, TodoElTextoSinMirarMayusculas)
{
    QComboBox combo;
    combo.addItems({"Infovia", "Infovia Plus", "Tablón"});
    QListWidget lista;
    lista.addItems({"Infovia", "Infovia Plus", "Tablón"});
    const std::pair<QString, int> casos[] = {
        {"Infovia", 0}, {"INFOVIA PLUS", 1}, {"tablón", 2}, {"Info", -1}, {"Infovia Plus ", -1}, {"", -1}};
    for (const auto &[texto, indice] : casos) {
        EXPECT_EQ(BuscaTextoExacto(&combo, texto), indice) << texto.toStdString();
        EXPECT_EQ(BuscaTextoExacto(&lista, texto), indice) << texto.toStdString();
    }
}

// Changing window flags on a shown QWidget hides it. The test therefore checks that the helper
// leaves the window visible and at the geometry it had before, for both true and false.
TEST(PonSiempreVisible, UnaVentanaEnPantallaSigueEnSuSitio)
{
    QWidget ventana;
    ventana.setGeometry(120, 90, 300, 200);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    const QRect antes = ventana.geometry();
    for (const bool siempre : {true, false}) {
        PonSiempreVisible(&ventana, siempre);
        EXPECT_EQ(ventana.windowFlags().testFlag(Qt::WindowStaysOnTopHint), siempre);
        // This checks the native QWindow's flags as well as the widget's, so the hint has to reach
        // the platform window and not only the QWidget.
        EXPECT_EQ(ventana.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), siempre);
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_EQ(ventana.geometry(), antes);
    }
    // A hidden widget gets the flag but stays hidden: the helper does not show a window that was
    // not already shown.
    QWidget oculta;
    PonSiempreVisible(&oculta, true);
    EXPECT_TRUE(oculta.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(oculta.isVisible());
}

TEST(CentraVentana, SobreSuDuenoOSobreLaPantallaSiEstaMinimizado)
{
    QWidget dueno;
    dueno.setGeometry(100, 100, 400, 300);
    dueno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dueno));
    QDialog dialogo(&dueno);
    dialogo.resize(200, 100);

    // With the owner shown, the dialog's frame centre must coincide with the owner's frame centre.
    CentraVentana(&dialogo, &dueno);
    EXPECT_EQ(dialogo.frameGeometry().center(), dueno.frameGeometry().center());

    // A minimised owner gives no useful rectangle, so the dialog is centred on the available area
    // of the owner's screen instead.
    dueno.showMinimized();
    CentraVentana(&dialogo, &dueno);
    const QRect pantalla = dueno.screen()->availableGeometry();
    // Not shown yet, the dialog is taken to wear the frame its owner wears.
    const QSize marco = QSize(200, 100) + dueno.frameGeometry().size() - dueno.size();
    // Take an available area of 1920 x 1040 at the origin and a frame adding 2 x 30: marco is 202
    // x 130, and the expected position is (859, 455).
    EXPECT_EQ(dialogo.pos(), QPoint(pantalla.left() + (pantalla.width() - marco.width()) / 2,
                                    pantalla.top() + (pantalla.height() - marco.height()) / 2));
}

TEST(CentraVentana, UnaVentanaMayorQueLaPantallaSeAjustaAElla)
{
    QDialog dialogo;
    const QRect pantalla = dialogo.screen()->availableGeometry();
    // The dialog is 18 pixels wider than the available area, so it cannot fit without being
    // narrowed, whatever frame it has.
    dialogo.resize(pantalla.width() + 18, 100);
    CentraVentana(&dialogo);
    EXPECT_TRUE(pantalla.contains(dialogo.frameGeometry())) << "width " << dialogo.width();
    // Only the dimension that overflows is changed; the height that fits stays at 100.
    EXPECT_EQ(dialogo.height(), 100);

    // A fixed size gives way to the screen.
    dialogo.setFixedSize(pantalla.width() + 10, 100);
    CentraVentana(&dialogo);
    EXPECT_TRUE(pantalla.contains(dialogo.frameGeometry())) << "width " << dialogo.width();
}

TEST(CentraVentana, ElContenidoQueNoCabeSeDesplazaYLosBotonesQuedanALaVista)
{
    QDialog dialogo;
    const QRect pantalla = dialogo.screen()->availableGeometry();
    auto *contenido = new QWidget;
    contenido->setMinimumSize(pantalla.width() + 10, pantalla.height() + 10);
    auto *aceptar = new QPushButton("Aceptar");
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    auto *capa = new QVBoxLayout(&dialogo);
    capa->addWidget(contenido);
    capa->addLayout(botones);
    // SetFixedSize makes the layout pin the dialog to its size hint, which here is larger than the
    // screen in both directions.
    capa->setSizeConstraint(QLayout::SetFixedSize);

    dialogo.adjustSize();
    CentraVentana(&dialogo);
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    EXPECT_TRUE(pantalla.contains(dialogo.frameGeometry()));
    // Never squeezed below what it needs: it scrolls instead.
    EXPECT_GE(contenido->width(), pantalla.width() + 10);
    // The test creates no scroll area itself, so the one found must have been inserted by
    // CentraVentana around the oversized content.
    const auto *zona = dialogo.findChild<QScrollArea *>();
    ASSERT_NE(zona, nullptr);
    EXPECT_TRUE(zona->widget()->isAncestorOf(contenido));
    EXPECT_FALSE(zona->isAncestorOf(aceptar));
    EXPECT_EQ(aceptar->visibleRegion(), QRegion(aceptar->rect()));
}

TEST(MantenEnPantalla, SoloSeMueveLoQueSaleDeLaPantalla)
{
    QWidget ventana;
    const QRect pantalla = ventana.screen()->availableGeometry();
    ventana.setGeometry(pantalla.left() + 50, pantalla.top() + 40, 200, 100);
    MantenEnPantalla(&ventana);
    // A window already inside the available area keeps its exact geometry.
    EXPECT_EQ(ventana.geometry(), QRect(pantalla.left() + 50, pantalla.top() + 40, 200, 100)) << "already inside";

    // This window overflows past the bottom-right corner but is smaller than the screen, so it is
    // moved back inside without being resized.
    ventana.setGeometry(pantalla.right() - 100, pantalla.bottom() - 20, 200, 100);
    MantenEnPantalla(&ventana);
    EXPECT_TRUE(pantalla.contains(ventana.frameGeometry()));
    EXPECT_EQ(ventana.size(), QSize(200, 100));

    // Larger than the screen in both dimensions, this window can only fit if it is shrunk as well
    // as moved.
    ventana.setGeometry(pantalla.left() + 10, pantalla.top() + 10, pantalla.width() + 40, pantalla.height() + 40);
    MantenEnPantalla(&ventana);
    EXPECT_TRUE(pantalla.contains(ventana.frameGeometry()));
}

TEST(SeleccionaTodo, AlRecibirElFocoQuedaTodoSeleccionado)
{
    QWidget ventana;
    auto *primera = new QLineEdit("uno");
    auto *caja = new QLineEdit("Infovía 0909");
    auto *capa = new QVBoxLayout(&ventana);
    capa->addWidget(primera);
    capa->addWidget(caja);
    SeleccionaTodo(caja);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    primera->setFocus();
    // The cursor is left mid-text, so a selection of the whole text can only come from focus
    // arriving through the Tab press.
    caja->setCursorPosition(3);
    QTest::keyClick(primera, Qt::Key_Tab);
    // The test polls for up to one second until the selected text equals the whole contents.
    EXPECT_TRUE(QTest::qWaitFor([caja] { return caja->selectedText() == "Infovía 0909"; }, 1000));
}

} // namespace
} // namespace telvimar
