#include "ui/settings/settings_screen.h"

#include "ui/settings/business_settings.h"
#include "ui/start/about_screen.h"
#include "ui/users/users_screen.h"

namespace {

Dashboard::PageRegistry<SettingsScreen::pageCount> &pageFactories()
{
    static Dashboard::PageRegistry<SettingsScreen::pageCount> factories = [] {
        Dashboard::PageRegistry<SettingsScreen::pageCount> made;
        made.set(SettingsScreen::usersPage, [] { return new UsersScreen; });
        made.set(SettingsScreen::businessPage, [] { return new BusinessSettings; });
        made.set(SettingsScreen::aboutPage, [] { return new AboutScreen; });
        return made;
    }();
    return factories;
}

QList<Dashboard::Page> pages()
{
    return {
        {"usersButton", SettingsScreen::tr("Users"), AppIcon::Person},
        {"businessButton", SettingsScreen::tr("Business"), AppIcon::Building},
        {"printerButton", SettingsScreen::tr("Printer"), AppIcon::Printer},
        {"aboutButton", SettingsScreen::tr("About"), AppIcon::Announcement},
    };
}

} // namespace

void SettingsScreen::setPageFactory(int index, PageFactory factory)
{
    pageFactories().set(index, std::move(factory));
}

SettingsScreen::PageFactory SettingsScreen::pageFactory(int index)
{
    return pageFactories().get(index);
}

SettingsScreen::SettingsScreen(QWidget *parent)
    : DashboardScreen(QStringLiteral("settings"), tr("Settings"), pages(), &SettingsScreen::pageFactory, parent)
{
}
