#pragma once

#include <QString>
#include <QStringList>

// The translation catalogue of the interface (translations/tindrel_ar.ts,
// compiled into the program). Every visible text is written in English through
// tr() or QT_TRANSLATE_NOOP; this puts the chosen language's forms in place.
namespace Catalogue {

// The language part of a locale name: "ar_EG", "ar-SA", "ar_EG.UTF-8" all give "ar".
QString languageCode(const QString &localeName);

// The languages the interface speaks, in order of preference: "en", then "ar".
QStringList languages();

// Makes `language` ("en" or "ar"; a country part is ignored) the language of
// every translated text, with Qt's own texts (standard dialogs) to match.
// Any other language, a catalogue that cannot be loaded or a call before the
// application object exists is refused, and nothing changes.
bool install(const QString &language);

// The language installed last ("en" before any).
QString installedLanguage();

// The Arabic form of a catalogue entry, whatever language is installed; the
// English source when the catalogue has none.
QString arabic(const char *context, const char *source);

} // namespace Catalogue
