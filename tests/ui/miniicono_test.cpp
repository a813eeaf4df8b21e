/*
 * Exercises the main window's notification-area icon. The window comes from the prueba::Escritorio
 * fixture, and the area records each call made on it. Tests change state through the window's
 * setters (traffic light, control enabled, minimized title, call in progress) and check the image
 * and tooltip the area received. They also fire mouse events on the area to check that it opens
 * the window or pops the icon menu, and that a modal window blocks both. Closing is checked with a
 * deferred-delete flush and a QPointer.
 */
#include "ui/escritorio.h"
#include "ui/imagenes.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace telvimar {
namespace {

using prueba::AreaGrabadora;

class MiniIcono : public prueba::Escritorio {};

TEST_F(MiniIcono, SeInstalaConElSemaforoEnReposo)
{
    // The light is set to 2 beforehand, yet installing the icon shows the resting image and resets
    // the status-bar light to ball 0.
    ventana.PonSemaforo(2);
    ventana.PonConMiniIcono(true);
    EXPECT_TRUE(ventana.ConMiniIcono());
    EXPECT_TRUE(area->visible);
    EXPECT_EQ(area->imagen, ImagenIcono::Semaforo0);
    EXPECT_EQ(area->consejo, "Telvimar");
    const QLabel *luz = ventana.findChild<QLabel *>("pnlStatus5");
    // Compared pixel by pixel at 16x16 rather than by pixmap identity.
    EXPECT_EQ(luz->pixmap().toImage(), imagenes::Bola(0).pixmap(16, 16).toImage());

    ventana.PonConMiniIcono(false);
    EXPECT_FALSE(ventana.ConMiniIcono());
    EXPECT_FALSE(area->visible);
}

TEST_F(MiniIcono, SinAreaDeNotificacionSigueSinIcono)
{
    // Raw pointer kept for checks while the unique_ptr hands ownership to otra; it is valid only
    // while otra lives.
    auto *sinArea = new AreaGrabadora;
    sinArea->hay = false;
    frmPrincipal otra{std::unique_ptr<AreaNotificacion>(sinArea)};
    otra.PonConMiniIcono(true);
    EXPECT_FALSE(otra.ConMiniIcono());
    EXPECT_TRUE(sinArea->llamadas.empty());
    // Nothing else changes: the light follows the call in the status bar alone.
    otra.PonSemaforo(1);
    otra.PonTituloMinimizado("[00:00:01]");
    EXPECT_TRUE(sinArea->llamadas.empty());
}

TEST_F(MiniIcono, ElSemaforoYElControlDeshabilitadoCambianElIcono)
{
    // Not shown yet: only the status bar changes.
    ventana.PonSemaforo(1);
    // No icon is installed yet, so the area receives no call at all.
    EXPECT_TRUE(area->llamadas.empty());

    ventana.PonConMiniIcono(true);
    for (auto [estado, imagen] : {std::pair{1, ImagenIcono::Semaforo1}, std::pair{2, ImagenIcono::Semaforo2},
                                  std::pair{0, ImagenIcono::Semaforo0}}) {
        ventana.PonSemaforo(estado);
        EXPECT_EQ(area->imagen, imagen) << estado;
    }
    // Disabling overrides the light image with Prohibido and flips the menu text between Habilitar
    // and Deshabilitar.
    ventana.PonControlHabilitado(false);
    EXPECT_EQ(area->imagen, ImagenIcono::Prohibido);
    EXPECT_EQ(Item("mnuMiniIconoDeshabilitar")->text(), "Habilitar");
    ventana.PonControlHabilitado(true);
    EXPECT_EQ(Item("mnuMiniIconoDeshabilitar")->text(), "Deshabilitar");
}

TEST_F(MiniIcono, ConsejoSigueAlTituloMinimizado)
{
    ventana.PonTituloMinimizado("[00:00:05]");
    ventana.PonConMiniIcono(true);
    // A title set before the icon exists is not picked up at install time.
    EXPECT_EQ(area->consejo, "Telvimar");
    ventana.PonTituloMinimizado("[00:00:06] Casa");
    EXPECT_EQ(area->consejo, "[00:00:06] Casa");
    EXPECT_EQ(ventana.TituloEnMiniIcono(), "[00:00:06] Casa");
    const std::string largo = "[00:00:07] [02:53]  1 0,12 METROPOLITANA Una conexión con un nombre largo";
    ventana.PonTituloMinimizado(largo);
    // Compared as QString, so the 63-character cut counts characters: the accented letter in the
    // string is one unit, not two UTF-8 bytes.
    EXPECT_EQ(QString::fromStdString(area->consejo), QString::fromStdString(largo).left(63));
}

TEST_F(MiniIcono, DobleClicAbreLaVentana)
{
    ventana.PonConMiniIcono(true);
    ASSERT_FALSE(ventana.isVisible());
    area->Raton(RatonIcono::Otro);
    EXPECT_FALSE(ventana.isVisible());
    area->Raton(RatonIcono::ClicIzquierdo);
    EXPECT_TRUE(ventana.isVisible());
    EXPECT_FALSE(ventana.isMinimized());
}

TEST_F(MiniIcono, BotonDerechoSacaSuMenu)
{
    Muestra();
    ventana.PonConMiniIcono(true);
    // Mode 1 is the dial-up one, which the ATR item must show as checked.
    ventana.PulsaModo(1);
    area->Raton(RatonIcono::BotonDerechoSoltado);
    QMenu *menu = Menu("mnuMiniIcono");
    ASSERT_TRUE(menu->isVisible());
    // "Deshabilitar" is kept up to date but never offered.
    EXPECT_EQ(Textos(menu),
              QStringList({"Abrir Telvimar", "-", "Conectar Casa", "-", "Modo", "-", "Acerca de Telvimar", "Cerrar"}));
    EXPECT_EQ(menu->defaultAction(), Item("mnuMiniIconoAbrir"));
    EXPECT_TRUE(Item("mnuMiniIconoConectar")->isEnabled());
    EXPECT_TRUE(Item("mnuMiniIconoModoATR")->isChecked());
    EXPECT_EQ(Textos(Menu("mnuMiniIconoModo")),
              QStringList({"&Acceso telefónico a redes", "&BBS", "&Manual"}));
    menu->hide();

    // During a call the item reads the button's caption, and detection cannot be switched.
    ventana.PonCaptionInicio("Desconectar");
    ventana.PonRelojEnMarcha(true);
    // With the start button disabled, both the connect item and Deshabilitar are greyed.
    ventana.HabilitaInicio(false);
    area->Raton(RatonIcono::BotonDerechoSoltado);
    EXPECT_EQ(Item("mnuMiniIconoConectar")->text(), "Desconectar Casa");
    EXPECT_FALSE(Item("mnuMiniIconoConectar")->isEnabled());
    EXPECT_FALSE(Item("mnuMiniIconoDeshabilitar")->isEnabled());
    menu->hide();
}

TEST_F(MiniIcono, RatonNoHaceNadaConUnaVentanaModalAbierta)
{
    ventana.PonConMiniIcono(true);
    // Counted by the program...
    modales = 1;
    area->Raton(RatonIcono::ClicIzquierdo);
    area->Raton(RatonIcono::BotonDerechoSoltado);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_FALSE(Menu("mnuMiniIcono")->isVisible());
    modales = 0;

    // ... or only known to Qt.
    QDialog dialogo;
    dialogo.setModal(true);
    dialogo.show();
    area->Raton(RatonIcono::BotonDerechoSoltado);
    EXPECT_FALSE(Menu("mnuMiniIcono")->isVisible());
    dialogo.hide();
    area->Raton(RatonIcono::BotonDerechoSoltado);
    EXPECT_TRUE(Menu("mnuMiniIcono")->isVisible());
    Menu("mnuMiniIcono")->hide();
}

// A tray opens the menu itself (an XEmbed tray on the right button, a desktop that draws it),
// a modal window or not: then every entry is greyed.
TEST_F(MiniIcono, ElMenuQueAbreLaBandejaConUnaVentanaModalNoOfreceNada)
{
    ventana.PonConMiniIcono(true);
    QMenu *menu = Menu("mnuMiniIcono");
    // The run with a modal comes first, so the second run also checks that the entries are
    // re-enabled once the count drops to 0.
    for (const std::int16_t abiertas : {1, 0}) {
        modales = abiertas;
        menu->popup({0, 0});
        for (const QAction *item : menu->actions())
            if (item->isVisible() && !item->isSeparator())
                EXPECT_EQ(item->isEnabled(), abiertas == 0) << item->text().toStdString() << " " << abiertas;
        menu->hide();
    }
}

TEST_F(MiniIcono, ConectarDelMenuCuentaComoModalMientrasConecta)
{
    Muestra();
    ventana.showMinimized();
    // The optional tells "the signal never came" apart from "no modal was counted".
    std::optional<bool> modalDuranteLaOrden;
    QObject::connect(&ventana, &frmPrincipal::OrdenPedida, [&](frmPrincipal::Orden orden) {
        if (orden == frmPrincipal::Orden::Conectar)
            modalDuranteLaOrden = ventana.HayModalesAbiertos();
    });
    Item("mnuMiniIconoConectar")->trigger();
    ASSERT_TRUE(modalDuranteLaOrden.has_value());
    EXPECT_TRUE(*modalDuranteLaOrden);
    // The count goes back to 0 after the order, and the minimized window is restored.
    EXPECT_EQ(modales, 0);
    EXPECT_FALSE(ventana.isMinimized());
}

TEST_F(MiniIcono, DeshabilitarPideElCambioDelControl)
{
    std::vector<bool> pedidos;
    QObject::connect(&ventana, &frmPrincipal::ControlLlamadasPedido, [&](bool habilitar) { pedidos.push_back(habilitar); });
    // Each trigger asks for the opposite of the current state, giving false and then true.
    ventana.PonControlHabilitado(true);
    Item("mnuMiniIconoDeshabilitar")->trigger();
    ventana.PonControlHabilitado(false);
    Item("mnuMiniIconoDeshabilitar")->trigger();
    EXPECT_EQ(pedidos, (std::vector<bool>{false, true}));
}

TEST_F(MiniIcono, CerrarDesdeLaVentanaSoloLaOcultaMientrasHayIcono)
{
    struct Caso {
        const char *descripcion;
        bool icono;
        bool desdeLaVentana;  // the close box, through the desktop
        bool sigueAbierta;    // hidden, still running
    };
    const Caso casos[] = {
        {"the close box with the icon hides the window", true, true, true},
        {"the icon's Cerrar ends the program", true, false, false},
        {"without the icon the close box closes", false, true, false},
    };
    for (const Caso &caso : casos) {
        // A window that closes is deleted, one that only hides lives on.
        auto *otra = new frmPrincipal(std::make_unique<AreaGrabadora>());
        // A window that really closes is scheduled for deletion, so the QPointer going null is
        // proof that it closed.
        otra->setAttribute(Qt::WA_DeleteOnClose);
        const QPointer<frmPrincipal> vigia(otra);
        otra->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(otra));
        otra->PonConMiniIcono(caso.icono);
        if (caso.desdeLaVentana) {
            // What the window system sends when the user closes the window.
            QCloseEvent cierre;
            // Sent to the QWindow, as the platform would, rather than calling close() on the
            // widget.
            QCoreApplication::sendEvent(otra->windowHandle(), &cierre);
        }
        else
            otra->findChild<QAction *>("mnuMiniIconoCerrar")->trigger();
        // Runs the pending deleteLater now, so vigia is already null if the window closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(!vigia.isNull(), caso.sigueAbierta) << caso.descripcion;
        if (vigia) {
            EXPECT_FALSE(vigia->isVisible()) << caso.descripcion;
            EXPECT_FALSE(vigia->RelojVisible()) << caso.descripcion;
            // The hidden window outlives the case, so it is deleted here.
            delete vigia;
        }
    }
}

} // namespace
} // namespace telvimar
