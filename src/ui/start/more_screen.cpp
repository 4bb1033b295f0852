#include "ui/start/more_screen.h"

#include "core/global/global_values.h"
#include "ui/l10n/app_localizations.h"
#include "ui/start/home_screen.h"

namespace {

Dashboard::PageRegistry<MoreScreen::pageCount> &pageFactories()
{
    static Dashboard::PageRegistry<MoreScreen::pageCount> factories;
    return factories;
}

QList<Dashboard::Page> pages()
{
    return {
        {"salesButton", QStringLiteral("Sales"), QStringLiteral("مبيعات"), AppIcon::ShoppingBag},
        {"purchaseButton", QStringLiteral("Purchase"), QStringLiteral("شراء"), AppIcon::Cart},
        {"salesReturnButton", QStringLiteral("Sales RTN"), QStringLiteral("عائد المبيعات"), AppIcon::ReturnSheet},
        {"purchaseReturnButton", QStringLiteral("Purch. RTN"), QStringLiteral("عائد شراء"),
         AppIcon::ReturnSheetFilled},
        {"customersButton", QStringLiteral("Customers"), QStringLiteral("عملاء"), AppIcon::Person},
        {"suppliersButton", QStringLiteral("Suppliers"), QStringLiteral("الموردين"), AppIcon::TwoPeople},
    };
}

} // namespace

void MoreScreen::setPageFactory(int index, PageFactory factory) { pageFactories().set(index, std::move(factory)); }

MoreScreen::PageFactory MoreScreen::pageFactory(int index) { return pageFactories().get(index); }

void MoreScreen::openSalesReport()
{
    if (QObject *bar = appData().bottomBarKey.data())
        QMetaObject::invokeMethod(bar, "selectTab", Q_ARG(int, HomeScreen::saleTab));
}

MoreScreen::MoreScreen(QWidget *parent)
    : DashboardScreen(QStringLiteral("more"), tr("More"),
                      pages(), &MoreScreen::pageFactory, parent)
{
}
