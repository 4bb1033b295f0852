#include "ui/l10n/app_localizations.h"

#include "core/l10n/catalogue.h"

#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>

namespace {

std::unique_ptr<AppLocalizations> &activeTable()
{
    static std::unique_ptr<AppLocalizations> table = std::make_unique<AppLocalizationsEn>();
    return table;
}

} // namespace

const AppLocalizations &AppLocalizations::of()
{
    return *activeTable();
}

bool AppLocalizations::isArabic()
{
    return of().localeName() == QLatin1String("ar");
}

QString AppLocalizations::pick(const QString &english, const QString &arabic)
{
    return isArabic() ? arabic : english;
}

bool AppLocalizations::load(const QString &language)
{
    std::unique_ptr<AppLocalizations> table = lookupAppLocalizations(language);
    if (!table || !Catalogue::install(language))
        return false;
    activeTable() = std::move(table);
    QGuiApplication::setLayoutDirection(isArabic() ? Qt::RightToLeft : Qt::LeftToRight);
    return true;
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &language)
{
    const QString code = L10n::languageCode(language);
    if (code == QLatin1String("ar"))
        return std::make_unique<AppLocalizationsAr>();
    if (code == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    return nullptr;
}

QStringList L10n::all()
{
    return {QStringLiteral("en"), QStringLiteral("ar")};
}

QString L10n::languageCode(const QString &localeName)
{
    static const QRegularExpression separators(QStringLiteral("[-_.@]"));
    return localeName.trimmed().section(separators, 0, 0).toLower();
}

QString L10n::resolve(const QStringList &preferredLanguages)
{
    const QStringList supported = all();
    for (const QString &preferred : preferredLanguages) {
        const QString code = languageCode(preferred);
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
