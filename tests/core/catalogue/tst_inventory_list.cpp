/*
 * Checks how the inventory list is assembled. rowOf turns one product into a row of text cells.
 * build numbers the rows of a product list, sums them into text totals and formats the build time.
 * singleSpaced cleans the shop address, Business::fromAppData copies the shop details out of the
 * global app data, and fileName names the PDF by date. Products come from a local helper as shared
 * records, and init resets the global app data before every test so one test's business details
 * cannot reach the next.
 */
#include "core/catalogue/inventory_list_data.h"
#include "core/global/global_values.h"

#include <QTest>

using namespace InventoryList;

// Lets Row be a QTest data column and be compared with QCOMPARE in productRow.
Q_DECLARE_METATYPE(InventoryList::Row)

namespace {

// Builds a shared product record whose barcode is the item name in capitals. Expiry defaults to
// empty and tax rate to 15, so rows that omit them expect an empty expiry cell and 15.00.
ProductRef product(const QString &item, double qty, double cost, double price, const QString &expiry = {},
                   double taxRate = 15.0)
{
    auto p = std::make_shared<ProductsModel>();
    p->barcode = item.toUpper();
    p->item = item;
    p->itemQty = qty;
    p->cost = cost;
    p->price = price;
    p->taxRate = taxRate;
    p->expiryDate = expiry;
    return p;
}

} // namespace

class TestInventoryList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { appData().resetToDefaults(); }

    void productRow_data();
    void productRow();
    void totalsCountEveryProductButOnlyWholeStockInMoney();
    void everyProductInListOrderWithItsPosition();
    void addressLosesDoubleSpaces_data();
    void addressLosesDoubleSpaces();
    void businessFromAppData();
    void fileNameCarriesTheDate_data();
    void fileNameCarriesTheDate();
};

void TestInventoryList::productRow_data()
{
    QTest::addColumn<ProductRef>("product");
    QTest::addColumn<Row>("expected");

    // Cells run number, item, expiry, quantity to three decimals, then price, cost, tax rate and
    // unit profit to two decimals; here 5 - 3.5 gives 1.50.
    QTest::newRow("plain") << product(QStringLiteral("Tea"), 12, 3.5, 5, QStringLiteral("2026-01-31"), 15)
                           << Row{QStringLiteral("1"),      QStringLiteral("Tea"),  QStringLiteral("2026-01-31"),
                                  QStringLiteral("12.000"), QStringLiteral("5.00"), QStringLiteral("3.50"),
                                  QStringLiteral("15.00"),  QStringLiteral("1.50")};
    // Half a unit still gets a row even though it adds nothing to the money totals, and a product
    // with no expiry gets an empty cell.
    QTest::newRow("part unit still listed")
        << product(QStringLiteral("Rice"), 0.5, 1, 2)
        << Row{QStringLiteral("1"),     QStringLiteral("Rice"), QString(),
               QStringLiteral("0.500"), QStringLiteral("2.00"), QStringLiteral("1.00"),
               QStringLiteral("15.00"), QStringLiteral("1.00")};
    // A price below cost keeps the minus sign: 10 - 12 shows -2.00.
    QTest::newRow("sold below cost") << product(QStringLiteral("Oil"), 3, 12, 10)
                                     << Row{QStringLiteral("1"),     QStringLiteral("Oil"),   QString(),
                                            QStringLiteral("3.000"), QStringLiteral("10.00"), QStringLiteral("12.00"),
                                            QStringLiteral("15.00"), QStringLiteral("-2.00")};
    // The unit profit is not multiplied by the stock, and halves round away from zero.
    QTest::newRow("unit profit, rounding")
        << product(QStringLiteral("Salt"), 100, 0.995, 2.0, {}, 7.125)
        << Row{QStringLiteral("1"),       QStringLiteral("Salt"), QString(),
               QStringLiteral("100.000"), QStringLiteral("2.00"), QStringLiteral("1.00"),
               QStringLiteral("7.13"),    QStringLiteral("1.01")};
    // Negative stock keeps its sign at three decimals, -2.250.
    QTest::newRow("negative stock") << product(QStringLiteral("Gum"), -2.25, 1, 1)
                                    << Row{QStringLiteral("1"),      QStringLiteral("Gum"),  QString(),
                                           QStringLiteral("-2.250"), QStringLiteral("1.00"), QStringLiteral("1.00"),
                                           QStringLiteral("15.00"),  QStringLiteral("0.00")};
}

void TestInventoryList::productRow()
{
    QFETCH(ProductRef, product);
    QFETCH(Row, expected);
    // The profit comes from the unrounded values. In the rounding row, 2.0 - 0.995 = 1.005 gives
    // 1.01, whereas the rounded cells 2.00 - 1.00 would give 1.00; the 7.125 tax rate likewise
    // shows 7.13.
    QCOMPARE(rowOf(1, *product), expected);
}

