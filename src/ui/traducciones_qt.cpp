#include "ui/traducciones_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace telvimar {

namespace {

QString LocaleDeMensajes()
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const QString valor = qEnvironmentVariable(variable); !valor.isEmpty())
            return valor;
    return {};
}

} // namespace

QTranslator *CargaTraduccionesQt(QCoreApplication &app)
{
    // "es_ES.UTF-8" and "de_DE@euro" name their language before the dot or the at sign.
    const QString nombre = LocaleDeMensajes().section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (nombre.isEmpty() || nombre == QLatin1String("C") || nombre == QLatin1String("POSIX"))
        return nullptr;
    auto *traduccion = new QTranslator(&app);
    // Only Qt's base catalogue (widgets, standard dialogs, printing): "qt" would also load
    // modules the program does not use, such as multimedia.
    if (!traduccion->load(QLocale(nombre), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduccion;
        return nullptr;
    }
    QCoreApplication::installTranslator(traduccion);
    return traduccion;
}

} // namespace telvimar
