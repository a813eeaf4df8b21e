/*
 * Builds the pppd paths from the environment and the installed program, and places the absolute
 * paths a peer file names under the chosen root.
 */
#include "dialup/rutaspppd.h"

#include <QStandardPaths>

#include <cstdlib>

namespace telvimar {

RutasPppd RutasPppd::DelSistema()
{
    RutasPppd r;
    // An empty TELVIMAR_PPP_RAIZ counts as unset, so the root stays "/".
    if (const char *raiz = std::getenv("TELVIMAR_PPP_RAIZ"); raiz && *raiz)
        r.raiz = raiz;
    // pppd lives in /usr/sbin, which a user's PATH often leaves out.
    QString programa = QStandardPaths::findExecutable(QStringLiteral("pppd"));
    // When PATH lacks pppd, only the system folders are searched; if neither finds it, programa
    // stays empty.
    if (programa.isEmpty())
        programa = QStandardPaths::findExecutable(QStringLiteral("pppd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    r.programa = programa.toStdString();
    return r;
}

std::filesystem::path RutasPppd::EnRaiz(const std::filesystem::path &ruta) const
{
    // Example: with raiz /tmp/r, /etc/chatscripts/x becomes /tmp/r/etc/chatscripts/x; a relative
    // path comes back unchanged.
    return ruta.is_absolute() ? raiz / ruta.relative_path() : ruta;
}

} // namespace telvimar
