/*
 * Qt Test suite that drives the sales and purchase return flows through the real main window. Each
 * case seeds stored lines and stock, opens a More page by clicking, picks lines and returns them,
 * and then searches and clears the returned list behind a confirmation and a password prompt. The
 * two Side specialisations, for SalesModel and PurchaseModel, give each flow its keys, columns,
 * expected stock sign and widget accessors. The _data functions add one row per side, and withSide
 * picks the matching specialisation from the fetched SideId. showHome must run before openPage or
 * openHistory because it registers the tab and page factories. Writes run as StoreJob work off the
 * window's thread, so checks of stored values first wait on StoreJob::waitForAll.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/purchase/purchase_return_list.h"
#include "core/sales_records/sales_return_list.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/basket/basket_list.h"
#include "ui/l10n/app_localizations.h"
#include "ui/purchase/purchase_report.h"
#include "ui/purchase/purchase_return.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales_records/sales_list.h"
#include "ui/sales_records/sales_return.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/start/more_screen.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/period_chips.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/totals_strip.h"

#include "support/both_sides.h"
#include "support/record_list_fixtures.h"
#include "support/ui_fixtures.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <memory>

// The return screens of the sales and the purchases: lines picked in the
// sold items or the purchase report go back, the returned-lines page lists
// and clears them. Each case shared by the two runs for both as rows named
// after the side.
namespace {

using RecordListFixtures::answer;
using RecordListFixtures::stored;
using RecordListFixtures::storedStock;
using RecordListFixtures::tapRowHeader;
using UiFixtures::modal;

using BothSides::bothSides;
using BothSides::forBoth;
using BothSides::sideColumn;
using BothSides::SideId;

// Today in the same yyyy-MM-dd form that the seeded lines are dated with and that the history's
// search field is expected to hold after a return.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Display text of a cell through the model's default role; a row past the end gives an invalid
// index, whose empty QVariant converts to an empty string.
QString cell(DataTable *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// What tells the two sides apart in figures and pages.
struct Facts {
    // Preferences key of the history lines, written by seed and read back through stored().
    const char *historyKey;
    // Preferences key of the returned lines; after CLEAR it is compared to an empty string.
    const char *returnKey;
    double stockSign;       // how a returned line moves the stored stock
    bool totalsFollowShown; // the lists total the lines they show, not every line
    // Indices passed both to MoreScreen::setPageFactory and to openPage, so the factory and the
    // clicked item button match.
    int historyPage;        // the More dashboard's pages
    // pickTeaAndMilk scans this column for invoice 0000041.
    int invoiceColumn;      // the history's
    int returnedPage;
    int taxReturned; // the returned list's strip
    int amountReturned;
    const char *historyShot; // the screenshots' names
    const char *returnedShot;
};

// Bundles a line model with its history screen and returned-lines screen, so the test templates
// can name S::Line, S::History and S::Returned the same way for both sides.
template <typename L, typename HistoryScreen, typename ReturnedScreen>
struct SideTypes {
    using Line = L;
    using History = HistoryScreen;
    using Returned = ReturnedScreen;
};

// Declared only: the SalesModel and PurchaseModel specialisations below are the only definitions,
// so any other line type fails to compile.
template <typename L>
struct Side;

// A returned sale puts its units back on the shelf; the lists total what they show.
template <>
struct Side<SalesModel> : SideTypes<SalesModel, SalesList, SalesReturn> {
    // The shot names begin with a slash because screenshots appends them straight onto the folder
    // path; stockSign 1 means returning TEA 2 takes its stock from 10 to 12.
    static constexpr Facts facts{.historyKey = "sales",
                                 .returnKey = "sales_return",
                                 .stockSign = 1.0,
                                 .totalsFollowShown = true,
                                 .historyPage = MoreScreen::salesPage,
                                 .invoiceColumn = int(SoldItems::Column::InvoiceNo),
                                 .returnedPage = MoreScreen::salesReturnPage,
                                 .taxReturned = int(SalesReturnList::TotalColumn::Tax),
                                 .amountReturned = int(SalesReturnList::TotalColumn::ReturnAmount),
                                 .historyShot = "/sales-invoice-return-",
                                 .returnedShot = "/sales-return-"};

    // One sold line at price 100 with profit 20, paid in cash by ADMIN; the caller sets barcode,
    // item, quantity and tax.
    static SalesModel line(const QString &invoice, const QString &time)
    {
        SalesModel m;
        m.invoiceNo = invoice;
        // The id is SID followed by the invoice number, so every line of one invoice shares it.
        m.salesId = QStringLiteral("SID") + invoice;
        // Today and the given time joined by a space, e.g. the date followed by 09:00:00.
        m.salesDate = today() + QLatin1Char(' ') + time;
        m.price = 100;
        m.profit = 20;
        m.paymentMethod = QStringLiteral("CASH");
        m.billerName = QStringLiteral("ADMIN");
        return m;
    }

    // Registers the builders MoreScreen uses for the history and returned pages; the history
    // receives MoreScreen::openSalesReport and an empty second argument.
    static void addPages()
    {
        MoreScreen::setPageFactory(
            facts.historyPage, [](QWidget *parent) { return new SalesList(&MoreScreen::openSalesReport, {}, parent); });
        MoreScreen::setPageFactory(facts.returnedPage, [](QWidget *parent) { return new SalesReturn(parent); });
    }

    // AppData's copies of the returned lines.
    static QList<SalesModel> &returnedCopy() { return appData().lists.salesReturns; }
    // The filtered view of the same lines; the returned-page test expects destroying the page to
    // empty it as well.
    static QList<SalesModel> &filteredReturnedCopy() { return appData().lists.filteredSalesReturns; }

    static const SalesModel &shownLine(SalesList *list, int row) { return list->soldItems().shownLine(row); }
    static bool hasSelection(SalesList *list) { return list->soldItems().hasSelection(); }
    static QPushButton *returnButton(SalesList *list) { return list->returnButton(); }
    // On this side, RETURN is offered when the button is visible; the purchase side tells the same
    // thing from its shared button's label.
    static bool offersReturn(SalesList *list) { return list->returnButton()->isVisible(); }
    // What a pending return keeps off besides RETURN.
    static QList<QWidget *> otherActions(SalesList *list) { return {list->deleteAllButton(), list->addToCartButton()}; }
    // Clearing the sales history goes through the delete-all button, which is also one of the
    // actions kept off during a pending return.
    static QAbstractButton *clearButton(SalesList *list) { return list->deleteAllButton(); }
    static bool offersClear(SalesList *list) { return list->deleteAllButton()->isVisible(); }
    // Taps the last period chip, which the clear test relies on to widen the table from today's
    // search to all four lines.
    static void showEveryLine(SalesList *list) { list->tapPeriodChip(list->periodChipCount() - 1); }
    // Text of the Sales total cell; after the return it is expected to read 2.
    static QString countTotal(SalesList *list) { return list->totalValue(int(SoldItems::TotalColumn::Sales))->text(); }
    static QString billTotal(SalesList *list)
    {
        return list->totalValue(int(SoldItems::TotalColumn::TotalBill))->text();
    }
};

// A returned purchase leaves the shelf; the lists total every line they hold.
template <>
struct Side<PurchaseModel> : SideTypes<PurchaseModel, PurchaseReport, PurchaseReturn> {
    // stockSign -1 takes TEA from 10 to 8 when 2 are returned; totalsFollowShown false keeps the
    // returned totals at 2 and 345.00 while a search hides every row.
    static constexpr Facts facts{.historyKey = "purchase",
                                 .returnKey = "purchase_return",
                                 .stockSign = -1.0,
                                 .totalsFollowShown = false,
                                 .historyPage = MoreScreen::purchasePage,
                                 .invoiceColumn = int(PurchaseHistory::Column::InvoiceNo),
                                 .returnedPage = MoreScreen::purchaseReturnPage,
                                 .taxReturned = int(PurchaseReturnList::TotalColumn::Tax),
                                 .amountReturned = int(PurchaseReturnList::TotalColumn::ReturnAmount),
                                 .historyShot = "/purchase-report-",
                                 .returnedShot = "/purchase-return-"};

    // The time argument is unused because purchase lines carry only today's date; cost 100 per
    // unit matches the sales price, so both sides reach the same totals.
    static PurchaseModel line(const QString &invoice, const QString &)
    {
        PurchaseModel m;
        m.invoiceNo = invoice;
        m.purchaseId = QStringLiteral("PID") + invoice;
        m.purchaseDate = today();
        m.supplierName = QStringLiteral("Ali Traders");
        m.paymentMethod = QStringLiteral("Cash");
        m.cost = 100;
        return m;
    }

    static void addPages()
    {
        // The report gets an empty first argument and the parent.
        MoreScreen::setPageFactory(facts.historyPage, [](QWidget *parent) { return new PurchaseReport({}, parent); });
        MoreScreen::setPageFactory(facts.returnedPage, [](QWidget *parent) { return new PurchaseReturn(parent); });
    }

    static QList<PurchaseModel> &returnedCopy() { return appData().lists.purchaseReturns; }
    static QList<PurchaseModel> &filteredReturnedCopy() { return appData().lists.filteredPurchaseReturns; }

    static const PurchaseModel &shownLine(PurchaseReport *report, int row) { return report->history().shownLine(row); }
    static bool hasSelection(PurchaseReport *report) { return report->history().hasSelection(); }
    // On this side a single action button serves both RETURN and CLEAR, so offersReturn and
    // offersClear read its label and its enabled state.
    static QPushButton *returnButton(PurchaseReport *report) { return report->actionButton(); }
    static bool offersReturn(PurchaseReport *report)
    {
        // RETURN counts as offered only when the button's label is exactly RETURN; any other label
        // counts as not offered.
        return report->actionButton()->text() == QLatin1String("RETURN");
    }
    // The purchase report has no further actions to check while a return is pending.
    static QList<QWidget *> otherActions(PurchaseReport *) { return {}; }
    static QAbstractButton *clearButton(PurchaseReport *report) { return report->actionButton(); }
    // The shared button stays visible, so whether CLEAR is offered is read from its enabled state.
    static bool offersClear(PurchaseReport *report) { return report->actionButton()->isEnabled(); }
    static void showEveryLine(PurchaseReport *report)
    {
        // Looks up the chip by its object name, periodChip6; the clear test expects the click to
        // show all four stored lines.
        QTest::mouseClick(report->periodChips()->findChild<QPushButton *>(QStringLiteral("periodChip6")),
                          Qt::LeftButton);
    }
    static QString countTotal(PurchaseReport *report)
    {
        return report->totalsStrip()->value(int(PurchaseHistory::TotalColumn::Purchase))->text();
    }
    static QString billTotal(PurchaseReport *report)
    {
        return report->totalsStrip()->value(int(PurchaseHistory::TotalColumn::TotalBill))->text();
    }
};

using SalesSideOfReturns = Side<SalesModel>;
using PurchaseSideOfReturns = Side<PurchaseModel>;

// Invoice 0000041: TEA 2, MILK 1 and TEA 3 again; invoice 0000042: BREAD 1;
// 100 a unit at 15 %.
template <typename S>
QList<typename S::Line> todaysLines(S)
{
    // Compact table of the four lines: S::line fills the fields that differ by side, and the loop
    // below sets the shared ones.
    struct Row {
        const char *invoice, *barcode, *item;
        double qty;
        const char *time;
    };
    // Invoice 0000041 holds two TEA lines, with quantities 2 and 3, which pickTeaAndMilk tells
    // apart by quantity.
    const Row rows[] = {{"0000041", "111", "TEA", 2, "09:00:00"},
                        {"0000041", "222", "MILK", 1, "09:00:00"},
                        {"0000041", "111", "TEA", 3, "09:00:00"},
                        {"0000042", "333", "BREAD", 1, "10:00:00"}};
    QList<typename S::Line> lines;
    for (const Row &r : rows) {
        auto l = S::line(QLatin1String(r.invoice), QLatin1String(r.time));
        l.barcode = QLatin1String(r.barcode);
        l.item = QLatin1String(r.item);
        l.itemQty = r.qty;
        // At 15 % a unit costs 115: TEA 3 plus BREAD 1 gives a bill of 460.00, and the returned
        // TEA 2 plus MILK 1 give 300 plus 45.00 tax, 345.00.
        l.taxRate = 15;
        lines.append(l);
    }
    return lines;
}

// Today's lines stored, and TEA, MILK and BREAD, 10 of each.
template <typename S>
void seed(S side)
{
    // A failed write records a failure and returns from seed here.
    QVERIFY(
        SharedPreferencesHelper::setString(QLatin1String(S::facts.historyKey), S::Line::listToText(todaysLines(side)))
            .ok());
    // Each product starts with 10 in stock; the other two numbers are passed as given to
    // UiFixtures::product.
    const QList<ProductsModel> products{
        UiFixtures::product(QStringLiteral("111"), QStringLiteral("TEA"), 10, 80, 100),
        UiFixtures::product(QStringLiteral("222"), QStringLiteral("MILK"), 10, 80, 100),
        UiFixtures::product(QStringLiteral("333"), QStringLiteral("BREAD"), 10, 80, 100)};
    // Written to storage and also loaded into AppData's catalogue, so storedStock and
    // UiFixtures::stockOf both start from 10.
    UiFixtures::store(products);
    appData().catalogue.products = toProductRefs(products);
    // The drawer gets the same product list as the catalogue.
    appData().catalogue.drawerProducts = appData().catalogue.products;
}

} // namespace

// Per-run fixtures: the fake printer is installed once in initTestCase, while the data folder and
// the window are opened in init and closed in cleanup for every test.
class TestReturnScreens : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    // Owned here; screenshots resets it and shows it again at another size once a language is
    // loaded.
    std::unique_ptr<MainWindow> m_window;

    // Factories must be set before HomeScreen is built; the new home replaces the navigator's
    // whole stack, and the More tab is selected so openPage finds a MoreScreen.
    HomeScreen *showHome()
    {
        HomeScreen::setTabFactory(HomeScreen::saleTab, [](QWidget *parent) { return new CartScreen(parent); });
        HomeScreen::setTabFactory(HomeScreen::moreTab, [](QWidget *parent) { return new MoreScreen(parent); });
        SalesSideOfReturns::addPages();
        PurchaseSideOfReturns::addPages();
        auto *home = new HomeScreen;
        MyNavigator::replaceAll(home);
        MyNavigator::finishAnimations();
        home->tabBar()->selectTab(HomeScreen::moreTab);
        return home;
    }

    // Pops one page when something other than home is on top, so pages opened one after the other
    // each start from the More tab; returns null if the current tab is not a MoreScreen, otherwise
    // whatever the click leaves on top.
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

    // The sold items or the purchase report, once its lines are loaded.
    template <typename S>
    typename S::History *openHistory(HomeScreen *home)
    {
        auto *list = qobject_cast<typename S::History *>(openPage(home, S::facts.historyPage));
        // Waits up to 5 s for loading; a list still busy after that yields null, which the
        // callers' QVERIFY turns into a failure.
        if (list && !QTest::qWaitFor([list] { return !list->isBusy(); }, 5000))
            return nullptr;
        return list;
    }

    // Picks TEA 2 and MILK 1 in the opened invoice 0000041.
    template <typename S>
    void pickTeaAndMilk(typename S::History *list)
    {
        // Finds the first row showing invoice 0000041; tapping its invoice cell narrows the table
        // to that invoice's three lines.
        int invoiceRow = -1;
        for (int row = 0; row < list->table()->model()->rowCount() && invoiceRow < 0; ++row) {
            if (cell(list->table(), row, S::facts.invoiceColumn) == QLatin1String("0000041"))
                invoiceRow = row;
        }
        QVERIFY(invoiceRow >= 0);
        list->tapInvoiceCell(invoiceRow);
        QCOMPARE(list->table()->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const auto &line = S::shownLine(list, row);
            // MILK is picked by barcode and TEA 2 by quantity, which leaves TEA 3 unpicked.
            if (line.barcode == QLatin1String("222") || line.itemQty == 2)
                tapRowHeader(list->table(), row);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the whole run, before any password is hashed or checked.
        PasswordHelper::useMinimumCostLimits();
        // Anything printed during the tests goes to the fake service.
        Seams::current().print.printing = &m_printing;
    }

    void init()
    {
        // English is loaded again for each test because screenshots switches languages; the window
        // is shown at 1280 by 800.
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
    }

    // Closes the window and the data folder after every test, including failed ones.
    void cleanup() { RecordListFixtures::closeEverything(m_window, m_data); }

    // One row per side.
    void pickedLinesAreReturnedListedAndCleared_data() { bothSides(); }

    void pickedLinesAreReturnedListedAndCleared()
    {
        QFETCH(SideId, side);
        BothSides::withSide<Side>(side, [this](auto s) {
            using S = decltype(s);
            seed(s);
            HomeScreen *home = showHome();
            typename S::History *list = openHistory<S>(home);
            QVERIFY(list);
            // All four seeded lines are dated today, and the history opens on today's lines.
            QCOMPARE(list->table()->model()->rowCount(), 4);
            // Nothing is picked yet, so RETURN is not offered.
            QVERIFY(!S::offersReturn(list));

            pickTeaAndMilk<S>(list);
            QPushButton *returnButton = S::returnButton(list);
            QVERIFY(S::offersReturn(list));
            QVERIFY(returnButton->isEnabled());

            // NO keeps the selection; YES returns once, however often RETURN is pressed.
            QTest::mouseClick(returnButton, Qt::LeftButton);
            // Answers the first confirmation with NO.
            answer(false);
            QVERIFY(S::hasSelection(list));
            QTest::mouseClick(returnButton, Qt::LeftButton);
            // The second press opens a confirmation, and RETURN stays off while it is up.
            QVERIFY(!returnButton->isEnabled());
            // This press lands on a disabled button, so only one confirmation is awaited and then
            // answered YES.
            returnButton->click();
            QTRY_VERIFY(modal<ConfirmDialog>());
            QTest::mouseClick(modal<ConfirmDialog>()->yesButton(), Qt::LeftButton);
            // Until the write is back the list's actions stay off and RETURN does nothing.
            QCOMPARE(StoreJob::pending(), 1);
            QVERIFY(!returnButton->isEnabled());
            for (QWidget *action : S::otherActions(list))
                QVERIFY(!action->isEnabled());
            // click() does nothing on a disabled button, so no new confirmation appears.
            returnButton->click();
            QVERIFY(!modal<ConfirmDialog>());
            StoreJob::waitForAll();
            // Once the write is done, the picked lines are gone and RETURN is no longer offered.
            QTRY_VERIFY(!S::offersReturn(list));
            QVERIFY(!modal<ConfirmDialog>());

            // Back on today's lines: the other TEA of the invoice stays.
            QCOMPARE(list->searchField()->text(), today());
            // Two rows remain: TEA 3 of invoice 0000041 and BREAD of invoice 0000042.
            QCOMPARE(list->table()->model()->rowCount(), 2);
            QCOMPARE(S::Line::listFromText(stored(S::facts.historyKey)).value().size(), 2);
            // Sales: 10 + 2 = 12; purchases: 10 - 2 = 8. Storage and AppData are expected to
            // agree.
            QCOMPARE(storedStock(QStringLiteral("111")), 10 + S::facts.stockSign * 2);
            QCOMPARE(storedStock(QStringLiteral("222")), 10 + S::facts.stockSign * 1);
            QCOMPARE(UiFixtures::stockOf(QStringLiteral("111")), 10 + S::facts.stockSign * 2);
            // Counts the lines still shown: TEA 3 and BREAD.
            QCOMPARE(S::countTotal(list), QStringLiteral("2"));
            // TEA 3 and BREAD 1 at 115.
            QCOMPARE(S::billTotal(list), QStringLiteral("460.00"));

            // The returned lines are listed with their totals.
            auto *returns = qobject_cast<typename S::Returned *>(openPage(home, S::facts.returnedPage));
            QVERIFY(returns);
            // One row for each returned line, TEA 2 and MILK 1.
            QCOMPARE(returns->table()->model()->rowCount(), 2);
            // Column 3 is read as the item name; the names are sorted so the check does not depend
            // on row order.
            QStringList items{cell(returns->table(), 0, 3), cell(returns->table(), 1, 3)};
            items.sort();
            QCOMPARE(items, (QStringList{QStringLiteral("MILK"), QStringLiteral("TEA")}));
            TotalsStrip *totals = returns->totalsStrip();
            // Column 0 counts the returned lines: 2.
            QCOMPARE(totals->value(0)->text(), QStringLiteral("2"));
            // 3 units of 100 plus 15 % tax.
            QCOMPARE(totals->value(S::facts.taxReturned)->text(), QStringLiteral("45.00"));
            QCOMPARE(totals->value(S::facts.amountReturned)->text(), QStringLiteral("345.00"));

            // A search narrows the table (and the totals of a list that totals
            // what it shows); the cancel icon brings every line back.
            QTest::keyClicks(returns->searchField(), QStringLiteral("nothing"));
            // No line matches the text nothing, so the table empties.
            QCOMPARE(returns->table()->model()->rowCount(), 0);
            // The sales totals follow the empty view (0.00 and 0), while the purchase totals keep
            // every line (345.00 and 2).
            QCOMPARE(totals->value(S::facts.amountReturned)->text(),
                     S::facts.totalsFollowShown ? QStringLiteral("0.00") : QStringLiteral("345.00"));
            QCOMPARE(totals->value(0)->text(), S::facts.totalsFollowShown ? QStringLiteral("0") : QStringLiteral("2"));
            // CLEAR stays on even while the search hides every row.
            QVERIFY(returns->clearButton()->isEnabled());
            // The cancel action brings both rows back at once; the emptying of the field is
            // awaited with QTRY.
            returns->cancelAction()->trigger();
            QCOMPARE(returns->table()->model()->rowCount(), 2);
            QTRY_COMPARE(returns->searchField()->text(), QString());

            // CLEAR: the confirmation, then the password prompt (no users: the empty entry).
            QTest::mouseClick(returns->clearButton(), Qt::LeftButton);
            // Confirms CLEAR, after which the password prompt is awaited.
            answer(true);
            QTRY_VERIFY(modal<PasswordPrompt>());
            PasswordPrompt *prompt = modal<PasswordPrompt>();
            // A wrong entry keeps the prompt up and leaves the stored returned lines in place.
            QTest::keyClicks(prompt->field(), QStringLiteral("guess"));
            QTest::keyClick(prompt->field(), Qt::Key_Return);
            QVERIFY(modal<PasswordPrompt>());
            QVERIFY(!stored(S::facts.returnKey).isEmpty());
            // With no users stored, the empty entry is accepted.
            prompt->field()->clear();
            QTest::keyClick(prompt->field(), Qt::Key_Return);
            QTRY_VERIFY(!modal<PasswordPrompt>());
            // Written off the window's thread.
            StoreJob::waitForAll();
            // The returned lines are gone from storage, the table and the CLEAR button.
            QCOMPARE(stored(S::facts.returnKey), QString());
            QCOMPARE(returns->table()->model()->rowCount(), 0);
            QVERIFY(!returns->clearButton()->isEnabled());
            // Clearing the returned list leaves the stock as the return moved it.
            QCOMPARE(storedStock(QStringLiteral("111")), 10 + S::facts.stockSign * 2);
        });
    }

    // CLEAR of the returned lines is written off the window's thread: CLEAR
    // stays off until it is stored, and the lines go only then.
    void theReturnedPageHoldsAppDatasCopyOnlyWhileOpen_data() { bothSides(); }

    // Building the returned page loads the stored lines into AppData's copy, and destroying it
    // empties both that copy and the filtered view.
    void theReturnedPageHoldsAppDatasCopyOnlyWhileOpen()
    {
        QFETCH(SideId, side);
        BothSides::withSide<Side>(side, [](auto s) {
            using S = decltype(s);
            const QList<typename S::Line> stored = todaysLines(s);
            QVERIFY(SharedPreferencesHelper::setString(QLatin1String(S::facts.returnKey), S::Line::listToText(stored))
                        .ok());
            // A view left over from an earlier opening.
            S::filteredReturnedCopy() = stored.mid(1);
            auto page = std::make_unique<typename S::Returned>();
            // All four stored lines are loaded during construction.
            QCOMPARE(S::returnedCopy().size(), stored.size());
            QCOMPARE(page->table()->model()->rowCount(), int(stored.size()));
            page.reset();
            QVERIFY(S::returnedCopy().isEmpty());
            QVERIFY(S::filteredReturnedCopy().isEmpty());
        });
    }

    void clearingTheReturnedLinesKeepsClearOffUntilStored_data() { bothSides(); }

    // Clearing waits behind a blocking store job: until that job ends, CLEAR is off, further
    // presses open nothing, and both the rows and the stored text stay.
    void clearingTheReturnedLinesKeepsClearOffUntilStored()
    {
        QFETCH(SideId, side);
        BothSides::withSide<Side>(side, [&](auto s) {
            using S = decltype(s);
            QVERIFY(SharedPreferencesHelper::setString(QLatin1String(S::facts.returnKey),
                                                       S::Line::listToText(todaysLines(s)))
                        .ok());
            HomeScreen *home = showHome();
            auto *returns = qobject_cast<typename S::Returned *>(openPage(home, S::facts.returnedPage));
            QVERIFY(returns);
            // The rows load asynchronously, hence QTRY.
            QTRY_COMPARE(returns->table()->model()->rowCount(), 4);
            QVERIFY(returns->clearButton()->isEnabled());

            // A job started first holds the store's thread: the clearing waits behind it.
            QSemaphore gate;
            // The job blocks on the semaphore until it is released, holding the store's thread.
            StoreJob::start([&gate] { gate.acquire(); }, [] {});
            // On every exit, including a failed check, this releases the gate and drains the jobs,
            // so no job is left running after the test.
            const auto releaseGate = qScopeGuard([&gate] {
                gate.release();
                StoreJob::waitForAll();
            });
            QSignalSpy cleared(returns, &ReturnedListScreen::cleared);
            QTest::mouseClick(returns->clearButton(), Qt::LeftButton);
            QTRY_VERIFY(modal<ConfirmDialog>());
            QTest::mouseClick(modal<ConfirmDialog>()->yesButton(), Qt::LeftButton);
            QTRY_VERIFY(modal<PasswordPrompt>());
            // No users stored: the empty entry is the admin's.
            QTest::keyClick(modal<PasswordPrompt>()->field(), Qt::Key_Return);
            QTRY_VERIFY(!modal<PasswordPrompt>());

            // CLEAR was accepted but is still queued: it stays off and a press opens no dialog.
            QVERIFY(!returns->clearButton()->isEnabled());
            QTest::mouseClick(returns->clearButton(), Qt::LeftButton);
            QVERIFY(!modal<ConfirmDialog>());
            // The cleared signal has not fired yet, and the rows and the stored text are
            // unchanged.
            QCOMPARE(cleared.count(), 0);
            QCOMPARE(returns->table()->model()->rowCount(), 4);
            QVERIFY(!stored(S::facts.returnKey).isEmpty());

            // Releasing the gate lets the queued clearing run; the cleared signal is awaited for
            // up to 10 s.
            gate.release();
            QTRY_COMPARE_WITH_TIMEOUT(cleared.count(), 1, 10000);
            QCOMPARE(stored(S::facts.returnKey), QString());
            QCOMPARE(returns->table()->model()->rowCount(), 0);
            QVERIFY(!returns->clearButton()->isEnabled());
        });
    }

    // Three rows per side: the prompt cancelled with nothing typed; a logged-in User typing their
    // own password, which is refused; and no users, where the empty entry clears the history.
    void clearingTheHistoryAsksTheAdminsPassword_data()
    {
        sideColumn();
        QTest::addColumn<QString>("role"); // of the logged-in user; none when empty
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cancelled");
        forBoth([](SideId id, const QString &side) {
            QTest::newRow(qPrintable(side + "prompt cancelled")) << id << QString() << QString() << true;
            QTest::newRow(qPrintable(side + "a user's own password")) << id << "User"
                                                                      << "pw" << true;
            QTest::newRow(qPrintable(side + "no users, the empty entry")) << id << QString() << QString() << false;
        });
    }

    void clearingTheHistoryAsksTheAdminsPassword()
    {
        QFETCH(SideId, side);
        QFETCH(QString, role);
        QFETCH(QString, typed);
        QFETCH(bool, cancelled);
        BothSides::withSide<Side>(side, [&](auto s) {
            using S = decltype(s);
            seed(s);
            if (!role.isEmpty()) {
                appData().session.currentUserRole = role;
                // Stores the hash of the typed text as the current user's password, so that row
                // types the user's own password.
                appData().session.currentUserPassword = PasswordHelper::hashPassword(typed).value();
            }
            HomeScreen *home = showHome();
            typename S::History *list = openHistory<S>(home);
            QVERIFY(list);
            // Today's chip fills the field: nothing to clear yet.
            QAbstractButton *clear = S::clearButton(list);
            QVERIFY(!S::offersClear(list));
            // Widening to every line brings back all four rows and offers clear.
            S::showEveryLine(list);
            QCOMPARE(list->table()->model()->rowCount(), 4);
            QVERIFY(S::offersClear(list));

            QTest::mouseClick(clear, Qt::LeftButton);
            // The press turns clear off while the confirmation is up.
            QVERIFY(!clear->isEnabled());
            answer(true);
            QTRY_VERIFY(modal<PasswordPrompt>());
            PasswordPrompt *prompt = modal<PasswordPrompt>();
            QTest::keyClicks(prompt->field(), typed);
            if (cancelled) {
                if (!typed.isEmpty()) {
                    QTest::keyClick(prompt->field(), Qt::Key_Return);
                    // Only the refused-password row reaches this point: the user's own password is
                    // not accepted for clearing.
                    QCOMPARE(prompt->errorLine()->text(), QStringLiteral("Enter valid password"));
                }
                // Rejecting the prompt cancels: clear comes back on and all four lines stay
                // stored.
                prompt->reject();
                QTRY_VERIFY(!modal<PasswordPrompt>());
                QTRY_VERIFY(clear->isEnabled());
                QCOMPARE(S::Line::listFromText(stored(S::facts.historyKey)).value().size(), 4);
                return;
            }
            QTest::keyClick(prompt->field(), Qt::Key_Return);
            QTRY_VERIFY(!modal<PasswordPrompt>());
            // Written off the window's thread.
            StoreJob::waitForAll();
            // The stored history, the table and the bill total all empty, and clear is no longer
            // offered.
            QCOMPARE(stored(S::facts.historyKey), QString());
            QCOMPARE(list->table()->model()->rowCount(), 0);
            QCOMPARE(S::billTotal(list), QStringLiteral("0.00"));
            QVERIFY(!S::offersClear(list));
        });
    }

    // Tapping an invoice cell of the sales history shows ADD TO CART; pressing it is expected to
    // put that invoice's lines into the sale tab's basket without storing anything.
    void aListedInvoiceGoesBackIntoTheSaleTabsBasket()
    {
        seed(SalesSideOfReturns());
        appData().session.currentUserName = QStringLiteral("OMAR");
        HomeScreen *home = showHome();
        SalesList *list = openHistory<SalesSideOfReturns>(home);
        QVERIFY(list);
        QVERIFY(!list->addToCartButton()->isVisible());
        // Row 1 is expected to lead to invoice 0000041, whose three lines make up the basket
        // checked below.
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
        // Three basket rows, each at quantity 1, although the stored lines held 2, 1 and 3.
        QTRY_COMPARE(cart->basketList()->rowCount(), 3);
        // The next scan goes on with the sale.
        QTRY_VERIFY(cart->scanField()->hasFocus());
        const QList<CartListModel> &lines = appData().sale.cartList;
        QCOMPARE(lines.size(), 3);
        for (const CartListModel &l : lines) {
            // Each line is billed to the logged-in user and tied to the current sale's id.
            QCOMPARE(l.itemQty, 1.0);
            QCOMPARE(l.billerName, QStringLiteral("OMAR"));
            QCOMPARE(l.salesId, appData().sale.salesId);
        }
        QCOMPARE(appData().sale.globalSalesQuantity, 3.0);
        // AppData's stock drops by one for each TEA line, from 10 to 8, while the stored stock
        // stays at 10.
        QCOMPARE(UiFixtures::stockOf(QStringLiteral("111")), 8.0);
        // Nothing was stored.
        QCOMPARE(storedStock(QStringLiteral("111")), 10.0);
    }

    // English and Arabic for each side.
    void screenshots_data()
    {
        sideColumn();
        QTest::addColumn<QString>("language");
        forBoth([](SideId id, const QString &side) {
            QTest::newRow(qPrintable(side + "English")) << id << "en";
            QTest::newRow(qPrintable(side + "Arabic")) << id << "ar";
        });
    }

    // Set TINDREL_SCREENSHOT_DIR to keep the pictures.
    void screenshots()
    {
        QFETCH(SideId, side);
        QFETCH(QString, language);
        // Empty unless TINDREL_SCREENSHOT_DIR is set, in which case the test is skipped.
        const QString folder = UiFixtures::screenshotFolder();
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        BothSides::withSide<Side>(side, [&](auto s) {
            using S = decltype(s);
            QVERIFY(AppLocalizations::load(language));
            // The window is rebuilt after the language is loaded, at 1280 by 760.
            m_window.reset();
            QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 760}));
            seed(s);
            HomeScreen *home = showHome();
            typename S::History *list = openHistory<S>(home);
            QVERIFY(list);
            pickTeaAndMilk<S>(list);
            // A short wait lets pending events run, then any toast is dismissed so it does not
            // appear in the picture.
            QTest::qWait(100);
            Toast::dismiss();
            const QPixmap historyShot = m_window->grab();
            // RETURN is confirmed with YES, then the returned page is opened from the More tab and
            // grabbed.
            QTest::mouseClick(S::returnButton(list), Qt::LeftButton);
            answer(true);
            QVERIFY(openPage(home, S::facts.returnedPage));
            QTest::qWait(100);
            Toast::dismiss();
            const QPixmap returnedShot = m_window->grab();
            // Creates the folder, and any missing parents, before saving.
            QDir().mkpath(folder);
            // The file name is the folder, the side's shot name, the language and .png, e.g.
            // sales-return-ar.png in that folder.
            QVERIFY(historyShot.save(folder + QLatin1String(S::facts.historyShot) + language + QStringLiteral(".png")));
            QVERIFY(
                returnedShot.save(folder + QLatin1String(S::facts.returnedShot) + language + QStringLiteral(".png")));
        });
    }
};

// Generates main() for this test class, which creates the application object and runs every slot.
QTEST_MAIN(TestReturnScreens)
#include "tst_return_screens.moc"
