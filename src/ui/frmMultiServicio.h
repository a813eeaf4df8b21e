#pragma once

#include "line/servicios_linea.h"
#include "ui/cursor_espera.h"

#include <QDialog>

#include <optional>

class QLabel;

namespace telvimar {

// "Espere un momento, por favor": which line-service code is being dialed. Shown without
// waiting, and kept hidden while a modal window of the program is on screen (the logon dialog
// that dials has left it already).
class frmMultiServicio final : public QDialog, public VentanaEspera {
    Q_OBJECT
public:
    explicit frmMultiServicio(QWidget *parent = nullptr);
    ~frmMultiServicio() override;

    void MuestraEspera(const std::string &texto) override;
    void CierraEspera() override;

    QLabel *lblOperacion() const { return lblOperacion_; }

private:
    QLabel *lblOperacion_ = nullptr;
    std::optional<CursorEspera> cursor_;
};

} // namespace telvimar
