/*
 * Fills the navigator's two named routes and the factories that build each settings page, home tab
 * and More page when it is first opened. main calls registerRoutes once, after the application is
 * set up and before the main window is created.
 */
#include "app/routes.h"

#include "ui/catalogue/product_list.h"
#include "ui/parties/customers_list.h"
#include "ui/parties/suppliers_list.h"
#include "ui/purchase/purchase_report.h"
#include "ui/purchase/purchase_return.h"
#include "ui/purchase/purchase_screen.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/sale_checkout.h"
#include "ui/sales_records/sales_list.h"
#include "ui/sales_records/sales_return.h"
#include "ui/settings/printer_list.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/start/more_screen.h"
#include "ui/start/splash_screen.h"

void registerRoutes()
{
    MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::splashRoute), [] { return new SplashScreen; });
    MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::homeRoute), [] { return new HomeScreen; });

    SettingsScreen::setPageFactory(SettingsScreen::printerPage, &Dashboard::madeIn<PrinterList>);

    HomeScreen::setTabFactory(HomeScreen::productsTab, &Dashboard::madeIn<ProductList>);
    // The sale tab is built here rather than by Dashboard::madeIn so that connectCheckout can be
    // attached to the new CartScreen before it is returned.
    HomeScreen::setTabFactory(HomeScreen::saleTab, [](QWidget *parent) {
        auto *screen = new CartScreen(parent);
        connectCheckout(screen);
        return screen;
    });
    HomeScreen::setTabFactory(HomeScreen::purchaseTab, &Dashboard::madeIn<PurchaseScreen>);
    HomeScreen::setTabFactory(HomeScreen::moreTab, &Dashboard::madeIn<MoreScreen>);
    // The sales list receives the More screen's report opener and a default-constructed
    // SoldItems::Clock.
    MoreScreen::setPageFactory(MoreScreen::salesPage, [](QWidget *parent) {
        return new SalesList(&MoreScreen::openSalesReport, SoldItems::Clock(), parent);
    });
    MoreScreen::setPageFactory(MoreScreen::customersPage, &Dashboard::madeIn<CustomersList>);
    MoreScreen::setPageFactory(MoreScreen::suppliersPage, &Dashboard::madeIn<SuppliersList>);
    // The purchase report is created with an empty first argument.
    MoreScreen::setPageFactory(MoreScreen::purchasePage,
                               [](QWidget *parent) { return new PurchaseReport({}, parent); });
    MoreScreen::setPageFactory(MoreScreen::purchaseReturnPage, &Dashboard::madeIn<PurchaseReturn>);
    MoreScreen::setPageFactory(MoreScreen::salesReturnPage, &Dashboard::madeIn<SalesReturn>);
}
