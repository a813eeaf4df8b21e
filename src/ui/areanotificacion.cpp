/*
 * Wraps a Qt system tray icon that is first created by Anade. It maps the program's image values
 * to icons, and the tray's activations to RatonIcono values passed to the AlRaton callback.
 * CambiaImagen and CambiaConsejo act only on an icon that already exists. Quita hides the icon
 * without destroying it, so a later Anade shows the same icon again.
 */
#include "ui/areanotificacion.h"

#include "ui/imagenes.h"

#include <QMenu>

namespace telvimar {

namespace {

QIcon Imagen(ImagenIcono imagen)
{
    switch (imagen) {
    case ImagenIcono::Semaforo1:
        return imagenes::Semaforo(1);
    case ImagenIcono::Semaforo2:
        return imagenes::Semaforo(2);
    case ImagenIcono::Prohibido:
        return imagenes::Prohibido();
    // Any image not listed above gets Semaforo(0).
    default:
        return imagenes::Semaforo(0);
    }
}

} // namespace

AreaNotificacionQt::AreaNotificacionQt(std::function<QMenu *()> menu, QObject *parent)
    : QObject(parent), menu_(std::move(menu))
{
}

QSystemTrayIcon &AreaNotificacionQt::Icono()
{
    if (icono_)
        return *icono_;
    icono_ = new QSystemTrayIcon(this);
    // The menu factory runs only once, when the icon is first made.
    icono_->setContextMenu(menu_());
    connect(icono_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason razon) {
        // When no AlRaton handler is set, activations are ignored.
        if (!AlRaton)
            return;
        switch (razon) {
        // The only click a StatusNotifierItem host tells of. An XEmbed tray tells of a double
        // click after its first click, which has opened the window already.
        case QSystemTrayIcon::Trigger:
            AlRaton(RatonIcono::ClicIzquierdo);
            break;
        case QSystemTrayIcon::Context:
            AlRaton(RatonIcono::BotonDerechoSoltado);
            break;
        default:
            AlRaton(RatonIcono::Otro);
            break;
        }
    });
    return *icono_;
}

bool AreaNotificacionQt::HayArea() const { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool AreaNotificacionQt::Anade(ImagenIcono imagen, const std::string &consejo)
{
    QSystemTrayIcon &icono = Icono();
    icono.setIcon(Imagen(imagen));
    icono.setToolTip(QString::fromStdString(consejo));
    icono.show();
    // The result tells whether show left the icon visible.
    return icono.isVisible();
}

bool AreaNotificacionQt::CambiaImagen(ImagenIcono imagen)
{
    // Returns false until Anade has made the icon.
    if (!icono_)
        return false;
    icono_->setIcon(Imagen(imagen));
    return icono_->isVisible();
}

bool AreaNotificacionQt::CambiaConsejo(const std::string &consejo)
{
    if (!icono_)
        return false;
    icono_->setToolTip(QString::fromStdString(consejo));
    return icono_->isVisible();
}

bool AreaNotificacionQt::Quita()
{
    if (icono_)
        icono_->hide();
    return true;
}

} // namespace telvimar
