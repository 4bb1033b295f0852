/*
 * Installs the interface catalogue and Qt's own texts as a pair held in one function-local state,
 * replacing both together on each change. Arabic forms come on demand from a separate translator
 * that is never installed. install refuses to run before the QCoreApplication exists.
 */
#include "core/l10n/catalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

#include <memory>

namespace {

constexpr const char *catalogueFolder = ":/i18n";
constexpr const char *catalogueName = "tindrel";

// The translators now installed, both null for English, which shows the source texts.
struct Installed {
    QString language = QStringLiteral("en");
    std::unique_ptr<QTranslator> own;
    std::unique_ptr<QTranslator> qt;
};

Installed &installed()
{
    static Installed state;
    return state;
}

// Looks for "tindrel_<language>" in the compiled-in resource folder.
bool loadCatalogue(QTranslator &translator, const QString &language)
{
    return translator.load(QString::fromLatin1(catalogueName) + QLatin1Char('_') + language,
                           QString::fromLatin1(catalogueFolder));
}

} // namespace

QString Catalogue::languageCode(const QString &localeName)
{
    static const QRegularExpression separators(QStringLiteral("[-_.@]"));
    // Example: " AR_eg.UTF-8 " is trimmed, cut before the first of - _ . @ to "AR", then
    // lowercased to "ar".
    return localeName.trimmed().section(separators, 0, 0).toLower();
}

QStringList Catalogue::languages()
{
    return {QStringLiteral("en"), QStringLiteral("ar")};
}

bool Catalogue::install(const QString &language)
{
    const QString code = languageCode(language);
    if (!languages().contains(code) || !QCoreApplication::instance())
        return false;

    std::unique_ptr<QTranslator> own;
    std::unique_ptr<QTranslator> qt;
    // English needs no translator. Both stay null, so installing it only removes the previous
    // pair.
    if (code != QLatin1String("en")) {
        own = std::make_unique<QTranslator>();
        // Loading comes before any change to the installed state, so a failure leaves the current
        // language in place.
        if (!loadCatalogue(*own, code))
            return false;
        // Qt's own texts are a courtesy: without them the standard dialogs stay English.
        qt = std::make_unique<QTranslator>();
        if (!qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            qt.reset();
    }

    Installed &state = installed();
    if (state.own)
        QCoreApplication::removeTranslator(state.own.get());
    if (state.qt)
        QCoreApplication::removeTranslator(state.qt.get());
    // The old translators are removed from the application before the assignment destroys them.
    state.own = std::move(own);
    state.qt = std::move(qt);
    // Qt searches the translator installed last first, so the application's catalogue goes in
    // after qtbase and takes precedence.
    if (state.qt)
        QCoreApplication::installTranslator(state.qt.get());
    if (state.own)
        QCoreApplication::installTranslator(state.own.get());
    state.language = code;
    return true;
}

QString Catalogue::installedLanguage()
{
    return installed().language;
}

QString Catalogue::arabic(const char *context, const char *source)
{
    // Built on the first call and never deleted or installed, so it does not change the interface
    // language. If loading fails it stays empty and every call gives the source.
    static QTranslator *const translator = [] {
        auto *t = new QTranslator;
        if (!loadCatalogue(*t, QStringLiteral("ar")))
            qWarning("The Arabic catalogue could not be loaded");
        return t;
    }();
    const QString text = translator->translate(context, source);
    // translate gives "" for an entry the catalogue lacks.
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}
