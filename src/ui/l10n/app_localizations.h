#pragma once

#include <QString>
#include <QStringList>

// The language of the user interface: chosen once at start from the system's
// preferred languages and never switched inside the application. Screens
// write their texts through tr(); load() puts the catalogue of the chosen
// language in place and lays the application out to match.
class AppLocalizations {
public:
    // The language in use: "en" until load() chose another.
    static QString localeName();
    static bool isArabic();

    // Makes `language` ("en" or "ar"; a country part is ignored) the language
    // of the interface and lays the application out right to left for Arabic.
    // Any other language is refused and nothing changes.
    static bool load(const QString &language);
};

namespace L10n {

// The supported languages, in order of preference: "en", then "ar".
QStringList all();

// The first preferred language that is supported, by its language part;
// "en" when none is.
QString resolve(const QStringList &preferredLanguages);

// What the system prefers, most preferred first: the LANGUAGE variable
// (colon separated), then the system locale's languages (LC_ALL, LANG, ...).
QStringList systemPreferredLanguages();

} // namespace L10n
