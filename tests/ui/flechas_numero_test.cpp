/*
 * Checks that the scroll bar BarraDeNumero attaches to a line edit counts up with its top arrow,
 * the wheel turned up and the Up key, and down with the opposite gestures, stopping at the ends of
 * its range. The helpers make input as a user would: a mouse click at the centre of the arrow
 * rectangle the style computes, and a wheel event sent straight to the bar.
 */
#include "ui/flechas_numero.h"

#include <QApplication>
#include <QLineEdit>
#include <QWheelEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace telvimar {
namespace {

// Clicks one arrow of the bar where the style draws it, as the user does.
void PulsaFlecha(QScrollBar *barra, QStyle::SubControl flecha)
{
    // The style option mirrors the bar's own state so subControlRect yields the same arrow
    // rectangle the style paints.
    QStyleOptionSlider opcion;
    opcion.initFrom(barra);
    opcion.orientation = barra->orientation();
    opcion.minimum = barra->minimum();
    opcion.maximum = barra->maximum();
    opcion.sliderPosition = opcion.sliderValue = barra->value();
    opcion.singleStep = barra->singleStep();
    opcion.pageStep = barra->pageStep();
    opcion.upsideDown = barra->invertedAppearance();
    const QRect zona = barra->style()->subControlRect(QStyle::CC_ScrollBar, &opcion, flecha, barra);
    QTest::mouseClick(barra, Qt::LeftButton, {}, zona.center());
}

void Rueda(QScrollBar *barra, int giro)
{
    const QPointF centro = QRectF(barra->rect()).center();
    // 120 is one wheel notch in angle-delta units, given only on the vertical axis; positive turns
    // up.
    QWheelEvent rueda(centro, barra->mapToGlobal(centro), {}, {0, giro}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(barra, &rueda);
}

// The top arrow adds, unlike a plain scroll bar: from 5 it gives 6; at 999 it stays 999 and at 1
// the bottom arrow stays 1, the two ends the cases reach.
TEST(BarraDeNumero, LaFlechaDeArribaSumaYLaDeAbajoResta)
{
    const struct {
        const char *gesto;
        int desde;
        std::function<void(QScrollBar *)> haz;
        int queda;
    } casos[] = {
        {"top arrow", 5, [](QScrollBar *b) { PulsaFlecha(b, QStyle::SC_ScrollBarSubLine); }, 6},
        {"bottom arrow", 5, [](QScrollBar *b) { PulsaFlecha(b, QStyle::SC_ScrollBarAddLine); }, 4},
        {"top arrow at the top", 999, [](QScrollBar *b) { PulsaFlecha(b, QStyle::SC_ScrollBarSubLine); }, 999},
        {"bottom arrow at the bottom", 1, [](QScrollBar *b) { PulsaFlecha(b, QStyle::SC_ScrollBarAddLine); }, 1},
        {"top arrow at the bottom", 1, [](QScrollBar *b) { PulsaFlecha(b, QStyle::SC_ScrollBarSubLine); }, 2},
        {"bottom arrow at the top", 999, [](QScrollBar *b) { PulsaFlecha(b, QStyle::SC_ScrollBarAddLine); }, 998},
        {"wheel up", 5, [](QScrollBar *b) { Rueda(b, 120); }, 6},
        {"wheel down", 5, [](QScrollBar *b) { Rueda(b, -120); }, 4},
        {"Up on the bar", 5, [](QScrollBar *b) { QTest::keyClick(b, Qt::Key_Up); }, 6},
        {"Down on the bar", 5, [](QScrollBar *b) { QTest::keyClick(b, Qt::Key_Down); }, 4},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.gesto);
        // A fresh window, line edit and bar per case, so no value carries over.
        QWidget ventana;
        auto *caja = new QLineEdit(&ventana);
        QScrollBar *barra = BarraDeNumero(caja, &ventana);
        // A fixed height gives the vertical bar a known size for both arrow rectangles.
        barra->setFixedHeight(60);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        barra->setValue(caso.desde);
        caso.haz(barra);
        EXPECT_EQ(barra->value(), caso.queda);
    }
}

} // namespace
} // namespace telvimar
