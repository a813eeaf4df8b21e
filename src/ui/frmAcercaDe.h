#pragma once

#include <QDialog>

#include <functional>
#include <string>

namespace telvimar {

// Text 201 with the program's version: "Telvimar Versión 2.50 (Revisión 453) para Linux (64 bits)".
std::string LineaVersion(int mayor, int menor, int revision, int bits);

// The About box. A click on the logo opens the system information through `infoSistema`.
class frmAcercaDe final : public QDialog {
    Q_OBJECT
public:
    explicit frmAcercaDe(std::function<void(QWidget *sobre)> infoSistema, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    std::function<void(QWidget *)> infoSistema_;
    QWidget *imgTelvimar_ = nullptr;
};

} // namespace telvimar
