/*
 * Drives the sales checkout dialogs and their flow through real clicks and key presses, then
 * checks the stored sales, the shared app state and the calls made to the flow's hooks. Each test
 * starts from a fresh temporary data folder, reset app data and English texts, with a main window
 * whose navigator shows a bare sales screen that parents every dialog. Helpers build a one-line
 * basket with its sums, seed the store with an invoice number and a product, and log what the
 * hooks are asked to do. Sales are written off the window's thread, so tests wait on StoreJob
 * before reading the store back.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "core/utilities/time_ordered_id.h"
#include "ui/l10n/app_localizations.h"
#include "ui/sales/checkout_dialog.h"
#include "ui/sales/checkout_flow.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/palette.h"
#include "ui/widgets/toast.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace CheckoutMath;

namespace {

// Builds one basket line whose cost is half its price and whose name is "Item " plus the barcode.
// It copies the salesId of the current sale, so a caller must set that id first.
CartListModel basketLine(const QString &barcode, double price, double qty, double taxRate)
{
    CartListModel l;
    l.salesId = appData().sale.salesId;
    l.barcode = barcode;
    l.item = QStringLiteral("Item ") + barcode;
    l.price = price;
    l.cost = price / 2;
    l.itemQty = qty;
    l.taxRate = taxRate;
    return l;
}

// A basket of one line, with the sums the sales screen keeps.
void fillBasket(double price, double qty, double taxRate)
{
    AppData &app = appData();
    // The new id must be in place before the line is built, because basketLine copies it into the
    // line.
    app.sale.salesId = newSalesId();
    app.sale.cartList = {basketLine(QStringLiteral("6281001"), price, qty, taxRate)};
    // The sums follow the exclusive-tax reading of price. For price 40, qty 2 and rate 15: amount
    // 40 × 2 = 80, and amount with tax (40 + 6) × 2 = 92.
    app.sale.globalSalesAmount = price * qty;
    app.sale.globalSalesAmountWithTax = (price + price * taxRate / 100) * qty;
    app.sale.globalSalesQuantity = qty;
}

// What the hooks of the flow saw.
struct ScreenLog {
    // The value the flow's isBusy hook reports; a test sets it to true to make the flow act as if
    // the screen were already busy.
    bool busy = false;
    // Calls in the order they happened: "busy" and "idle" from setBusy, "reset" from
    // resetAfterSale and "clear" from clearBasket.
    QStringList calls;
};

// Each hook captures the log by reference, so the log must outlive any flow that holds these
// hooks. The stock deltas passed to clearBasket are ignored; only the call is recorded.
CheckoutHooks hooksFor(ScreenLog &log)
{
    CheckoutHooks hooks;
    hooks.isBusy = [&log] { return log.busy; };
    hooks.setBusy = [&log](bool b) {
        log.busy = b;
        log.calls.append(b ? QStringLiteral("busy") : QStringLiteral("idle"));
    };
    hooks.resetAfterSale = [&log] { log.calls.append(QStringLiteral("reset")); };
    hooks.clearBasket = [&log](const QList<StockDeltas::Delta> &) { log.calls.append(QStringLiteral("clear")); };
    return hooks;
}

// Finds a descendant widget by object name. When the name is missing, it prints a warning naming
// the widget and returns null, so the failing lookup shows in the test output.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qWarning("no widget named %s", name);
    return w;
}

} // namespace

// Each private slot is a separate test that QTest runs between init and cleanup. The three fields
// below are rebuilt for every test.
class TestCheckoutDialogs : public QObject {
    Q_OBJECT

private:
    // Temporary folder that serves as the app's data folder for one test. Replacing it in init
    // starts every test with an empty store.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Main window whose screen area the navigator is bound to.
    std::unique_ptr<MainWindow> m_window;
    // Bare widget named salesScreen that the navigator shows and that every dialog uses as its
    // parent. It is not deleted here; cleanup only sets it to null after the window is gone.
    QWidget *m_screen = nullptr;

    // Opens a checkout dialog straight from the given sums, without a basket or a flow.
    // checkoutTapped works on the totals read from app data. For example, 87.5 and 100.625 with
    // inclusive mode show a total of 87.50.
    CheckoutDialog *openCheckoutDialog(double s, double g, bool inclusive)
    {
        appData().sale.globalSalesAmount = s;
        appData().sale.globalSalesAmountWithTax = g;
        appData().business.taxInclusivePrice = inclusive;
        // Parented to the sales screen, so the window destroyed in cleanup takes the dialog with
        // it.
        auto *dialog = new CheckoutDialog(checkoutTapped(BasketTotals::current()), m_screen);
        dialog->open();
        if (!QTest::qWaitForWindowExposed(dialog))
            qWarning("the checkout dialog was not shown");
        // The paid field's focus matters here; make the dialog the active window.
        QApplication::setActiveWindow(dialog);
        return dialog;
    }

    // Gives the store what a sale needs. Invoice number "41" appears on the stored sale as
    // "0000041". There is one product whose barcode matches the basket line from fillBasket, with
    // 10 in stock.
    void seedStore()
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("41")).ok());
        ProductsModel p;
        p.barcode = QStringLiteral("6281001");
        p.item = QStringLiteral("Item 6281001");
        p.itemQty = 10;
        p.price = 40;
        p.taxRate = 15;
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText({p})).ok());
        // Sets the invoice number in the business area as well, so the app data agrees with the
        // stored value.
        appData().business.invoiceNumber = QStringLiteral("41");
    }

private Q_SLOTS:
    // Runs once, before any test.
    void initTestCase() { PasswordHelper::useMinimumCostLimits(); }

    // The data folder override comes before the store and app data are reset, so that any reads
    // afterwards see only the new, empty folder. Printers and texts are reset too, so no test
    // depends on what an earlier one left behind.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        AppPaths::setDataFolderOverride(m_dir->path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        AppLocalizations::load(QStringLiteral("en"));

        m_window = std::make_unique<MainWindow>();
        // The navigator has to be bound to the window's screen area before replaceAll can show the
        // sales screen there.
        MyNavigator::bind(m_window->screenArea());
        m_screen = new QWidget;
        m_screen->setObjectName(QStringLiteral("salesScreen"));
        QVERIFY(MyNavigator::replaceAll(m_screen));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The toast is dismissed and the navigator unbound before the window is destroyed. Dropping
    // the loaded store then keeps the next test from seeing this test's values.
    void cleanup()
    {
        Toast::dismiss();
        MyNavigator::bind(nullptr);
        m_window.reset();
        m_screen = nullptr;
        SharedPreferencesHelper::discardLoaded();
    }

    void fullPaymentDialogContinuesOnlyWithAMethod()
    {
        // Index -1 means no method has been chosen, so Continue must start out disabled.
        appData().sale.paymentMethodIndex = -1;
        auto *dialog = new PaymentMethodDialog(PaymentMethodDialog::Kind::Full, m_screen);
        QSignalSpy selected(dialog, &PaymentMethodDialog::methodSelected);
        QSignalSpy continued(dialog, &PaymentMethodDialog::continued);
        dialog->open();
        QCOMPARE(child<QLabel>(dialog, "paymentTitle")->text(), QStringLiteral("PAYMENT METHOD"));
        QCOMPARE(child<QPushButton>(dialog, "paymentCancelButton")->text(), QStringLiteral(" CANCEL "));
        QPushButton *go = dialog->continueButton();
        QVERIFY(!go->isEnabled());

        // Tapping a chip sets the shared paymentMethodIndex directly and enables Continue.
        QTest::mouseClick(dialog->chip(1), Qt::LeftButton);
        QCOMPARE(appData().sale.paymentMethodIndex, 1);
        QVERIFY(dialog->chip(1)->isChecked());
        QVERIFY(go->isEnabled());
        // The chosen chip again takes the choice back.
        QTest::mouseClick(dialog->chip(1), Qt::LeftButton);
        QCOMPARE(appData().sale.paymentMethodIndex, -1);
        QVERIFY(!dialog->chip(1)->isChecked());
        QVERIFY(!go->isEnabled());
        // Clicking the disabled Continue button must not emit continued.
        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(continued.count(), 0);

        // The chips act as one choice: tapping chip 3 after chip 0 unchecks chip 0.
        QTest::mouseClick(dialog->chip(0), Qt::LeftButton);
        QTest::mouseClick(dialog->chip(3), Qt::LeftButton);
        QVERIFY(!dialog->chip(0)->isChecked());
        QVERIFY(dialog->chip(3)->isChecked());
        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(continued.count(), 1);
        QVERIFY(!dialog->isVisible());
        // The second argument of methodSelected is the method name; chip 3 gives CARD.
        QCOMPARE(selected.last().at(1).toString(), QStringLiteral("CARD"));
    }

    void smartCheckoutStoresTheSaleAtOneTap()
    {
        seedStore();
        // Exclusive mode is set below, so the bill is expected to be the with-tax sum, 92.
        fillBasket(40, 2, 15); // S = 80, G = 92
        appData().business.taxInclusivePrice = false;
        ScreenLog log;
        // The clock is fixed so that the stored salesDate can be compared exactly against the time
        // given here.
        CheckoutFlow *flow = CheckoutFlow::start(m_screen, hooksFor(log),
                                                 [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 15, 0)); });
        QVERIFY(flow);
        QSignalSpy stored(flow, &CheckoutFlow::saleStored);
        auto *dialog = qobject_cast<PaymentMethodDialog *>(flow->currentDialog());
        QVERIFY(dialog);
        // With smart checkout left at its default, start opens the smart payment dialog first, and
        // no chip is checked in it.
        QCOMPARE(dialog->kind(), PaymentMethodDialog::Kind::Smart);
        QCOMPARE(dialog->objectName(), QStringLiteral("smartPaymentMethodDialog"));
        for (int i = 0; i < 4; ++i)
            QVERIFY(!dialog->chip(i)->isChecked());

        // In the smart dialog, one tap on chip 2 (ACCOUNT) stores the sale with no checkout dialog
        // in between.
        QTest::mouseClick(dialog->chip(2), Qt::LeftButton);
        StoreJob::waitForAll(); // the sale is written off the window's thread
        QCOMPARE(stored.count(), 1);
        QVERIFY(!dialog->isVisible());
        // Order of hook calls: busy is set, the screen is reset after the sale, and then busy is
        // cleared. The basket clear comes later.
        QCOMPARE(log.calls, (QStringList{"busy", "reset", "idle"}));
        QVERIFY(!log.busy);

        const auto sales =
            SalesModel::listFromText(SharedPreferencesHelper::getString(QStringLiteral("sales")).value()).value();
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales[0].paymentMethod, QStringLiteral("ACCOUNT"));
        // Bill is 92.0, the with-tax sum, because prices are exclusive and there is no discount.
        QCOMPARE(sales[0].billAmount, 92.0);
        QCOMPARE(sales[0].discountRate, 0.0);
        QCOMPARE(sales[0].invoiceNo, QStringLiteral("0000041"));
        QCOMPARE(sales[0].salesDate, QStringLiteral("2026-12-14 10:15:00"));

        // The second clearing comes 250 ms later.
        QTRY_COMPARE(log.calls, (QStringList{"busy", "reset", "idle", "clear"}));
    }

    // Checks that a discount typed into a checkout dialog that was then closed does not carry over
    // into the next smart sale.
    void smartCheckoutIgnoresADiscountLeftInAClosedDialog()
    {
        seedStore();
        fillBasket(100, 2, 15); // S = 200, G = 230
        appData().business.taxInclusivePrice = true;
        ScreenLog log;

        // The arrow leads through the full dialogs; a rate is typed, then the dialog closed.
        CheckoutFlow *flow = CheckoutFlow::start(m_screen, hooksFor(log));
        QVERIFY(flow);
        auto *smart = qobject_cast<PaymentMethodDialog *>(flow->currentDialog());
        // The arrow in the smart dialog switches the flow to the full payment dialog, which starts
        // with Continue disabled.
        QTest::mouseClick(child<QToolButton>(smart, "paymentArrowButton"), Qt::LeftButton);
        auto *full = qobject_cast<PaymentMethodDialog *>(flow->currentDialog());
        QVERIFY(full);
        QCOMPARE(full->kind(), PaymentMethodDialog::Kind::Full);
        QVERIFY(!full->continueButton()->isEnabled());
        QTest::mouseClick(full->chip(0), Qt::LeftButton);
        QTest::mouseClick(full->continueButton(), Qt::LeftButton);
        auto *checkout = qobject_cast<CheckoutDialog *>(flow->currentDialog());
        QVERIFY(checkout);
        QLineEdit *rate = child<QLineEdit>(checkout, "discountRateField");
        QTest::mouseClick(rate, Qt::LeftButton);
        QTest::keyClicks(rate, QStringLiteral("10"));
        // In inclusive mode the total comes from the amount without tax: 200 less 10% is 180.00.
        QCOMPARE(child<QLineEdit>(checkout, "totalField")->text(), QStringLiteral("180.00"));
        QSignalSpy ended(flow, &CheckoutFlow::finished);
        QTest::mouseClick(child<QToolButton>(checkout, "checkoutCloseButton"), Qt::LeftButton);
        // Closing the checkout dialog ends the flow without storing anything, and the basket still
        // holds its line.
        QCOMPARE(ended.count(), 1);
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("sales")).value(), std::nullopt);
        QCOMPARE(appData().sale.cartList.size(), 1);
        // Runs pending deletions so the ended flow is destroyed; start refuses to open while a
        // flow is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The next CHECKOUT starts again, and a smart tap sells without discount.
        flow = CheckoutFlow::start(m_screen, hooksFor(log));
        QVERIFY(flow);
        // Chip 0 is CASH. The stored bill of 200 matches the inclusive sum with no discount, so
        // the earlier 10% had no effect.
        QTest::mouseClick(qobject_cast<PaymentMethodDialog *>(flow->currentDialog())->chip(0), Qt::LeftButton);
        StoreJob::waitForAll(); // the sale is written off the window's thread
        const auto sales =
            SalesModel::listFromText(SharedPreferencesHelper::getString(QStringLiteral("sales")).value()).value();
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales[0].discountRate, 0.0);
        QCOMPARE(sales[0].billAmount, 200.0);
        QCOMPARE(sales[0].paymentMethod, QStringLiteral("CASH"));
    }

    void fullCheckoutStoresTheDiscountedSale()
    {
        seedStore();
        fillBasket(100, 2, 15); // S = 200, G = 230
        appData().business.taxInclusivePrice = false;
        // With smart checkout off, start opens the full payment dialog directly.
        appData().business.smartCheckout = false;
        ScreenLog log;
        CheckoutFlow *flow = CheckoutFlow::start(m_screen, hooksFor(log));
        QVERIFY(flow);
        QSignalSpy stored(flow, &CheckoutFlow::saleStored);
        auto *payment = qobject_cast<PaymentMethodDialog *>(flow->currentDialog());
        QCOMPARE(payment->kind(), PaymentMethodDialog::Kind::Full);
        QTest::mouseClick(payment->chip(1), Qt::LeftButton);
        QTest::mouseClick(payment->continueButton(), Qt::LeftButton);
        auto *checkout = qobject_cast<CheckoutDialog *>(flow->currentDialog());
        QVERIFY(checkout);
        // Paid starts at the payable total: the with-tax sum 230.00, since prices are exclusive.
        QCOMPARE(child<QLineEdit>(checkout, "paidField")->text(), QStringLiteral("230.00"));

        QLineEdit *rate = child<QLineEdit>(checkout, "discountRateField");
        QTest::mouseClick(rate, Qt::LeftButton); // empties both discount fields
        QCOMPARE(rate->text(), QString());
        QTest::keyClicks(rate, QStringLiteral("10"));
        // Rate 10 on the 200 without tax gives a discount of 20.00. The total is then (200 − 20) ×
        // 1.15 = 207.00, and paid follows it.
        QCOMPARE(child<QLineEdit>(checkout, "discountAmountField")->text(), QStringLiteral("20.00"));
        QCOMPARE(child<QLineEdit>(checkout, "totalField")->text(), QStringLiteral("207.00"));
        QCOMPARE(child<QLineEdit>(checkout, "paidField")->text(), QStringLiteral("207.00"));
        QTest::mouseClick(child<QPushButton>(checkout, "checkoutSaleButton"), Qt::LeftButton);
        StoreJob::waitForAll(); // the sale is written off the window's thread
        QCOMPARE(stored.count(), 1);

        const auto sales =
            SalesModel::listFromText(SharedPreferencesHelper::getString(QStringLiteral("sales")).value()).value();
        QCOMPARE(sales.size(), 1);
        QCOMPARE(sales[0].paymentMethod, QStringLiteral("CREDIT"));
        // The bill stores the discounted total, 207. The shared discount amount is the with-tax
        // difference, 230 − 207 = 23.
        QCOMPARE(sales[0].billAmount, 207.0);
        QCOMPARE(sales[0].discountRate, 10.0);
        // The tax mode is stored as the text "false", not as a bool.
        QCOMPARE(sales[0].taxInclusive, QStringLiteral("false"));
        QCOMPARE(appData().sale.globalDiscountAmount, 23.0);
    }

    // Clicking the paid field empties it. Confirming with it empty shows a prompt in the balance
    // line, keeps the dialog open and emits nothing.
    void checkoutWithAnEmptyPaidFieldAsksForIt()
    {
        auto *dialog = openCheckoutDialog(87.5, 100.625, true);
        QSignalSpy confirmed(dialog, &CheckoutDialog::checkoutConfirmed);
        QLineEdit *paid = child<QLineEdit>(dialog, "paidField");
        QTest::mouseClick(paid, Qt::LeftButton);
        QCOMPARE(paid->text(), QString());
        QTest::mouseClick(child<QPushButton>(dialog, "checkoutSaleButton"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(dialog, "balanceLine")->text(), QStringLiteral("Please enter the amount paid"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(confirmed.count(), 0);
        dialog->reject();
    }

    // With sums 87.5 and 100.625 in inclusive mode, the total is 87.50.
    void leavingThePaidFieldShowsChangeOrDue()
    {
        auto *dialog = openCheckoutDialog(87.5, 100.625, true);
        QSignalSpy confirmed(dialog, &CheckoutDialog::checkoutConfirmed);
        QLineEdit *paid = child<QLineEdit>(dialog, "paidField");
        QLineEdit *total = child<QLineEdit>(dialog, "totalField");
        QLabel *balance = child<QLabel>(dialog, "balanceLine");
        QCOMPARE(total->text(), QStringLiteral("87.50"));

        QTest::mouseClick(paid, Qt::LeftButton);
        QVERIFY(paid->hasFocus());
        QTest::keyClicks(paid, QStringLiteral("100"));
        // Moving focus out of the paid field is what updates the balance line: paid 100 against
        // 87.50 gives "Change: 12.50", with the green property set and the primary colour.
        child<QLineEdit>(dialog, "discountAmountField")->setFocus();
        QCOMPARE(balance->text(), QStringLiteral("Change: 12.50"));
        QCOMPARE(balance->property("green").toBool(), true);
        QVERIFY(balance->styleSheet().contains(Theme::css(Theme::Colour::primary)));

        // Clicking again empties the field, so "80" replaces the earlier value. That leaves 7.50
        // due, shown in the error colour, and paid is reformatted to 80.00.
        QTest::mouseClick(paid, Qt::LeftButton);
        QTest::keyClicks(paid, QStringLiteral("80"));
        child<QLineEdit>(dialog, "discountAmountField")->setFocus();
        QCOMPARE(balance->text(), QStringLiteral("Due: 7.50"));
        QCOMPARE(balance->property("green").toBool(), false);
        QVERIFY(balance->styleSheet().contains(Theme::css(Theme::Colour::error)));
        QCOMPARE(paid->text(), QStringLiteral("80.00"));

        // A tap on the total pays it exactly.
        QTest::mouseClick(total, Qt::LeftButton);
        QCOMPARE(paid->text(), QStringLiteral("87.50"));
        QCOMPARE(balance->text(), QString());

        // Any paid amount completes, whatever the balance.
        QTest::mouseClick(paid, Qt::LeftButton);
        QTest::keyClicks(paid, QStringLiteral("50"));
        QTest::mouseClick(child<QPushButton>(dialog, "checkoutSaleButton"), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
        // A payment of 50 against 87.50 still confirms. The decision carries the bill amount,
        // 87.5, not the amount paid.
        QCOMPARE(confirmed.first().first().value<CheckoutDecision>().billAmount, 87.5);
    }

    void aDiscountBeyondTheTotalIsRefusedUnderTheField()
    {
        auto *dialog = openCheckoutDialog(200, 230, true);
        QLineEdit *rate = child<QLineEdit>(dialog, "discountRateField");
        QLineEdit *amount = child<QLineEdit>(dialog, "discountAmountField");
        QLabel *message = child<QLabel>(dialog, "discountMessage");
        QVERIFY(message->isHidden());
        QTest::mouseClick(amount, Qt::LeftButton);
        QTest::keyClicks(amount, QStringLiteral("25"));
        // The amount and rate fields are linked: 25 on 200 gives rate 12.5000, shown to four
        // places, and a total of 175.00.
        QCOMPARE(rate->text(), QStringLiteral("12.5000"));
        QCOMPARE(child<QLineEdit>(dialog, "totalField")->text(), QStringLiteral("175.00"));

        // Typing 0 would make the amount 250, more than 200, so the key is refused: the text and
        // total stay the same and the message appears under the field.
        QTest::keyClicks(amount, QStringLiteral("0")); // 250 on a total of 200
        QCOMPARE(amount->text(), QStringLiteral("25"));
        QCOMPARE(child<QLineEdit>(dialog, "totalField")->text(), QStringLiteral("175.00"));
        QVERIFY(!message->isHidden());
        QCOMPARE(message->text(), QStringLiteral("The discount cannot be more than the total"));

        // Backspace leaves 2, which is allowed: the total becomes 198.00 and the message hides
        // again.
        QTest::keyClick(amount, Qt::Key_Backspace);
        QCOMPARE(child<QLineEdit>(dialog, "totalField")->text(), QStringLiteral("198.00"));
        QVERIFY(message->isHidden());
        dialog->reject();
    }

    void tickingATaxModeStoresItAndRefreshesTheScreen()
    {
        seedStore();
        fillBasket(100, 2, 15);
        appData().business.taxInclusivePrice = true;
        appData().business.smartCheckout = false;
        ScreenLog log;
        CheckoutFlow *flow = CheckoutFlow::start(m_screen, hooksFor(log));
        auto *payment = qobject_cast<PaymentMethodDialog *>(flow->currentDialog());
        QTest::mouseClick(payment->chip(0), Qt::LeftButton);
        QTest::mouseClick(payment->continueButton(), Qt::LeftButton);
        auto *checkout = qobject_cast<CheckoutDialog *>(flow->currentDialog());
        // The two boxes reflect taxInclusivePrice, and exactly one of them is ticked.
        QCheckBox *incl = child<QCheckBox>(checkout, "taxInclusiveBox");
        QCheckBox *excl = child<QCheckBox>(checkout, "taxExclusiveBox");
        QVERIFY(incl->isChecked());
        QVERIFY(!excl->isChecked());

        QList<QStringList> writes;
        // The observer records each write to the store, so the test can count them.
        SharedPreferencesHelper::setWriteObserver([&](const QStringList &k) { writes.append(k); });
        // The sales tab follows the business area: one change, one redraw.
        QSignalSpy told(&appData().business, &AppDataArea::changed);
        // Ticking exclusive clears the shared flag and stores tax_inclusive_price as false. It
        // also shows the with-tax total, 230.00, resets the rate to 0.00 and emits changed once on
        // the business area.
        QTest::mouseClick(excl, Qt::LeftButton);
        QVERIFY(!incl->isChecked());
        QVERIFY(excl->isChecked());
        QVERIFY(!appData().business.taxInclusivePrice);
        QCOMPARE(SharedPreferencesHelper::getBool(QStringLiteral("tax_inclusive_price")).value(),
                 std::optional<bool>(false));
        QCOMPARE(child<QLineEdit>(checkout, "totalField")->text(), QStringLiteral("230.00"));
        QCOMPARE(child<QLineEdit>(checkout, "discountRateField")->text(), QStringLiteral("0.00"));
        QCOMPARE(told.count(), 1);

        // The ticked mode again runs the whole switch, and stays ticked.
        QTest::mouseClick(excl, Qt::LeftButton);
        QVERIFY(excl->isChecked());
        SharedPreferencesHelper::setWriteObserver({});
        QCOMPARE(writes.size(), 2);
        QCOMPARE(told.count(), 2);
        // Changing the tax mode calls none of the flow's hooks.
        QVERIFY(log.calls.isEmpty());
        checkout->reject();
    }

    void aSaleThatCannotBeStoredKeepsTheBasket()
    {
        // No invoice number in the store: the sale is refused.
        fillBasket(40, 1, 15);
        const QList<CartListModel> basket = appData().sale.cartList;
        ScreenLog log;
        CheckoutFlow *flow = CheckoutFlow::start(m_screen, hooksFor(log));
        QVERIFY(flow);
        QSignalSpy stored(flow, &CheckoutFlow::saleStored);
        QSignalSpy failed(flow, &CheckoutFlow::saleFailed);
        QTest::mouseClick(qobject_cast<PaymentMethodDialog *>(flow->currentDialog())->chip(0), Qt::LeftButton);
        // The failure message goes out both through saleFailed and as the toast text, and it names
        // the invoice number.
        StoreJob::waitForAll(); // the sale is written off the window's thread
        QCOMPARE(stored.count(), 0);
        QCOMPARE(failed.count(), 1);
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), failed.first().first().toString());
        QVERIFY(Toast::current()->text().contains(QLatin1String("INVOICE NUMBER")));
        // On failure, busy is set and cleared with no reset. The basket is left equal to its copy
        // from before the sale, and no last print is offered.
        QCOMPARE(log.calls, (QStringList{"busy", "idle"}));
        QCOMPARE(appData().sale.cartList, basket);
        QVERIFY(!appData().sale.lastPrintAvailable);
        // Waits longer than the 250 ms delay before the basket clear, to show that no late clear
        // arrives.
        QTest::qWait(300);
        QVERIFY(!log.calls.contains(QStringLiteral("clear")));
    }

    void checkoutIsNotStartedTwiceNorWhileBusy()
    {
        ScreenLog log;
        // An empty basket opens nothing.
        QVERIFY(!CheckoutFlow::start(m_screen, hooksFor(log)));
        fillBasket(40, 1, 15);
        log.busy = true;
        // While the screen reports busy, start returns null and no modal dialog is shown.
        QVERIFY(!CheckoutFlow::start(m_screen, hooksFor(log)));
        QVERIFY(!QApplication::activeModalWidget());
        log.busy = false;
        CheckoutFlow *flow = CheckoutFlow::start(m_screen, hooksFor(log));
        QVERIFY(flow);
        // A second start while a flow is already open returns null.
        QVERIFY(!CheckoutFlow::start(m_screen, hooksFor(log)));

        // A chip tapped while a receipt is being made stores nothing.
        log.busy = true;
        // With busy set to true, a smart chip tap does nothing: no sale is stored and no hook is
        // called.
        QTest::mouseClick(qobject_cast<PaymentMethodDialog *>(flow->currentDialog())->chip(0), Qt::LeftButton);
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("sales")).value(), std::nullopt);
        QVERIFY(log.calls.isEmpty());
    }

    void textsInArabic()
    {
        // Runs the same title, box, button and empty-paid checks with the Arabic texts loaded.
        AppLocalizations::load(QStringLiteral("ar"));
        auto *dialog = openCheckoutDialog(87.5, 87.5, true);
        QCOMPARE(child<QLabel>(dialog, "checkoutTitle")->text(), QStringLiteral("الخروج للبيع"));
        QCOMPARE(child<QCheckBox>(dialog, "taxInclusiveBox")->text(), QStringLiteral("السعر شامل الضريبة"));
        QCOMPARE(child<QPushButton>(dialog, "checkoutSaleButton")->text(), QStringLiteral("الدفع"));
        QTest::mouseClick(child<QLineEdit>(dialog, "paidField"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(dialog, "checkoutSaleButton"), Qt::LeftButton);
        QCOMPARE(child<QLabel>(dialog, "balanceLine")->text(), QStringLiteral("الرجاء إدخال المبلغ المدفوع"));
        dialog->reject();
        // Loads English again so the texts match the other tests whatever order they run in.
        AppLocalizations::load(QStringLiteral("en"));
    }

    // Pictures of the two dialogs in both languages, when asked for with
    // TINDREL_DIALOG_SHOTS=<folder>.
    void picturesOfTheDialogs()
    {
        // Without the variable the test is skipped, so a normal run writes no files.
        const QString folder = qEnvironmentVariable("TINDREL_DIALOG_SHOTS");
        if (folder.isEmpty())
            QSKIP("set TINDREL_DIALOG_SHOTS to a folder to take the pictures");
        QDir().mkpath(folder);
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
            AppLocalizations::load(language);
            // Index 1 makes a chip show as chosen in the pictures.
            appData().sale.paymentMethodIndex = 1;
            auto *payment = new PaymentMethodDialog(PaymentMethodDialog::Kind::Full, m_screen);
            payment->open();
            QVERIFY(QTest::qWaitForWindowExposed(payment));
            QVERIFY(payment->grab().save(folder + QStringLiteral("/payment-method-%1.png").arg(language)));
            payment->reject();
            auto *smart = new PaymentMethodDialog(PaymentMethodDialog::Kind::Smart, m_screen);
            smart->open();
            QVERIFY(QTest::qWaitForWindowExposed(smart));
            QVERIFY(smart->grab().save(folder + QStringLiteral("/smart-payment-method-%1.png").arg(language)));
            smart->reject();

            // The checkout picture shows a 10% discount and a paid amount of 250 in exclusive
            // mode. Moving focus out of the paid field fills the balance line before the grab.
            auto *dialog = openCheckoutDialog(200, 230, false);
            QTest::mouseClick(child<QLineEdit>(dialog, "discountRateField"), Qt::LeftButton);
            QTest::keyClicks(child<QLineEdit>(dialog, "discountRateField"), QStringLiteral("10"));
            QLineEdit *paid = child<QLineEdit>(dialog, "paidField");
            QTest::mouseClick(paid, Qt::LeftButton);
            QTest::keyClicks(paid, QStringLiteral("250"));
            child<QLineEdit>(dialog, "discountAmountField")->setFocus();
            QVERIFY(dialog->grab().save(folder + QStringLiteral("/checkout-discount-%1.png").arg(language)));
            dialog->reject();
        }
        // Loads English again for the tests that run after this one.
        AppLocalizations::load(QStringLiteral("en"));
    }
};

// Creates the application object that the widget tests need and runs every private slot in turn.
QTEST_MAIN(TestCheckoutDialogs)

#include "tst_checkout_dialogs.moc"
