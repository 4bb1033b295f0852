/*
 * Checks how InvoiceTotals::fromLines sums receipt lines and how ReceiptText turns the results
 * into text, using Qt Test data rows. Each row of totals_data builds lines with line(). totals()
 * reduces them and compares every figure as formatted text, so each expected string includes the
 * rounding. The other slots check that the first line's tax mode governs the whole sale, that
 * SalesModel lines total like receipt lines, that an empty list fails, and how money and quantity
 * texts round halves.
 */
#include "core/sales/receipt_totals.h"

#include <QTest>

namespace {

// The tax mode is passed as text because the model stores it as a string; the rows below expect
// "True" and an empty string to count as tax-exclusive.
ReceiptPrintModel line(double price, double qty, double discountRate, double taxRate, const QString &inclusive)
{
    ReceiptPrintModel l;
    l.item = QStringLiteral("Item");
    l.price = price;
    l.itemQty = qty;
    l.discountRate = discountRate;
    l.taxRate = taxRate;
    l.taxInclusive = inclusive;
    return l;
}

} // namespace

class TestReceiptTotals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void totals_data();
    void totals();
    void mixedModesFollowFirstLine();
    void salesLinesTotalTheSame();
    void emptyListFails();
    void texts_data();
    void texts();
};

void TestReceiptTotals::totals_data()
{
    // Every figure is compared as the string ReceiptText gives, so a row fails on a rounding
    // difference as well as on a wrong sum.
    QTest::addColumn<QList<ReceiptPrintModel>>("lines");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("subtotal");
    QTest::addColumn<QString>("vatLabel");

    const QString yes = QStringLiteral("true");
    const QString no = QStringLiteral("false");
    // 115 x 2 is a subtotal of 230, and 10 % off leaves a net of 207; with tax included the total
    // stays 207 and the VAT is 207 x 15/115 = 27.
    QTest::newRow("inclusive with discount") << QList{line(115, 2, 10, 15, yes)} << "207.00"
                                             << "207.00"
                                             << "2.00"
                                             << "23.00"
                                             << "27.00"
                                             << "230.00"
                                             << "VAT (15)";
    // 100 x 2 = 200 and 20 off leaves 180; with tax added, 15 % of 180 is 27, so the total is 207.
    QTest::newRow("exclusive with discount") << QList{line(100, 2, 10, 15, no)} << "180.00"
                                             << "207.00"
                                             << "2.00"
                                             << "20.00"
                                             << "27.00"
                                             << "200.00"
                                             << "VAT (15)";
    // 115 + 3 x 10 = 145 and the count is 1 + 3 = 4; only the first line carries tax, 115 x 15/115
    // = 15.
    QTest::newRow("second line at 0 %, label from the first")
        << QList{line(115, 1, 0, 15, yes), line(10, 3, 0, 0, yes)} << "145.00"
        << "145.00"
        << "4.00"
        << "0.00"
        << "15.00"
        << "145.00"
        << "VAT (15)";
    // With tax added, the net is 10 + 100 = 110 and the second line adds 15 VAT, so the total is
    // 125, yet the label shows the first line's rate of 0.
    QTest::newRow("first line at 0 %, tax of the second still counted")
        << QList{line(10, 1, 0, 0, no), line(100, 1, 0, 15, no)} << "110.00"
        << "125.00"
        << "2.00"
        << "0.00"
        << "15.00"
        << "110.00"
        << "VAT (0)";
    QTest::newRow("capital True is tax-exclusive") << QList{line(100, 1, 0, 15, QStringLiteral("True"))} << "100.00"
                                                   << "115.00"
                                                   << "1.00"
                                                   << "0.00"
                                                   << "15.00"
                                                   << "100.00"
                                                   << "VAT (15)";
    QTest::newRow("empty mode is tax-exclusive") << QList{line(100, 1, 0, 15, QString())} << "100.00"
                                                 << "115.00"
                                                 << "1.00"
                                                 << "0.00"
                                                 << "15.00"
                                                 << "100.00"
                                                 << "VAT (15)";
    // 2 x 0.5 + 4 x 1.25 = 6; the count 1.75 is also printed through money, with two decimals.
    QTest::newRow("fractional quantities") << QList{line(2, 0.5, 0, 0, no), line(4, 1.25, 0, 0, no)} << "6.00"
                                           << "6.00"
                                           << "1.75"
                                           << "0.00"
                                           << "0.00"
                                           << "6.00"
                                           << "VAT (0)";
    // 0.125 x 1 at 0 %: 0.125 reads as 0.13 (half away from zero), -0.125 as -0.13.
    QTest::newRow("halves away from zero") << QList{line(0.125, 1, 0, 0, no)} << "0.13"
                                           << "0.13"
                                           << "1.00"
                                           << "0.00"
                                           << "0.00"
                                           << "0.13"
                                           << "VAT (0)";
    QTest::newRow("negative halves away from zero") << QList{line(-0.125, 1, 0, 0, no)} << "-0.13"
                                                    << "-0.13"
                                                    << "1.00"
                                                    << "0.00"
                                                    << "0.00"
                                                    << "-0.13"
                                                    << "VAT (0)";
    // 15.5 % on 100 gives 15.50 VAT, while the label rounds the rate to 16.
    QTest::newRow("rate label rounds half up") << QList{line(100, 1, 0, 15.5, no)} << "100.00"
                                               << "115.50"
                                               << "1.00"
                                               << "0.00"
                                               << "15.50"
                                               << "100.00"
                                               << "VAT (16)";
    // 1.005 is held in binary a hair below 1.005, yet the money text still reads 1.01.
    QTest::newRow("1.005 shows as 1.01") << QList{line(1.005, 1, 0, 0, yes)} << "1.01"
                                         << "1.01"
                                         << "1.00"
                                         << "0.00"
                                         << "0.00"
                                         << "1.01"
                                         << "VAT (0)";
}

