/*
 * Registers the factories the navigation uses: the splash and home routes, the Printer settings
 * page, the four home tabs and the More screen's Sales page, then installs A4 invoice and kitchen
 * ticket printing. The settings and More screens read their factories when they are built, so this
 * has to run before either is made.
 */
#include "routes/routes.h"

#include "printing/a4_invoice_printer.h"
#include "printing/kitchen_printer.h"
#include "routes/home_screen.h"
#include "routes/more_screen.h"
#include "routes/printer_list.h"
#include "routes/product_screen.h"
#include "routes/purchase_screen.h"
#include "routes/sale_checkout.h"
#include "routes/sales_list.h"
#include "routes/sales_screen.h"
#include "routes/settings_screen.h"
#include "routes/splash_screen.h"
#include "utilities/my_navigator.h"

void registerRoutes()
{
    MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::splashRoute), [] { return new SplashScreen; });
    MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::homeRoute), [] { return new HomeScreen; });

    SettingsScreen::setPageFactory(SettingsScreen::printerPage, [] { return new PrinterList; });

    HomeScreen::setTabFactory(HomeScreen::productsTab, [] { return new ProductList; });
    HomeScreen::setTabFactory(HomeScreen::saleTab, [] {
        // The Sale tab's screen is made afresh by this factory, and its checkout is wired each
        // time.
        auto *screen = new CartScreen;
        connectCheckout(screen);
        return screen;
    });
    HomeScreen::setTabFactory(HomeScreen::purchaseTab, [] { return new PurchaseScreen; });
    HomeScreen::setTabFactory(HomeScreen::moreTab, [] { return new MoreScreen; });
    // The sales list gets openSalesReport as a function to call, which asks the bottom bar to
    // select the Sale tab.
    MoreScreen::setPageFactory(MoreScreen::salesPage, [] { return new SalesList(&MoreScreen::openSalesReport); });

    installA4InvoicePrinting();
    installKitchenTicketPrinting();
}
