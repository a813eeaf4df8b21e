#pragma once

#include "desktop/mini_icono.h"

#include <QSystemTrayIcon>

#include <functional>

class QMenu;

namespace telvimar {

// The notification area of the desktop through Qt's tray icon: the StatusNotifierItem host of
// the session, or an XEmbed tray on X11.
class AreaNotificacionQt final : public QObject, public AreaNotificacion {
    Q_OBJECT
public:
    // `menu` gives the icon's menu when the icon is first shown: handed to the tray, a
    // StatusNotifierItem host draws it beside the icon and an XEmbed tray pops it up itself.
    explicit AreaNotificacionQt(std::function<QMenu *()> menu, QObject *parent = nullptr);

    bool HayArea() const override;
    bool Anade(ImagenIcono imagen, const std::string &consejo) override;
    bool CambiaImagen(ImagenIcono imagen) override;
    bool CambiaConsejo(const std::string &consejo) override;
    bool Quita() override;

private:
    QSystemTrayIcon &Icono();

    std::function<QMenu *()> menu_;

    // Made with the first icon: most runs never show one, and start-up need not pay for it.
    QSystemTrayIcon *icono_ = nullptr;
};

} // namespace telvimar
