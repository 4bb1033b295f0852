#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The text table of the user interface. Every visible text has an English and
// an Arabic form; the language is chosen once at start from the system's
// preferred languages and never switched inside the application.
//
// Screens with many texts of their own write them next to their use with
// pick("English", "عربي"); texts that several screens share live here.
class AppLocalizations {
public:
    virtual ~AppLocalizations() = default;

    // The active table (English until load() chose another).
    static const AppLocalizations &of();
    static bool isArabic();
    // The form of the active language.
    static QString pick(const QString &english, const QString &arabic);

    // Makes the table of `language` ("en" or "ar"; a country part is ignored)
    // the active one and lays the application out right to left for Arabic.
    // Any other language is refused and nothing changes.
    static bool load(const QString &language);

    virtual QString localeName() const = 0;

    virtual QString title() const = 0;
    virtual QString category() const = 0;
    virtual QString price() const = 0;
    virtual QString cost() const = 0;

    // Confirmations.
    virtual QString yes() const = 0;
    virtual QString no() const = 0;

    // The password prompt that guards destructive actions.
    virtual QString enterPassword() const = 0;
    virtual QString adminPassword() const = 0;
    virtual QString cancel() const = 0;
    virtual QString done() const = 0;
    virtual QString enterValidPassword() const = 0;
};

class AppLocalizationsEn final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("en"); }
    QString title() const override { return QStringLiteral("Tindrel"); }
    QString category() const override { return QStringLiteral("Category"); }
    QString price() const override { return QStringLiteral("Price"); }
    QString cost() const override { return QStringLiteral("Cost"); }
    QString yes() const override { return QStringLiteral("YES"); }
    QString no() const override { return QStringLiteral("NO"); }
    QString enterPassword() const override { return QStringLiteral("ENTER PASSWORD"); }
    QString adminPassword() const override { return QStringLiteral("Admin password"); }
    QString cancel() const override { return QStringLiteral("CANCEL"); }
    QString done() const override { return QStringLiteral("DONE"); }
    QString enterValidPassword() const override { return QStringLiteral("Enter valid password"); }
};

class AppLocalizationsAr final : public AppLocalizations {
public:
    QString localeName() const override { return QStringLiteral("ar"); }
    QString title() const override { return QStringLiteral("التندرل"); }
    QString category() const override { return QStringLiteral("فئة"); }
    QString price() const override { return QStringLiteral("سعر"); }
    QString cost() const override { return QStringLiteral("كلفة"); }
    QString yes() const override { return QStringLiteral("نعم"); }
    QString no() const override { return QStringLiteral("لا"); }
    QString enterPassword() const override { return QStringLiteral("أدخل كلمة المرور"); }
    QString adminPassword() const override { return QStringLiteral("كلمة سر المشرف"); }
    QString cancel() const override { return QStringLiteral("إلغاء"); }
    QString done() const override { return QStringLiteral("انتهى"); }
    QString enterValidPassword() const override { return QStringLiteral("أدخل كلمة مرور صالحة"); }
};

// A new table for "en" or "ar" (country part ignored); nullptr for any other language.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &language);

namespace L10n {

// The supported languages, in order of preference: "en", then "ar".
QStringList all();

// The language part of a locale name: "ar_EG", "ar-SA", "ar_EG.UTF-8" all give "ar".
QString languageCode(const QString &localeName);

// The first preferred language that is supported, by its language part;
// "en" when none is.
QString resolve(const QStringList &preferredLanguages);

// What the system prefers, most preferred first: the LANGUAGE variable
// (colon separated), then the system locale's languages (LC_ALL, LANG, ...).
QStringList systemPreferredLanguages();

} // namespace L10n
