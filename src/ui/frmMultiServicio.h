#pragma once

#include "line/servicios_linea.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QLabel;

namespace telvimar {

class CursorEspera;

// "Espere un momento, por favor": which line-service code is being dialed. Shown without
// waiting, and kept hidden while a modal window of the program is open.
class frmMultiServicio final : public QDialog, public VentanaEspera {
    Q_OBJECT
public:
    explicit frmMultiServicio(const std::int16_t &modalesAbiertos, QWidget *parent = nullptr);
    ~frmMultiServicio() override;

    void MuestraEspera(const std::string &texto) override;
    void CierraEspera() override;

    QLabel *lblOperacion() const { return lblOperacion_; }

private:
    const std::int16_t &modalesAbiertos_;
    QLabel *lblOperacion_ = nullptr;
    std::optional<CursorEspera> cursor_;
};

} // namespace telvimar
