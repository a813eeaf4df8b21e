#pragma once

#include <functional>
#include <string>

namespace telvimar {

// The pictures the notification icon shows: the traffic light in its three states (0 idle,
// 1 a call is starting, 2 the dial-up connection is up) and call detection switched off.
enum class ImagenIcono { Semaforo0, Semaforo1, Semaforo2, Prohibido };

// The light of a traffic-light state; a state out of range reads as idle.
ImagenIcono ImagenSemaforo(int estado);

// What the mouse did on the icon. A left click is what every tray tells of: a StatusNotifierItem
// host only of the click (its Activate), an XEmbed tray of the first click of a double click too.
enum class RatonIcono { ClicIzquierdo, BotonDerechoSoltado, Otro };

// The desktop's notification area (the system tray). The program's is Qt's tray; a test's
// records what it is asked.
class AreaNotificacion {
public:
    virtual ~AreaNotificacion() = default;

    // The desktop has a notification area to put an icon in.
    virtual bool HayArea() const = 0;
    // Each answers whether the area took the change.
    virtual bool Anade(ImagenIcono imagen, const std::string &consejo) = 0;
    virtual bool CambiaImagen(ImagenIcono imagen) = 0;
    virtual bool CambiaConsejo(const std::string &consejo) = 0;
    virtual bool Quita() = 0;

    // Told of every mouse event on the icon; set by the icon's owner.
    std::function<void(RatonIcono)> AlRaton;
};

// The program's icon in the notification area. Without an area every method returns at once.
// A change the area refuses is kept as the last result and otherwise ignored: the program goes
// on as if the icon were there.
class CTaskBar {
public:
    explicit CTaskBar(AreaNotificacion &area) : area_(area), disponible_(area.HayArea()) {}

    // Whether there was a notification area when the icon was made.
    bool Disponible() const { return disponible_; }
    // Whether the desktop has a notification area now.
    bool TieneTaskBar() const { return area_.HayArea(); }

    void AddIcon(const std::string &consejo, ImagenIcono imagen);
    void ChangeIcon(ImagenIcono imagen);
    // The tooltip becomes the text's first 63 characters.
    void ChangeMessage(const std::string &consejo);
    void DeleteIcon();

    bool UltimoResultado() const { return resultado_; }

private:
    AreaNotificacion &area_;
    bool disponible_;
    bool resultado_ = false;
};

// What a mouse event on the icon asks of the program: nothing while a modal window of the
// program is open, "Abrir Telvimar" on a left click, the icon's menu when the right button is
// released.
enum class AccionIcono { Ninguna, Abrir, Menu };
AccionIcono AccionRaton(RatonIcono raton, bool hayModalesAbiertos);

} // namespace telvimar
