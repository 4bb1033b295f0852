/*
 * Checks SalesReport's collection and report totals, per-user sections and text helpers. It
 * compares them with hand-worked single-line cases and with SoldItems' totals strip computed over
 * the same day of lines. line() builds SalesModel rows on one fixed date, and stripTotals() feeds
 * those same rows through SoldItems with a fixed clock and the All period. SalesReport amounts are
 * integer cents, so the strip's double amounts are converted with SaleMoney::cents before
 * comparing.
 */
#include "core/models/party_models.h"
#include "core/models/sales_models.h"
#include "core/sales/sale_money.h"
#include "core/sales_records/sales_report.h"
#include "core/sales_records/sold_items.h"

#include <QtTest>

#include <numeric>

namespace {

using SalesReport::CollectionTotals;
using SalesReport::SalesReportTotals;

// A fixed clock for SoldItems, so the selected period does not depend on when the test runs.
const QDateTime fixedNow(QDate(2025, 3, 1), QTime(20, 0, 0));

SalesModel line(const QString &invoice, const QString &biller, const QString &method, double price, double quantity,
                double discountRate, double taxRate, bool inclusive, const QString &time = QStringLiteral("10:00:00"))
{
    SalesModel l;
    l.invoiceNo = invoice;
    // salesId is derived from the invoice, so lines with the same invoice belong to one sale.
    l.salesId = QStringLiteral("SID") + invoice;
    l.salesDate = QStringLiteral("2025-03-01 ") + time;
    l.billerName = biller;
    l.paymentMethod = method;
    l.item = QStringLiteral("Item ") + invoice;
    l.price = price;
    l.itemQty = quantity;
    l.discountRate = discountRate;
    l.taxRate = taxRate;
    l.taxInclusive = inclusive ? QStringLiteral("true") : QStringLiteral("false");
    // Every line has the same profit unless a test overrides it.
    l.profit = 0.35;
    return l;
}

UserListModel user(const QString &name)
{
    UserListModel u;
    u.name = name;
    return u;
}

// A day of sales: several users, payment methods written in different
// cases, both tax modes, discounts, a sale whose lines only add up to whole
// cents together (3 x 1.005 plus 15 % is 3.47, not 3 x 1.16), a method that
// is none of the four, a line stored without a biller and a biller who is no
// user. Newest first, as the list shows them.
QList<SalesModel> dayFixture()
{
    return {
        line("0000009", "ghost", "Cash", 12.5, 1, 0, 15, true, "19:00:00"),
        line("0000008", "N/A", "CASH", 7.25, 2, 0, 15, false, "18:00:00"),
        line("0000007", "sara", "Bank transfer", 40, 1, 5, 15, true, "17:00:00"),
        line("0000006", "SARA", "card", 1.005, 1, 0, 15, false, "16:00:00"),
        line("0000006", "SARA", "card", 1.005, 1, 0, 15, false, "16:00:00"),
        line("0000006", "SARA", "card", 1.005, 1, 0, 15, false, "16:00:00"),
        line("0000005", "Admin", "account", 19.99, 3, 12.5, 5, true, "15:00:00"),
        line("0000004", "ADMIN", "Credit", 100, 2, 10, 15, false, "14:00:00"),
        line("0000003", "admin", "CASH", 100, 2, 10, 15, true, "13:00:00"),
        line("0000002", "Sara", "cash", 0.333, 3, 0, 15, true, "12:00:00"),
        line("0000002", "Sara", "cash", 2.675, 1.5, 3, 15, true, "12:00:00"),
        line("0000001", "admin", "Card", 8.5, 1, 5, 0, true, "09:00:00"),
    };
}

// Users as the list holds them; "SARA" differs from "Sara" only in case.
QList<UserListModel> usersFixture()
{
    return {user("Admin"), user("Sara"), user("Omar"), user("SARA")};
}

// The list's totals strip over the same lines, shown as ALL shows them.
SoldItems::Totals stripTotals(const QList<SalesModel> &lines)
{
    SoldItems items(true, [] { return fixedNow; });
    // A failed load returns default totals, which makes the strip comparisons fail rather than
    // read empty data silently.
    if (!items.loadFromText(SalesModel::listToText(lines)).ok())
        return {};
    // Selecting All makes the strip include every line of the fixture.
    items.selectPeriod(items.chipIndex(SoldItems::Period::All), QString());
    return items.totals();
}

qint64 cents(double amount)
{
    return SaleMoney::cents(amount);
}

} // namespace

class TestSalesReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneLine_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<qint64>("tax");
        QTest::addColumn<qint64>("taxable");
        QTest::addColumn<int>("paymentRow"); // 0 cash, 1 credit, 2 account, 3 card, -1 none
        // 100 x 2 = 200, less 10 % gives 180. With tax included, tax is 180 - 180 / 1.15 = 23.48
        // and the taxable amount is 156.52. With tax on top, tax is 27, the total 207 and the
        // taxable amount 180.
        QTest::newRow("tax included, cash") << "cash" << true << 18000LL << 2000LL << 2348LL << 15652LL << 0;
        QTest::newRow("tax on top, CREDIT") << "CREDIT" << false << 20700LL << 2000LL << 2700LL << 18000LL << 1;
        QTest::newRow("Account") << "Account" << true << 18000LL << 2000LL << 2348LL << 15652LL << 2;
        QTest::newRow("card") << "card" << false << 20700LL << 2000LL << 2700LL << 18000LL << 3;
        // A method outside cash, credit, account and card still adds to the total but to no
        // payment row.
        QTest::newRow("another method counts only in the total")
            << "UPI" << true << 18000LL << 2000LL << 2348LL << 15652LL << -1;
    }

    // Price 100, discount rate 10, tax rate 15, quantity 2.
    void oneLine()
    {
        QFETCH(QString, method);
        QFETCH(bool, inclusive);
        QFETCH(qint64, total);
        QFETCH(qint64, discount);
        QFETCH(qint64, tax);
        QFETCH(qint64, taxable);
        QFETCH(int, paymentRow);
        SalesModel l = line("1", "Admin", method, 100, 2, 10, 15, inclusive);
        // Profit is per unit: 12.5 x 2 gives the 25.00 checked below.
        l.profit = 12.5;

        const CollectionTotals c = SalesReport::collectionTotals({l});
        QCOMPARE(c.total, total);
        QCOMPARE(c.discount, discount);
        QCOMPARE(c.tax, tax);
        QCOMPARE(c.taxable, taxable);
        const qint64 payments[4] = {c.cash, c.credit, c.account, c.card};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(payments[i], i == paymentRow ? total : 0);

        const SalesReportTotals r = SalesReport::salesReportTotals({l});
        QCOMPARE(r.total, total);
        QCOMPARE(r.vat, tax);
        QCOMPARE(r.discount, discount);
        // price() is the gross 100 x 2 before the discount, in cents.
        QCOMPARE(r.price(), 20000LL);
        QCOMPARE(r.quantity, 2.0);
        QCOMPARE(SalesReport::money(r.profit), QStringLiteral("25.00"));
        const qint64 reportPayments[4] = {r.cash, r.credit, r.account, r.card};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(reportPayments[i], i == paymentRow ? total : 0);

        const QStringList cells = SalesReport::itemCells(l, 1);
        // From the fifth cell on: price, quantity with three decimals, discount, tax, total and
        // profit.
        QCOMPARE(cells.mid(4), (QStringList{"100.00", "2.000", "20.00", SalesReport::money(tax),
                                            SalesReport::money(total), "25.00"}));
    }

    // Anything but exactly "true" is tax on top.
    void onlyExactTrueIncludesTax()
    {
        SalesModel l = line("1", "Admin", "CASH", 100, 2, 10, 15, true);
        l.taxInclusive = QStringLiteral("TRUE");
        // "TRUE" is read as tax on top, so the total is 207.00, not 180.00.
        QCOMPARE(SalesReport::collectionTotals({l}).total, 20700LL);
    }

    // Every figure the reports share with the totals strip is the strip's.
    void figuresAgreeWithTheTotalsStrip()
    {
        const QList<SalesModel> lines = dayFixture();
        const SoldItems::Totals strip = stripTotals(lines);
        // The strip counts lines, not invoices: 12 lines here, although invoices 0000002 and
        // 0000006 have more than one line each.
        QCOMPARE(strip.salesCount, lines.size());

        const CollectionTotals c = SalesReport::collectionTotals(lines);
        QCOMPARE(c.cash, cents(strip.cashTotal));
        QCOMPARE(c.credit, cents(strip.creditTotal));
        QCOMPARE(c.account, cents(strip.accountTotal));
        QCOMPARE(c.card, cents(strip.cardTotal));
        QCOMPARE(c.total, cents(strip.billTotal));
        QCOMPARE(c.tax, cents(strip.taxTotal));
        // Taxable is whatever the total holds beyond the tax, in both tax modes.
        QCOMPARE(c.taxable, c.total - c.tax);
        // The other method's line is in the total only.
        QVERIFY(c.cash + c.credit + c.account + c.card < c.total);

        const SalesReportTotals r = SalesReport::salesReportTotals(lines);
        QCOMPARE(r.cash, c.cash);
        QCOMPARE(r.card, c.card);
        QCOMPARE(r.total, c.total);
        QCOMPARE(r.vat, c.tax);
        QCOMPARE(r.discount, c.discount);
        QCOMPARE(SalesReport::money(r.profit), SoldItems::moneyText(strip.profitTotal));
        // The sale of three 1.005 lines is one receipt of 3.47.
        QCOMPARE(SalesReport::collectionTotals(lines.mid(3, 3)).card, 347LL);
    }

    void sectionsSplitTheLinesByBiller()
    {
        // Billers are matched to users ignoring case: Admin gets admin, ADMIN and Admin (4 lines)
        // and Sara gets sara, SARA and Sara (6). Each section carries the user's spelling.
        const QList<SalesReport::Section> sections = SalesReport::userSections(dayFixture(), usersFixture());
        QStringList names;
        QList<qsizetype> counts;
        QList<bool> users;
        for (const SalesReport::Section &s : sections) {
            names << s.name;
            counts << s.lines.size();
            users << s.isUser;
        }
        // Users first in their order (Omar sold nothing, SARA's lines are
        // Sara's), then the billers who are no users as they first appear.
        QCOMPARE(names, (QStringList{"Admin", "Sara", "ghost", "N/A"}));
        QCOMPARE(counts, (QList<qsizetype>{4, 6, 1, 1}));
        QCOMPARE(users, (QList<bool>{true, true, false, false}));
        // Each section keeps the list's order, newest first.
        QCOMPARE(sections[0].lines.first().invoiceNo, QStringLiteral("0000005"));
        // startDate gives the oldest line's time and endDate the newest, although the lines are
        // stored newest first.
        QCOMPARE(SalesReport::startDate(sections[0].lines), QStringLiteral("2025-03-01 09:00:00"));
        QCOMPARE(SalesReport::endDate(sections[0].lines), QStringLiteral("2025-03-01 15:00:00"));
    }

    void grandTotalIsTheOverallTotal_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("users who differ only in case") << QStringList{"Admin", "Sara", "Omar", "SARA"};
        QTest::newRow("no users") << QStringList();
        // A user spelled "n/a" may take the "N/A" biller's line. The test below only needs every
        // line to land in exactly one section.
        QTest::newRow("a user named N/A") << QStringList{"n/a", "Sara"};
    }

    void grandTotalIsTheOverallTotal()
    {
        QFETCH(QStringList, names);
        QList<UserListModel> users;
        for (const QString &name : names)
            users << user(name);
        const QList<SalesModel> lines = dayFixture();
        const QList<SalesReport::Section> sections = SalesReport::userSections(lines, users);
        qint64 slipGrand = 0;
        qint64 reportGrand = 0;
        qsizetype count = 0;
        for (const SalesReport::Section &s : sections) {
            slipGrand += SalesReport::collectionTotals(s.lines).total;
            reportGrand += SalesReport::salesReportTotals(s.lines).total;
            count += s.lines.size();
        }
        // No line is dropped or counted twice across sections, whatever the user list holds.
        QCOMPARE(count, lines.size());
        QCOMPARE(slipGrand, SalesReport::collectionTotals(lines).total);
        // Per-section report totals must add up to the strip's bill total with no rounding drift.
        QCOMPARE(reportGrand, cents(stripTotals(lines).billTotal));
    }

    void textsOfTheReports()
    {
        // Parsable dates become day-month-year with a 12-hour clock. Text that does not parse is
        // returned as it is.
        QCOMPARE(SalesReport::slipDate(QStringLiteral("2024-05-01 13:45:10")), QStringLiteral("01-05-2024 01:45 PM"));
        QCOMPARE(SalesReport::slipDate(QStringLiteral("not a date")), QStringLiteral("not a date"));
        QCOMPARE(SalesReport::reportFileName({line("1", "a", "CASH", 1, 1, 0, 0, true, "13:45:10")}),
                 QStringLiteral("SALES-2025_03_01.pdf"));
        // With no lines there is no date to name the file after, so the name is empty.
        QCOMPARE(SalesReport::reportFileName({}), QString());
        QCOMPARE(SalesReport::userReportFileName(), QStringLiteral("SALES REPORT - USER BASED.pdf"));
        QCOMPARE(SalesReport::quantity(2, 2), QStringLiteral("2.00"));
        // The first four cells are the row number, the payment method as stored, the date part of
        // salesDate and the item name.
        QCOMPARE(SalesReport::itemCells(dayFixture().first(), 1).mid(0, 4),
                 (QStringList{"1", "Cash", "2025-03-01", "Item 0000009"}));
    }
};

QTEST_GUILESS_MAIN(TestSalesReport)
#include "tst_sales_report.moc"
