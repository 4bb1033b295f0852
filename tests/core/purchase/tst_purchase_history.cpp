/*
 * Checks PurchaseHistory, which holds purchase lines sorted newest first, filters them by a search
 * text or a date chip, and totals what is shown. Each test builds a history on a fixed clock and
 * adopts sorted lines. It then drives the history as a screen would: picking a chip, typing or
 * calculating a search, opening an invoice or a day, and toggling rows. Totals follow chips,
 * calculated searches and an emptied field, but not typing alone. Selections go by row position
 * and are dropped by typing or picking a chip, and selected copies carry a return stamp read from
 * the clock.
 */
#include "core/models/purchase_models.h"
#include "core/purchase/purchase_history.h"

#include <QtTest>

#include <memory>

namespace {

PurchaseHistory::Clock clockAt(const QDateTime &now)
{
    // The time is captured by value, so every call returns the same moment and the date chips give
    // the same results whatever day the tests run.
    return [now] { return now; };
}

PurchaseModel line(const QString &date, const QString &invoice, double cost, const QString &method,
                   const QString &purchaseId = QString(), const QString &barcode = QString())
{
    PurchaseModel l;
    l.purchaseDate = date;
    l.invoiceNo = invoice;
    // Defaults make each invoice its own purchase with its own barcode; tests pass a purchase id
    // to put two lines in one purchase or to split one invoice number between two purchases.
    l.purchaseId = purchaseId.isEmpty() ? QStringLiteral("PID") + invoice : purchaseId;
    l.supplierName = QStringLiteral("Nahda Traders");
    l.vatNumber = QStringLiteral("300000000000003");
    l.paymentMethod = method;
    l.barcode = barcode.isEmpty() ? QStringLiteral("B") + invoice : barcode;
    l.item = QStringLiteral("Item ") + invoice;
    l.itemQty = 1.0;
    l.cost = cost;
    l.billAmount = 9999.0; // the whole purchase's total: never summed
    return l;
}

// Purchases over days, months and years, out of order. Costs are powers of
// two without tax, so a bill total names the lines it summed. "0000002025"
// carries this year's digits but was bought in 2024: a chip must not find it.
QList<PurchaseModel> fixture()
{
    return {
        line(QStringLiteral("2024-06-01"), QStringLiteral("0000002025"), 16, QStringLiteral("Account")),
        line(QStringLiteral("2025-03-10"), QStringLiteral("0000000101"), 1, QStringLiteral("Cash")),
        line(QStringLiteral("2025-03-09"), QStringLiteral("0000000100"), 2, QStringLiteral("CASH")),
        line(QStringLiteral("2025-02-28"), QStringLiteral("0000000090"), 4, QStringLiteral("account")),
        line(QStringLiteral("2023-12-31"), QStringLiteral("0000000010"), 32, QStringLiteral("Cash")),
        line(QStringLiteral("2025-03-10"), QStringLiteral("0000000102"), 8, QStringLiteral("Account")),
        line(QStringLiteral("2024-12-15"), QStringLiteral("0000000080"), 64, QStringLiteral("Cheque")),
    };
}

PurchaseHistory loaded(const QDateTime &now, const QList<PurchaseModel> &lines = fixture())
{
    PurchaseHistory history(clockAt(now));
    history.adopt([&] {
        QList<PurchaseModel> sorted = lines;
        // Sorting happens before adopt, so the history receives lines newest first, with equal
        // dates left in fixture order.
        PurchaseHistory::sortNewestFirst(sorted);
        return sorted;
    }());
    return history;
}

} // namespace

class TestPurchaseHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void figuresOfALine()
    {
        PurchaseModel l = line(QStringLiteral("2025-03-10"), QStringLiteral("1"), 10.0, QStringLiteral("Cash"));
        l.taxRate = 15.0;
        l.itemQty = 3.0;
        // Tax is cost times quantity times the rate, 10 × 3 × 15% = 4.5, and the bill adds it to
        // the 30 of goods to give 34.5.
        QCOMPARE(PurchaseHistory::lineTax(l), 4.5);
        QCOMPARE(PurchaseHistory::lineBill(l), 34.5);
        // Quantities print with three decimals and money with two.
        QCOMPARE(PurchaseHistory::cellText(l, PurchaseHistory::Column::Qty), QStringLiteral("3.000"));
        QCOMPARE(PurchaseHistory::cellText(l, PurchaseHistory::Column::BillAmount), QStringLiteral("34.50"));
    }

    void eachChipShowsItsLinesAndTotals_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bills");
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("account");

        const QDateTime march(QDate(2025, 3, 10), QTime(9, 0));
        const QDateTime january(QDate(2025, 1, 3), QTime(9, 0));
        // Only "Cash" and "Account" exactly count as cash and account.
        QTest::newRow("today") << march << 0 << "2025-03-10" << 9.0 << 1.0 << 8.0;
        // Chips run from 0 for today to 6 for all, and the expected bills are sums of fixture
        // costs: today is 1 + 8 = 9, and yesterday's 2 paid in "CASH" counts as neither cash nor
        // account.
        QTest::newRow("yesterday") << march << 1 << "2025-03-09" << 2.0 << 0.0 << 0.0;
        QTest::newRow("this month") << march << 2 << "2025-03" << 11.0 << 1.0 << 8.0;
        QTest::newRow("last month") << march << 3 << "2025-02" << 4.0 << 0.0 << 0.0;
        // In January the last-month chip reaches back into December of the year before, finding
        // only the 64 paid by cheque, which counts as neither.
        QTest::newRow("last month in January") << january << 3 << "2024-12" << 64.0 << 0.0 << 0.0;
        // The year 2025 sums 1 + 2 + 4 + 8 = 15; the total would include 16 if the chip matched
        // the invoice number.
        QTest::newRow("this year, not the invoice with its digits") << march << 4 << "2025" << 15.0 << 1.0 << 8.0;
        QTest::newRow("last year") << march << 5 << "2024" << 80.0 << 0.0 << 16.0;
        // All seven lines give 127 in bills, 1 + 32 in cash and 16 + 8 on account, and the search
        // text is left empty.
        QTest::newRow("all") << march << 6 << "" << 127.0 << 33.0 << 24.0;
    }

    void eachChipShowsItsLinesAndTotals()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, chip);
        QFETCH(QString, text);
        QFETCH(double, bills);
        QFETCH(double, cash);
        QFETCH(double, account);

        PurchaseHistory history = loaded(now);
        // Picking a chip returns its search text and also sets the field, the chip index and the
        // totals.
        QCOMPARE(history.selectPeriod(chip), text);
        QCOMPARE(history.searchText(), text);
        QCOMPARE(history.selectedPeriod(), chip);
        double shown = 0.0;
        for (int row = 0; row < history.shownCount(); ++row) {
            // Every shown line's date must start with the chip text; the empty text of the all
            // chip passes every line.
            QVERIFY(history.shownLine(row).purchaseDate.startsWith(text));
            shown += history.shownLine(row).cost;
        }
        QCOMPARE(shown, bills);
        const PurchaseHistory::Totals &t = history.totals();
        QCOMPARE(t.purchaseCount, history.shownCount());
        QCOMPARE(t.totalBillAmount, bills);
        QCOMPARE(t.cashAmount, cash);
        QCOMPARE(t.accountAmount, account);
        // Fixture lines carry no tax, so the tax total stays zero.
        QCOMPARE(t.taxAmount, 0.0);
    }

    void theFirstLoadShowsTodayNewestFirst()
    {
        PurchaseHistory history = loaded(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
        // A first load with no chip picked searches today's date, giving the two lines of
        // 2025-03-10.
        QCOMPARE(history.searchText(), QStringLiteral("2025-03-10"));
        QCOMPARE(history.shownCount(), 2);
        for (qsizetype i = 1; i < history.lines().size(); ++i)
            QVERIFY(history.lines().at(i - 1).purchaseDate >= history.lines().at(i).purchaseDate);
        // Equal dates keep their stored order.
        QCOMPARE(history.shownLine(0).invoiceNo, QStringLiteral("0000000101"));
        // Row numbers count down from the shown count, so the top row is 2 and the bottom row is
        // 1.
        QCOMPARE(history.rowNumber(0), 2);
        QCOMPARE(history.rowNumber(1), 1);
    }

    void storedTextsThatAreEmptyOrUnreadable()
    {
        PurchaseHistory history(clockAt(QDateTime(QDate(2025, 3, 10), QTime(9, 0))));
        // Having no stored text at all is not an error: the history stays empty, with no search
        // and zero totals.
        QVERIFY(history.loadFromText(std::nullopt).ok());
        QCOMPARE(history.searchText(), QString());
        QCOMPARE(history.shownCount(), 0);
        QCOMPARE(history.totals(), PurchaseHistory::Totals());
        QVERIFY(!history.loadFromText(QStringLiteral("{not json")).ok());
        // Valid JSON with a quantity that is not a number still fails the load.
        QVERIFY(!history.loadFromText(QStringLiteral("[{\"item_qty\":\"three\"}]")).ok());
    }

    void typingFiltersAtOnceAndTotalsOnlyOnRequest()
    {
        PurchaseHistory history = loaded(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
        const PurchaseHistory::Totals today = history.totals();
        history.typedSearch(QStringLiteral("0000000090"));
        QCOMPARE(history.shownCount(), 1);
        // Typing filters at once but keeps today's totals until calculateSearch is called.
        QCOMPARE(history.totals(), today);
        history.calculateSearch();
        QCOMPARE(history.totals().totalBillAmount, 4.0);

        history.typedSearch(QStringLiteral("nothing like it"));
        history.calculateSearch();
        // A search that matches nothing calculates to default totals.
        QCOMPARE(history.totals(), PurchaseHistory::Totals());

        // An emptied field shows and totals every line.
        history.typedSearch(QString());
        QCOMPARE(history.shownCount(), fixture().size());
        // An emptied field totals at once, without calculateSearch; 127 is the sum of every
        // fixture cost.
        QCOMPARE(history.totals().totalBillAmount, 127.0);
    }

    void anInvoiceTapShowsThatPurchaseWithCheckBoxes()
    {
        QList<PurchaseModel> lines = fixture();
        // Another purchase with the same supplier invoice number.
        lines.append(line(QStringLiteral("2025-03-10"), QStringLiteral("0000000101"), 128, QStringLiteral("Cash"),
                          QStringLiteral("OTHER")));
        PurchaseHistory history = loaded(QDateTime(QDate(2025, 3, 10), QTime(9, 0)), lines);
        int row = -1;
        for (int r = 0; r < history.shownCount(); ++r) {
            if (history.shownLine(r).purchaseId == QLatin1String("OTHER"))
                row = r;
        }
        QVERIFY(row >= 0);
        // The tapped row's purchase id picks the lines, so the other 0000000101 purchase stays
        // hidden, and openInvoice returns the invoice number.
        QCOMPARE(history.openInvoice(row), QStringLiteral("0000000101"));
        QCOMPARE(history.shownCount(), 1);
        QVERIFY(history.showsCheckBox(0));
        QCOMPARE(history.totals().totalBillAmount, 128.0);

        // showDay returns the row's date and shows that whole day, the lines costing 1, 8 and 128,
        // now without check boxes.
        QCOMPARE(history.showDay(0), QStringLiteral("2025-03-10"));
        QCOMPARE(history.shownCount(), 3);
        QVERIFY(!history.showsCheckBox(0));
    }

    void selectingStampsEachLineAndAFilterDropsTheSelection()
    {
        QList<PurchaseModel> lines = fixture();
        lines.append(line(QStringLiteral("2025-03-10"), QStringLiteral("0000000101"), 128, QStringLiteral("Cash"),
                          QStringLiteral("PID0000000101"), QStringLiteral("B2")));
        PurchaseHistory::sortNewestFirst(lines);
        // The clock reads a shared time, so the test can move it forward after the history is
        // built.
        auto now = std::make_shared<QDateTime>(QDate(2025, 3, 10), QTime(9, 0));
        PurchaseHistory history([now] { return *now; });
        history.adopt(lines);
        QCOMPARE(history.shownLine(0).invoiceNo, QStringLiteral("0000000101"));
        // Row 0 is the fixture's invoice, sorted ahead of the appended line with the same date;
        // opening it shows both lines of purchase PID0000000101.
        history.openInvoice(0);
        QCOMPARE(history.shownCount(), 2);

        history.toggleRow(1);
        *now = now->addSecs(5);
        // A long press drops the selected line and picks the other.
        history.toggleInvoice();
        QVERIFY(!history.isRowSelected(1));
        QVERIFY(history.isRowSelected(0));
        history.toggleRow(1);
        QCOMPARE(history.selectedLines().size(), 2);
        const QList<PurchaseModel> copies = history.selectedCopies();
        QCOMPARE(copies.at(0).barcode, history.shownLine(0).barcode);
        // Copies are stamped with the clock's current time as a return date, five seconds after
        // the start, while the held lines keep an empty one.
        QCOMPARE(copies.at(0).purchaseReturnDate, QStringLiteral("2025-03-10 09:00:05"));
        QCOMPARE(history.selectedLines().at(0).purchaseReturnDate, QString());

        // A row without a check box can be picked too.
        history.typedSearch(QStringLiteral("2025"));
        // Typing a new search clears the selection.
        QVERIFY(!history.hasSelection());
        QVERIFY(!history.showsCheckBox(0));
        history.toggleRow(0);
        QVERIFY(history.hasSelection());
        history.selectPeriod(6);
        // Picking a chip clears the selection as well.
        QVERIFY(!history.hasSelection());
    }

    void equalLinesAreStillTwoLines()
    {
        const PurchaseModel twin = line(QStringLiteral("2025-03-10"), QStringLiteral("7"), 3, QStringLiteral("Cash"));
        PurchaseHistory history(clockAt(QDateTime(QDate(2025, 3, 10), QTime(9, 0))));
        // The two lines compare equal and share a purchase id, so opening the invoice shows both.
        history.adopt({twin, twin});
        history.openInvoice(0);
        history.toggleRow(1);
        QVERIFY(history.isRowSelected(1));
        // Selection follows the row and not the line's value, so its equal twin stays unselected.
        QVERIFY(!history.isRowSelected(0));
        QCOMPARE(history.selectedLines().size(), 1);
    }
};

// Runs the test class under a core application without a GUI.
QTEST_GUILESS_MAIN(TestPurchaseHistory)
#include "tst_purchase_history.moc"
