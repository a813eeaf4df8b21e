#pragma once

#include "desktop/ayuda.h"
#include "desktop/barra_flotante.h"

#include <QPoint>
#include <QWidget>

#include <optional>
#include <string_view>
#include <vector>

class QLabel;
class QFrame;

namespace telvimar {

class EtiquetaReloj;

// The small bar that stands in for the minimised main window during a call: the call clock on
// the left and the status panels the settings choose on the right. It floats above the
// desktop without a caption and is moved by dragging it anywhere. It knows nothing of the
// call: the main window fills it and answers what it asks for.
class frmBarraFlotante final : public QWidget {
    Q_OBJECT
public:
    // The number of the bar's help topic.
    static constexpr int kContextoAyuda = kAyudaBarraFlotante;

    // Made with these panels, in this order, at that place of the desktop.
    frmBarraFlotante(const std::vector<PanelBarra> &paneles, PuntoPantalla posicion);

    EtiquetaReloj *Reloj() const { return lblReloj_; }

    bool TienePanel(std::string_view clave) const;
    // A panel that is not there is left out silently.
    void PonPanel(std::string_view clave, const QString &texto);
    QString TextoPanel(std::string_view clave) const;
    // The light's picture, and what a screen reader says of it.
    void PonBola(const QPixmap &imagen, const QString &nombre);

    // The panels that grow with their text take their new widths, and the bar its size.
    void ActualizaSize();

    bool SiempreVisible() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    void PonSiempreVisible(bool siempre);

signals:
    // The right button released over the bar, or the Menu key or Shift+F10, at that point of the desktop.
    void MenuPedido(const QPoint &donde);
    // A double click on the clock, or Enter.
    void RestaurarPedido();
    // A double click on the panels: the bar's help topic (F1 is the program's, as in every window).
    void AyudaPedida(int contexto);
    void Movida(const QPoint &posicion);

protected:
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseMoveEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;
    void moveEvent(QMoveEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;

private:
    struct Panel {
        PanelBarra datos;
        QLabel *etiqueta;
    };
    const Panel *Busca(std::string_view clave) const;
    void ActualizaPnlStatus();

    EtiquetaReloj *lblReloj_;
    QFrame *pnlStatus_;
    std::vector<Panel> paneles_;

    // Dragging: where the button went down, in the bar, and whether the desktop moves it.
    std::optional<QPoint> agarre_;
    bool movidaPorSistema_ = false;
};

} // namespace telvimar