void TestReceiptTotals::totals()
{
    QFETCH(QList<ReceiptPrintModel>, lines);
    // Dereferencing t below relies on QVERIFY having returned early when the Result failed.
    const Result<InvoiceTotals> t = InvoiceTotals::fromLines(lines);
    QVERIFY(t.ok());
    QTEST(ReceiptText::money(t->net), "net");
    QTEST(ReceiptText::money(t->total), "total");
    QTEST(ReceiptText::money(t->count), "count");
    QTEST(ReceiptText::money(t->discount), "discount");
    QTEST(ReceiptText::money(t->vat), "vat");
    // subtotal is computed by a method from the stored figures, not read from a field.
    QTEST(ReceiptText::money(t->subtotal()), "subtotal");
    QTEST(ReceiptText::vatLabel(t->vatRate), "vatLabel");
}

void TestReceiptTotals::mixedModesFollowFirstLine()
{
    // The second line says inclusive, but the first decides for the whole sale.
    const Result<InvoiceTotals> t = InvoiceTotals::fromLines(
        {line(100, 1, 0, 15, QStringLiteral("false")), line(115, 1, 0, 15, QStringLiteral("true"))});
    QVERIFY(t.ok());
    QVERIFY(!t->taxInclusive);
    QCOMPARE(ReceiptText::money(t->total), QStringLiteral("247.25"));
    QCOMPARE(ReceiptText::money(t->vat), QStringLiteral("32.25"));
}

// These are the figures of the first totals row given as a SalesModel, so both overloads of
// fromLines must reach 207.00 and 27.00.
void TestReceiptTotals::salesLinesTotalTheSame()
{
    SalesModel s;
    s.price = 115;
    s.itemQty = 2;
    s.discountRate = 10;
    s.taxRate = 15;
    s.taxInclusive = QStringLiteral("true");
    const Result<InvoiceTotals> t = InvoiceTotals::fromLines(QList<SalesModel>{s});
    QVERIFY(t.ok());
    QCOMPARE(ReceiptText::money(t->total), QStringLiteral("207.00"));
    QCOMPARE(ReceiptText::money(t->vat), QStringLiteral("27.00"));
}

// For either line type an empty list gives a failed Result, not a set of zero totals.
void TestReceiptTotals::emptyListFails()
{
    QVERIFY(!InvoiceTotals::fromLines(QList<ReceiptPrintModel>{}).ok());
    QVERIFY(!InvoiceTotals::fromLines(QList<SalesModel>{}).ok());
}

// money keeps two decimals and quantity three, each rounding halves away from zero. For example,
// 2.675 becomes 2.68 as money but stays 2.675 as a quantity, and 0.0005 becomes 0.00 as money but
// 0.001 as a quantity.
void TestReceiptTotals::texts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("quantity");
    QTest::newRow("whole") << 4.0 << "4.00"
                           << "4.000";
    QTest::newRow("half of a cent") << 2.675 << "2.68"
                                    << "2.675";
    QTest::newRow("half of a thousandth") << 0.0005 << "0.00"
                                          << "0.001";
    QTest::newRow("negative half") << -2.5 << "-2.50"
                                   << "-2.500";
    QTest::newRow("zero") << 0.0 << "0.00"
                          << "0.000";
}

void TestReceiptTotals::texts()
{
    QFETCH(double, value);
    QTEST(ReceiptText::money(value), "money");
    QTEST(ReceiptText::quantity(value), "quantity");
}

// The class has Q_OBJECT inside this .cpp, so the moc output is included here; the test runs
// without a GUI application.
QTEST_GUILESS_MAIN(TestReceiptTotals)
#include "tst_receipt_totals.moc"
