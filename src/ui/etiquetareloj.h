#pragma once

#include <QColor>
#include <QLabel>

namespace telvimar {

// The large call clock: digits in the band's colours, the font as large as the label allows.
class EtiquetaReloj : public QLabel {
    Q_OBJECT
public:
    explicit EtiquetaReloj(QWidget *parent = nullptr);

    void PonColores(const QColor &fondo, const QColor &digitos);
    QColor Fondo() const;
    QColor Digitos() const;

    // The size the window gives it, whatever font it has chosen to fit.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }

signals:
    // A click, or Enter or Space while it has the focus.
    void Pulsado();

protected:
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void paintEvent(QPaintEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

private:
    void AjustaLetra();
};

} // namespace telvimar
