#pragma once

#include "apoyo/area_grabadora.h"
#include "config/configuracion.h"
#include "ui/frmBarraFlotante.h"
#include "ui/frmPrincipal.h"
#include "ui/imprime_qt.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace telvimar::prueba {

// The window minimised by the user, and what follows from it.
inline void Minimiza(QWidget &ventana)
{
    ventana.showMinimized();
    QApplication::processEvents();
    QApplication::processEvents();
}

// The main window on settings of the test's own, with one dial-up connection, "Casa", selected.
inline void PreparaVentanaConCasa(frmPrincipal &ventana, Configuracion &cfg, std::int16_t &modales)
{
    ventana.UsaConfiguracion(cfg);
    ventana.UsaModalesAbiertos(modales);
    FilasConexiones filas;
    filas.conexiones = {{"Casa", 4, false, {"      1,00", "0:05:00", "2", "04/02/1998 13:00:00", "NORMAL", ""}}};
    ventana.ActualizaListaConexiones(filas, "Casa");
    ventana.PonCaptionInicio("Conectar");
    ventana.HabilitaInicio(true);
}

// That window over a recording notification area.
class Escritorio : public ::testing::Test {
protected:
    Escritorio() : area(new AreaGrabadora), ventana{std::unique_ptr<AreaNotificacion>(area)}
    {
        PreparaVentanaConCasa(ventana, cfg, modales);
    }

    void Muestra()
    {
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    void Minimiza() { prueba::Minimiza(ventana); }

    // The menu as the user sees it: "-" for a separator.
    static QStringList Textos(const QMenu *menu)
    {
        QStringList textos;
        for (const QAction *item : menu->actions())
            if (item->isVisible())
                textos << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return textos;
    }
    QAction *Item(const char *nombre) const
    {
        QAction *item = ventana.findChild<QAction *>(nombre);
        EXPECT_NE(item, nullptr) << nombre;
        return item;
    }
    QMenu *Menu(const char *nombre) const
    {
        QMenu *menu = ventana.findChild<QMenu *>(nombre);
        EXPECT_NE(menu, nullptr) << nombre;
        return menu;
    }
    QString PanelBarra(const char *clave) const
    {
        return ventana.Barra() ? ventana.Barra()->TextoPanel(clave) : QStringLiteral("<sin barra>");
    }
    bool TienePanel(const char *clave) const { return ventana.Barra() && ventana.Barra()->TienePanel(clave); }

    AreaGrabadora *area;  // owned by the window
    Configuracion cfg;
    std::int16_t modales = 0;
    frmPrincipal ventana;
};

} // namespace telvimar::prueba
