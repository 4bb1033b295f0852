// A cashier's whole sale through the Sale tab as the application wires it:
// scan, CHECKOUT, payment, and the sale in the store.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/app_paths.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/checkout_dialog.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/sales/sale_checkout.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/scan_queue.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Unlike the other test's helper, stock and tax rate are set per product. MILK has 5 in stock with
// 15 % tax and BREAD has 10 with no tax.
ProductsModel product(const QString &barcode, const QString &item, double stock, double price, double taxRate)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = item;
    p.itemQty = stock;
    p.price = price;
    p.cost = price / 2;
    p.taxRate = taxRate;
    return p;
}

QString stored(const char *key)
{
    return SharedPreferencesHelper::getString(QString::fromLatin1(key)).value().value_or(QString());
}

// A dialog is found only if it is the active modal widget, carries the given object name and casts
// to T. Otherwise the result is null, so QTRY_VERIFY keeps waiting.
template <typename T>
T *modal(const char *name)
{
    QWidget *w = QApplication::activeModalWidget();
    return w && w->objectName() == QLatin1String(name) ? qobject_cast<T *>(w) : nullptr;
}

} // namespace

class TestSaleCheckout : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // A new temporary folder for each test. Resetting the pointer removes the folder.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<MainWindow> m_window;
    CartScreen *m_screen = nullptr;

    void scan(const QString &code)
    {
        QTest::keyClicks(m_screen->scanField(), code);
        QTest::keyClick(m_screen->scanField(), Qt::Key_Return);
    }

    void click(QWidget *root, const char *name)
    {
        auto *button = root->findChild<QAbstractButton *>(QLatin1String(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // No cleanupTestCase clears this pointer, and the service is a member of the test object.
        Seams::current().print.printing = &m_printing;
        // Return on a focused button, as the application has it.
        DesktopKeys::install(*qApp);
    }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        m_data = std::make_unique<QTemporaryDir>();
        // The store is pointed at the fresh folder before anything is written, so each test's keys
        // start from nothing.
        AppPaths::setDataFolderOverride(m_data->path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();

        const QList<ProductsModel> catalogue = {product(QStringLiteral("123"), QStringLiteral("MILK 1L"), 5, 4.0, 15),
                                                product(QStringLiteral("456"), QStringLiteral("BREAD"), 10, 3.0, 0)};
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(catalogue)).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("41")).ok());
        // The token counter starts at 5 in the store and in the business data, and the first test
        // expects 5 on the sale and 6 afterwards.
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("token_number"), 5).ok());
        AppData &data = appData();
        data.catalogue.products = toProductRefs(catalogue);
        data.catalogue.filteredProducts = data.catalogue.products;
        data.catalogue.drawerProducts = data.catalogue.products;
        data.business.invoiceNumber = QStringLiteral("41");
        data.business.tokenNumber = 5;
        data.business.currency = QStringLiteral("SAR");
        data.business.taxInclusivePrice = true;

        m_window = std::make_unique<MainWindow>();
        m_window->resize(1280, 800);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_screen = new CartScreen;
        connectCheckout(m_screen);
        MyNavigator::replaceAll(m_screen);
        MyNavigator::finishAnimations();
    }

    void cleanup()
    {
        Toast::dismiss();
        // Each delete removes the top dialog. The loop ends once no modal widget is active.
        while (QWidget *dialog = QApplication::activeModalWidget())
            delete dialog;
        m_window.reset();
        SharedPreferencesHelper::discardLoaded();
        // The override is cleared before the temporary folder is deleted, and the window is gone
        // before either.
        AppPaths::setDataFolderOverride(QString());
        m_data.reset();
        appData().resetToDefaults();
    }

    // Smart checkout is left at its reset value here. The dialog's object name shows that the
    // smart variant opened, where choosing a chip finishes the sale without a checkout dialog.
    void smartCheckoutStoresTheSaleAndReadiesTheNextOne()
    {
        scan(QStringLiteral("123"));
        scan(QStringLiteral("123"));
        scan(QStringLiteral("456"));
        QTRY_COMPARE(appData().sale.cartList.size(), 2);
        QTRY_COMPARE(appData().sale.globalSalesQuantity, 3.0);

        QTest::mouseClick(m_screen->checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(modal<PaymentMethodDialog>("smartPaymentMethodDialog"));
        click(QApplication::activeModalWidget(), "paymentChip3"); // CARD
        // Blocks until the background write of the sale has finished.
        StoreJob::waitForAll();

        // The sale is in the store with its numbers, and the screen is ready for the next one.
        QTRY_VERIFY(!stored("sales").isEmpty());
        const QList<SalesModel> sales = SalesModel::listFromText(stored("sales")).value();
        QCOMPARE(sales.size(), 2);
        // Invoice 41 is stored padded to seven digits, and both lines share it and one sales id.
        QCOMPARE(sales[0].invoiceNo, QStringLiteral("0000041"));
        QCOMPARE(sales[1].invoiceNo, QStringLiteral("0000041"));
        QCOMPARE(sales[0].salesId, sales[1].salesId);
        QCOMPARE(sales[0].salesId.size(), 10);
        QCOMPARE(sales[0].paymentMethod, QStringLiteral("CARD"));
        QCOMPARE(sales[0].salesTokenNumber, 5);
        // Both counters move on by one once the sale is stored.
        QCOMPARE(stored("invoice_number"), QStringLiteral("42"));
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("token_number")).value(), 6);
        QCOMPARE(ReceiptPrintModel::listFromText(stored("last_print")).value().size(), 2);

        const QList<ProductsModel> stock = ProductsModel::listFromText(stored("products")).value();
        for (const ProductsModel &p : stock)
            QCOMPARE(p.itemQty, p.barcode == QLatin1String("123") ? 3.0 : 9.0);

        QTRY_VERIFY(appData().sale.cartList.isEmpty());
        QCOMPARE(appData().sale.globalSalesAmount, 0.0);
        // Free again once the receipt that follows the stored sale is printed.
        QTRY_VERIFY(!m_screen->busy());
        // After the second clearing the catalogue shows the stored stock.
        QTRY_VERIFY(!appData().catalogue.products.isEmpty()
                    && appData().catalogue.products.first()->barcode.size() > 0);
        // Polled per product, because the catalogue is refreshed after the sale is cleared.
        for (const ProductRef &p : std::as_const(appData().catalogue.products))
            QTRY_COMPARE(p->itemQty, p->barcode == QLatin1String("123") ? 3.0 : 9.0);
    }

    // The sale is written off the window's thread: the screen is busy until
    // it is stored, and a scan typed meanwhile neither answers nor is lost:
    // it is the first line of the next sale.
    void aScanTypedWhileTheSaleIsStoredStartsTheNextBasket()
    {
        scan(QStringLiteral("123"));
        QTRY_COMPARE(appData().sale.cartList.size(), 1);
        QTest::mouseClick(m_screen->checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(modal<PaymentMethodDialog>("smartPaymentMethodDialog"));
        click(QApplication::activeModalWidget(), "paymentChip0");

        // Right after the chip is clicked, the write is still pending, so the screen must report
        // busy.
        QCOMPARE(StoreJob::pending(), 1);
        QVERIFY(m_screen->busy());
        scan(QStringLiteral("456"));
        StoreJob::waitForAll();
        // After the write, the store holds only the first basket, and the cart is empty even
        // though 456 was typed.
        const QList<SalesModel> sales = SalesModel::listFromText(stored("sales")).value();
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales[0].barcode, QStringLiteral("123"));
        QVERIFY(appData().sale.cartList.isEmpty());

        // The scan typed while busy arrives only now, as the first line of a new cart, and it is
        // not stored.
        QTRY_COMPARE(appData().sale.cartList.size(), 1);
        QCOMPARE(appData().sale.cartList[0].barcode, QStringLiteral("456"));
        QCOMPARE(SalesModel::listFromText(stored("sales")).value().size(), 1);
        QTRY_VERIFY(!m_screen->busy());
    }

    void fullCheckoutTakesThePaidAmount()
    {
        // With smart checkout off, the chip only selects CASH, and continue leads on to the
        // checkout dialog.
        appData().business.smartCheckout = false;
        scan(QStringLiteral("456"));
        QTRY_COMPARE(appData().sale.cartList.size(), 1);

        QTest::mouseClick(m_screen->checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *payment = QApplication::activeModalWidget();
        click(payment, "paymentChip0");
        click(payment, "paymentContinueButton");
        QTRY_VERIFY(qobject_cast<CheckoutDialog *>(QApplication::activeModalWidget()));
        QWidget *checkout = QApplication::activeModalWidget();
        auto *paid = checkout->findChild<QLineEdit *>(QStringLiteral("paidField"));
        // selectAll() makes the typed 5 replace the proposed amount instead of adding to it.
        paid->selectAll();
        QTest::keyClicks(paid, QStringLiteral("5"));
        click(checkout, "checkoutSaleButton");

        QTRY_VERIFY(!stored("sales").isEmpty());
        const QList<SalesModel> sales = SalesModel::listFromText(stored("sales")).value();
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales[0].paymentMethod, QStringLiteral("CASH"));
        // BREAD at 3.0 with no tax gives a bill of 3.0, whatever was paid.
        QCOMPARE(sales[0].billAmount, 3.0);
        QTRY_VERIFY(appData().sale.cartList.isEmpty());
    }

    // From the first scan to the stored sale without a mouse event: the
    // scanner types into the scan field, the cashier goes on with Tab, Space
    // and Return.
    void aSaleIsMadeWithTheKeyboardAlone_data()
    {
        QTest::addColumn<bool>("smart");
        QTest::newRow("smart checkout") << true;
        QTest::newRow("full checkout") << false;
    }

    void aSaleIsMadeWithTheKeyboardAlone()
    {
        QFETCH(bool, smart);
        appData().business.smartCheckout = smart;
        // The window must be active for the synthesized keys to reach the focused widget.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QTRY_VERIFY(m_screen->scanField()->hasFocus());
        UiFixtures::scanIntoFocus(QStringLiteral("123"));
        UiFixtures::scanIntoFocus(QStringLiteral("456"));
        QTRY_COMPARE(appData().sale.cartList.size(), 2);

        // From the scan field, Tab must land on the checkout button, and Space presses it.
        UiFixtures::pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_screen->checkoutButton());
        UiFixtures::pressKey(Qt::Key_Space);
        QTRY_VERIFY(qobject_cast<PaymentMethodDialog *>(QApplication::activeModalWidget()));
        auto *payment = qobject_cast<PaymentMethodDialog *>(QApplication::activeModalWidget());
        // A stray Return as the dialog opens chooses nothing.
        UiFixtures::pressKey(Qt::Key_Return);
        QCOMPARE(QApplication::activeModalWidget(), payment);
        // An index of −1 means no payment method has been chosen yet.
        QCOMPARE(appData().sale.paymentMethodIndex, -1);
        QVERIFY(UiFixtures::tabTo(payment->chip(3))); // CARD
        QVERIFY(UiFixtures::showsFocusFrame(payment->chip(3)));
        if (smart) {
            // With smart checkout, Return on the focused chip chooses CARD and finishes the sale.
            UiFixtures::pressKey(Qt::Key_Return);
        } else {
            // With full checkout, Space only selects chip 3, and a separate Return on continue
            // moves on.
            UiFixtures::pressKey(Qt::Key_Space);
            QCOMPARE(appData().sale.paymentMethodIndex, 3);
            QVERIFY(UiFixtures::tabTo(payment->continueButton()));
            UiFixtures::pressKey(Qt::Key_Return);
            QTRY_VERIFY(qobject_cast<CheckoutDialog *>(QApplication::activeModalWidget()));
            auto *paid = QApplication::activeModalWidget()->findChild<QLineEdit *>(QStringLiteral("paidField"));
            QTRY_VERIFY(paid->hasFocus());
            // With a null widget, QTest sends the keys to the focused widget, here the paid field.
            QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("20"));
            // The first Return shows the change and keeps the dialog open. The second one checks
            // out.
            UiFixtures::pressKey(Qt::Key_Return); // the change
            QVERIFY(QApplication::activeModalWidget());
            UiFixtures::pressKey(Qt::Key_Return); // CHECKOUT
        }

        QTRY_VERIFY(!stored("sales").isEmpty());
        const QList<SalesModel> sales = SalesModel::listFromText(stored("sales")).value();
        QCOMPARE(sales.size(), 2);
        QCOMPARE(sales[0].paymentMethod, QStringLiteral("CARD"));
        QTRY_VERIFY(appData().sale.cartList.isEmpty());

        // The next customer's first scan lands in the scan field.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The second clearing is over once the scans are let through again.
        QTRY_VERIFY(!m_screen->findChild<ScanQueue *>()->isHeld());
        UiFixtures::scanIntoFocus(QStringLiteral("456"));
        QTRY_COMPARE(appData().sale.cartList.size(), 1);
        QVERIFY(m_screen->scanField()->hasFocus());
    }

    void aSaleThatCannotBeNumberedIsRefusedAndTheBasketStays()
    {
        // Without a stored invoice counter the sale cannot be numbered.
        QVERIFY(SharedPreferencesHelper::remove(QStringLiteral("invoice_number")).ok());
        scan(QStringLiteral("123"));
        QTRY_COMPARE(appData().sale.cartList.size(), 1);
        QTest::mouseClick(m_screen->checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(modal<PaymentMethodDialog>("smartPaymentMethodDialog"));
        click(QApplication::activeModalWidget(), "paymentChip0");
        // The refusal shows as a toast. Nothing is stored, the basket keeps its line, and the
        // screen is not left busy.
        QTRY_VERIFY(Toast::current());
        QVERIFY(stored("sales").isEmpty());
        QCOMPARE(appData().sale.cartList.size(), 1);
        QVERIFY(!m_screen->busy());
    }
};

QTEST_MAIN(TestSaleCheckout)
#include "tst_sale_checkout.moc"
