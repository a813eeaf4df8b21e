#pragma once

#include "dialup/marcado.h"
#include "platform/backendatr.h"
#include "ui/cursor_espera.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace telvimar {

struct Contexto;
class MonitorRAS;

// "Conectando con": follows a dial of the program's own, polling its state every 500 ms, until
// it is connected, fails (the line is hung up and the user told why) or the user cancels it.
// The window closes by itself in every case; its close box cancels.
class frmConectando final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kIntervaloMs = 500;

    frmConectando(Contexto &ctx, MonitorRAS &monitor, const GanchosMarcado &ganchos, HandleRAS handle,
                  QWidget *parent = nullptr);

    // The list of the states passed, shown below the buttons.
    bool ConDetalles() const { return conDetalles_; }
    void ConDetalles(bool conDetalles);

    void cmdCancelar_Click();
    // One tick of Timer1.
    void Timer1_Timer();

    // The picture shown, by its resource number.
    int IconoActual() const { return icono_; }
    bool Timer1Activo() const;
    QLabel *lblEstado() const { return lblEstado_; }
    QListWidget *lstEstado() const { return lstEstado_; }
    QPushButton *cmdCancelar() const { return cmdCancelar_; }
    QPushButton *cmdDetalles() const { return cmdDetalles_; }

public slots:
    // Esc and the close box cancel the dial; the window closes at the next tick.
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void PonIcono(int numero);
    void MuestraEstado(const std::string &texto);
    // The dial ended in the service's code `codigo`: the call stops, the line is hung up and
    // the user told why. `sinEstado`: the dial's state could no longer be read.
    void Falla(std::uint32_t codigo, bool sinEstado);
    // The dial failed or was cancelled.
    void OlvidaMarcada();
    void Descarga();

    Contexto &ctx_;
    MonitorRAS &monitor_;
    const GanchosMarcado &ganchos_;
    HandleRAS handle_;

    bool conDetalles_ = false;
    bool cancelado_ = false;
    bool activada_ = false;
    // The busy pointer from the dial's start until the window goes.
    std::optional<CursorEspera> cursor_;
    std::int64_t ultimoEstadoFallo_ = -1;
    std::uint32_t ultimoEstado_ = 0;
    // What the last status read left, as the service's record keeps it after a failed read.
    std::uint32_t estadoLeido_ = 0;
    AnimacionMarcado animacion_;
    int icono_ = 0;

    QLabel *imgIcono_ = nullptr;
    QLabel *lblEstado_ = nullptr;
    QPushButton *cmdCancelar_ = nullptr;
    QPushButton *cmdDetalles_ = nullptr;
    QFrame *linSeparadora_ = nullptr;
    QListWidget *lstEstado_ = nullptr;
    QTimer *Timer1_ = nullptr;
};

} // namespace telvimar
