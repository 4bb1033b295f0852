#include "ui/settings/settings_screen.h"

#include "ui/l10n/app_localizations.h"
#include "ui/start/about_screen.h"
#include "ui/settings/business_settings.h"

namespace {

Dashboard::PageRegistry<SettingsScreen::pageCount> &pageFactories()
{
    static Dashboard::PageRegistry<SettingsScreen::pageCount> factories = [] {
        Dashboard::PageRegistry<SettingsScreen::pageCount> made;
        made.set(SettingsScreen::businessPage, [] { return new BusinessSettings; });
        made.set(SettingsScreen::aboutPage, [] { return new AboutScreen; });
        return made;
    }();
    return factories;
}

QList<Dashboard::Page> pages()
{
    return {
        {"usersButton", QStringLiteral("Users"), QStringLiteral("المستخدمين"), AppIcon::Person},
        {"businessButton", QStringLiteral("Business"), QStringLiteral("عمل"), AppIcon::Building},
        {"printerButton", QStringLiteral("Printer"), QStringLiteral("طابعة"), AppIcon::Printer},
        {"aboutButton", QStringLiteral("About"), QStringLiteral("عن"), AppIcon::Announcement},
    };
}

} // namespace

void SettingsScreen::setPageFactory(int index, PageFactory factory) { pageFactories().set(index, std::move(factory)); }

SettingsScreen::PageFactory SettingsScreen::pageFactory(int index) { return pageFactories().get(index); }

SettingsScreen::SettingsScreen(QWidget *parent)
    : DashboardScreen(QStringLiteral("settings"),
                      tr("Settings"), pages(),
                      &SettingsScreen::pageFactory, parent)
{
}
