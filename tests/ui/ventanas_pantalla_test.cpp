// Every window of the program on a small screen: 1280 x 800 at twice the scale leaves 640 x 400
// to lay windows out in, a 1024 x 600 netbook its whole screen less a panel.

#include "ui/frmPrincipal.h"
#include "ui/ventanas.h"
#include "ui/ventanas_programa.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace telvimar {
namespace {

struct Pantalla {
    const char *nombre;
    QRect disponible;
};

// 1280 x 800 at 2x, and 1024 x 600 under a 24-pixel top panel.
const Pantalla kPantallas[] = {{"640x400", QRect(0, 0, 640, 400)}, {"1024x600", QRect(0, 24, 1024, 576)}};

class Ventanas : public prueba::VentanasPrograma {
protected:
    static bool EnZonaDesplazable(const QWidget *control)
    {
        for (const QWidget *w = control->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<const QScrollArea *>(w))
                return true;
        return false;
    }

    // Opens the window as the program does (laid out at its own size, then placed over the main
    // window) on a screen with `disponible` free, and checks that it is wholly on it with its
    // buttons in sight: those that close it always, others unless they scroll with the content.
    static void CompruebaEn(QWidget &ventana, const Pantalla &pantalla)
    {
        SCOPED_TRACE(pantalla.nombre);
        QWidget principal;
        principal.setGeometry(QRect(pantalla.disponible.topLeft() + QPoint(40, 60), QSize(268, 220)));
        principal.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
        ventana.ensurePolished();
        ventana.adjustSize();
        CentraVentana(&ventana, &principal, pantalla.disponible);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        QApplication::processEvents();
        const QRect marco = ventana.frameGeometry();
        EXPECT_TRUE(pantalla.disponible.contains(marco))
            << "window at " << marco.x() << "," << marco.y() << " " << marco.width() << "x" << marco.height();
        // A body that scrolls is as wide as the screen allows, and only scrolls sideways when
        // it needs more.
        for (const QScrollArea *zona : ventana.findChildren<QScrollArea *>(QStringLiteral("zonaDesplazable"))) {
            if (zona->horizontalScrollBar()->isVisible()) {
                EXPECT_GT(zona->widget()->minimumSizeHint().width() + zona->verticalScrollBar()->width(),
                          pantalla.disponible.width() - (marco.width() - ventana.width()));
            }
        }
        for (QPushButton *boton : ventana.findChildren<QPushButton *>()) {
            if (!boton->isVisibleTo(&ventana))
                continue;
            const QString texto = boton->text().remove(QLatin1Char('&'));
            const bool cierra = qobject_cast<QDialogButtonBox *>(boton->parentWidget()) ||
                                QStringList{"Aceptar", "Cancelar", "Cerrar", "Close"}.contains(texto);
            if (!cierra && EnZonaDesplazable(boton))
                continue;
            EXPECT_FALSE(EnZonaDesplazable(boton)) << texto.toStdString();
            EXPECT_EQ(boton->visibleRegion(), QRegion(boton->rect())) << texto.toStdString() << " cut short";
        }
    }
};

TEST_F(Ventanas, CabeEnUnaPantallaPequenaConSusBotonesALaVista)
{
    const std::vector<Caso> casos = Casos();
    for (const Pantalla &pantalla : kPantallas)
        for (const Caso &caso : casos) {
            SCOPED_TRACE(caso.nombre);
            CompruebaEn(*caso.crea(), pantalla);
        }
}

// The main window at the size stored on a larger screen, with its list of connections or
// without it (its height then fixed), keeps its status bar on the screen.
TEST_F(Ventanas, LaPrincipalGuardadaEnUnaPantallaMayorCabeConSuBarraDeEstado)
{
    for (const Pantalla &pantalla : kPantallas)
        for (const bool conLista : {true, false}) {
            SCOPED_TRACE(conLista ? "with the list" : "without the list");
            frmPrincipal ventana;
            ventana.PonVerBarraEstado(true);
            ventana.PonVerInformacionConexion(conLista);
            ventana.ColocaVentana(0, 0, 16000, 10500);
            CompruebaEn(ventana, pantalla);
            const QStatusBar *barra = ventana.statusBar();
            EXPECT_EQ(barra->visibleRegion(), QRegion(barra->rect()));
        }
}

} // namespace
} // namespace telvimar
