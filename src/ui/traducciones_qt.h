#pragma once

class QCoreApplication;
class QTranslator;

namespace telvimar {

// Qt's own texts (the standard dialogs, the text fields' menu) in the user's language: the
// language of the locale named by LC_ALL, else LC_MESSAGES, else LANG, as the system reads them.
// The translation installed, owned by `app`; null when C, POSIX, an unset locale or a language
// Qt has no translation for leave Qt's own English.
QTranslator *CargaTraduccionesQt(QCoreApplication &app);

} // namespace telvimar
