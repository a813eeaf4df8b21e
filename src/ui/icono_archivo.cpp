#include "ui/icono_archivo.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace telvimar {

QIcon IconoArchivo(const std::string &ruta)
{
    const QFileInfo archivo(QString::fromStdString(ruta));
    if (ruta.empty() || !archivo.exists())
        return {};
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(archivo);
    QIcon icono = QIcon::fromTheme(tipo.iconName(), QIcon::fromTheme(tipo.genericIconName()));
    // A theme without that kind's icon: the style's own for a file.
    return icono.isNull() ? QFileIconProvider().icon(archivo) : icono;
}

} // namespace telvimar