// The totals are the item count, the price total, the cost total and their difference. All five
// products are counted. Only A (2 × 5 = 10 price, 2 × 3 = 6 cost) and E (10 price, 12 cost) add
// money, giving 20.00, 18.00 and 2.00. B at half a unit, C at zero and D below zero add nothing.
void TestInventoryList::totalsCountEveryProductButOnlyWholeStockInMoney()
{
    const QList<ProductRef> products{
        product(QStringLiteral("A"), 2, 3, 5),       // 6 cost, 10 price
        product(QStringLiteral("B"), 0.5, 100, 200), // counted, no money
        product(QStringLiteral("C"), 0, 100, 200),   product(QStringLiteral("D"), -4, 100, 200),
        product(QStringLiteral("E"), 1, 12, 10), // 12 cost, 10 price
    };
    const Data data = build(products, {}, QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)));
    QCOMPARE(data.totals,
             (Totals{QStringLiteral("5"), QStringLiteral("20.00"), QStringLiteral("18.00"), QStringLiteral("2.00")}));

    // An empty list still yields formatted zeros rather than empty strings.
    const Data empty = build({}, {}, QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7)));
    QVERIFY(empty.rows.isEmpty());
    QCOMPARE(empty.totals,
             (Totals{QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("0.00")}));
}

void TestInventoryList::everyProductInListOrderWithItsPosition()
{
    // The list's own order (a header sort in the tab), not the name order.
    const QList<ProductRef> products{product(QStringLiteral("Zest"), 1, 1, 1), nullptr,
                                     product(QStringLiteral("apple"), 1, 1, 1),
                                     product(QStringLiteral("Mint"), 1, 1, 1)};
    // The null entry is skipped without using up a number, so the three real products are numbered
    // 1 to 3 and the item total is 3, not 4.
    const Data data = build(products, {}, QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)));
    QCOMPARE(data.rows.size(), 3);
    QStringList numbers, items;
    for (const Row &r : data.rows) {
        numbers << r.number;
        items << r.item;
    }
    QCOMPARE(numbers, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(items, (QStringList{QStringLiteral("Zest"), QStringLiteral("apple"), QStringLiteral("Mint")}));
    QCOMPARE(data.totals.items, QStringLiteral("3"));
    // The build time is shown as yyyy-MM-dd HH:mm:ss, seconds included.
    QCOMPARE(data.dateTime, QStringLiteral("2024-12-31 23:59:58"));
}

void TestInventoryList::addressLosesDoubleSpaces_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    // Each pair of spaces becomes one in a single pass. Three spaces become two (one pair plus a
    // lone space), and four become two. A lone space and an empty or null address pass through
    // unchanged.
    QTest::newRow("two") << QStringLiteral("12  Quay Street") << QStringLiteral("12 Quay Street");
    QTest::newRow("single kept") << QStringLiteral("12 Quay Street") << QStringLiteral("12 Quay Street");
    QTest::newRow("three") << QStringLiteral("a   b") << QStringLiteral("a  b");
    QTest::newRow("four") << QStringLiteral("a    b") << QStringLiteral("a  b");
    QTest::newRow("empty") << QString() << QString();
}

void TestInventoryList::addressLosesDoubleSpaces()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(singleSpaced(address), expected);
}

void TestInventoryList::businessFromAppData()
{
    AppData &app = appData();
    app.business.businessName = QStringLiteral("Harbour Grocer");
    app.business.businessAddress = QStringLiteral("12  Quay  Street");
    app.business.businessTaxNumber = QStringLiteral("300000000000003");
    app.business.footerText2 = QStringLiteral("See you soon");
    // The address goes through the same space cleaning, so both double spaces in the stored
    // address go. Name, tax number and footer are copied as set.
    const Business b = Business::fromAppData(app);
    QCOMPARE(b.name, QStringLiteral("Harbour Grocer"));
    QCOMPARE(b.address, QStringLiteral("12 Quay Street"));
    QCOMPARE(b.taxNumber, QStringLiteral("300000000000003"));
    QCOMPARE(b.footerText2, QStringLiteral("See you soon"));
}

void TestInventoryList::fileNameCarriesTheDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    // The date is zero-padded, as in 2024-03-05, inside a fixed prefix and the .pdf ending.
    QTest::newRow("padded") << QDate(2024, 3, 5) << QStringLiteral("Tindrel-inventories-as-of-2024-03-05.pdf");
    QTest::newRow("year end") << QDate(2025, 12, 31) << QStringLiteral("Tindrel-inventories-as-of-2025-12-31.pdf");
}

void TestInventoryList::fileNameCarriesTheDate()
{
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    QCOMPARE(fileName(today), expected);
}

// Runs the tests without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(TestInventoryList)
#include "tst_inventory_list.moc"
