/*
 * Qt Test suite that drives the sales-records screens through a real main window and checks the
 * results in the preferences store. Each test gets a fresh data folder and a 1280×800 window, and
 * is seeded with four sale lines on two invoices plus three products that each have 10 in stock.
 * showHome() installs the tab and page factories and opens the More tab, then openPage() and
 * openSales() click through to the sales list or the returned-items page. The tests cover
 * returning ticked lines, the returned-items search and its password-guarded clear, putting an
 * invoice back into the cart, and deleting all sales. cleanup() undoes the static factories and
 * app data so the next test starts clean.
 */
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/basket/basket_list.h"
#include "ui/l10n/app_localizations.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales_records/sales_list.h"
#include "ui/sales_records/sales_return.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/start/more_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/data_table_header.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/totals_strip.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <memory>

namespace {

// Gives the same yyyy-MM-dd text that prefixes each seeded salesDate, so the seeded lines fall in
// today's period; the sales list's search field is expected to hold exactly this text.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Every line costs 100 with 15 % tax and 20 profit; salesId is built from the invoice, so
// "0000041" gives "SID0000041" and all lines of one invoice share one salesId.
SalesModel sold(const QString &invoice, const QString &barcode, const QString &item, double qty, const QString &time)
{
    SalesModel m;
    m.invoiceNo = invoice;
    m.salesId = QStringLiteral("SID") + invoice;
    m.salesDate = today() + QLatin1Char(' ') + time;
    m.barcode = barcode;
    m.item = item;
    m.price = 100;
    m.taxRate = 15;
    m.itemQty = qty;
    m.profit = 20;
    m.paymentMethod = QStringLiteral("CASH");
    m.billerName = QStringLiteral("ADMIN");
    return m;
}

// Invoice 0000041: TEA 2, MILK 1 and TEA 3 again; invoice 0000042: BREAD 1.
QList<SalesModel> todaysSales()
{
    return {
        sold(QStringLiteral("0000041"), QStringLiteral("111"), QStringLiteral("TEA"), 2, QStringLiteral("09:00:00")),
        sold(QStringLiteral("0000041"), QStringLiteral("222"), QStringLiteral("MILK"), 1, QStringLiteral("09:00:00")),
        sold(QStringLiteral("0000041"), QStringLiteral("111"), QStringLiteral("TEA"), 3, QStringLiteral("09:00:00")),
        sold(QStringLiteral("0000042"), QStringLiteral("333"), QStringLiteral("BREAD"), 1, QStringLiteral("10:00:00"))};
}

// Each product starts with 10 in stock, the base for the stock checks: returning 2 TEA gives 12
// and returning 1 MILK gives 11.
ProductsModel product(const QString &barcode, const QString &item)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = item;
    p.itemQty = 10;
    p.cost = 80;
    p.price = 100;
    p.taxRate = 15;
    return p;
}

// Reads a key's raw text from the store; a missing key comes back as an empty string, which the
// clear and delete checks rely on.
QString stored(const char *key)
{
    return SharedPreferencesHelper::getString(QLatin1String(key)).value().value_or(QString());
}

// Parses the stored product list and gives the first product's quantity whose barcode matches; -1
// means no such product, so it can never pass a real stock comparison.
double storedStock(const QString &barcode)
{
    const QList<ProductsModel> products = ProductsModel::listFromText(stored("products")).value();
    for (const ProductsModel &p : products) {
        if (p.barcode == barcode)
            return p.itemQty;
    }
    return -1;
}

// Waits for the confirmation to appear, clicks YES or NO, lets any queued store write finish, then
// waits until the dialog has gone, so the next step sees the result.
void answer(bool yes)
{
    QTRY_VERIFY(UiFixtures::modal<ConfirmDialog>());
    ConfirmDialog *dialog = UiFixtures::modal<ConfirmDialog>();
    QTest::mouseClick(yes ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
    // A return is written off the window's thread: its result is waited for.
    StoreJob::waitForAll();
    QTRY_VERIFY(!UiFixtures::modal<ConfirmDialog>());
}

// Presses and releases in the middle of a row's header, 10 px below the section's top in viewport
// coordinates, with 20 ms between press and release; the row must already be scrolled into view.
void tapRowHeader(DataTable *table, int row)
{
    QWidget *viewport = table->rowHeaders()->viewport();
    const QPoint at(viewport->width() / 2, table->rowHeaders()->sectionViewportPosition(row) + 10);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at, 20);
}

// Reads a cell's display data as text, straight from the table's model.
QString cell(DataTable *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

} // namespace

