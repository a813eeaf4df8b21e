#pragma once

#include <QWidget>

namespace telvimar {

// The picture shown while the program starts: no border, no taskbar button, no input,
// centred on the screen.
class frmSplash final : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
};

} // namespace telvimar
