#include "ui/frmSplash.h"

#include "config/configuracion.h"
#include "ui/imagenes.h"
#include "ui/ventanas.h"

#include <QLabel>

namespace telvimar {

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName("frmSplash");
    setFixedSize(Pixeles(7545), Pixeles(4500));
    setBackgroundRole(QPalette::Window);
    // No input, yet not disabled: a disabled label draws its picture greyed out.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    auto *imagen = new QLabel(this);
    imagen->setObjectName("imgSplash");
    imagen->setScaledContents(true);
    imagen->setGeometry(rect());
    imagen->setPixmap(imagenes::Presentacion(size()));
    CentraVentana(this);
}

} // namespace telvimar
