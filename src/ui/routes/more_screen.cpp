/*
 * Builds the More tab's dashboard from two static tables indexed by page: one gives each page an
 * object name, an English and an Arabic label and an icon, the other holds the factory that makes
 * the page. Only pages with a factory get a dashboard item, and a tap on an item calls _routeTo,
 * which makes a new page from the factory and pushes it with MyNavigator. The dashboard is built
 * once, in the constructor, so factories must be set before a MoreScreen is made. openSalesReport
 * asks the bottom bar to select the Sale tab.
 */
#include "routes/more_screen.h"

#include "global/global_values.h"
#include "l10n/app_localizations.h"
#include "routes/home_screen.h"
#include "utilities/my_navigator.h"
#include "widgets/app_bar.h"
#include "widgets/app_icons.h"
#include "widgets/dashboard.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

// A function-local static shared by every MoreScreen; its entries start as empty functions, and a
// page with an empty entry gets no item.
std::array<MoreScreen::PageFactory, MoreScreen::pageCount> &pageFactories()
{
    static std::array<MoreScreen::PageFactory, MoreScreen::pageCount> factories;
    return factories;
}

struct PageDescription {
    const char *objectName;
    QString english;
    QString arabic;
    AppIcon icon;
};

// Entries are looked up by page index, so their order must follow MoreScreen's page indices.
const std::array<PageDescription, MoreScreen::pageCount> &pageDescriptions()
{
    static const std::array<PageDescription, MoreScreen::pageCount> pages = {{
        {"salesButton", QStringLiteral("Sales"), QStringLiteral("مبيعات"), AppIcon::ShoppingBag},
        {"purchaseButton", QStringLiteral("Purchase"), QStringLiteral("شراء"), AppIcon::Cart},
        {"salesReturnButton", QStringLiteral("Sales RTN"), QStringLiteral("عائد المبيعات"), AppIcon::ReturnSheet},
        {"purchaseReturnButton", QStringLiteral("Purch. RTN"), QStringLiteral("عائد شراء"),
         AppIcon::ReturnSheetFilled},
        {"customersButton", QStringLiteral("Customers"), QStringLiteral("عملاء"), AppIcon::Person},
        {"suppliersButton", QStringLiteral("Suppliers"), QStringLiteral("الموردين"), AppIcon::TwoPeople},
    }};
    return pages;
}

} // namespace

void MoreScreen::setPageFactory(int index, PageFactory factory)
{
    // An index outside 0 to pageCount - 1 is ignored and nothing is stored.
    if (index >= 0 && index < pageCount)
        pageFactories()[size_t(index)] = std::move(factory);
}

MoreScreen::PageFactory MoreScreen::pageFactory(int index)
{
    // An out-of-range index gives an empty function, which every caller here treats as a page with
    // no item.
    if (index < 0 || index >= pageCount)
        return {};
    return pageFactories()[size_t(index)];
}

void MoreScreen::openSalesReport()
{
    // Does nothing while bottomBarKey holds no object; otherwise the call goes by name through the
    // meta-object system, so the bar needs an invokable selectTab(int).
    if (QObject *bar = appData().bottomBarKey.data())
        QMetaObject::invokeMethod(bar, "selectTab", Q_ARG(int, HomeScreen::saleTab));
}

MoreScreen::MoreScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("moreScreen"));

    m_appBar = new AppBar(false, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    // Stretch factor 1 gives the dashboard all the height below the app bar.
    layout->addWidget(_settingsDashboard(), 1);
}

QPushButton *MoreScreen::itemButton(int index) const
{
    if (index < 0 || index >= pageCount)
        return nullptr;
    // The button is found by its page's object name among this screen's children, so a page
    // without a factory, which got no item, gives nullptr.
    return findChild<QPushButton *>(QString::fromLatin1(pageDescriptions()[size_t(index)].objectName));
}

void MoreScreen::_routeTo(int index)
{
    const PageFactory factory = pageFactory(index);
    if (!factory)
        return;
    // A factory that returns nullptr pushes nothing.
    if (QWidget *page = factory())
        MyNavigator::push(page);
}

QWidget *MoreScreen::_settingsDashboard()
{
    QList<Dashboard::Item> items;
    for (int i = 0; i < pageCount; ++i) {
        // Factories are read here only; one set after this screen was built adds no item to it.
        if (!pageFactory(i))
            continue;
        const PageDescription &page = pageDescriptions()[size_t(i)];
        items.append({QString::fromLatin1(page.objectName), AppLocalizations::pick(page.english, page.arabic),
                      page.icon, [this, i] { _routeTo(i); }});
        // m_shown records the page index of each item, in the order the items appear on the
        // dashboard.
        m_shown.append(i);
    }
    return Dashboard::make(QStringLiteral("more"), AppLocalizations::pick(QStringLiteral("More"), QStringLiteral("أكثر")),
                           items);
}
