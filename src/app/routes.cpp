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

    SettingsScreen::setPageFactory(SettingsScreen::printerPage, [] { return new PrinterList; });

    HomeScreen::setTabFactory(HomeScreen::productsTab, [] { return new ProductList; });
    HomeScreen::setTabFactory(HomeScreen::saleTab, [] {
        auto *screen = new CartScreen;
        connectCheckout(screen);
        return screen;
    });
    HomeScreen::setTabFactory(HomeScreen::purchaseTab, [] { return new PurchaseScreen; });
    HomeScreen::setTabFactory(HomeScreen::moreTab, [] { return new MoreScreen; });
    MoreScreen::setPageFactory(MoreScreen::salesPage, [] { return new SalesList(&MoreScreen::openSalesReport); });
    MoreScreen::setPageFactory(MoreScreen::customersPage, [] { return new CustomersList; });
    MoreScreen::setPageFactory(MoreScreen::suppliersPage, [] { return new SuppliersList; });
    MoreScreen::setPageFactory(MoreScreen::purchasePage, [] { return new PurchaseReport; });
    MoreScreen::setPageFactory(MoreScreen::purchaseReturnPage, [] { return new PurchaseReturn; });
    MoreScreen::setPageFactory(MoreScreen::salesReturnPage, [] { return new SalesReturn; });
}