// Each test builds its own window; the fake printer and the data folder live for the whole run,
// and the window is dropped in cleanup().
class TestSalesReturnsScreens : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    std::unique_ptr<MainWindow> m_window;

    // The factories are set before HomeScreen is created so that its tabs and More pages come from
    // them; they are static, which is why cleanup() clears them again.
    HomeScreen *showHome()
    {
        HomeScreen::setTabFactory(HomeScreen::saleTab, [] { return new CartScreen; });
        HomeScreen::setTabFactory(HomeScreen::moreTab, [] { return new MoreScreen; });
        MoreScreen::setPageFactory(MoreScreen::salesPage, [] { return new SalesList(&MoreScreen::openSalesReport); });
        MoreScreen::setPageFactory(MoreScreen::salesReturnPage, [] { return new SalesReturn; });
        auto *home = new HomeScreen;
        MyNavigator::replaceAll(home);
        MyNavigator::finishAnimations();
        home->tabBar()->selectTab(HomeScreen::moreTab);
        return home;
    }

    // Pops at most one screen to get back to home, so only pages opened directly from the More tab
    // can be left this way; gives nullptr when the current tab is not the More screen.
    QWidget *openPage(HomeScreen *home, int page)
    {
        if (MyNavigator::current() != home) {
            MyNavigator::pop();
            MyNavigator::finishAnimations();
        }
        auto *more = qobject_cast<MoreScreen *>(home->currentTab());
        if (!more)
            return nullptr;
        QTest::mouseClick(more->itemButton(page), Qt::LeftButton);
        MyNavigator::finishAnimations();
        return MyNavigator::current();
    }

    // Waits up to 5 s for the list's loading to end; on a timeout it gives nullptr, so the
    // caller's QVERIFY fails instead of reading a half-loaded table.
    SalesList *openSales(HomeScreen *home)
    {
        auto *list = qobject_cast<SalesList *>(openPage(home, MoreScreen::salesPage));
        if (list && !QTest::qWaitFor([list] { return !list->isBusy(); }, 5000))
            return nullptr;
        return list;
    }

    // The products go both to the store and into the in-memory catalogue (products and drawer
    // products), so the stored stock and the stock on screen start from the same 10.
    void seed()
    {
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText(todaysSales())).ok());
        const QList<ProductsModel> products{product(QStringLiteral("111"), QStringLiteral("TEA")),
                                            product(QStringLiteral("222"), QStringLiteral("MILK")),
                                            product(QStringLiteral("333"), QStringLiteral("BREAD"))};
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(products)).ok());
        appData().catalogue.products = toProductRefs(products);
        appData().catalogue.drawerProducts = appData().catalogue.products;
    }

