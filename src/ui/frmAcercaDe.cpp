#include "ui/frmAcercaDe.h"

#include "config/configuracion.h"
#include "ui/imagenes.h"
#include "ui/textos_qt.h"
#include "version.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <cstdio>

namespace telvimar {

namespace {

constexpr int kTextoTitulo = 200;
constexpr int kTextoProducto = 201;

QLabel *Linea(const QString &texto, const char *nombre, QWidget *padre)
{
    auto *linea = new QLabel(texto, padre);
    linea->setObjectName(nombre);
    linea->setWordWrap(true);
    linea->setAlignment(Qt::AlignHCenter);
    return linea;
}

} // namespace

std::string LineaVersion(int mayor, int menor, int revision, int bits)
{
    char version[32];
    // The minor number is padded to two digits: 2 and 5 give "2.05", 2 and 50 give "2.50"; the
    // result replaces |1 in text 201, with the revision for |2 and the bits for |3.
    std::snprintf(version, sizeof version, "%d.%02d", mayor, menor);
    return TextoRecurso(kTextoProducto, {{"|1", version}, {"|2", revision}, {"|3", bits}});
}

frmAcercaDe::frmAcercaDe(std::function<void(QWidget *)> infoSistema, QWidget *parent)
    : QDialog(parent), infoSistema_(std::move(infoSistema))
{
    setObjectName(QStringLiteral("frmAcercaDe"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(TextoQt(kTextoTitulo));

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgTelvimar"));
    logo->setPixmap(imagenes::Programa().pixmap(96, 96));
    logo->setAlignment(Qt::AlignCenter);
    logo->setCursor(Qt::PointingHandCursor);
    logo->setToolTip(QStringLiteral("Información del sistema"));
    logo->installEventFilter(this);
    imgTelvimar_ = logo;

    // Pointer size in bits, 8 times sizeof(void *): 64 on a 64-bit build.
    auto *producto = Linea(Qs(LineaVersion(version::kMayor, version::kMenor, version::kRevision,
                                           static_cast<int>(sizeof(void *) * 8))),
                           "lblProductName", this);
    QFont negrita = producto->font();
    negrita.setBold(true);
    producto->setFont(negrita);
    auto *copyright = Linea(QString::fromUtf8(version::kCopyright), "lblCopyright", this);
    auto *licencia = Linea(QStringLiteral("Este programa es software libre, con la licencia %1: puede "
                                          "redistribuirlo y modificarlo según sus términos. Se ofrece SIN "
                                          "NINGUNA GARANTÍA.")
                               .arg(QString::fromUtf8(version::kLicencia)),
                           "lblLicencia", this);
    auto *enlace = Linea(QStringLiteral("<a href=\"#\">Información del sistema...</a>"), "lblInfoSistema", this);
    // An empty infoSistema_ leaves both the link and the logo doing nothing.
    connect(enlace, &QLabel::linkActivated, this, [this] {
        if (infoSistema_)
            infoSistema_(this);
    });

    auto *cmdAceptar = new QPushButton(TextoQt(230), this);
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    // Default button, so Enter accepts the dialog.
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto *capa = new QVBoxLayout(this);
    capa->addWidget(logo);
    capa->addWidget(producto);
    capa->addSpacing(8);
    capa->addWidget(copyright);
    capa->addWidget(licencia);
    capa->addStretch();
    capa->addWidget(enlace);
    auto *fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(cmdAceptar);
    capa->addLayout(fila);
    // 5325 x 5070 twips, as a fixed dialog.
    setFixedSize(QSize(Pixeles(5325), Pixeles(5070)).expandedTo(sizeHint()));
}

bool frmAcercaDe::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only a left-button release on the logo is taken, and it is then consumed; every other event
    // goes on to QDialog.
    if (objeto == imgTelvimar_ && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        if (infoSistema_)
            infoSistema_(this);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace telvimar
