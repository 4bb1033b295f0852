/*
 * Qt Test GUI tests for the sold-items screen (SalesList), run inside a real MainWindow. Each test
 * writes sales lines as text under the "sales" preference, opens the screen through MyNavigator
 * with an injected clock, and waits for the delayed load before clicking or typing. It then checks
 * table cells, the totals strip, the period chips, row selection and the store's background jobs.
 * The helpers in the anonymous namespace build rows from a fixed history and read the table back
 * as strings. init() opens fresh data and documents folders and a new window for every test, and
 * cleanup() tears them down in the reverse order.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/sales_records/sales_list.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/start/more_screen.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/row_header_presses.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// Every period is judged from this instant when a test uses fixedClock(). TODAY is 2025-03-01,
// YESTERDAY is 2025-02-28, LAST MONTH is 2025-02 and LAST YEAR is 2024, and history() is laid out
// around these dates.
const QDateTime fixedNow(QDate(2025, 3, 1), QTime(10, 0));

// Returns a clock that ignores real time, so chip filters and the return date stamped on selected
// copies come out the same on every run.
SoldItems::Clock fixedClock()
{
    return [] { return fixedNow; };
}

// One sale line in a compact form that line() turns into a SalesModel. The rates are percentages:
// a 10 discount rate on a price of 100 shows as a 10.00 discount.
struct Sold {
    const char *invoice;
    const char *salesId;
    const char *date;
    const char *barcode;
    const char *item;
    double price;
    double discountRate;
    double taxRate;
    double qty;
    double profit;
    const char *method;
    bool inclusive;
    const char *shift;
};

// Copies a Sold row field by field into a SalesModel. The Latin-1 conversions are enough because
// every text in the test data is ASCII.
SalesModel line(const Sold &s)
{
    SalesModel m;
    m.invoiceNo = QString::fromLatin1(s.invoice);
    m.salesId = QString::fromLatin1(s.salesId);
    m.salesDate = QString::fromLatin1(s.date);
    m.barcode = QString::fromLatin1(s.barcode);
    m.item = QString::fromLatin1(s.item);
    m.price = s.price;
    m.discountRate = s.discountRate;
    m.taxRate = s.taxRate;
    m.itemQty = s.qty;
    m.profit = s.profit;
    m.paymentMethod = QString::fromLatin1(s.method);
    // The model keeps tax inclusiveness as the text "true" or "false", not as a bool.
    m.taxInclusive = s.inclusive ? QStringLiteral("true") : QStringLiteral("false");
    m.shiftId = QString::fromLatin1(s.shift);
    // Every history line has the same biller, so no test depends on who made the sale.
    m.billerName = QStringLiteral("ADMIN");
    return m;
}

// Newest first once loaded: rows 0 TEA, 1 MILK, 2 OLD TEA, 3 BREAD, 4 SOAP, 5 RICE.
// OLD TEA is another sale that carries the same invoice number as today's.
QList<SalesModel> history()
{
    // The array is deliberately out of date order, so the newest-first ordering is really
    // exercised. The stored method spellings "Cash" and "Bank" test how methods are matched in the
    // totals.
    const Sold rows[] = {
        {"0000099", "S3", "2024-12-31 23:00:00", "555", "RICE", 20, 0, 0, 1, 2, "ACCOUNT", false, "SH0"},
        {"0000123", "S1", "2025-03-01 09:00:00", "111", "TEA", 100, 10, 15, 2, 5, "CASH", false, "SH1"},
        {"0000124", "S2", "2025-02-10 12:00:00", "333", "BREAD", 50, 0, 0, 1, 4, "CREDIT", false, "SH0"},
        {"0000123", "S1", "2025-03-01 09:00:00", "222", "MILK", 115, 10, 15, 1, 3, "CARD", true, "SH1"},
        {"0000123", "S0", "2025-02-28 18:00:00", "111", "OLD TEA", 10, 0, 0, 1, 1, "Cash", false, "SH0"},
        {"0000125", "S4", "2025-01-15 08:00:00", "444", "SOAP", 30, 0, 0, 1, 1, "Bank", false, "SH0"},
    };
    QList<SalesModel> out;
    for (const Sold &s : rows)
        out << line(s);
    return out;
}

// QVERIFY inside a void helper only ends this helper on failure; the calling test carries on after
// a failed write.
void storeSales(const QList<SalesModel> &lines)
{
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText(lines)).ok());
}

// Reads a cell's display text through the model, which is exactly what the table shows as
// formatted numbers.
QString cell(SalesList *list, int row, SoldItems::Column column)
{
    return list->table()->model()->index(row, int(column)).data().toString();
}

// Lists the Item column of every shown row, top to bottom, so a whole filtered view can be
// compared in one QCOMPARE.
QStringList items(SalesList *list)
{
    QStringList out;
    for (int r = 0; r < list->table()->model()->rowCount(); ++r)
        out << cell(list, r, SoldItems::Column::Item);
    return out;
}

// Collects the text of every totals-strip label. In the expectations the order is: line count,
// cash, credit, account, card, total bill, tax, profit.
QStringList totals(SalesList *list)
{
    QStringList out;
    for (int c = 0; c < SoldItems::totalColumnCount; ++c)
        out << list->totalValue(c)->text();
    return out;
}

// Scrolls first, because visualRect() of a row outside the viewport would give a point the click
// cannot reach.
void clickCell(SalesList *list, int row, SoldItems::Column column)
{
    DataTable *table = list->table();
    const QModelIndex index = table->model()->index(row, int(column));
    table->scrollTo(index);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
}

// Gives the centre of a row's vertical-header section in header viewport coordinates. The scroll
// must come first so that sectionViewportPosition() refers to a visible section.
QPoint rowHeaderPoint(SalesList *list, int row)
{
    QHeaderView *header = list->table()->verticalHeader();
    list->table()->scrollTo(list->table()->model()->index(row, 0));
    return QPoint(header->width() / 2, header->sectionViewportPosition(row) + header->sectionSize(row) / 2);
}

// Clicks the row number, which toggles that row's selection instead of acting on a cell.
void clickRowHeader(SalesList *list, int row)
{
    QTest::mouseClick(list->table()->verticalHeader()->viewport(), Qt::LeftButton, {}, rowHeaderPoint(list, row));
}

void holdRowHeader(SalesList *list, int row)
{
    // Works through the RowHeaderPresses helper that the table owns, because only its longPressed
    // signal tells when the hold has lasted long enough.
    QWidget *viewport = list->table()->verticalHeader()->viewport();
    const QPoint at = rowHeaderPoint(list, row);
    auto *presses = list->table()->findChild<RowHeaderPresses *>();
    QVERIFY(presses);
    // The spy must exist before the press, or a signal emitted quickly could be missed.
    QSignalSpy held(presses, &RowHeaderPresses::longPressed);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    // Let go once the press has counted as long, however late its timer came.
    QVERIFY(held.wait());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

// Returns nullptr when no chip has the label, so callers either QVERIFY the result or rely on the
// label being present.
QPushButton *chipNamed(SalesList *list, const QString &label)
{
    for (int i = 0; i < list->periodChipCount(); ++i) {
        if (list->periodChip(i)->text() == label)
            return list->periodChip(i);
    }
    return nullptr;
}

// Chip labels in display order, for checking which chips exist and where they sit.
QStringList chipLabels(SalesList *list)
{
    QStringList out;
    for (int i = 0; i < list->periodChipCount(); ++i)
        out << list->periodChip(i)->text();
    return out;
}

// Selecting all first makes typing replace the old text, which fires the list's filtering just as
// a user edit would.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    // keyClicks with an empty string types nothing, so a Backspace over the selection is what
    // empties the field.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    else
        QTest::keyClicks(field, text);
}

// Any stored user is enough to make the screen offer a RUNNING SHIFT chip ahead of the periods.
UserListModel someUser()
{
    UserListModel user;
    user.username = QStringLiteral("admin");
    user.role = QStringLiteral("Admin");
    return user;
}

} // namespace

// One test object runs every slot below. The printing fake and the folder fixtures live as long as
// the object, and the window is rebuilt for each test.
class TestSalesList : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // Opened in init() and closed in cleanup(), so each test starts with an empty preference
    // store.
    UiFixtures::DataFolder m_data;
    UiFixtures::DocumentsFolder m_documents;
    std::unique_ptr<MainWindow> m_window;

    // Opens the screen with no report callback as the navigator's only page. It returns at once,
    // while the list is still loading.
    SalesList *open(SoldItems::Clock clock = fixedClock())
    {
        auto *list = new SalesList({}, std::move(clock));
        MyNavigator::replaceAll(list);
        return list;
    }

    SalesList *openLoaded(SoldItems::Clock clock = fixedClock())
    {
        SalesList *list = open(std::move(clock));
        // QTRY_VERIFY returns from the enclosing function on failure. Wrapping it in a void lambda
        // lets it sit inside a function that returns a pointer.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!list->isBusy(), 5000); }();
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Applies the minimum password cost limits before any test reaches the password prompt.
        PasswordHelper::useMinimumCostLimits();
        // Routes printing to the fake through the seams, so nothing reaches a real printer.
        Seams::current().print.printing = &m_printing;
        // Return on a focused button, as the application has it.
        DesktopKeys::install(*qApp);
    }

    void init()
    {
        QVERIFY(m_data.open());
        QVERIFY(m_documents.open());
        // Resets the language to English, since the data-driven screenshot tests switch it.
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(UiFixtures::showMainWindow(m_window));
    }

    void cleanup()
    {
        // The toast is dismissed before the window is reset, so no toast outlives the window it
        // was shown on.
        Toast::dismiss();
        m_window.reset();
        // Waits for background loads and stores to finish before the folders close beneath them.
        QThreadPool::globalInstance()->waitForDone();
        // Clears every page and tab factory that a test may have installed, so later tests get the
        // default More screen.
        for (int i = 0; i < MoreScreen::pageCount; ++i)
            MoreScreen::setPageFactory(i, {});
        HomeScreen::setTabFactory(HomeScreen::moreTab, {});
        AppLocalizations::load(QStringLiteral("en"));
        m_data.close();
        m_documents.close();
    }

    void opensFromMoreAndShowsTodayAfterASecond()
    {
        storeSales(history());
        // Installs a factory so that tapping the More screen's sales entry builds a SalesList with
        // the report callback and the fixed clock.
        MoreScreen::setPageFactory(MoreScreen::salesPage, [](QWidget *parent) {
            return new SalesList(&MoreScreen::openSalesReport, fixedClock(), parent);
        });
        auto *more = new MoreScreen;
        MyNavigator::replaceAll(more);
        QTest::mouseClick(more->itemButton(MoreScreen::salesPage), Qt::LeftButton);
        MyNavigator::finishAnimations();
        auto *list = qobject_cast<SalesList *>(MyNavigator::current());
        QVERIFY(list);
        // The report callback passed by the factory is kept by the list and is not null.
        QVERIFY(list->openSalesReport());

        // Loading: the spinner stands in for the table, the strip runs.
        QVERIFY(list->isBusy());
        QCOMPARE(list->findChild<QStackedWidget *>(QStringLiteral("middleContent"))->currentWidget()->objectName(),
                 QStringLiteral("spinnerPage"));
        QVERIFY(list->findChild<QWidget *>(QStringLiteral("progressBar"))->isVisible());
        QCOMPARE(list->searchField()->text(), QString());
        // Halfway through the load delay the list must still be busy, showing that the load is
        // held back and not immediate.
        QTest::qWait(SalesList::loadDelayMs / 2);
        QVERIFY(list->isBusy());

        QTRY_VERIFY_WITH_TIMEOUT(!list->isBusy(), 5000);
        QVERIFY(list->table()->isVisible());
        QVERIFY(!list->findChild<QWidget *>(QStringLiteral("progressBar"))->isVisible());
        // Once loaded, today's date is written into the search field; that is how the TODAY chip
        // filters.
        QCOMPARE(list->searchField()->text(), QStringLiteral("2025-03-01"));
        QCOMPARE(items(list), (QStringList{"TEA", "MILK"}));
        QVERIFY(chipNamed(list, QStringLiteral("TODAY"))->isChecked());
        QCOMPARE(list->findChild<QLabel *>(QStringLiteral("screenTitle"))->text(), QStringLiteral("SOLD ITEMS"));
        QCOMPARE(list->searchField()->placeholderText(), QStringLiteral("Search for sold items"));
        // The search field caps input at 45 characters.
        QCOMPARE(list->searchField()->maxLength(), 45);
        // All six stored lines are kept in the shared app data, even though only two are shown.
        QCOMPARE(appData().lists.sales.size(), 6);

        // The back arrow closes it and its lists go with it.
        QPointer<SalesList> guard(list);
        QTest::mouseClick(list->appBar()->backArrow(), Qt::LeftButton);
        MyNavigator::finishAnimations();
        QCOMPARE(MyNavigator::current(), more);
        // The page is deleted later, not at once, so the pointer is polled until it clears. Only
        // then are the shared sale lists checked to be empty.
        QTRY_VERIFY(!guard);
        QVERIFY(appData().lists.sales.isEmpty());
        QVERIFY(appData().lists.filteredSales.isEmpty());
        QVERIFY(appData().lists.selectedSales.isEmpty());
    }

    void cellsShowEachLinesFigures()
    {
        storeSales(history());
        SalesList *list = openLoaded();
        DataTable *table = list->table();
        QCOMPARE(table->cornerText(), QStringLiteral("SL/RTN\nرقم / إرجاع"));
        QCOMPARE(table->model()->headerData(int(SoldItems::Column::TaxAmount), Qt::Horizontal).toString(),
                 QStringLiteral("TAX AMT\nقيمة الضريبة"));
        // The names take what the window leaves; the set widths give way to a narrow one.
        QCOMPARE(table->columnFit(int(SoldItems::Column::Item)), DataTable::ColumnFit::Stretch);
        int columnsWidth = 0;
        int leastWidth = 0;
        for (int c = 0; c < SoldItems::columnCount; ++c) {
            QVERIFY(table->columnWidth(c) >= table->leastColumnWidth(c));
            QVERIFY(table->columnWidth(c)
                    <= qMax(SoldItems::columnWidth(SoldItems::Column(c)), table->leastColumnWidth(c)));
            columnsWidth += table->columnWidth(c);
            leastWidth += table->leastColumnWidth(c);
        }
        // Fitted to the view, unless even their least widths are more.
        QCOMPARE(columnsWidth, qMax(table->viewport()->width(), leastWidth));
        // Fixed row height and row-header width that the table layout keeps.
        QCOMPARE(table->verticalHeader()->sectionSize(0), 40);
        QCOMPARE(table->rowHeaderWidth(), 80);

        // A tax-exclusive and a tax-inclusive line, both with a discount.
        using C = SoldItems::Column;
        QCOMPARE(cell(list, 0, C::Discount), QStringLiteral("10.00"));
        QCOMPARE(cell(list, 0, C::Qty), QStringLiteral("2.000"));
        QCOMPARE(cell(list, 0, C::TaxAmount), QStringLiteral("27.00"));
        QCOMPARE(cell(list, 0, C::BillAmount), QStringLiteral("207.00"));
        QCOMPARE(cell(list, 0, C::Profit), QStringLiteral("10.00"));
        // The tax-inclusive MILK line: 115 less an 11.50 discount leaves 103.50 with the tax
        // inside, and 103.50 × 15 / 115 = 13.50.
        QCOMPARE(cell(list, 1, C::Discount), QStringLiteral("11.50"));
        QCOMPARE(cell(list, 1, C::TaxAmount), QStringLiteral("13.50"));
        QCOMPARE(cell(list, 1, C::BillAmount), QStringLiteral("103.50"));
        QCOMPARE(cell(list, 1, C::Date), QStringLiteral("2025-03-01 09:00:00"));
        QCOMPARE(cell(list, 1, C::InvoiceNo), QStringLiteral("0000123"));
        QCOMPARE(cell(list, 1, C::PaymentMethod), QStringLiteral("CARD"));
        // Newest line on top with the highest number; no check boxes outside an invoice.
        QCOMPARE(table->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("2"));
        QCOMPARE(table->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("1"));
        QVERIFY(!table->model()->headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());

        // The strip sums them by method.
        QCOMPARE(totals(list), (QStringList{"2", "207.00", "0.00", "0.00", "103.50", "310.50", "40.50", "13.00"}));
        QCOMPARE(list->findChild<QLabel *>(QStringLiteral("totalLabel5"))->text(), QStringLiteral("TOTAL BILL"));
    }

    // Each row gives the chip to tap, the search text it must write, the items it must leave in
    // view and the line count it must total.
    void chipsShowTheirPeriod_data()
    {
        QTest::addColumn<bool>("withUsers");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("salesCount");

        const QStringList all{"TEA", "MILK", "OLD TEA", "BREAD", "SOAP", "RICE"};
        QTest::newRow("yesterday") << false << "YESTERDAY"
                                   << "2025-02-28" << QStringList{"OLD TEA"} << "1";
        QTest::newRow("this month") << false << "THIS MONTH"
                                    << "2025-03" << QStringList{"TEA", "MILK"} << "2";
        QTest::newRow("last month") << false << "LAST MONTH"
                                    << "2025-02" << QStringList{"OLD TEA", "BREAD"} << "2";
        QTest::newRow("this year") << false << "THIS YEAR"
                                   << "2025" << QStringList{"TEA", "MILK", "OLD TEA", "BREAD", "SOAP"} << "5";
        QTest::newRow("last year") << false << "LAST YEAR"
                                   << "2024" << QStringList{"RICE"} << "1";
        QTest::newRow("all") << false << "ALL"
                             << "" << all << "6";
        // With a user stored and the session on shift SH1, the RUNNING SHIFT chip filters by
        // writing the shift id into the search field.
        QTest::newRow("running shift") << true << "RUNNING SHIFT"
                                       << "SH1" << QStringList{"TEA", "MILK"} << "2";
        QTest::newRow("all, with users") << true << "ALL"
                                         << "" << all << "6";
        QTest::newRow("today, with users") << true << "TODAY"
                                           << "2025-03-01" << QStringList{"TEA", "MILK"} << "2";
    }

    void chipsShowTheirPeriod()
    {
        QFETCH(bool, withUsers);
        QFETCH(QString, chip);
        QFETCH(QString, searchText);
        QFETCH(QStringList, shown);
        QFETCH(QString, salesCount);
        // Users and the session shift are set before the list opens, because the chip row is built
        // when the list is created.
        if (withUsers)
            appData().lists.users = {someUser()};
        appData().session.shiftId = QStringLiteral("SH1");
        storeSales(history());
        SalesList *list = openLoaded();

        const QStringList periods{"TODAY", "YESTERDAY", "THIS MONTH", "LAST MONTH", "THIS YEAR", "LAST YEAR", "ALL"};
        QCOMPARE(chipLabels(list), withUsers ? QStringList{"RUNNING SHIFT"} + periods : periods);
        // With users stored the default is still TODAY, which is then the second chip because
        // RUNNING SHIFT comes first.
        QCOMPARE(list->periodChip(withUsers ? 1 : 0)->isChecked(), true);

        // Start from another view so that the chip has something to change.
        typeInto(list->searchField(), QStringLiteral("0000099"));
        QCOMPARE(items(list), QStringList{"RICE"});

        QPushButton *button = chipNamed(list, chip);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        QCOMPARE(list->searchField()->text(), searchText);
        QCOMPARE(items(list), shown);
        QCOMPARE(list->totalValue(0)->text(), salesCount);
    }

    // The row of chips is one stop of Tab, at the chosen chip, framed; the
    // arrows go along it and choose, as between radio buttons; Space and
    // Return tap the focused chip.
    void chipsTakeTheKeys()
    {
        storeSales(history());
        // Keyboard focus only moves inside an active window, so the window is activated before any
        // key is sent.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        SalesList *list = openLoaded();
        QPushButton *today = chipNamed(list, QStringLiteral("TODAY"));
        QPushButton *yesterday = chipNamed(list, QStringLiteral("YESTERDAY"));
        // Shift+Backtab from the search field lands on the chip row, and the checked chip is the
        // one that takes the focus.
        const auto backFromTheSearch = [list] {
            list->searchField()->setFocus(Qt::TabFocusReason);
            UiFixtures::pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        };
        backFromTheSearch();
        QCOMPARE(QApplication::focusWidget(), today);
        QVERIFY(UiFixtures::showsFocusFrame(today));

        UiFixtures::pressKey(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), yesterday);
        QVERIFY(yesterday->isChecked());
        QCOMPARE(items(list), QStringList{"OLD TEA"});

        // Each key is pressed on the chip that is already checked. This shows that tapping the
        // chosen chip applies its period again after the search had changed the view.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
            typeInto(list->searchField(), QStringLiteral("0000099"));
            QCOMPARE(items(list), QStringList{"RICE"});
            backFromTheSearch();
            QCOMPARE(QApplication::focusWidget(), yesterday);
            UiFixtures::pressKey(key);
            QCOMPARE(items(list), QStringList{"OLD TEA"});
        }
    }

    void aChipWithoutLinesShowsZeroTotals()
    {
        QList<SalesModel> old = history();
        // Removing the only 2024 line (RICE) leaves LAST YEAR with nothing in it, while today
        // still has its two lines.
        old.removeIf([](const SalesModel &l) { return l.salesDate.startsWith(QLatin1String("2024")); });
        storeSales(old);
        SalesList *list = openLoaded();
        QCOMPARE(list->totalValue(0)->text(), QStringLiteral("2"));
        QTest::mouseClick(chipNamed(list, QStringLiteral("LAST YEAR")), Qt::LeftButton);
        QCOMPARE(list->table()->model()->rowCount(), 0);
        // An empty view gives 0 for the count and 0.00 for every money total, not blanks.
        QCOMPARE(totals(list), (QStringList{"0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    }

    void invoiceCellOpensThatSaleWithCheckBoxes()
    {
        storeSales(history());
        SalesList *list = openLoaded();
        // ALL is chosen first so that the older OLD TEA sale with the same invoice number is in
        // view before the invoice cell is tapped.
        QTest::mouseClick(chipNamed(list, QStringLiteral("ALL")), Qt::LeftButton);
        QCOMPARE(list->table()->model()->rowCount(), 6);

        // The older sale with the same invoice number stays out.
        clickCell(list, 1, SoldItems::Column::InvoiceNo);
        QCOMPARE(list->searchField()->text(), QStringLiteral("0000123"));
        QCOMPARE(items(list), (QStringList{"TEA", "MILK"}));
        QVERIFY(list->soldItems().isInvoiceView());
        // The invoice view is tied to the sales id of the tapped row (S1). That is why OLD TEA,
        // which is sale S0 under the same number, is left out.
        QCOMPARE(list->soldItems().shownSalesId(), QStringLiteral("S1"));
        QCOMPARE(totals(list), (QStringList{"2", "207.00", "0.00", "0.00", "103.50", "310.50", "40.50", "13.00"}));
        // The highlighted chip stays.
        QVERIFY(chipNamed(list, QStringLiteral("ALL"))->isChecked());

        // Empty check boxes, then a tap ticks one line.
        QAbstractItemModel *model = list->table()->model();
        // In the invoice view every row header carries the same empty check box icon, compared
        // through cacheKey().
        const QIcon empty = qvariant_cast<QIcon>(model->headerData(0, Qt::Vertical, Qt::DecorationRole));
        QVERIFY(!empty.isNull());
        QCOMPARE(qvariant_cast<QIcon>(model->headerData(1, Qt::Vertical, Qt::DecorationRole)).cacheKey(),
                 empty.cacheKey());
        QSignalSpy changes(list, &SalesList::selectionChanged);
        clickRowHeader(list, 1);
        QCOMPARE(changes.count(), 1);
        QVERIFY(list->soldItems().isRowSelected(1));
        QVERIFY(!list->soldItems().isRowSelected(0));
        QVERIFY(qvariant_cast<QIcon>(model->headerData(1, Qt::Vertical, Qt::DecorationRole)).cacheKey()
                != empty.cacheKey());
        const QList<SalesModel> copies = list->soldItems().selectedCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().item, QStringLiteral("MILK"));
        // A selected copy is stamped with the clock's time as its return date, formatted as
        // yyyy-MM-dd HH:mm:ss.
        QCOMPARE(copies.first().salesReturnDate, fixedNow.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Selecting changes no total.
        QCOMPARE(list->totalValue(0)->text(), QStringLiteral("2"));

        // A long press swaps a partly selected invoice, then clears a full one.
        holdRowHeader(list, 0);
        QVERIFY(list->soldItems().isRowSelected(0));
        QVERIFY(!list->soldItems().isRowSelected(1));
        clickRowHeader(list, 1);
        QVERIFY(list->soldItems().isRowSelected(1));
        holdRowHeader(list, 1);
        QVERIFY(!list->soldItems().hasSelection());
        holdRowHeader(list, 1);
        QVERIFY(list->soldItems().isRowSelected(0) && list->soldItems().isRowSelected(1));

        // Another view drops the selection.
        QTest::mouseClick(chipNamed(list, QStringLiteral("TODAY")), Qt::LeftButton);
        QVERIFY(!list->soldItems().hasSelection());
        QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
    }

    void dateCellShowsThatDay()
    {
        storeSales(history());
        SalesList *list = openLoaded();
        // Under ALL the rows are TEA, MILK, OLD TEA…, so row 2 is the only line of 2025-02-28.
        QTest::mouseClick(chipNamed(list, QStringLiteral("ALL")), Qt::LeftButton);
        QCOMPARE(cell(list, 2, SoldItems::Column::Item), QStringLiteral("OLD TEA"));
        clickCell(list, 2, SoldItems::Column::Date);
        QCOMPARE(list->searchField()->text(), QStringLiteral("2025-02-28"));
        QCOMPARE(items(list), QStringList{"OLD TEA"});
        // OLD TEA was paid "Cash", which is counted as cash: cash 10.00, total 10.00, no tax,
        // profit 1.00.
        QCOMPARE(totals(list), (QStringList{"1", "10.00", "0.00", "0.00", "0.00", "10.00", "0.00", "1.00"}));
        QVERIFY(!list->soldItems().isInvoiceView());

        // A row header still selects outside an invoice, without a check box.
        clickRowHeader(list, 0);
        QVERIFY(list->soldItems().isRowSelected(0));
        QVERIFY(!list->table()->model()->headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
        // Other cells do nothing.
        clickCell(list, 0, SoldItems::Column::Item);
        QCOMPARE(list->searchField()->text(), QStringLiteral("2025-02-28"));
        QVERIFY(list->soldItems().isRowSelected(0));
    }

    void typingNarrowsAndTheCalculatorTotals()
    {
        storeSales(history());
        SalesList *list = openLoaded();
        // Typing alone leaves the totals as they were for the chip; only the calculator action
        // totals what the search shows.
        const QStringList today = totals(list);

        typeInto(list->searchField(), QStringLiteral("0000124"));
        QCOMPARE(items(list), QStringList{"BREAD"});
        QCOMPARE(totals(list), today);
        QVERIFY(chipNamed(list, QStringLiteral("TODAY"))->isChecked());

        list->calculatorAction()->trigger();
        // The calculator totals the single BREAD line: 50.00 on credit and 4.00 profit. It also
        // moves the focus out of the search field.
        QCOMPARE(totals(list), (QStringList{"1", "0.00", "50.00", "0.00", "0.00", "50.00", "0.00", "4.00"}));
        QVERIFY(!list->searchField()->hasFocus());

        // Typing the invoice number in full is the invoice view too.
        typeInto(list->searchField(), QStringLiteral("0000123"));
        // A full typed invoice number matches on the number alone, so OLD TEA under the same
        // number is shown too, unlike a tap on the invoice cell.
        QCOMPARE(items(list), (QStringList{"TEA", "MILK", "OLD TEA"}));
        QVERIFY(list->soldItems().isInvoiceView());

        // An emptied field shows and totals every line; "Cash" counts as cash, "Bank" in no method.
        typeInto(list->searchField(), QString());
        QCOMPARE(list->table()->model()->rowCount(), 6);
        // Every line: cash 207 + 10 = 217.00, credit 50.00, account 20.00, card 103.50. The total
        // 420.50 also takes in SOAP's 30.00 under "Bank", which lands in no method column. Profit
        // 10 + 3 + 4 + 1 + 1 + 2 = 21.00.
        QCOMPARE(totals(list), (QStringList{"6", "217.00", "50.00", "20.00", "103.50", "420.50", "40.50", "21.00"}));
        QVERIFY(chipNamed(list, QStringLiteral("TODAY"))->isChecked());
    }

    void theInvoiceBarReadsCartPdfPrintInThatOrder_data() { UiFixtures::screenshotLanguages(); }
    void theInvoiceBarReadsCartPdfPrintInThatOrder()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        storeSales(history());
        SalesList *list = openLoaded();
        QVERIFY(!list->calculatorAction()->toolTip().isEmpty());
        // ALL, the last chip.
        QTest::mouseClick(list->periodChip(list->periodChipCount() - 1), Qt::LeftButton);
        clickCell(list, 1, SoldItems::Column::InvoiceNo);
        QVERIFY(list->soldItems().isInvoiceView());
        // Processing pending events lets the app bar update its buttons for the invoice view
        // before their visibility is read.
        QCoreApplication::processEvents();

        // In reading order: from the start of the bar in either direction.
        QList<QToolButton *> shown;
        for (QToolButton *button : list->appBar()->findChildren<QToolButton *>()) {
            if (button->isVisible() && button != list->appBar()->backArrow())
                shown.append(button);
        }
        const bool rightToLeft = list->isRightToLeft();
        // Sorting by x, reversed when the layout is right to left, turns screen positions into
        // reading order for either language.
        std::sort(shown.begin(), shown.end(), [rightToLeft](QToolButton *a, QToolButton *b) {
            return rightToLeft ? a->x() > b->x() : a->x() < b->x();
        });
        QStringList order;
        for (QToolButton *button : shown)
            order.append(button->objectName());
        QCOMPARE(order, (QStringList{"addToCartButton", "shareButton", "reprintButton"}));
    }

    void loadingWithoutSalesShowsAnEmptyToday()
    {
        // Nothing is stored, so the load ends with no rows and an empty search field. TODAY stays
        // chosen and no toast is raised.
        SalesList *list = openLoaded();
        QCOMPARE(list->table()->model()->rowCount(), 0);
        QCOMPARE(list->searchField()->text(), QString());
        QVERIFY(list->periodChip(0)->isChecked());
        QCOMPARE(list->periodChip(0)->text(), QStringLiteral("TODAY"));
        QCOMPARE(totals(list), (QStringList{"0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
        QVERIFY(!Toast::current());
    }

    // Three stored texts that cannot be read as sales: broken JSON, an object where a list is
    // expected, and a price given as a string.
    void unreadableSalesEndTheLoadingWithAToast_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "[{\"item\":";
        QTest::newRow("not a list") << "{\"item\":\"TEA\"}";
        QTest::newRow("a text for a price") << "[{\"item\":\"TEA\",\"price\":\"5\"}]";
    }

    void unreadableSalesEndTheLoadingWithAToast()
    {
        QFETCH(QString, stored);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), stored).ok());
        SalesList *list = openLoaded();
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), QStringLiteral("SALES COULD NOT BE READ"));
        // A failed read still ends the loading: the table replaces the spinner, even though it has
        // no rows.
        QVERIFY(list->table()->isVisible());
        QCOMPARE(list->table()->model()->rowCount(), 0);
        // Nothing was written back.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("sales")).value(), std::optional<QString>(stored));
    }

    void closingBeforeTheLoadIsHarmless()
    {
        storeSales(history());
        auto *base = new QWidget;
        MyNavigator::replaceAll(base);
        // The list is pushed over another page and popped before its load delay has passed.
        QPointer<SalesList> list = new SalesList({}, fixedClock());
        MyNavigator::push(list);
        MyNavigator::finishAnimations();
        MyNavigator::pop();
        MyNavigator::finishAnimations();
        QTRY_VERIFY(!list);
        // Waiting past the load delay and draining the thread pool gives any late load its chance
        // to run. After that, the shared sale lists must still be empty.
        QTest::qWait(SalesList::loadDelayMs + 300);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(MyNavigator::current(), base);
        QVERIFY(appData().lists.sales.isEmpty());

        // The next opening loads again.
        SalesList *again = openLoaded();
        // A fresh list loads the stored history again and shows today's two lines.
        QCOMPARE(again->table()->model()->rowCount(), 2);
    }

    // Delete all sales is written off the window's thread: the list's actions
    // stay off until it is stored, and its lines go only then.
    void deletingAllKeepsTheActionsOffUntilStored()
    {
        storeSales(history());
        SalesList *list = openLoaded();
        // ALL, the last chip, puts every stored line in view before they are deleted.
        list->tapPeriodChip(list->periodChipCount() - 1);
        QToolButton *deleteAll = list->deleteAllButton();
        QVERIFY(deleteAll->isVisible() && deleteAll->isEnabled());

        // A job started first holds the store's thread: the clearing waits behind it.
        QSemaphore gate;
        // The first job blocks on the semaphore, so any store job queued after it, including the
        // clearing, cannot run until the gate is released.
        StoreJob::start([&gate] { gate.acquire(); }, [] {});
        // Releases the gate and waits for all jobs even if a check ends the test early, so no
        // store thread is left blocked.
        const auto releaseGate = qScopeGuard([&gate] {
            gate.release();
            StoreJob::waitForAll();
        });
        QSignalSpy ended(list, &SalesList::actionEnded);
        QTest::mouseClick(deleteAll, Qt::LeftButton);
        QTRY_VERIFY(UiFixtures::modal<ConfirmDialog>());
        QTest::mouseClick(UiFixtures::modal<ConfirmDialog>()->yesButton(), Qt::LeftButton);
        QTRY_VERIFY(UiFixtures::modal<PasswordPrompt>());
        // No users stored: the empty entry is the admin's.
        QTest::keyClick(UiFixtures::modal<PasswordPrompt>()->field(), Qt::Key_Return);
        QTRY_VERIFY(!UiFixtures::modal<PasswordPrompt>());

        // While the clearing is queued, the delete-all button is disabled and a click opens no
        // dialog. The rows and the stored text both stay as they were.
        QVERIFY(!deleteAll->isEnabled());
        QTest::mouseClick(deleteAll, Qt::LeftButton);
        QVERIFY(!UiFixtures::modal<ConfirmDialog>());
        QCOMPARE(ended.count(), 0);
        QCOMPARE(list->table()->model()->rowCount(), 6);
        QVERIFY(!SharedPreferencesHelper::getString(QStringLiteral("sales")).value().value_or(QString()).isEmpty());

        gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        // Once the job is stored, the preference holds an empty text, the table is empty and the
        // delete-all button is hidden.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("sales")).value().value_or(QString()), QString());
        QCOMPARE(list->table()->model()->rowCount(), 0);
        QVERIFY(!deleteAll->isVisible());
    }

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
        // The window is rebuilt at a fixed size so that pictures from every language have the same
        // dimensions.
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 760}));

        // A week of sales up to today.
        struct Product {
            const char *barcode;
            const char *item;
            double price;
            double taxRate;
            double profit;
        };
        const Product products[] = {
            {"6281001", "ARABIC COFFEE 250G", 28.75, 15, 6.5},    {"6281002", "DATES SUKKARI 1KG", 45, 15, 12},
            {"6281003", "MINERAL WATER 12X330ML", 14.5, 15, 3.2}, {"6281004", "LABNEH 500G", 11.25, 15, 2.75},
            {"6281005", "BASMATI RICE 5KG", 62, 0, 9.5},          {"6281006", "OLIVE OIL 1L", 38.9, 15, 7.4},
            {"6281007", "CARDAMOM 100G", 19.95, 15, 5.1},
        };
        const char *methods[] = {"CASH", "CARD", "CASH", "CREDIT", "CASH", "ACCOUNT"};
        QList<SalesModel> week;
        // The week is dated from the real current time, and the list gets an empty clock here, so
        // its TODAY falls on the last generated day.
        const QDateTime now = QDateTime::currentDateTime();
        int invoice = 1041;
        // Seven days of three sales each. A sale has 1 + (sale + day) % 3 lines, which is 1, 2 and
        // 3 lines in some order every day, so 6 lines a day and 42 in all.
        for (int day = 6; day >= 0; --day) {
            for (int sale = 0; sale < 3; ++sale) {
                // The hour steps by three for each sale and the minute mixes the sale and the day:
                // sale 2 on day 6 is at 15:20:12.
                const QDateTime at = QDateTime(now.date().addDays(-day), QTime(9 + sale * 3, 7 * sale + day, 12));
                const int lines = 1 + (sale + day) % 3;
                for (int l = 0; l < lines; ++l) {
                    const Product &p = products[(day * 3 + sale + l * 2) % 7];
                    SalesModel m;
                    // Invoice numbers are zero-padded to seven digits, so 1041 becomes "0001041".
                    // Each sale takes the next number, and all of its lines share it.
                    m.invoiceNo = QStringLiteral("%1").arg(invoice, 7, 10, QLatin1Char('0'));
                    m.salesId = QStringLiteral("SID%1").arg(invoice);
                    m.salesDate = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    m.barcode = QString::fromLatin1(p.barcode);
                    m.item = QString::fromLatin1(p.item);
                    m.price = p.price;
                    m.taxRate = p.taxRate;
                    m.profit = p.profit;
                    m.itemQty = 1 + (l + sale) % 3;
                    m.discountRate = (sale == 1) ? 5 : 0;
                    m.paymentMethod = QString::fromLatin1(methods[(day + sale) % 6]);
                    m.taxInclusive = ((day + l) % 2) ? QStringLiteral("true") : QStringLiteral("false");
                    m.billerName = sale == 2 ? QStringLiteral("SARA") : QStringLiteral("ADMIN");
                    week << m;
                }
                ++invoice;
            }
        }
        storeSales(week);

        MoreScreen::setPageFactory(MoreScreen::salesPage, [](QWidget *parent) {
            return new SalesList(&MoreScreen::openSalesReport, {}, parent);
        });
        HomeScreen::setTabFactory(HomeScreen::moreTab, [](QWidget *parent) { return new MoreScreen(parent); });
        auto *home = new HomeScreen;
        MyNavigator::replaceAll(home);
        // Opening the More tab through the home screen's tab bar puts the dashboard picture in its
        // real surroundings.
        home->tabBar()->selectTab(HomeScreen::moreTab);
        auto *more = qobject_cast<MoreScreen *>(home->currentTab());
        QVERIFY(more);
        QCOMPARE(more->isRightToLeft(), language == QLatin1String("ar"));
        // The pause lets the tab settle, and the toast is dismissed so it does not appear in the
        // grab.
        QTest::qWait(300);
        Toast::dismiss();
        const QPixmap dashboard = m_window->grab();

        QTest::mouseClick(more->itemButton(MoreScreen::salesPage), Qt::LeftButton);
        MyNavigator::finishAnimations();
        auto *list = qobject_cast<SalesList *>(MyNavigator::current());
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isBusy(), 5000);
        // The ALL chip is found by its label in the current language, since chipNamed compares the
        // shown text.
        QTest::mouseClick(
            chipNamed(list, language == QLatin1String("ar") ? QStringLiteral("الكل") : QStringLiteral("ALL")),
            Qt::LeftButton);
        // More than 30 rows shows the whole generated week is in view under ALL.
        QVERIFY(list->table()->model()->rowCount() > 30);
        QTest::qWait(100);
        Toast::dismiss();
        const QPixmap sales = m_window->grab();

        // The folder is created if needed, and both pictures are named after the language so that
        // the runs do not overwrite one another.
        QDir().mkpath(folder);
        QVERIFY(dashboard.save(folder + QStringLiteral("/more-") + language + QStringLiteral(".png")));
        QVERIFY(sales.save(folder + QStringLiteral("/sales-list-") + language + QStringLiteral(".png")));
    }
};

QTEST_MAIN(TestSalesList)
#include "tst_sales_list.moc"
