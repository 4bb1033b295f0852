/*
 * Installs the interface language through the Catalogue and picks it from the system's wishes:
 * systemPreferredLanguages gathers candidates, resolve takes the first one supported, and load
 * installs it and sets the layout direction.
 */
#include "ui/l10n/app_localizations.h"

#include "core/l10n/catalogue.h"

#include <QGuiApplication>
#include <QLocale>

QString AppLocalizations::localeName()
{
    return Catalogue::installedLanguage();
}

bool AppLocalizations::isArabic()
{
    return localeName() == QLatin1String("ar");
}

bool AppLocalizations::load(const QString &language)
{
    if (!Catalogue::install(language))
        return false;
    // Asked after the install, so the direction follows the language Catalogue now reports, not
    // the raw argument.
    QGuiApplication::setLayoutDirection(isArabic() ? Qt::RightToLeft : Qt::LeftToRight);
    return true;
}

QStringList L10n::all()
{
    return Catalogue::languages();
}

QString L10n::resolve(const QStringList &preferredLanguages)
{
    const QStringList supported = all();
    for (const QString &preferred : preferredLanguages) {
        const QString code = Catalogue::languageCode(preferred);
        if (supported.contains(code))
            return code;
    }
    return supported.first();
}

QStringList L10n::systemPreferredLanguages()
{
    QStringList languages;
    const QString fromEnvironment = qEnvironmentVariable("LANGUAGE");
    for (const QString &language : fromEnvironment.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        languages << language;
    languages << QLocale::system().uiLanguages();
    return languages;
}
