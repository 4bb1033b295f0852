/*
 * Builds the More tab's dashboard from six page descriptions, and keeps their factories in one
 * registry shared by the whole process: setPageFactory fills it, and the dashboard reads it back
 * through pageFactory. A tap makes the page with the navigator's screen area as parent and pushes
 * it.
 */
#include "ui/start/more_screen.h"

#include "core/global/global_values.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"

#include <QStackedWidget>

namespace {

Dashboard::PageRegistry<MoreScreen::pageCount> &morePageFactories()
{
    // A function-local static is built on first use, so factories set before any MoreScreen exists
    // are kept.
    static Dashboard::PageRegistry<MoreScreen::pageCount> factories;
    return factories;
}

QList<Dashboard::Page> morePages()
{
    // Listed in the order of the Page enum: the sixth entry is suppliersPage, 5.
    return {
        {"salesButton", MoreScreen::tr("Sales"), AppIcon::ShoppingBag},
        {"purchaseButton", MoreScreen::tr("Purchase"), AppIcon::Cart},
        {"salesReturnButton", MoreScreen::tr("Sales RTN"), AppIcon::ReturnSheet},
        {"purchaseReturnButton", MoreScreen::tr("Purch. RTN"), AppIcon::ReturnSheetFilled},
        {"customersButton", MoreScreen::tr("Customers"), AppIcon::Person},
        {"suppliersButton", MoreScreen::tr("Suppliers"), AppIcon::TwoPeople},
    };
}

} // namespace

void MoreScreen::setPageFactory(int index, PageFactory factory)
{
    morePageFactories().set(index, std::move(factory));
}

MoreScreen::PageFactory MoreScreen::pageFactory(int index)
{
    return morePageFactories().get(index);
}

void MoreScreen::openSalesReport()
{
    // A null bar means no home screen lives, and nothing is selected.
    if (QObject *bar = appData().bottomBarKey.data())
        QMetaObject::invokeMethod(bar, "selectTab", Q_ARG(int, HomeScreen::saleTab));
}

void MoreScreen::openPage(const PageFactory &make)
{
    MyNavigator::push(make(MyNavigator::screenArea()));
}

MoreScreen::MoreScreen(QWidget *parent)
    : DashboardScreen(QStringLiteral("more"), tr("More"), morePages(), &MoreScreen::pageFactory, parent)
{
}
