#pragma once

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QLineEdit;

namespace telvimar {

class Connection;

// "Información de la Conexión": the device, state and network addresses of an active dial-up
// connection, and its speed when the system told it.
class frmInfoConexion final : public QDialog {
    Q_OBJECT
public:
    // The boxes from the top.
    enum Caja { Dispositivo, TipoDispositivo, EstadoConexion, EstacionTrabajo, DireccionIP, DireccionIPX, LANA,
                VelocidadTransmision };

    frmInfoConexion(const Connection &conexion, const std::string &velocidad, QWidget *parent = nullptr);

    QLineEdit *Texto(Caja caja) const { return cajas_[caja]; }
    // The speed's row is shown only when the speed is known.
    bool MuestraVelocidad() const;

private:
    std::array<QLineEdit *, 8> cajas_{};
};

} // namespace telvimar
