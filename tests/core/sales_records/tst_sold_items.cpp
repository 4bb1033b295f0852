/*
 * Tests the sold-items view model: it loads sale lines from stored text, shows them newest first
 * under a period chip, a typed search or an opened invoice, and totals the shown lines by payment
 * method. Every view gets a fixed clock through clockAt, so each period filter resolves to a known
 * date text. Lines reach the model either through the "sales" shared preference and loadSales, or
 * directly through loadFromText in the loaded helper. Each test then selects, searches, opens,
 * drops or toggles lines and compares the shown rows, cell texts and totals. A temporary store is
 * opened before each test, and preferences and the data folder override are reset after it.
 */
#include "core/models/sales_models.h"
#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"

#include "support/store_fixture.h"

#include <QtTest>

#include <memory>

// QTest data columns and QFETCH can hold these enums only once they are registered as metatypes.
Q_DECLARE_METATYPE(SoldItems::Period)
Q_DECLARE_METATYPE(SoldItems::Payment)

namespace {

// The counter's clock in every test: the first of a month, so YESTERDAY and
// LAST MONTH both cross a month boundary.
const QDateTime fixedNow(QDate(2025, 3, 1), QTime(12, 0, 0));

// Returns a clock that reports the same moment on every call. The moment is captured by value, so
// the clock stays valid after the caller's variable goes away.
SoldItems::Clock clockAt(const QDateTime &now)
{
    return [now] { return now; };
}

SalesModel line(const QString &date, const QString &invoice, double price,
                const QString &method = QStringLiteral("CASH"), const QString &shift = QStringLiteral("0999"),
                const QString &salesId = QString())
{
    SalesModel l;
    l.salesDate = date;
    l.invoiceNo = invoice;
    // With no sales id given, each invoice is its own sale ("SID" + invoice). Tests that need two
    // sales under one number, or one sale under two numbers, pass the id explicitly.
    l.salesId = salesId.isEmpty() ? QStringLiteral("SID") + invoice : salesId;
    l.shiftId = shift;
    l.paymentMethod = method;
    l.billerName = QStringLiteral("Sara");
    l.barcode = QStringLiteral("628100") + invoice;
    l.item = QStringLiteral("Item ") + invoice;
    l.itemQty = 1.0;
    l.price = price;
    l.profit = 0.5;
    return l;
}

// Sales over several days, months and years, stored out of time order. Each
// price is a distinct power of two, so a bill total names the lines it summed.
// "0002025" holds the digits of this year but was sold last year; "0010170"
// holds the running shift's id but was sold in another shift.
QList<SalesModel> historyFixture()
{
    // The prices 1 to 128 add up to 255, the ALL bill. Only "0000101" and "0000102", both dated on
    // fixedNow's day and in shift "1017", show under TODAY.
    return {
        line(QStringLiteral("2024-12-31 23:59:59"), QStringLiteral("0002025"), 16, QStringLiteral("ACCOUNT")),
        line(QStringLiteral("2025-03-01 09:00:00"), QStringLiteral("0000101"), 1, QStringLiteral("CASH"),
             QStringLiteral("1017")),
        line(QStringLiteral("2023-06-01 08:00:00"), QStringLiteral("0000010"), 64, QStringLiteral("UPI")),
        line(QStringLiteral("2025-02-28 18:00:00"), QStringLiteral("0000100"), 4, QStringLiteral("Credit")),
        line(QStringLiteral("2025-03-01 11:30:00"), QStringLiteral("0000102"), 2, QStringLiteral("card"),
             QStringLiteral("1017")),
        line(QStringLiteral("2024-02-15 13:00:00"), QStringLiteral("0010170"), 32, QStringLiteral("Cash")),
        line(QStringLiteral("2025-01-15 10:00:00"), QStringLiteral("0000090"), 128),
        line(QStringLiteral("2025-02-10 10:00:00"), QStringLiteral("0000095"), 8),
    };
}

// Reads the invoice numbers of the shown rows in display order, so a comparison checks the order
// as well as which lines are shown.
QStringList shownInvoices(const SoldItems &s)
{
    QStringList out;
    for (int row = 0; row < s.shownCount(); ++row)
        out << s.shownLine(row).invoiceNo;
    return out;
}

// Loads through loadFromText and skips the preference store. A failed load only prints a warning,
// so the test sees it only through its later comparisons.
std::unique_ptr<SoldItems> loaded(const QList<SalesModel> &lines, bool hasUsers = false,
                                  const QDateTime &now = fixedNow)
{
    // The clock is handed over at construction, so every period filter this view resolves is
    // relative to now.
    auto s = std::make_unique<SoldItems>(hasUsers, clockAt(now));
    const Status st = s->loadFromText(SalesModel::listToText(lines));
    if (!st)
        qWarning() << st.error();
    return s;
}

} // namespace

// Each slot below is one test case, or its table when the name ends in _data; QTest runs init
// before each case and cleanup after it.
class TestSoldItems : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;

