#include "ui/frmSplash.h"

#include "config/configuracion.h"
#include "ui/imagenes.h"
#include "ui/ventanas.h"

#include <QLabel>

namespace telvimar {

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("frmSplash");
    setFixedSize(Pixeles(7545), Pixeles(4500));
    setBackgroundRole(QPalette::Window);
    setEnabled(false);
    auto *imagen = new QLabel(this);
    imagen->setObjectName("imgSplash");
    imagen->setScaledContents(true);
    imagen->setGeometry(rect());
    imagen->setPixmap(imagenes::Presentacion(size()));
    CentraVentana(this);
}

} // namespace telvimar
