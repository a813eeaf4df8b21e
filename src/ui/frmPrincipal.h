#pragma once

#include <QMainWindow>

namespace telvimar {

// The program's main window.
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget *parent = nullptr);
};

} // namespace telvimar