private Q_SLOTS:
    // Opens a fresh temporary store before each test; if it cannot be opened, that test fails
    // here.
    void init() { QVERIFY(m_store.open()); }

    void cleanup()
    {
        // Drops the preferences loaded in memory, so a "sales" value written by one test is not
        // read by the next.
        SharedPreferencesHelper::discardLoaded();
        // Clears the data folder override, so no later test uses this test's data folder.
        AppPaths::setDataFolderOverride(QString());
    }

    // Without users there are 7 chips and TODAY is first. With users there are 8 and RUNNING SHIFT
    // comes first, which moves TODAY to index 1. In both cases the TODAY chip starts selected.
    void chipsFollowWhetherUsersExist()
    {
        const SoldItems without(false, clockAt(fixedNow));
        QCOMPARE(without.periodChips().size(), 7);
        QCOMPARE(without.periodChips().first().label.english(), QStringLiteral("TODAY"));
        QCOMPARE(without.selectedPeriod(), 0);

        const SoldItems with(true, clockAt(fixedNow));
        QCOMPARE(with.periodChips().size(), 8);
        QCOMPARE(with.periodChips().first().label.english(), QStringLiteral("RUNNING SHIFT"));
        QCOMPARE(with.periodChips().first().label.arabic(), QStringLiteral("تشغيل التحول"));
        QCOMPARE(with.selectedPeriod(), 1);
        QCOMPARE(with.periodChips().at(1).period, SoldItems::Period::Today);
        QCOMPARE(with.periodChips().last().label.english(), QStringLiteral("ALL"));
    }

    // Each row fixes a clock and a period and gives the field text it must produce: a day as
    // yyyy-MM-dd, a month as yyyy-MM, a year as yyyy, the shift id for RUNNING SHIFT and empty for
    // ALL. For example, on 15 January 2025 LAST MONTH gives "2024-12".
    void periodSearchTexts_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<SoldItems::Period>("period");
        QTest::addColumn<QString>("expected");
        using P = SoldItems::Period;
        // Just after midnight on the first of March, so YESTERDAY and LAST MONTH both fall in
        // February.
        const QDateTime mar1(QDate(2025, 3, 1), QTime(0, 30));
        const QDateTime jan1(QDate(2025, 1, 1), QTime(9, 0));
        const QDateTime jan15(QDate(2025, 1, 15), QTime(23, 59, 59));
        QTest::newRow("today") << mar1 << P::Today << "2025-03-01";
        QTest::newRow("yesterday on the first of a month") << mar1 << P::Yesterday << "2025-02-28";
        QTest::newRow("yesterday on the first of March, leap year")
            << QDateTime(QDate(2024, 3, 1), QTime(10, 0)) << P::Yesterday << "2024-02-29";
        QTest::newRow("yesterday on the first of a year") << jan1 << P::Yesterday << "2024-12-31";
        QTest::newRow("this month") << mar1 << P::ThisMonth << "2025-03";
        QTest::newRow("last month in March") << mar1 << P::LastMonth << "2025-02";
        QTest::newRow("last month in January") << jan15 << P::LastMonth << "2024-12";
        QTest::newRow("this year") << jan15 << P::ThisYear << "2025";
        QTest::newRow("last year") << jan15 << P::LastYear << "2024";
        QTest::newRow("running shift") << mar1 << P::RunningShift << "1017";
        QTest::newRow("all") << mar1 << P::All << "";
    }

    void periodSearchTexts()
    {
        QFETCH(QDateTime, now);
        QFETCH(SoldItems::Period, period);
        QFETCH(QString, expected);
        // periodSearchText is static: its result depends only on the period, the given moment and
        // the shift id passed in.
        QCOMPARE(SoldItems::periodSearchText(period, now, QStringLiteral("1017")), expected);
    }

    // Every period is checked once without users and once with users. The expected rows are newest
    // first, and each bill is the sum of their powers-of-two prices: LAST MONTH is 4 + 8 = 12,
    // THIS YEAR is 2 + 1 + 4 + 8 + 128 = 143 and LAST YEAR is 16 + 32 = 48.
    void eachChipShowsItsPeriodAndTotalsIt_data()
    {
        QTest::addColumn<SoldItems::Period>("period");
        QTest::addColumn<bool>("hasUsers");
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<double>("bill");
        using P = SoldItems::Period;
        for (bool users : {false, true}) {
            // The suffix keeps the row names unique across the two passes of the loop.
            const char *who = users ? " (with users)" : "";
            QTest::addRow("today%s", who)
                << P::Today << users << "2025-03-01" << QStringList{"0000102", "0000101"} << 3.0;
            QTest::addRow("yesterday%s", who) << P::Yesterday << users << "2025-02-28" << QStringList{"0000100"} << 4.0;
            QTest::addRow("this month%s", who)
                << P::ThisMonth << users << "2025-03" << QStringList{"0000102", "0000101"} << 3.0;
            QTest::addRow("last month%s", who)
                << P::LastMonth << users << "2025-02" << QStringList{"0000100", "0000095"} << 12.0;
            // Not "0002025": its number holds the year's digits, its date is 2024.
            QTest::addRow("this year%s", who)
                << P::ThisYear << users << "2025" << QStringList{"0000102", "0000101", "0000100", "0000095", "0000090"}
                << 143.0;
            // Both 2024 lines show, including "0010170", which carries the running shift's id in
            // its number but was sold in another shift.
            QTest::addRow("last year%s", who)
                << P::LastYear << users << "2024" << QStringList{"0002025", "0010170"} << 48.0;
            QTest::addRow("all%s", who) << P::All << users << ""
                                        << QStringList{"0000102", "0000101", "0000100", "0000095",
                                                       "0000090", "0002025", "0010170", "0000010"}
                                        << 255.0;
        }
        // The shift's lines only, not "0010170" whose number holds the shift id.
        QTest::addRow("running shift") << P::RunningShift << true << "1017" << QStringList{"0000102", "0000101"} << 3.0;
    }

    // Stores the fixture under "sales" so that loadSales reads it back. The test confirms the
    // TODAY view first, then switches chips and checks the field text, chip, rows and all three
    // totals.
    void eachChipShowsItsPeriodAndTotalsIt()
    {
        QFETCH(SoldItems::Period, period);
        QFETCH(bool, hasUsers);
        QFETCH(QString, fieldText);
        QFETCH(QStringList, invoices);
        QFETCH(double, bill);

        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText(historyFixture())).ok());
        SoldItems s(hasUsers, clockAt(fixedNow));
        QVERIFY(s.loadSales().ok());
        // Loading shows today's lines, newest first, under the TODAY chip.
        QCOMPARE(s.searchText(), QStringLiteral("2025-03-01"));
        QCOMPARE(shownInvoices(s), (QStringList{"0000102", "0000101"}));
        QCOMPARE(s.selectedPeriod(), s.chipIndex(SoldItems::Period::Today));

        // chipIndex returns -1 for a period that has no chip, which is the case for RUNNING SHIFT
        // without users; the QVERIFY keeps that out of selectPeriod.
        const int chip = s.chipIndex(period);
        QVERIFY(chip >= 0);
        // The shift id only matters for RUNNING SHIFT. selectPeriod returns the text it puts into
        // the search field.
        QCOMPARE(s.selectPeriod(chip, QStringLiteral("1017")), fieldText);
        QCOMPARE(s.searchText(), fieldText);
        QCOMPARE(s.selectedPeriod(), chip);
        QCOMPARE(shownInvoices(s), invoices);
        QCOMPARE(s.totals().salesCount, invoices.size());
        QCOMPARE(s.totals().billTotal, bill);
        // Every fixture line has a profit of 0.5, so the expected profit follows from the row
        // count alone.
        QCOMPARE(s.totals().profitTotal, 0.5 * invoices.size());
    }

    // Without users the chips run from 0 to 6. Index 7 is past them, so the TODAY filter, its
    // field text and its 2 rows stay as they were.
    void runningShiftWithoutUsersHasNoChip()
    {
        const auto s = loaded(historyFixture(), false);
        QCOMPARE(s->chipIndex(SoldItems::Period::RunningShift), -1);
        // An index past the chips changes nothing.
        QCOMPARE(s->selectPeriod(7, QStringLiteral("1017")), QStringLiteral("2025-03-01"));
        QCOMPARE(s->shownCount(), 2);
    }

    // The three lines are stored out of time order, and two of them share one timestamp.
    void newestFirstWhateverTheStoredOrder()
    {
        const auto s = loaded({line(QStringLiteral("2024-05-01 23:59:59"), QStringLiteral("0000001"), 1),
                               line(QStringLiteral("2024-05-02 09:00:00"), QStringLiteral("0000002"), 1),
                               line(QStringLiteral("2024-05-01 23:59:59"), QStringLiteral("0000003"), 1)});
        // lines() is sorted newest first by sale time, so the 2 May line comes ahead of the two 1
        // May lines.
        QCOMPARE(s->lines().at(0).invoiceNo, QStringLiteral("0000002"));
        // Lines of one moment keep their stored order.
        QCOMPARE(s->lines().at(1).invoiceNo, QStringLiteral("0000001"));
        QCOMPARE(s->lines().at(2).invoiceNo, QStringLiteral("0000003"));
        // Today has no sale: an empty table, zero totals.
        QCOMPARE(s->shownCount(), 0);
        // A default-constructed Totals is the all-zero result an empty view must equal.
        QCOMPARE(s->totals(), SoldItems::Totals());
    }

    // Each row is stored text that loadFromText must reject: broken JSON, a top level that is not
    // a list, a list element that is not an object, a boolean where text is expected, and a real
    // number where a whole number is expected.
    void unreadableSalesEndTheLoadWithAnError_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "[{\"item\":";
        QTest::newRow("not a list") << "{\"item\":\"Tea\"}";
        QTest::newRow("not an object") << "[1]";
        QTest::newRow("flag for a text") << "[{\"tax_inclusive\":true}]";
        QTest::newRow("real for a whole number") << "[{\"sales_token_number\":3.0}]";
    }

    void unreadableSalesEndTheLoadWithAnError()
    {
        QFETCH(QString, stored);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), stored).ok());
        // A view that has never loaded anything reports the error, carries a message and stays not
        // loaded.
        SoldItems fresh(false, clockAt(fixedNow));
        const Status st = fresh.loadSales();
        QVERIFY(!st.ok());
        QVERIFY(!st.error().isEmpty());
        QVERIFY(!fresh.isLoaded());

        // A view already on screen keeps what it shows.
        const auto s = loaded(historyFixture());
        // The failed reload must leave the 8 loaded lines and the TODAY rows untouched.
        QVERIFY(!s->loadFromText(stored).ok());
        QCOMPARE(s->lines().size(), 8);
        QCOMPARE(shownInvoices(*s), (QStringList{"0000102", "0000101"}));
    }

    // A missing "sales" key and an empty stored text must both count as no sales, not as an error.
    void noStoredSalesShowAnEmptyView_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("absent") << false;
        QTest::newRow("empty text") << true;
    }

    void noStoredSalesShowAnEmptyView()
    {
        QFETCH(bool, present);
        if (present)
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"), QString()).ok());
        // With users, so the selected chip 1 checked below is TODAY.
        SoldItems s(true, clockAt(fixedNow));
        QVERIFY(s.loadSales().ok());
        QVERIFY(s.isLoaded());
        QCOMPARE(s.shownCount(), 0);
        // With no lines at all, the search field stays empty rather than taking today's date.
        QCOMPARE(s.searchText(), QString());
        QCOMPARE(s.selectedPeriod(), 1);
        QCOMPARE(s.totals(), SoldItems::Totals());
        QVERIFY(!s.isInvoiceView());
    }

    void aReloadKeepsTheFilterInForce()
    {
        // LAST YEAR needs no shift id, so an empty one is passed.
        auto s = loaded(historyFixture());
        s->selectPeriod(s->chipIndex(SoldItems::Period::LastYear), QString());
        QList<SalesModel> fewer = historyFixture();
        fewer.removeAt(0); // "0002025" was returned
        // A reload through loadFromText keeps the LAST YEAR filter, so the view now shows only
        // "0010170" and its total is 32.
        QVERIFY(s->loadFromText(SalesModel::listToText(fewer)).ok());
        QCOMPARE(s->searchText(), QStringLiteral("2024"));
        QCOMPARE(shownInvoices(*s), QStringList{"0010170"});
        QCOMPARE(s->totals().billTotal, 32.0);
    }

    // A return taken out of the list in place leaves the list, its shown
    // lines and their totals as a fresh load of what is left shows them,
    // under each kind of filter, for lines taken from either end or between.
    void droppedLinesLeaveWhatAFreshLoadShows_data()
    {
        // Each of the 6 views is paired with each of the 8 drop lists. Ids index lines() of the
        // loaded fixture, newest first, from 0 to 7. The last list repeats an id and adds 8 and
        // -1, none of which may remove any further line.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QList<int>>("ids");
        const QStringList views{"TODAY", "ALL", "LAST YEAR", "RUNNING SHIFT", "typed 2025", "invoice 0000095"};
        const QList<std::pair<const char *, QList<int>>> drops{
            {"the newest", {0}},
            {"the oldest", {7}},
            {"in the middle", {4}},
            {"spread, in any order", {6, 1, 3}},
            {"two of the oldest", {6, 5}},
            {"the front half", {0, 1, 2, 3}},
            {"every line", {0, 1, 2, 3, 4, 5, 6, 7}},
            {"repeated and out of range", {2, 2, 8, -1}},
        };
        for (const QString &view : views) {
            for (const auto &[name, ids] : drops)
                QTest::newRow(qPrintable(view + QStringLiteral(", ") + QLatin1String(name))) << view << ids;
        }
    }

    // The view under test drops lines in place. A second view is loaded fresh from what remains,
    // with the same filter applied, and the two must then agree on their lines, rows, cells,
    // totals and field text.
    void droppedLinesLeaveWhatAFreshLoadShows()
    {
        QFETCH(QString, view);
        QFETCH(QList<int>, ids);
        // TODAY needs no step because loading already shows it. The other views pick a chip, type
        // the text after "typed ", or type the number after "invoice " and open the first shown
        // row, if there is one.
        const auto show = [&view](SoldItems &s) {
            if (view == QLatin1String("ALL"))
                s.selectPeriod(s.chipIndex(SoldItems::Period::All), QString());
            else if (view == QLatin1String("LAST YEAR"))
                s.selectPeriod(s.chipIndex(SoldItems::Period::LastYear), QString());
            else if (view == QLatin1String("RUNNING SHIFT"))
                s.selectPeriod(s.chipIndex(SoldItems::Period::RunningShift), QStringLiteral("1017"));
            else if (view.startsWith(QLatin1String("typed ")))
                s.typedSearch(view.mid(6));
            else if (view.startsWith(QLatin1String("invoice "))) {
                s.typedSearch(view.mid(8));
                if (s.shownCount() > 0)
                    s.openInvoice(0);
            }
        };
        // Users exist here, so the RUNNING SHIFT chip that the show lambda uses is present.
        auto s = loaded(historyFixture(), true);
        show(*s);
        // What is left, in stored order, as the store then holds it.
        QList<SalesModel> left = historyFixture();
        // Every id is passed to dropLines, including repeated and out-of-range ones. Only ids
        // inside the range remove a line from the expected list.
        QList<SoldItems::LineId> lineIds;
        for (int id : ids) {
            lineIds.append(id);
            // line(id) is read before dropLines, so each id refers to the order before the drop. A
            // repeated id matches a line that is already gone, and removeOne then removes nothing.
            if (id >= 0 && id < s->lines().size())
                left.removeOne(s->line(id));
        }
        // 7 is the store generation passed in with the drop; storedGeneration must report it
        // afterwards.
        s->dropLines(lineIds, 7);

        // The remaining lines keep the fixture's stored order, which is how the store holds them
        // after the return.
        auto fresh = loaded(left, true);
        show(*fresh);
        // The typed search leaves the totals to the calculator; a return brings them in line.
        fresh->calculateTotals();
        QCOMPARE(s->lines(), fresh->lines());
        QCOMPARE(s->storedGeneration(), quint64(7));
        // A first load of nothing leaves the field empty; a list that showed
        // lines keeps its filter.
        if (!left.isEmpty())
            QCOMPARE(s->searchText(), fresh->searchText());
        QCOMPARE(shownInvoices(*s), shownInvoices(*fresh));
        for (int row = 0; row < s->shownCount(); ++row) {
            // Compares every column of every shown row, not just the invoice numbers.
            for (int column = 0; column < SoldItems::columnCount; ++column)
                QCOMPARE(s->cellText(row, SoldItems::Column(column)), fresh->cellText(row, SoldItems::Column(column)));
        }
        QCOMPARE(s->totals(), fresh->totals());
        // A drop leaves no row selected.
        QVERIFY(!s->hasSelection());
        // The list goes on as the fresh one: another chip, another pick.
        s->selectPeriod(s->chipIndex(SoldItems::Period::All), QString());
        fresh->selectPeriod(fresh->chipIndex(SoldItems::Period::All), QString());
        QCOMPARE(s->totals(), fresh->totals());
        if (s->shownCount() > 0) {
            // Under ALL, the last shown row is the oldest line, and its id is the last index of
            // lines().
            s->toggleRow(s->shownCount() - 1);
            QCOMPARE(s->selectedIds(), QList<SoldItems::LineId>{s->lines().size() - 1});
        }
    }

    // Tax-exclusive example: 10 % off 100 is a discount of 10.00 per unit. Two units net 180, tax
    // at 15 % is 27.00, the bill is 207.00, and the profit is 5 × 2 = 10.00.
    void lineFigures_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discountRate");
        QTest::addColumn<double>("taxRate");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("inclusive");
        QTest::addColumn<double>("profit");
        QTest::addColumn<QStringList>("cells"); // PRICE DISCOUNT QTY TAX% TAX AMT BILL AMT PROFIT
        QTest::newRow("tax-exclusive") << 100.0 << 10.0 << 15.0 << 2.0 << "false" << 5.0
                                       << QStringList{"100.00", "10.00", "2.000", "15.00", "27.00", "207.00", "10.00"};
        // Inclusive example: 10 % off 115 leaves 103.50 to pay, of which 103.50 × 15 / 115 = 13.50
        // is tax.
        QTest::newRow("tax-inclusive") << 115.0 << 10.0 << 15.0 << 1.0 << "true" << 3.0
                                       << QStringList{"115.00", "11.50", "1.000", "15.00", "13.50", "103.50", "3.00"};
        // Only the exact text "true" counts as inclusive, so "TRUE" adds 15 % on top: 100 becomes
        // 115.00.
        QTest::newRow("only \"true\" is inclusive")
            << 100.0 << 0.0 << 15.0 << 1.0 << "TRUE" << 0.0
            << QStringList{"100.00", "0.00", "1.000", "15.00", "15.00", "115.00", "0.00"};
        // Quantity is shown with three decimals. Amounts and profit scale with it: 10 × 2.5 =
        // 25.00 and 4 × 2.5 = 10.00.
        QTest::newRow("fractional quantity") << 10.0 << 0.0 << 0.0 << 2.5 << "false" << 4.0
                                             << QStringList{"10.00", "0.00", "2.500", "0.00", "0.00", "25.00", "10.00"};
        // 0.125 is exact in binary, so this shows the halfway case rounding up to 0.13.
        QTest::newRow("half rounds away from zero")
            << 0.125 << 0.0 << 0.0 << 1.0 << "true" << 0.0
            << QStringList{"0.13", "0.00", "1.000", "0.00", "0.00", "0.13", "0.00"};
    }

    void lineFigures()
    {
        QFETCH(double, price);
        QFETCH(double, discountRate);
        QFETCH(double, taxRate);
        QFETCH(double, qty);
        QFETCH(QString, inclusive);
        QFETCH(double, profit);
        QFETCH(QStringList, cells);

        SalesModel l = line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000001"), price);
        l.discountRate = discountRate;
        l.taxRate = taxRate;
        l.itemQty = qty;
        l.taxInclusive = inclusive;
        l.profit = profit;
        // The stored bill_amount is set to 999 and appears in no cell, which shows that the bill
        // cell is worked out from the line's own figures.
        l.billAmount = 999.0;
        // The sale is dated on fixedNow's day, so it shows under the default TODAY view.
        const auto s = loaded({l});
        QCOMPARE(s->shownCount(), 1);
        using C = SoldItems::Column;
        const QStringList got{s->cellText(0, C::Price),   s->cellText(0, C::Discount),  s->cellText(0, C::Qty),
                              s->cellText(0, C::TaxRate), s->cellText(0, C::TaxAmount), s->cellText(0, C::BillAmount),
                              s->cellText(0, C::Profit)};
        QCOMPARE(got, cells);
        // The stored bill_amount (the whole sale's) is never what a cell shows.
        QCOMPARE(s->cellText(0, C::Biller), QStringLiteral("Sara"));
        QCOMPARE(s->cellText(0, C::PaymentMethod), QStringLiteral("CASH"));
    }

    // One CASH line of 207.00 and one CARD line of 103.50, the same figures as in lineFigures. The
    // totals are 2 sales, a bill of 310.50, tax of 27 + 13.50 = 40.50 and profit of 10 + 3 =
    // 13.00; credit and account stay at 0.00.
    void totalsByPaymentMethod()
    {
        SalesModel exclusive =
            line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000001"), 100, QStringLiteral("CASH"));
        exclusive.discountRate = 10;
        exclusive.taxRate = 15;
        exclusive.itemQty = 2;
        exclusive.profit = 5;
        SalesModel inclusive =
            line(QStringLiteral("2025-03-01 11:00:00"), QStringLiteral("0000002"), 115, QStringLiteral("CARD"));
        inclusive.discountRate = 10;
        inclusive.taxRate = 15;
        inclusive.itemQty = 1;
        inclusive.profit = 3;
        inclusive.taxInclusive = QStringLiteral("true");
        const auto s = loaded({exclusive, inclusive});

        using T = SoldItems::TotalColumn;
        QStringList texts;
        for (int c = 0; c < SoldItems::totalColumnCount; ++c)
            texts << SoldItems::totalText(s->totals(), T(c));
        QCOMPARE(texts, (QStringList{"2", "207.00", "0.00", "0.00", "103.50", "310.50", "40.50", "13.00"}));
        QCOMPARE(SoldItems::totalLabel(T::TotalBill).english(), QStringLiteral("TOTAL BILL"));
        QCOMPARE(SoldItems::totalLabel(T::Cash).arabic(), QStringLiteral("نقدا"));
    }

    // Each sale is counted as its receipt prints it: half a cent of one sale
    // and half a cent of another are two receipts of 0.01, and 0.02 in all.
    void billAndTaxAreCountedSaleBySale()
    {
        // Two one-line sales, each 0.5 × 0.01 = 0.005, which rounds to 0.01 per receipt.
        QList<SalesModel> lines;
        for (const char *invoice : {"0000001", "0000002"}) {
            SalesModel l = line(QStringLiteral("2025-03-01 10:00:00"), QString::fromLatin1(invoice), 0.01);
            l.itemQty = 0.5;
            l.taxInclusive = QStringLiteral("true");
            lines << l;
        }
        // A third sale of two lines with a discount and tax added: 0.43 off
        // 8.50 at 15 % is 9.28 to pay and 1.21 of tax, line by line 9.2805 and 1.2105.
        for (double price : {1.00, 3.75}) {
            SalesModel l = line(QStringLiteral("2025-03-01 11:00:00"), QStringLiteral("0000003"), price);
            l.itemQty = price == 1.00 ? 1.0 : 2.0;
            // The two lines come to 1 + 2 × 3.75 = 8.50, so this rate takes exactly 0.43 off the
            // sale.
            l.discountRate = 0.43 / 8.5 * 100;
            l.taxRate = 15;
            lines << l;
        }
        auto s = loaded(lines);
        QCOMPARE(s->shownCount(), 4);
        using T = SoldItems::TotalColumn;
        // Rounded sale by sale, the receipts give 0.01 + 0.01 + 9.28 = 9.30. Summing the raw
        // 9.2905 first would round to 9.29 instead.
        QCOMPARE(SoldItems::totalText(s->totals(), T::Cash), QStringLiteral("9.30"));
        QCOMPARE(SoldItems::totalText(s->totals(), T::TotalBill), QStringLiteral("9.30"));
        QCOMPARE(SoldItems::totalText(s->totals(), T::Tax), QStringLiteral("1.21"));

        // One invoice opened: the figures of its receipt.
        int row = 0;
        // Searches for the row of "0000003" rather than assuming its position, because its two
        // lines and the others share today's view.
        while (s->shownLine(row).invoiceNo != QLatin1String("0000003"))
            ++row;
        s->openInvoice(row);
        QCOMPARE(s->shownCount(), 2);
        QCOMPARE(SoldItems::totalText(s->totals(), T::TotalBill), QStringLiteral("9.28"));
        QCOMPARE(SoldItems::totalText(s->totals(), T::Tax), QStringLiteral("1.21"));
    }

    // The match ignores letter case but does not trim, so " CASH" falls under Other, as do unknown
    // methods and empty text.
    void paymentMethodIgnoresCase_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<SoldItems::Payment>("payment");
        using P = SoldItems::Payment;
        QTest::newRow("CASH") << "CASH" << P::Cash;
        QTest::newRow("Cash") << "Cash" << P::Cash;
        QTest::newRow("credit") << "credit" << P::Credit;
        QTest::newRow("Account") << "Account" << P::Account;
        QTest::newRow("CARD") << "CARD" << P::Card;
        QTest::newRow("blank around") << " CASH" << P::Other;
        QTest::newRow("other method") << "UPI" << P::Other;
        QTest::newRow("empty") << "" << P::Other;
    }

    void paymentMethodIgnoresCase()
    {
        QFETCH(QString, method);
        QFETCH(SoldItems::Payment, payment);
        QCOMPARE(SoldItems::paymentOf(method), payment);
    }

    // Cash collects "CASH" and "Cash": 1 + 32 + 128 + 8. "Credit" gives 4, "ACCOUNT" 16 and "card"
    // 2. The UPI sale of 64 counts only in the bill of 255.
    void otherMethodsCountOnlyInTheGrandTotals()
    {
        auto s = loaded(historyFixture());
        s->selectPeriod(s->chipIndex(SoldItems::Period::All), QString());
        const SoldItems::Totals &t = s->totals();
        QCOMPARE(t.salesCount, qsizetype(8));
        QCOMPARE(t.cashTotal, 1.0 + 32 + 128 + 8); // "CASH" and "Cash"
        QCOMPARE(t.creditTotal, 4.0);
        QCOMPARE(t.accountTotal, 16.0);
        QCOMPARE(t.cardTotal, 2.0);
        QCOMPARE(t.billTotal, 255.0); // "UPI" too
    }

    void anEmptyViewShowsZeroTotals()
    {
        auto s = loaded(historyFixture());
        // Under the default TODAY view, the fixed clock finds the two sales of 1 March 2025.
        QCOMPARE(s->totals().salesCount, qsizetype(2));
        // A clock years after the last sale: TODAY and LAST MONTH find nothing.
        const auto never = loaded(historyFixture(), false, QDateTime(QDate(2030, 1, 1), QTime(12, 0)));
        QCOMPARE(never->shownCount(), 0);
        never->selectPeriod(never->chipIndex(SoldItems::Period::All), QString());
        QCOMPARE(never->totals().salesCount, qsizetype(8));
        never->selectPeriod(never->chipIndex(SoldItems::Period::LastMonth), QString());
        QCOMPARE(never->shownCount(), 0);
        // An empty LAST MONTH view must report zero totals, not the 8-sale totals of the ALL view
        // shown before it.
        QCOMPARE(never->totals(), SoldItems::Totals());

        // A typed text that matches no line also leaves zero totals.
        s->typedSearch(QStringLiteral("no such text"));
        QCOMPARE(s->shownCount(), 0);
        QCOMPARE(s->totals(), SoldItems::Totals());
    }

    // Typed text matches dates, invoice numbers and billers, with case mattering. The totals are
    // recomputed only when calculateTotals is called or when the field is emptied.
    void typedSearch()
    {
        auto s = loaded(historyFixture());
        const SoldItems::Totals today = s->totals();

        // Dates, invoice numbers and billers, case-sensitive; shift ids are not searched.
        s->typedSearch(QStringLiteral("2025"));
        // "2025" matches five dates and the number "0002025". It leaves out "0010170" and
        // "0000010", whose dates and numbers do not contain it.
        QCOMPARE(shownInvoices(*s), (QStringList{"0000102", "0000101", "0000100", "0000095", "0000090", "0002025"}));
        // The totals wait for the calculator button.
        QCOMPARE(s->totals(), today);
        s->calculateTotals();
        QCOMPARE(s->totals().salesCount, qsizetype(6));
        // 2 + 1 + 4 + 8 + 128 + 16 = 159.
        QCOMPARE(s->totals().billTotal, 159.0);

        s->typedSearch(QStringLiteral("1017"));
        // "0000101" and "0000102" are in shift 1017 but are not found, which shows that shift ids
        // are not searched; "0010170" is found by its invoice number.
        QCOMPARE(shownInvoices(*s), QStringList{"0010170"});
        s->typedSearch(QStringLiteral("sara"));
        QCOMPARE(s->shownCount(), 0);
        s->typedSearch(QStringLiteral("Sara"));
        QCOMPARE(s->shownCount(), 8);

        // Emptying the field totals every line and keeps the highlighted chip.
        s->typedSearch(QStringLiteral("0000101"));
        s->toggleRow(0);
        s->typedSearch(QString());
        QCOMPARE(s->shownCount(), 8);
        QCOMPARE(s->totals().billTotal, 255.0);
        QVERIFY(!s->hasSelection());
        QCOMPARE(s->selectedPeriod(), 0);
    }

    // isInvoiceView is true only when the typed text is a whole invoice number; part of a number
    // or a year is not enough.
    void invoiceView_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("invoiceView");
        QTest::newRow("full number of the first line") << "0000101" << true;
        QTest::newRow("part of a number") << "000010" << false;
        QTest::newRow("a year") << "2025" << false;
        QTest::newRow("empty") << "" << false;
    }

    void invoiceView()
    {
        QFETCH(QString, typed);
        QFETCH(bool, invoiceView);
        auto s = loaded(historyFixture());
        s->typedSearch(typed);
        QCOMPARE(s->isInvoiceView(), invoiceView);
    }

    // The rows show newest first: "10000123" (sales id A1), the two A1 lines of "0000123", then
    // B2's line. Opening row 1 keeps only the lines that share both its number and its sales id,
    // so the total is 1 + 2 = 3.
    void openingAnInvoiceShowsThatSaleAlone()
    {
        // Two sales share an invoice number; a third number holds it.
        const auto s = loaded({line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000123"), 1,
                                    QStringLiteral("CASH"), QString(), QStringLiteral("A1")),
                               line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000123"), 2,
                                    QStringLiteral("CASH"), QString(), QStringLiteral("A1")),
                               line(QStringLiteral("2025-03-01 09:00:00"), QStringLiteral("0000123"), 4,
                                    QStringLiteral("CASH"), QString(), QStringLiteral("B2")),
                               line(QStringLiteral("2025-03-01 11:00:00"), QStringLiteral("10000123"), 8,
                                    QStringLiteral("CASH"), QString(), QStringLiteral("A1"))});
        QCOMPARE(s->shownCount(), 4);
        // Check boxes show only inside an opened invoice.
        QVERIFY(!s->showsCheckBox(1));

        QCOMPARE(s->openInvoice(1), QStringLiteral("0000123"));
        QCOMPARE(s->shownSalesId(), QStringLiteral("A1"));
        QCOMPARE(s->shownCount(), 2);
        QCOMPARE(s->totals().billTotal, 3.0);
        QVERIFY(s->isInvoiceView());
        QVERIFY(s->showsCheckBox(0));
        QVERIFY(s->showsCheckBox(1));
        // Row numbers count down the list: the top row of a two-line invoice is 2.
        QCOMPARE(s->rowNumber(0), qsizetype(2));
        QCOMPARE(s->rowNumber(1), qsizetype(1));
        // The highlighted chip does not move.
        QCOMPARE(s->selectedPeriod(), 0);
    }

    // THIS YEAR is picked again after opening "0000102" to leave the invoice view. showDay then
    // narrows the view to one date cell's day, which leaves "0000100" alone with a total of 4.
    void aDateCellShowsItsDay()
    {
        auto s = loaded(historyFixture());
        s->selectPeriod(s->chipIndex(SoldItems::Period::ThisYear), QString());
        s->openInvoice(0);
        s->selectPeriod(s->chipIndex(SoldItems::Period::ThisYear), QString());
        const int row = int(shownInvoices(*s).indexOf(QStringLiteral("0000100")));
        QCOMPARE(s->showDay(row), QStringLiteral("2025-02-28"));
        QCOMPARE(shownInvoices(*s), QStringList{"0000100"});
        QCOMPARE(s->totals().billTotal, 4.0);
        // The opened invoice stays what it was.
        QCOMPARE(s->shownSalesId(), QStringLiteral("SID0000102"));
    }

    // The three lines share one time, so they show in stored order with prices 1, 2 and 4. The
    // picking clock is 12:34:56 so that the return stamp on the copies can be checked.
    void selectingLines()
    {
        // One sale with the same product on two lines: each line is its own.
        QList<SalesModel> sale{line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000007"), 1),
                               line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000007"), 2),
                               line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000007"), 4)};
        const QDateTime pickedAt(QDate(2025, 3, 1), QTime(12, 34, 56));
        SoldItems s(false, clockAt(pickedAt));
        QVERIFY(s.loadFromText(SalesModel::listToText(sale)).ok());
        QCOMPARE(s.shownCount(), 3);

        // A row header works in a day view too.
        s.toggleRow(1);
        QVERIFY(s.hasSelection());
        QVERIFY(s.isRowSelected(1));
        QVERIFY(!s.isRowSelected(0));
        s.toggleRow(0);
        // selectedIds keeps the order of picking, not the row order, which is why shown row 1
        // comes first.
        QCOMPARE(s.selectedIds(), (QList<SoldItems::LineId>{s.shownId(1), s.shownId(0)}));
        const QList<SalesModel> copies = s.selectedCopies();
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies.at(0).price, 2.0);
        // The copies carry the clock's time as their return date in yyyy-MM-dd HH:mm:ss form,
        // while the loaded line keeps an empty one.
        QCOMPARE(copies.at(0).salesReturnDate, QStringLiteral("2025-03-01 12:34:56"));
        QVERIFY(s.lines().at(s.shownId(1)).salesReturnDate.isEmpty());
        s.toggleRow(1);
        QCOMPARE(s.selectedIds(), QList<SoldItems::LineId>{s.shownId(0)});

        // A filter change drops the selection.
        s.selectPeriod(s.chipIndex(SoldItems::Period::Today), QString());
        QVERIFY(!s.hasSelection());
    }

    // toggleInvoice acts only on an opened invoice. Before one is opened it picks nothing, and a
    // row picked by hand is no longer selected after it.
    void longPressTogglesTheOpenedInvoice()
    {
        const auto s = loaded({line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000007"), 1),
                               line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000007"), 2),
                               line(QStringLiteral("2025-03-01 10:00:00"), QStringLiteral("0000007"), 4),
                               line(QStringLiteral("2025-03-01 09:00:00"), QStringLiteral("0000006"), 8)});
        // Nothing opened yet: lines that carry a sales id are not picked.
        s->toggleInvoice();
        QVERIFY(!s->hasSelection());
        s->toggleRow(3);
        s->toggleInvoice();
        QVERIFY(!s->hasSelection());

        s->openInvoice(0);
        QCOMPARE(s->shownCount(), 3);
        s->toggleInvoice();
        QCOMPARE(s->selectedIds().size(), 3);
        s->toggleInvoice();
        QVERIFY(!s->hasSelection());
        // Partly selected: the selection swaps.
        s->toggleRow(1);
        s->toggleInvoice();
        QVERIFY(s->isRowSelected(0));
        QVERIFY(!s->isRowSelected(1));
        QVERIFY(s->isRowSelected(2));
    }

    void tableTexts()
    {
        // Headers join the English label and the Arabic label with a newline.
        QCOMPARE(SoldItems::columnHeaderText(SoldItems::Column::Biller), QStringLiteral("BILLER\nشخص بيل"));
        QCOMPARE(SoldItems::columnHeader(SoldItems::Column::PaymentMethod).english(), QStringLiteral("PAYMENT METHOD"));
        QCOMPARE(SoldItems::cornerText(), QStringLiteral("SL/RTN\nرقم / إرجاع"));
    }
};

// Runs the tests without a GUI application. The moc include supplies the code for the Q_OBJECT
// class declared in this source file.
QTEST_GUILESS_MAIN(TestSoldItems)
#include "tst_sold_items.moc"