private Q_SLOTS:
    // The fake printing service is set in the shared seams once, before any screen can print.
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
    }

    // The data folder must be open before seed() writes to the store; the language is loaded
    // before the window is shown so the window starts in English.
    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
        seed();
    }

    // The window is dropped and the thread pool drained before the data folder closes, so no
    // background job writes into a closed folder; the factory resets undo showHome().
    void cleanup()
    {
        Toast::dismiss();
        UiFixtures::closeModals();
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i < MoreScreen::pageCount; ++i)
            MoreScreen::setPageFactory(i, {});
        HomeScreen::setTabFactory(HomeScreen::saleTab, {});
        HomeScreen::setTabFactory(HomeScreen::moreTab, {});
        m_data.close();
        appData().resetToDefaults();
        AppLocalizations::load(QStringLiteral("en"));
    }

    void tickedLinesAreReturnedAndListedAsReturned()
    {
        HomeScreen *home = showHome();
        SalesList *list = openSales(home);
        QVERIFY(list);
        // Today's period lists all four seeded lines.
        QCOMPARE(list->table()->model()->rowCount(), 4);
        QVERIFY(!list->returnButton()->isVisible());

        // The invoice, its first TEA and its MILK ticked.
        const int teaRow = 1;
        // Row 1 belongs to invoice 0000041; tapping its invoice cell narrows the table to that
        // invoice's three lines and shows the add-to-cart button.
        QCOMPARE(cell(list->table(), teaRow, int(SoldItems::Column::InvoiceNo)), QStringLiteral("0000041"));
        list->tapInvoiceCell(teaRow);
        QCOMPARE(list->table()->model()->rowCount(), 3);
        QVERIFY(list->addToCartButton()->isVisible());
        tapRowHeader(list->table(), 0);
        tapRowHeader(list->table(), 1);
        QVERIFY(list->returnButton()->isVisible());
        QVERIFY(list->returnButton()->isEnabled());

        // NO keeps the selection; YES returns once, however often RETURN is pressed.
        QTest::mouseClick(list->returnButton(), Qt::LeftButton);
        answer(false);
        QVERIFY(list->soldItems().hasSelection());
        // While the confirmation is up the RETURN button is disabled, so the programmatic click()
        // after it opens no second dialog.
        QTest::mouseClick(list->returnButton(), Qt::LeftButton);
        QVERIFY(!list->returnButton()->isEnabled());
        list->returnButton()->click();
        QTRY_VERIFY(UiFixtures::modal<ConfirmDialog>());
        QTest::mouseClick(UiFixtures::modal<ConfirmDialog>()->yesButton(), Qt::LeftButton);
        // Until the write is back the list's actions stay off and RETURN does nothing.
        QCOMPARE(StoreJob::pending(), 1);
        QVERIFY(!list->deleteAllButton()->isEnabled());
        QVERIFY(!list->addToCartButton()->isEnabled());
        list->returnButton()->click();
        QVERIFY(!UiFixtures::modal<ConfirmDialog>());
        StoreJob::waitForAll();
        QTRY_VERIFY(!list->returnButton()->isVisible());
        QVERIFY(!UiFixtures::modal<ConfirmDialog>());

        // Back on today's lines: the other TEA of the invoice stays sold.
        QCOMPARE(list->searchField()->text(), today());
        // 4 lines minus the 2 returned leaves the second TEA (3) and the BREAD (1), both in the
        // table and in the store.
        QCOMPARE(list->table()->model()->rowCount(), 2);
        QCOMPARE(SalesModel::listFromText(stored("sales")).value().size(), 2);
        QCOMPARE(storedStock(QStringLiteral("111")), 12.0);
        QCOMPARE(storedStock(QStringLiteral("222")), 11.0);
        QCOMPARE(list->totalValue(int(SoldItems::TotalColumn::Sales))->text(), QStringLiteral("2"));

        // The returned-items list shows both lines with their totals.
        auto *returns = qobject_cast<SalesReturn *>(openPage(home, MoreScreen::salesReturnPage));
        QVERIFY(returns);
        QCOMPARE(returns->table()->model()->rowCount(), 2);
        // Column 3 holds the item name; the names are sorted so the test does not depend on row
        // order.
        QStringList items{cell(returns->table(), 0, 3), cell(returns->table(), 1, 3)};
        items.sort();
        QCOMPARE(items, (QStringList{QStringLiteral("MILK"), QStringLiteral("TEA")}));
        // Value 0 is the number of returned lines; in the next two, 2 TEA plus 1 MILK is 300 net,
        // tax 45.00 and total 345.00.
        QCOMPARE(returns->totalsStrip()->value(0)->text(), QStringLiteral("2"));
        // 3 units of 100 plus 15 % tax.
        QCOMPARE(returns->totalsStrip()->value(1)->text(), QStringLiteral("45.00"));
        QCOMPARE(returns->totalsStrip()->value(3)->text(), QStringLiteral("345.00"));

        // A search narrows the table and its totals; the cancel icon brings all back.
        QTest::keyClicks(returns->searchField(), QStringLiteral("nothing"));
        QCOMPARE(returns->table()->model()->rowCount(), 0);
        QCOMPARE(returns->totalsStrip()->value(3)->text(), QStringLiteral("0.00"));
        QVERIFY(returns->clearButton()->isEnabled());
        returns->cancelAction()->trigger();
        QCOMPARE(returns->table()->model()->rowCount(), 2);
        QTRY_COMPARE(returns->searchField()->text(), QString());

        // CLEAR: the confirmation, then the password prompt (no users: the empty entry).
        QTest::mouseClick(returns->clearButton(), Qt::LeftButton);
        answer(true);
        QTRY_VERIFY(UiFixtures::modal<PasswordPrompt>());
        PasswordPrompt *prompt = UiFixtures::modal<PasswordPrompt>();
        QTest::keyClicks(prompt->field(), QStringLiteral("guess"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        QVERIFY(UiFixtures::modal<PasswordPrompt>());
        QVERIFY(!stored("sales_return").isEmpty());
        prompt->field()->clear();
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        QTRY_VERIFY(!UiFixtures::modal<PasswordPrompt>());
        QCOMPARE(stored("sales_return"), QString());
        QCOMPARE(returns->table()->model()->rowCount(), 0);
        QVERIFY(!returns->clearButton()->isEnabled());
        QCOMPARE(storedStock(QStringLiteral("111")), 12.0);
    }

    // Adding an invoice to the cart puts each of its three lines in with quantity 1 under the
    // current user and the sale's salesId; only the in-memory stock drops (TEA 10 − 2 lines = 8),
    // not the stored one.
    void aListedInvoiceGoesBackIntoTheSaleTabsBasket()
    {
        appData().session.currentUserName = QStringLiteral("OMAR");
        HomeScreen *home = showHome();
        SalesList *list = openSales(home);
        QVERIFY(list);
        QVERIFY(!list->addToCartButton()->isVisible());
        list->tapInvoiceCell(1);
        QVERIFY(list->addToCartButton()->isVisible());
        QVERIFY(list->addToCartButton()->isEnabled());
        QTest::mouseClick(list->addToCartButton(), Qt::LeftButton);
        // A second press while the list slides away closes nothing more.
        list->addToBasket();
        MyNavigator::finishAnimations();

        QCOMPARE(MyNavigator::current(), home);
        auto *cart = qobject_cast<CartScreen *>(home->currentTab());
        QVERIFY(cart);
        QTRY_COMPARE(cart->basketList()->rowCount(), 3);
        const QList<CartListModel> &lines = appData().sale.cartList;
        // Each line comes in at 1, although the invoice sold 2, 1 and 3, so the sale's global
        // quantity is 3 lines × 1 = 3.
        QCOMPARE(lines.size(), 3);
        for (const CartListModel &l : lines) {
            QCOMPARE(l.itemQty, 1.0);
            QCOMPARE(l.billerName, QStringLiteral("OMAR"));
            QCOMPARE(l.salesId, appData().sale.salesId);
        }
        QCOMPARE(appData().sale.globalSalesQuantity, 3.0);
        QCOMPARE(UiFixtures::stockOf(QStringLiteral("111")), 8.0);
        // Nothing was stored.
        QCOMPARE(storedStock(QStringLiteral("111")), 10.0);
    }

    // Delete-all shows only once the last period chip is chosen; a rejected password prompt
    // re-enables the button and keeps the sales, and the empty password then wipes them and zeroes
    // the totals.
    void deletingAllSalesAsksTheAdminsPassword()
    {
        HomeScreen *home = showHome();
        SalesList *list = openSales(home);
        QVERIFY(list);
        // Today's chip fills the field: no delete button.
        QVERIFY(!list->deleteAllButton()->isVisible());
        list->tapPeriodChip(list->periodChipCount() - 1);
        QVERIFY(list->deleteAllButton()->isVisible());

        QTest::mouseClick(list->deleteAllButton(), Qt::LeftButton);
        // The button stays disabled while the confirmation and the prompt are open.
        QVERIFY(!list->deleteAllButton()->isEnabled());
        answer(true);
        QTRY_VERIFY(UiFixtures::modal<PasswordPrompt>());
        UiFixtures::modal<PasswordPrompt>()->reject();
        QTRY_VERIFY(list->deleteAllButton()->isEnabled());
        QVERIFY(!stored("sales").isEmpty());

        QTest::mouseClick(list->deleteAllButton(), Qt::LeftButton);
        answer(true);
        QTRY_VERIFY(UiFixtures::modal<PasswordPrompt>());
        QTest::keyClick(UiFixtures::modal<PasswordPrompt>()->field(), Qt::Key_Return);
        QTRY_VERIFY(!UiFixtures::modal<PasswordPrompt>());
        QCOMPARE(stored("sales"), QString());
        QCOMPARE(list->table()->model()->rowCount(), 0);
        QCOMPARE(list->totalValue(int(SoldItems::TotalColumn::TotalBill))->text(), QStringLiteral("0.00"));
        QVERIFY(!list->deleteAllButton()->isVisible());
    }

    // Gives one row per screenshot language, taken from the fixtures.
    void screenshots_data() { UiFixtures::screenshotLanguages(); }
    // Set TINDREL_SCREENSHOT_DIR to keep the pictures.
    void screenshots()
    {
        QFETCH(QString, language);
        const QString folder = UiFixtures::screenshotFolder();
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        QVERIFY(AppLocalizations::load(language));
        m_window.reset();
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 760}));

        HomeScreen *home = showHome();
        SalesList *list = openSales(home);
        QVERIFY(list);
        list->tapInvoiceCell(1);
        // Rows 0 and 2 are ticked for the picture of the invoice view; the return then goes
        // through so the returned-items page has lines to show.
        tapRowHeader(list->table(), 0);
        tapRowHeader(list->table(), 2);
        QTest::qWait(100);
        Toast::dismiss();
        const QPixmap invoiceShot = m_window->grab();
        QTest::mouseClick(list->returnButton(), Qt::LeftButton);
        answer(true);
        auto *returns = qobject_cast<SalesReturn *>(openPage(home, MoreScreen::salesReturnPage));
        QVERIFY(returns);
        QTest::qWait(100);
        Toast::dismiss();
        const QPixmap returnShot = m_window->grab();
        QDir().mkpath(folder);
        QVERIFY(
            invoiceShot.save(folder + QStringLiteral("/sales-invoice-return-") + language + QStringLiteral(".png")));
        QVERIFY(returnShot.save(folder + QStringLiteral("/sales-return-") + language + QStringLiteral(".png")));
    }
};

QTEST_MAIN(TestSalesReturnsScreens)
#include "tst_sales_returns.moc"
