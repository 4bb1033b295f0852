/*
 * Builds the settings dashboard in the same way as the More screen: a static page table gives each
 * index an object name, English and Arabic labels and an icon, and a factory table decides which
 * pages get an item and makes the page on each tap. Unlike the More screen's table, this one
 * starts with factories for the Business and About pages; the others get an item only once
 * setPageFactory gives them one. The dashboard is built once, in the constructor, so a factory set
 * later adds no item to an existing screen.
 */
#include "routes/settings_screen.h"

#include "l10n/app_localizations.h"
#include "routes/about_screen.h"
#include "routes/business_settings.h"
#include "utilities/my_navigator.h"
#include "widgets/app_bar.h"
#include "widgets/app_icons.h"
#include "widgets/dashboard.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

std::array<SettingsScreen::PageFactory, SettingsScreen::pageCount> &pageFactories()
{
    // An immediately called lambda fills in the two defaults on first use, so a setPageFactory
    // call made before any read still starts from them.
    static std::array<SettingsScreen::PageFactory, SettingsScreen::pageCount> factories = [] {
        std::array<SettingsScreen::PageFactory, SettingsScreen::pageCount> made;
        made[SettingsScreen::businessPage] = [] { return new BusinessSettings; };
        made[SettingsScreen::aboutPage] = [] { return new AboutScreen; };
        return made;
    }();
    return factories;
}

struct PageDescription {
    const char *objectName;
    QString english;
    QString arabic;
    AppIcon icon;
};

// Entries are looked up by page index, so their order must follow the Page enum.
const std::array<PageDescription, SettingsScreen::pageCount> &pageDescriptions()
{
    static const std::array<PageDescription, SettingsScreen::pageCount> pages = {{
        {"usersButton", QStringLiteral("Users"), QStringLiteral("المستخدمين"), AppIcon::Person},
        {"businessButton", QStringLiteral("Business"), QStringLiteral("عمل"), AppIcon::Building},
        {"printerButton", QStringLiteral("Printer"), QStringLiteral("طابعة"), AppIcon::Printer},
        {"aboutButton", QStringLiteral("About"), QStringLiteral("عن"), AppIcon::Announcement},
    }};
    return pages;
}

} // namespace

void SettingsScreen::setPageFactory(int index, PageFactory factory)
{
    // An index outside 0 to pageCount - 1 is ignored.
    if (index >= 0 && index < pageCount)
        pageFactories()[size_t(index)] = std::move(factory);
}

SettingsScreen::PageFactory SettingsScreen::pageFactory(int index)
{
    // An out-of-range index gives an empty function, treated as a page with no item.
    if (index < 0 || index >= pageCount)
        return {};
    return pageFactories()[size_t(index)];
}

SettingsScreen::SettingsScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsScreen"));

    m_appBar = new AppBar(false, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(_settingsDashboard(), 1);
}

QPushButton *SettingsScreen::itemButton(int index) const
{
    if (index < 0 || index >= pageCount)
        return nullptr;
    // Gives nullptr for a page without a factory, since no item, and so no button of that name,
    // was made for it.
    return findChild<QPushButton *>(QString::fromLatin1(pageDescriptions()[size_t(index)].objectName));
}

void SettingsScreen::_routeTo(int index)
{
    const PageFactory factory = pageFactory(index);
    if (!factory)
        return;
    // A factory that returns nullptr pushes nothing.
    if (QWidget *page = factory())
        MyNavigator::push(page);
}

QWidget *SettingsScreen::_settingsDashboard()
{
    QList<Dashboard::Item> items;
    for (int i = 0; i < pageCount; ++i) {
        // A page whose factory is empty is skipped and leaves no gap in the grid.
        if (!pageFactory(i))
            continue;
        const PageDescription &page = pageDescriptions()[size_t(i)];
        items.append({QString::fromLatin1(page.objectName), AppLocalizations::pick(page.english, page.arabic),
                      page.icon, [this, i] { _routeTo(i); }});
    }
    return Dashboard::make(QStringLiteral("settings"),
                           AppLocalizations::pick(QStringLiteral("Settings"), QStringLiteral("إعدادات")), items);
}
