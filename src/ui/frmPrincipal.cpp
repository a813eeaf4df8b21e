#include "ui/frmPrincipal.h"

namespace telvimar {

frmPrincipal::frmPrincipal(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName("frmPrincipal");
    setWindowTitle("Telvimar");
    resize(4020 / 15 * 2, 3300 / 15);
}

} // namespace telvimar
