/*
 * Exercises the sales basket against the shared application state, with no GUI. Each test points
 * the data folder at a fresh temporary directory, resets the global app data and loads a
 * catalogue. It then drives a SalesBasket through scans, line edits, holds, restores and
 * clearings. Results are read back from the cart lines, the running sums, product stock and picked
 * quantities, and the catalogue and drawer lists. Some tests also write a product list to shared
 * preferences so that clearing has stored stock to read back. Separate data-driven tests cover the
 * pure helpers for scan text, barcode indexing, dialog validation and searches.
 */
#include "core/basket/barcode_index.h"
#include "core/basket/scan_text.h"
#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/sales/basket.h"
#include "core/sales/sales_search.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registers the scan outcome enum with Qt's meta-type system so it can be a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(SalesBasket::ScanOutcome)

namespace {

using Outcome = SalesBasket::ScanOutcome;

// Builds a product record for a test catalogue. Cost is always half the price, so a unit's profit
// is price minus price/2 unless the caller overrides cost. Tax defaults to 15 percent and the
// category to empty.
ProductsModel product(const QString &barcode, const QString &item, double stock, double price, double tax = 15.0,
                      const QString &category = {})
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = item;
    p.category = category;
    p.itemQty = stock;
    p.cost = price / 2.0;
    p.price = price;
    p.taxRate = tax;
    return p;
}

// The catalogue as a load leaves it: the three lists are one list.
void useCatalogue(const QList<ProductsModel> &records)
{
    // Assigning the same QList to all three fields makes them share one implicitly shared buffer.
    // Later tests compare constData() pointers and depend on this sharing.
    AppData &data = appData();
    data.catalogue.products = toProductRefs(records);
    data.catalogue.filteredProducts = data.catalogue.products;
    data.catalogue.drawerProducts = data.catalogue.products;
}

void storeCatalogue(const QList<ProductsModel> &records)
{
    // Writes the list under the "products" key that clearing reads back to restore stock. QVERIFY
    // inside a void helper only returns from this helper, so a failed write is recorded but the
    // caller keeps running.
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(records)).ok());
}

// Returns the first catalogue record with this barcode, or nullptr. With duplicate barcodes only
// the first can ever be reached through this helper.
ProductRef productNamed(const QString &barcode)
{
    for (const ProductRef &p : std::as_const(appData().catalogue.products)) {
        if (p->barcode == barcode)
            return p;
    }
    return nullptr;
}

// NaN for a missing product makes any QCOMPARE against a number fail, so a vanished record cannot
// pass as zero stock.
double stockOf(const QString &barcode)
{
    const ProductRef p = productNamed(barcode);
    return p ? p->itemQty : qQNaN();
}

// Turns a product list into its barcodes in list order, so a sort result can be compared as one
// string list.
QStringList barcodesOf(const QList<ProductRef> &products)
{
    QStringList out;
    for (const ProductRef &p : products)
        out << p->barcode;
    return out;
}

// The address is derived from the name and the tax number from the contact. Callers can therefore
// check that chooseCustomer copied every field without building each one by hand.
CustomerListModel customer(const QString &name, const QString &contact, bool thirdParty = false)
{
    CustomerListModel c;
    c.name = name;
    c.contactNo = contact;
    c.address = name + QStringLiteral(" street");
    c.taxNo = QStringLiteral("3000") + contact;
    c.thirdPartyInvoice = thirdParty;
    return c;
}

// A snapshot of the four running sale totals, filled by sums() below.
struct Sums {
    double s, g, n, d;
};

// s is the sales amount, g the amount with tax, n the quantity and d the discount amount. Each is
// read from appData().sale at the moment of the call.
Sums sums()
{
    const AppData &data = appData();
    return {data.sale.globalSalesAmount, data.sale.globalSalesAmountWithTax, data.sale.globalSalesQuantity,
            data.sale.globalDiscountAmount};
}

// Floating sums compared to the cent (increments are unrounded).
#define QCOMPARE_MONEY(actual, expected)                                                                               \
    QVERIFY2(qAbs((actual) - (expected)) < 1e-9,                                                                       \
             qPrintable(QStringLiteral("%1 != %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17)))

} // namespace

// Each slot runs between init() and cleanup(). Every test therefore starts from default app data,
// an empty preferences cache and its own data folder.
class TestBasket : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_data;
    // A fixed clock makes each new line's salesDate predictable, so the test can compare it as a
    // literal string.
    const SalesBasket::Clock m_clock = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
    // The bill details that a scan copies into each new line; init() resets it to defaults before
    // every test.
    SalesBasket::LineSource m_source;

private Q_SLOTS:
    // Order matters here. The folder override must be set before preferences are touched, and the
    // loaded cache is dropped so nothing from an earlier test's folder leaks in. The sales id is
    // set to a fixed ten-character value so tests can tell when clearing replaces it.
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        QVERIFY(m_data->isValid());
        AppPaths::setDataFolderOverride(m_data->path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        appData().sale.salesId = QStringLiteral("1234567890");
        m_source = {};
    }

    // Undoes init() in reverse. State and cache are dropped and the override cleared before the
    // temporary directory is deleted, so nothing keeps pointing at a removed folder.
    void cleanup()
    {
        appData().resetToDefaults();
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        m_data.reset();
    }

    // ---- scanned texts ----------------------------------------------------

    void numericTest_data()
    {
        // scan is the result with the default (scan) mode; customer is the result with the second
        // argument false.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scan");
        QTest::addColumn<bool>("customer");
        QTest::newRow("digits") << "6281007" << true << true;
        QTest::newRow("blanks around") << " 123 " << true << true;
        QTest::newRow("tab and line break") << "\t12\n" << true << true;
        QTest::newRow("decimal") << "12.5" << true << true;
        QTest::newRow("point first") << ".5" << true << true;
        QTest::newRow("point last") << "5." << true << true;
        QTest::newRow("sign") << "-42" << true << true;
        QTest::newRow("exponent") << "1e5" << true << true;
        QTest::newRow("signed exponent") << "+2.5E-3" << true << true;
        // Scan mode accepts the spelled-out non-finite values, while customer mode rejects them.
        // Lower-case "nan" is rejected by both, so the match is case-sensitive.
        QTest::newRow("NaN") << "NaN" << true << false;
        QTest::newRow("Infinity") << "-Infinity" << true << false;
        QTest::newRow("letter") << "12a3" << false << false;
        QTest::newRow("inner blank") << "12 3" << false << false;
        QTest::newRow("separator") << "055-12" << false << false;
        QTest::newRow("point alone") << "." << false << false;
        QTest::newRow("exponent alone") << "e5" << false << false;
        QTest::newRow("blank") << " " << false << false;
        QTest::newRow("nan lower case") << "nan" << false << false;
        // Non-ASCII digits are not numeric in either mode.
        QTest::newRow("arabic digits") << "١٢٣" << false << false;
    }

    void numericTest()
    {
        QFETCH(QString, text);
        QFETCH(bool, scan);
        QFETCH(bool, customer);
        // One input checked in both modes, so every row fixes the behaviour of both calls at once.
        QCOMPARE(ScanText::isNumeric(text), scan);
        QCOMPARE(ScanText::isNumeric(text, false), customer);
    }

    void scannedTextIsHandledByItsExactCode_data()
    {
        // code is the barcode the basket settles on after removing "Enter" markers. On Unknown it
        // is also the text recorded as the unknown barcode.
        QTest::addColumn<QString>("text");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("code");
        QTest::newRow("known code") << "123" << Outcome::Added << "123";
        QTest::newRow("code then Enter") << "123Enter" << Outcome::Added << "123";
        // Every "Enter" is cut out wherever it occurs, not just at the end. "1Enter23" therefore
        // becomes "123".
        QTest::newRow("Enter inside") << "1Enter23" << Outcome::Added << "123";
        QTest::newRow("Enter alone") << "Enter" << Outcome::Dropped << "";
        QTest::newRow("twice Enter") << "EnterEnter" << Outcome::Dropped << "";
        QTest::newRow("empty") << "" << Outcome::Dropped << "";
        QTest::newRow("letter") << "12a3" << Outcome::Invalid << "12a3";
        // Only the capitalised marker is removed. Lower-case "enter" stays as letters, and that
        // makes the code invalid.
        QTest::newRow("enter in lower case is a letter") << "123enter" << Outcome::Invalid << "123enter";
        QTest::newRow("leading zeros kept") << "007" << Outcome::Added << "007";
        // Lookup uses the text exactly as scanned. "7.0" does not find barcode "7", " 123 " is not
        // trimmed, and "1e5" does not find "100000", even though all of these pass the numeric
        // check.
        QTest::newRow("not read as a number") << "7.0" << Outcome::Unknown << "7.0";
        QTest::newRow("blanks are looked up") << " 123 " << Outcome::Unknown << " 123 ";
        QTest::newRow("exponent looked up as written") << "1e5" << Outcome::Unknown << "1e5";
        QTest::newRow("unknown") << "999" << Outcome::Unknown << "999";
    }

    void scannedTextIsHandledByItsExactCode()
    {
        QFETCH(QString, text);
        QFETCH(Outcome, outcome);
        QFETCH(QString, code);
        // The catalogue holds codes that the numeric look-alikes in the rows would match if the
        // text were parsed or trimmed, so any such conversion would show up as Added.
        useCatalogue({product("123", "MILK", 5, 4.0), product("007", "AGENT", 5, 1.0), product("7", "SEVEN", 5, 1.0),
                      product("100000", "BIG", 5, 1.0)});
        SalesBasket basket(m_clock);

        const SalesBasket::AddResult r = basket.handleScan(text, m_source);
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(r.code, code);
        // A line is created only on Added. Invalid and Dropped leave both the cart and the unknown
        // barcode empty.
        QCOMPARE(appData().sale.cartList.size(), outcome == Outcome::Added ? 1 : 0);
        if (outcome == Outcome::Added)
            QCOMPARE(appData().sale.cartList.at(0).barcode, code);
        // Only an Unknown outcome records its code for the screen to offer.
        QCOMPARE(appData().sale.unknownBarcode, outcome == Outcome::Unknown ? code : QString());
    }

    void aNewLineCopiesTheSaleAndTheProduct()
    {
        AppData &data = appData();
        // Every sale-level field is set to a distinct value so that each one can be seen copied
        // into the new line.
        data.sale.selectedCustomerName = QStringLiteral("ALI");
        data.sale.selectedCustomerContact = QStringLiteral("0501");
        data.sale.selectedCustomerAddress = QStringLiteral("RIYADH");
        data.sale.selectedCustomerTaxNo = QStringLiteral("300");
        data.sale.thirdPartyInvoice = true;
        data.session.currentUserName = QStringLiteral("Sara");
        data.business.invoiceNumber = QStringLiteral("41");
        data.business.tokenNumber = 5;
        data.session.shiftId = QStringLiteral("0190aabbccddeeff");
        data.business.taxInclusivePrice = true;
        ProductsModel milk = product("6281007", "MILK", 3, 4.0, 15.0, "Dairy");
        milk.image = QStringLiteral("0190.jpg");
        milk.cost = 2.5;
        useCatalogue({milk});
        m_source.paymentMethod = QStringLiteral("CARD");
        m_source.billAmount = 12.5;
        SalesBasket basket(m_clock);

        // newLine is true because nothing for this barcode was in the cart before.
        QCOMPARE(basket.handleScan("6281007", m_source).newLine, true);
        const CartListModel &line = data.sale.cartList.at(0);
        QCOMPARE(line.customerName, QStringLiteral("ALI"));
        QCOMPARE(line.contact, QStringLiteral("0501"));
        QCOMPARE(line.customerAddress, QStringLiteral("RIYADH"));
        QCOMPARE(line.customerTaxNo, QStringLiteral("300"));
        QCOMPARE(line.thirdPartyInvoice, true);
        QCOMPARE(line.billerName, QStringLiteral("Sara"));
        QCOMPARE(line.salesId, QStringLiteral("1234567890"));
        QCOMPARE(line.invoiceNo, QStringLiteral("41")); // not padded yet
        QCOMPARE(line.salesTokenNumber, qint64(5));
        QCOMPARE(line.shiftId, QStringLiteral("0190aabbccddeeff"));
        QCOMPARE(line.paymentMethod, QStringLiteral("CARD"));
        QCOMPARE(line.billAmount, 12.5);
        QCOMPARE(line.category, QStringLiteral("Dairy"));
        QCOMPARE(line.item, QStringLiteral("MILK"));
        QCOMPARE(line.image, QStringLiteral("0190.jpg"));
        QCOMPARE(line.itemQty, 1.0);
        // onHandQty is the product stock read before this unit is taken, so 3 rather than 2.
        QCOMPARE(line.onHandQty, 3.0); // the stock before this unit
        QCOMPARE(line.cost, 2.5);
        QCOMPARE(line.price, 4.0);
        QCOMPARE(line.discountRate, 0.0);
        // Profit is price minus cost, 4.0 - 2.5 = 1.5, taken from the overridden cost and not from
        // the helper's half-price default.
        QCOMPARE(line.profit, 1.5);
        QCOMPARE(line.taxRate, 15.0);
        QCOMPARE(line.salesDate, QStringLiteral("2024-03-05 14:07:09"));
        // The tax mode is stored on the line as the text "true", not as a bool.
        QCOMPARE(line.taxInclusive, QStringLiteral("true"));
    }

    void theSameCodeTwiceIsOneLineOfTwo()
    {
        useCatalogue({product("123", "MILK", 5, 4.0, 15.0)});
        SalesBasket basket(m_clock);

        // The second scan carries the "Enter" suffix, so the stripped code must match the first
        // line's barcode to merge.
        QVERIFY(basket.handleScan("123", m_source).newLine);
        const SalesBasket::AddResult second = basket.handleScan("123Enter", m_source);
        QCOMPARE(second.outcome, Outcome::Added);
        QCOMPARE(second.newLine, false);
        // line is the cart index of the merged line, here the first and only one.
        QCOMPARE(second.line, 0);

        const AppData &data = appData();
        QCOMPARE(data.sale.cartList.size(), 1);
        QCOMPARE(data.sale.cartList.at(0).itemQty, 2.0);
        // onHandQty stays 5, the stock when the line was made, while the product's own stock has
        // dropped by two to 3.
        QCOMPARE(data.sale.cartList.at(0).onHandQty, 5.0); // stays the stock when the line was made
        QCOMPARE(stockOf("123"), 3.0);
        // The drawer record is the same object as the catalogue record, so its picked quantity
        // counts both units.
        QCOMPARE(data.catalogue.drawerProducts.at(0)->pickedQty, 2.0);
        QCOMPARE_MONEY(sums().s, 8.0);
        // Two units at 4.0 give 8.0 net. With 15 percent tax that is 8.0 × 1.15 = 9.2.
        QCOMPARE_MONEY(sums().g, 9.2);
        QCOMPARE(sums().n, 2.0);
        QCOMPARE(sums().d, 0.0);
    }

    // No stock check blocks a scan: two units from zero stock leave -2. The line keeps the 0 it
    // saw when it was made.
    void stockMayFallBelowZero()
    {
        useCatalogue({product("1", "EMPTY", 0, 3.0)});
        SalesBasket basket(m_clock);
        QVERIFY(basket.handleScan("1", m_source).outcome == Outcome::Added);
        QVERIFY(basket.handleScan("1", m_source).outcome == Outcome::Added);
        QCOMPARE(stockOf("1"), -2.0);
        QCOMPARE(appData().sale.cartList.at(0).onHandQty, 0.0);
    }

    // With a repeated barcode the first record in list order is used, and only its stock drops (10
    // → 9). The second record keeps 10.
    void sharedBarcodeAddsTheFirstProduct()
    {
        useCatalogue({product("5", "FIRST", 10, 1.0), product("5", "SECOND", 10, 2.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("5", m_source);
        QCOMPARE(appData().sale.cartList.at(0).item, QStringLiteral("FIRST"));
        QCOMPARE(appData().catalogue.products.at(0)->itemQty, 9.0);
        QCOMPARE(appData().catalogue.products.at(1)->itemQty, 10.0);
    }

    // Each scanned unit adds the line's current price, not the catalogue price. After the price is
    // set to 8.0 the next unit adds 8.0 net and 8.0 × 1.15 = 9.2 with tax.
    void aChangedPriceIsWhatTheNextUnitAdds()
    {
        useCatalogue({product("1", "TEA", 10, 10.0, 15.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        QVERIFY(basket.updatePrice(0, 8.0).ok());
        const Sums before = sums();
        (void)basket.handleScan("1", m_source);
        QCOMPARE_MONEY(sums().s - before.s, 8.0);
        QCOMPARE_MONEY(sums().g - before.g, 9.2);
        QCOMPARE(appData().sale.cartList.at(0).itemQty, 2.0);
        // Merging keeps the onHandQty of the first scan, 10, even though the stock has since
        // dropped.
        QCOMPARE(appData().sale.cartList.at(0).onHandQty, 10.0);
    }

    // An unknown scan changes neither cart nor quantity sums. A later known scan does not clear
    // the recorded unknown barcode.
    void anUnknownCodeStaysOfferedAfterAKnownOne()
    {
        useCatalogue({product("1", "TEA", 10, 10.0)});
        SalesBasket basket(m_clock);
        QVERIFY(basket.handleScan("555", m_source).outcome == Outcome::Unknown);
        QCOMPARE(appData().sale.unknownBarcode, QStringLiteral("555"));
        QVERIFY(appData().sale.cartList.isEmpty());
        QCOMPARE(sums().n, 0.0);
        QVERIFY(basket.handleScan("1", m_source).outcome == Outcome::Added);
        QCOMPARE(appData().sale.unknownBarcode, QStringLiteral("555"));
    }

    void itemSearchPickAddsWithThePickedValues()
    {
        useCatalogue({product("1", "TEA", 4, 10.0, 5.0)});
        SalesBasket basket(m_clock);
        // Copies the record by value, as an item search pick would hand it over. addItem is then
        // given a copy, not the catalogue's own object.
        const ProductsModel picked = *appData().catalogue.products.at(0);
        QVERIFY(basket.addItem(picked, m_source).newLine);
        // The second pick merges into the existing line, so newLine is false.
        QVERIFY(!basket.addItem(picked, m_source).newLine);
        QCOMPARE(appData().sale.cartList.at(0).itemQty, 2.0);
        QCOMPARE(stockOf("1"), 2.0);
        // Two units at 10.0 with 5 percent tax: 2 × 10 × 1.05 = 21.0.
        QCOMPARE_MONEY(sums().g, 21.0);
    }

    // ---- the barcode index ------------------------------------------------

    void barcodeIndexFollowsTheList()
    {
        // The index is built lazily from whatever list it is given and rebuilt when that list is
        // no longer the one it was built from.
        BarcodeIndex index;
        QList<ProductRef> list =
            toProductRefs({product("a", "A", 1, 1), product("b", "B", 1, 1), product("a", "A2", 1, 1)});
        // Duplicate barcode "a" resolves to its first position, 0, not 2.
        QCOMPARE(index.indexOf(list, "a"), 0);
        QCOMPARE(index.indexOf(list, "b"), 1);
        QCOMPARE(index.indexOf(list, "c"), -1);
        QVERIFY(index.isBuiltFrom(list));

        // Replaced wholesale: the new list is indexed.
        list = toProductRefs({product("c", "C", 1, 1)});
        QVERIFY(!index.isBuiltFrom(list));
        QCOMPARE(index.indexOf(list, "c"), 0);
        QCOMPARE(index.indexOf(list, "a"), -1);

        // Appended and sorted in place: the list detaches from the index's copy.
        list.append(std::make_shared<ProductsModel>(product("d", "0 FIRST", 1, 1)));
        // Appending detached the list from the index's copy, so "d" is found at its new position
        // 1.
        QCOMPARE(index.indexOf(list, "d"), 1);
        // "0 FIRST" sorts before "C", so after the sort "d" moves to 0 and "c" to 1, and the index
        // follows.
        ProductCatalogue::sortByName(list);
        QCOMPARE(index.indexOf(list, "d"), 0);
        QCOMPARE(index.indexOf(list, "c"), 1);

        // A barcode changed in place is caught when its old entry is used.
        list.at(0)->barcode = QStringLiteral("z");
        // The stale entry for "d" still points at position 0. The lookup checks the record there,
        // sees the barcode now reads "z", and reports -1 instead of a wrong hit.
        QCOMPARE(index.indexOf(list, "d"), -1);
        QCOMPARE(index.indexOf(list, "z"), 0);
    }

    void aScanAfterTheCatalogueWasReplacedFindsTheNewProduct()
    {
        useCatalogue({product("1", "TEA", 4, 10.0)});
        SalesBasket basket(m_clock);
        // Builds the barcode index up front. The following miss for "2" then comes from a warm
        // index, not from a first build.
        basket.warmIndex();
        QVERIFY(basket.handleScan("2", m_source).outcome == Outcome::Unknown);
        // Replacing the catalogue must make the next scan reindex, or "2" would stay unknown.
        useCatalogue({product("1", "TEA", 4, 10.0), product("2", "NEW", 4, 1.0)});
        QVERIFY(basket.handleScan("2", m_source).outcome == Outcome::Added);
    }

    // The Sale tab makes its screen, and its basket, afresh at every visit.
    void aNewBasketFindsTheIndexBuiltUntilTheCatalogueChanges()
    {
        useCatalogue({product("1", "TEA", 4, 10.0)});
        {
            // The index built here outlives the basket object, because the warm state is static
            // and shared by every SalesBasket.
            SalesBasket first(m_clock);
            first.warmIndex();
        }
        SalesBasket next(m_clock);
        // A new basket sees the index as warm as long as the catalogue list is unchanged.
        QVERIFY(SalesBasket::isIndexWarm());
        QVERIFY(next.handleScan("1", m_source).outcome == Outcome::Added);
        useCatalogue({product("1", "TEA", 4, 10.0), product("2", "NEW", 4, 1.0)});
        // Replacing the catalogue marks the shared index cold at once, before any scan.
        QVERIFY(!SalesBasket::isIndexWarm());
        QVERIFY(next.handleScan("2", m_source).outcome == Outcome::Added);
        // The scan that missed the cold index rebuilt it, so it reads as warm again.
        QVERIFY(SalesBasket::isIndexWarm());
    }

    // ---- line edits -------------------------------------------------------

    void quantityEdits_data()
    {
        // start is the quantity set before the edit, value the argument for "set", and quantity
        // the expected result.
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("quantity");

        QTest::newRow("plus") << 1.0 << "plus" << 0.0 << 2.0;
        // Minus never takes a line below one unit. At 1 or 0.5 it changes nothing, while 1.5 drops
        // a whole unit to 0.5.
        QTest::newRow("minus on 1 stays") << 1.0 << "minus" << 0.0 << 1.0;
        QTest::newRow("minus on 0.5 stays") << 0.5 << "minus" << 0.0 << 0.5;
        QTest::newRow("minus on 1.5") << 1.5 << "minus" << 0.0 << 0.5;
        QTest::newRow("set 2.5") << 1.0 << "set" << 2.5 << 2.5;
        QTest::newRow("set lower") << 3.0 << "set" << 1.0 << 1.0;
        // Zero or negative quantities are ignored without error: the status is still ok and the
        // quantity is unchanged.
        QTest::newRow("set 0 ignored") << 2.0 << "set" << 0.0 << 2.0;
        QTest::newRow("set negative ignored") << 2.0 << "set" << -1.0 << 2.0;
    }

    void quantityEdits()
    {
        QFETCH(double, start);
        QFETCH(QString, edit);
        QFETCH(double, value);
        QFETCH(double, quantity);
        useCatalogue({product("1", "TEA", 10, 4.0, 15.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        // Sets the starting quantity through the same path under test, so stock and sums are
        // consistent before the snapshot.
        QVERIFY(basket.updateQuantity(0, start).ok());
        const Sums before = sums();
        const double stockBefore = stockOf("1");

        Status s;
        if (edit == "plus")
            s = basket.increaseQuantity(0);
        else if (edit == "minus")
            s = basket.decreaseQuantity(0);
        else
            s = basket.updateQuantity(0, value);
        QVERIFY(s.ok());

        // Every effect is checked as a delta from the start. Stock moves by -d, the quantity sum
        // by +d, net by 4.0 × d and gross by 4.6 × d, which is 4.0 × 1.15.
        const double d = quantity - start;
        QCOMPARE(appData().sale.cartList.at(0).itemQty, quantity);
        QCOMPARE_MONEY(stockOf("1"), stockBefore - d);
        QCOMPARE_MONEY(sums().n, before.n + d);
        QCOMPARE_MONEY(sums().s, before.s + 4.0 * d);
        QCOMPARE_MONEY(sums().g, before.g + 4.6 * d);
        QCOMPARE(sums().d, before.d);
        // The drawer record shares the catalogue object, so its picked quantity equals the line's
        // new quantity.
        QCOMPARE(appData().catalogue.drawerProducts.at(0)->pickedQty, quantity);
    }

    void editQuantityByAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("price");
        // The expected quantity is text with three decimals; an empty string means the helper
        // returns no value.
        QTest::addColumn<QString>("quantity"); // "" for unchanged

        QTest::newRow("10 at 4") << "10" << 4.0 << "2.500";
        QTest::newRow("10.00 at 4") << "10.00" << 4.0 << "2.500";
        // 10 / 3 = 3.333… is cut to three decimals as "3.333".
        QTest::newRow("10 at 3") << "10" << 3.0 << "3.333";
        // 999999999 / 0.01 = 99999999900 is written out in full with three decimals, with no
        // exponent form.
        QTest::newRow("beyond five whole digits") << "999999999" << 0.01 << "99999999900.000";
        QTest::newRow("empty amount") << "" << 4.0 << "";
        // A zero price gives no quantity, as does an empty amount.
        QTest::newRow("price 0") << "10" << 0.0 << "";
    }

    void editQuantityByAmount()
    {
        QFETCH(QString, amount);
        QFETCH(double, price);
        QFETCH(QString, quantity);
        const std::optional<QString> q = BasketEdits::quantityForAmount(amount, price);
        QCOMPARE(q.value_or(QString()), quantity);
    }

    void editQuantityByAmountAppliesItsQuantity()
    {
        useCatalogue({product("1", "TEA", 10, 4.0, 15.0), product("2", "SUGAR", 10, 3.0, 0.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        (void)basket.handleScan("2", m_source);

        // Chains the two dialog helpers as the screen would: the amount "10" at 4.0 gives "2.500",
        // which validates to 2.5.
        const std::optional<double> q = BasketEdits::validQuantity(*BasketEdits::quantityForAmount("10", 4.0));
        QVERIFY(basket.updateQuantity(0, *q).ok());
        QCOMPARE(appData().sale.cartList.at(0).itemQty, 2.5);
        QCOMPARE(stockOf("1"), 7.5);

        QVERIFY(basket.updateQuantity(1, *BasketEdits::validQuantity(*BasketEdits::quantityForAmount("10", 3.0))).ok());
        // 3.333 units at 3.0 come to 9.999, so this amount-based quantity falls just short of the
        // 10 typed in.
        QCOMPARE_MONEY(appData().sale.cartList.at(1).itemQty * appData().sale.cartList.at(1).price, 9.999);
        QCOMPARE_MONEY(sums().s, 10.0 + 9.999);
        // The first line adds 10.0 × 1.15 = 11.5 with tax. The second line is at 0 percent and
        // adds its 9.999 unchanged.
        QCOMPARE_MONEY(sums().g, 11.5 + 9.999);
        QCOMPARE_MONEY(sums().n, 2.5 + 3.333);
    }

    void dialogEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("number") << "2.5" << true;
        QTest::newRow("whole") << "8" << true;
        // Zero in any written form is refused, and so is "1e999", which overflows to infinity.
        // Quantity and price share the same rules.
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("zero decimals") << "0.000" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("not a number") << "abc" << false;
        QTest::newRow("infinite") << "1e999" << false;
    }

    void dialogEntries()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(BasketEdits::validQuantity(text).has_value(), valid);
        QCOMPARE(BasketEdits::validPrice(text).has_value(), valid);
        // The validation messages are checked through their English and Arabic texts.
        QCOMPARE(BasketEdits::enterValidNumber().english(), QStringLiteral("Enter valid number"));
    }

    void productNameAcceptsBlanksButNotNothing()
    {
        // A name of only blanks is accepted; only an empty name is refused.
        QVERIFY(BasketEdits::validName(QStringLiteral("   ")));
        QVERIFY(!BasketEdits::validName(QString()));
        QCOMPARE(BasketEdits::enterValidName().arabic(), QStringLiteral("أدخل اسمًا صالحًا"));

        useCatalogue({product("1", "TEA", 10, 4.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        const Sums before = sums();
        // Renaming touches the cart line only. The catalogue record keeps its name and the sums do
        // not move.
        QVERIFY(basket.updateName(0, QStringLiteral("GREEN TEA ")).ok());
        QCOMPARE(appData().sale.cartList.at(0).item, QStringLiteral("GREEN TEA "));
        QCOMPARE(appData().catalogue.products.at(0)->item, QStringLiteral("TEA"));
        QCOMPARE(sums().s, before.s);
    }

    void changePriceLowersTheSumsByTheDifference()
    {
        useCatalogue({product("1", "TEA", 10, 10.0, 15.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        (void)basket.handleScan("1", m_source);
        const Sums before = sums();

        QVERIFY(basket.updatePrice(0, 8.0).ok());
        // Two units dropping from 10.0 to 8.0 lower net by 2 × 2 = 4.0 and gross by 4.0 × 1.15 =
        // 4.6. Quantity and discount stay as they were.
        QCOMPARE_MONEY(before.s - sums().s, 4.0);
        QCOMPARE_MONEY(before.g - sums().g, 4.6);
        QCOMPARE(sums().n, before.n);
        QCOMPARE(sums().d, before.d);
        QCOMPARE(appData().sale.cartList.at(0).price, 8.0);
        // Profit stays 10.0 - 5.0 from when the line was made; a price change does not recalculate
        // it.
        QCOMPARE(appData().sale.cartList.at(0).profit, 5.0); // not worked out again here
        QCOMPARE(appData().catalogue.products.at(0)->price, 10.0);
    }

    void removingTheOnlyLineLeavesExactZeros()
    {
        // 0.1 + 0.2 leaves a float remainder that removal must not leave behind.
        useCatalogue({product("1", "A", 10, 0.1, 15.0), product("2", "B", 10, 0.2, 15.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        (void)basket.handleScan("2", m_source);
        // Set by hand so the test can check that removing the last line also zeroes a discount the
        // basket did not add.
        appData().sale.globalDiscountAmount = 0.05;

        // removeItem returns true only when the removal leaves the cart empty. Removing a line
        // gives its units back to stock and its picked quantity back to zero.
        QCOMPARE(basket.removeItem(0).value(), false);
        QCOMPARE(appData().sale.cartList.size(), 1);
        QCOMPARE(stockOf("1"), 10.0);
        QCOMPARE(appData().catalogue.products.at(0)->pickedQty, 0.0);

        QCOMPARE(basket.removeItem(0).value(), true);
        QVERIFY(appData().sale.cartList.isEmpty());
        // Exactly 0, not the remainder of the increments (QCOMPARE would be fuzzy here).
        QVERIFY(sums().s == 0.0);
        QVERIFY(sums().g == 0.0);
        QVERIFY(sums().n == 0.0);
        QVERIFY(sums().d == 0.0);
        QCOMPARE(stockOf("2"), 10.0);
    }

    void removingALineTakesOffItsDiscountedValue()
    {
        useCatalogue({product("1", "A", 10, 100.0, 15.0), product("2", "B", 10, 1.0, 0.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        (void)basket.handleScan("1", m_source);
        (void)basket.handleScan("2", m_source);
        // Written straight into the line because a scan always starts lines at a zero discount
        // rate.
        appData().sale.cartList[0].discountRate = 10.0; // as checkout stamps it
        appData().sale.globalDiscountAmount = 50.0;
        const Sums before = sums();

        QCOMPARE(basket.removeItem(0).value(), false);
        // Two units at 100 less 10 percent take 180 off net and 180 × 1.15 = 207 off gross. They
        // also take 2 off the quantity and the 20 discount, which is 10 percent of 200, off the
        // discount sum.
        QCOMPARE_MONEY(before.s - sums().s, 180.0);
        QCOMPARE_MONEY(before.g - sums().g, 207.0);
        QCOMPARE_MONEY(before.n - sums().n, 2.0);
        QCOMPARE_MONEY(before.d - sums().d, 20.0);
        QCOMPARE(stockOf("1"), 10.0);
    }

    void everyPositionIsCheckedFirst_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        // Index 2 is one past the end of a two-line cart; negative and far positions must be
        // refused the same way.
        QTest::newRow("one past the end") << 2;
        QTest::newRow("far") << 1000;
    }

    void everyPositionIsCheckedFirst()
    {
        QFETCH(int, index);
        useCatalogue({product("1", "A", 10, 1.0), product("2", "B", 10, 2.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        (void)basket.handleScan("2", m_source);
        const QList<CartListModel> lines = appData().sale.cartList;
        const Sums before = sums();

        // Every line operation is tried with the same bad index, and none may touch cart, sums or
        // stock.
        QVERIFY(!basket.updateQuantity(index, 5.0).ok());
        QVERIFY(!basket.increaseQuantity(index).ok());
        QVERIFY(!basket.decreaseQuantity(index).ok());
        QVERIFY(!basket.updatePrice(index, 5.0).ok());
        QVERIFY(!basket.updateName(index, QStringLiteral("X")).ok());
        const Result<bool> removed = basket.removeItem(index);
        QVERIFY(!removed.ok());
        // The removal error text names the range problem.
        QVERIFY(removed.error().contains(QStringLiteral("out of range")));

        QVERIFY(appData().sale.cartList == lines);
        QCOMPARE(sums().s, before.s);
        // Stock of "1" still shows only the one scanned unit.
        QCOMPARE(stockOf("1"), 9.0);
    }

    void aLineWhoseProductIsGoneStillMovesWhole()
    {
        useCatalogue({product("1", "A", 10, 2.0, 0.0), product("2", "B", 10, 1.0, 0.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        (void)basket.handleScan("2", m_source);
        // Replaces the catalogue without product "1", so the first line now refers to a barcode no
        // record holds.
        useCatalogue({product("2", "B", 10, 1.0, 0.0)}); // "1" was deleted meanwhile

        // The quantity edit still succeeds and moves the sums: 3 × 2.0 + 1.0 = 7.0.
        QVERIFY(basket.updateQuantity(0, 3.0).ok());
        QCOMPARE(appData().sale.cartList.at(0).itemQty, 3.0);
        QCOMPARE_MONEY(sums().s, 7.0);
        QCOMPARE(basket.removeItem(0).value(), false);
        // Removing the orphaned line takes its 6.0 away, leaving the other line's 1.0. Product
        // "2"'s stock is untouched.
        QCOMPARE_MONEY(sums().s, 1.0);
        QCOMPARE(stockOf("2"), 10.0);
    }

    // ---- held baskets -----------------------------------------------------

    void holdingAndRestoring()
    {
        AppData &data = appData();
        // In tax-inclusive mode a held basket's bill amount is its net total, so 10 + 13 = 23.
        data.business.taxInclusivePrice = true;
        useCatalogue(
            {product("1", "A", 10, 10.0, 15.0), product("2", "B", 10, 13.0, 15.0), product("3", "C", 10, 5.0, 0.0)});
        // Storing the same catalogue lets clearBasket give stock back from the stored list.
        storeCatalogue(
            {product("1", "A", 10, 10.0, 15.0), product("2", "B", 10, 13.0, 15.0), product("3", "C", 10, 5.0, 0.0)});
        SalesBasket basket(m_clock);
        // An empty basket has nothing to hold, so hold() returns false and adds nothing.
        QVERIFY(!basket.hold()); // nothing to hold
        QVERIFY(data.sale.heldSales.isEmpty());

        (void)basket.handleScan("1", m_source);
        (void)basket.handleScan("2", m_source);
        QVERIFY(basket.updateName(1, QStringLiteral("B EDITED")).ok());
        const QString firstId = data.sale.salesId;
        // Holding does not empty the basket by itself; the test clears it right after.
        QVERIFY(basket.hold());
        QVERIFY(basket.clearBasket().ok());
        QVERIFY(data.sale.cartList.isEmpty());
        QCOMPARE(sums().s, 0.0);
        // Clearing starts a new sale, so the sales id changes.
        QVERIFY(data.sale.salesId != firstId);
        // Each cart line becomes one held entry, and each carries the whole basket's bill amount
        // of 23.
        QCOMPARE(data.sale.heldSales.size(), 2);
        QCOMPARE(data.sale.heldSales.at(0).billAmount, 23.0);
        QCOMPARE(data.sale.heldSales.at(1).billAmount, 23.0);
        QCOMPARE(stockOf("1"), 10.0); // given back by the clearing

        (void)basket.handleScan("3", m_source);
        (void)basket.handleScan("3", m_source);
        const QString secondId = data.sale.salesId;
        QVERIFY(basket.hold());
        QVERIFY(basket.clearBasket().ok());

        // heldSales() groups the held entries by sales id, one button per basket in the order they
        // were held. Each label is the currency and the amount with two decimals: 23.00, and 2 ×
        // 5.0 at 0 percent = 10.00.
        QList<SalesBasket::HeldSale> buttons = SalesBasket::heldSales(QStringLiteral("SAR"));
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0).salesId, firstId);
        QCOMPARE(buttons.at(0).label, QStringLiteral("SAR 23.00"));
        QCOMPARE(buttons.at(1).salesId, secondId);
        QCOMPARE(buttons.at(1).label, QStringLiteral("SAR 10.00"));

        // Refused into a basket with lines: nothing changes.
        (void)basket.handleScan("3", m_source);
        // Restoring is refused while the cart has lines; held entries and cart stay as they are.
        QVERIFY(!basket.restoreHeld(firstId).ok());
        // Three held entries: two from the first basket and one from the second, whose single line
        // holds two units.
        QCOMPARE(data.sale.heldSales.size(), 3);
        QCOMPARE(data.sale.cartList.size(), 1);
        QVERIFY(basket.clearBasket().ok());
        basket.refillDrawer(); // the screen's refill after a clearing

        QVERIFY(basket.restoreHeld(firstId).ok());
        QCOMPARE(data.sale.salesId, firstId);
        // The restored lines come back in their held order with the edited name, and the sale
        // takes the held sales id again.
        QCOMPARE(data.sale.cartList.size(), 2);
        QCOMPARE(data.sale.cartList.at(1).item, QStringLiteral("B EDITED"));
        QCOMPARE(data.sale.cartList.at(0).billAmount, 23.0);
        QCOMPARE_MONEY(sums().s, 23.0);
        // 23 net × 1.15 = 26.45 with tax; the gross sum is worked out even in tax-inclusive mode.
        QCOMPARE_MONEY(sums().g, 26.45);
        QCOMPARE(sums().n, 2.0);
        // Restoring takes the held units out of stock again and sets the picked quantities.
        QCOMPARE(stockOf("1"), 9.0);
        QCOMPARE(stockOf("2"), 9.0);
        QCOMPARE(productNamed("2")->pickedQty, 1.0);
        buttons = SalesBasket::heldSales(QStringLiteral("SAR"));
        // The restored basket's entries leave the held list, so only the second basket's button
        // remains.
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.at(0).salesId, secondId);

        // Holding it again puts it at the end of the row.
        QVERIFY(basket.hold());
        QVERIFY(basket.clearBasket().ok());
        buttons = SalesBasket::heldSales(QStringLiteral("SAR"));
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(1).salesId, firstId);
        // An id with no held entries is refused.
        QVERIFY(!basket.restoreHeld(QStringLiteral("no such id")).ok());
    }

    void theHeldLabelIsTheTotalWithTaxWhenPricesExcludeIt()
    {
        appData().business.taxInclusivePrice = false;
        useCatalogue({product("1", "A", 10, 10.0, 15.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        QVERIFY(basket.hold());
        // In tax-exclusive mode the label shows the total with tax: 10 × 1.15 = 11.50.
        QCOMPARE(SalesBasket::heldSales(QStringLiteral("AED")).at(0).label, QStringLiteral("AED 11.50"));
        QCOMPARE(SalesBasket::heldSaleLabel(QStringLiteral("SAR"), 23.5), QStringLiteral("SAR 23.50"));
        // The test expects 1.005 to show as 1.01.
        QCOMPARE(SalesBasket::heldSaleLabel(QStringLiteral("SAR"), 1.005), QStringLiteral("SAR 1.01"));
    }

    void aRestoredLineKeepsItsOwnCustomer()
    {
        AppData &data = appData();
        useCatalogue({product("1", "A", 10, 10.0)});
        SalesBasket basket(m_clock);
        // chooseCustomer is static and writes to the shared sale state, so it sets the customer
        // that the next scan copies into its line.
        SalesBasket::chooseCustomer(customer("ALI", "0501", true));
        (void)basket.handleScan("1", m_source);
        QVERIFY(basket.hold());
        QVERIFY(basket.clearBasket().ok());
        QVERIFY(data.sale.selectedCustomerName.isEmpty());
        // Clearing resets the selected customer and the third-party flag.
        QCOMPARE(data.sale.thirdPartyInvoice, false);

        QVERIFY(basket.restoreHeld(data.sale.heldSales.at(0).salesId).ok());
        QCOMPARE(data.sale.cartList.at(0).customerName, QStringLiteral("ALI"));
        // Restoring brings back the customer stored on the line but leaves the selection empty.
        // The third-party flag is taken from the restored line.
        QVERIFY(data.sale.selectedCustomerName.isEmpty());
        QCOMPARE(data.sale.thirdPartyInvoice, true); // the line's flag comes back
    }

    // ---- clearing ---------------------------------------------------------

    // After a stored sale only the sold products move in memory: every other
    // record stays the object it was (nothing is read again), and the sold
    // ones take the stock the store now has, whatever memory held.
    void theClearingAfterASaleTakesOnlyTheSoldProductsStock()
    {
        AppData &data = appData();
        useCatalogue({product("1", "A", 10, 10.0), product("2", "B", 10, 13.0), product("2", "B again", 4, 1.0)});
        // The stored list deliberately differs from memory, so any read of the store would show up
        // as stock 99.
        storeCatalogue({product("1", "A", 99, 10.0)}); // a store that memory does not follow
        const QList<ProductRef> before = data.catalogue.products;
        SalesBasket basket(m_clock);
        (void)basket.handleScan("2", m_source);
        (void)basket.handleScan("2", m_source);
        // resetState empties the basket without giving stock back. clearAfterSale then applies the
        // stored stock per sold barcode.
        basket.resetState();
        // Each pair is a barcode and the stock now stored for it. "GONE" has no record and must be
        // skipped without error.
        basket.clearAfterSale({{QStringLiteral("2"), 7.0}, {QStringLiteral("GONE"), 1.0}});
        QVERIFY(data.sale.cartList.isEmpty());
        // The catalogue list still holds the same record objects. Comparing shared pointers
        // compares identity, so no record was replaced.
        QCOMPARE(data.catalogue.products, before);
        QCOMPARE(before.at(0)->itemQty, 10.0);
        QCOMPARE(before.at(1)->itemQty, 7.0);
        QCOMPARE(before.at(2)->itemQty, 4.0); // only the first record of a barcode is the stored one
        // The sold record's picked quantity is reset as well.
        QCOMPARE(before.at(1)->pickedQty, 0.0);
    }

    void clearingGivesTheStoredStockBack()
    {
        AppData &data = appData();
        storeCatalogue({product("1", "A", 10, 10.0)});
        useCatalogue({product("1", "A", 10, 10.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        (void)basket.handleScan("1", m_source);
        // Sets every piece of sale state that clearing is expected to reset: customer, field text,
        // dates, the sales list and a held entry.
        SalesBasket::chooseCustomer(customer("ALI", "0501", true));
        data.sale.customerFieldController.setText(QStringLiteral("ALI - 0501"));
        data.sale.salesDateShort = QStringLiteral("2024-01-02 10:30");
        data.sale.salesDateTime = QStringLiteral("2024-01-02 10:30:00");
        data.lists.sales.append(SalesModel());
        data.sale.heldSales.append(CartListModel());
        const QString oldId = data.sale.salesId;
        QCOMPARE(stockOf("1"), 8.0);

        QVERIFY(basket.clearBasket().ok());
        QVERIFY(data.sale.cartList.isEmpty());
        QCOMPARE(sums().s, 0.0);
        QCOMPARE(sums().g, 0.0);
        QCOMPARE(sums().n, 0.0);
        // Stock comes back from the stored list (10), not by adding the picked units back.
        QCOMPARE(stockOf("1"), 10.0);
        QVERIFY(data.sale.selectedCustomerName.isEmpty());
        QVERIFY(data.sale.selectedCustomerContact.isEmpty());
        QCOMPARE(data.sale.thirdPartyInvoice, false);
        QVERIFY(data.sale.customerFieldController.text().isEmpty());
        QVERIFY(data.sale.salesDateShort.isEmpty());
        QVERIFY(data.sale.salesDateTime.isEmpty());
        QVERIFY(data.lists.sales.isEmpty());
        // Held sales survive clearing, while the loaded sales list is emptied.
        QCOMPARE(data.sale.heldSales.size(), 1);
        // The new sales id has ten characters like the one set in init().
        QCOMPARE(data.sale.salesId.size(), 10);
        QVERIFY(data.sale.salesId != oldId);
        // The drawer still holds the old records, whose picked quantity clearing reset to zero.
        QCOMPARE(data.catalogue.drawerProducts.at(0)->pickedQty, 0.0); // the drawer's old records
    }

    void aScanBetweenClearingAndRefillStillShowsInTheDrawer()
    {
        storeCatalogue({product("1", "A", 10, 10.0)});
        useCatalogue({product("1", "A", 10, 10.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        // After clearing, the drawer still shows the old record objects until refillDrawer() runs.
        QVERIFY(basket.clearBasket().ok()); // the drawer still shows the old records
        (void)basket.handleScan("1", m_source);
        basket.refillDrawer();
        // The refilled drawer shows the unit scanned between clearing and refill: picked 1, stock
        // 9.
        QCOMPARE(appData().catalogue.drawerProducts.at(0)->pickedQty, 1.0);
        QCOMPARE(appData().catalogue.drawerProducts.at(0)->itemQty, 9.0);
    }

    // The drawer is refilled after every sale. With the catalogue still in
    // name order it keeps the one list the drawer shares: a sort would copy
    // every product on the window's thread and have the barcode index made
    // again. A name that no longer sorts is put in its place.
    void aRefillSortsTheCatalogueOnlyWhenItIsOutOfOrder()
    {
        // Deliberately out of name order so the first refill has to sort.
        useCatalogue({product("2", "TEA", 4, 3.0), product("1", "BREAD", 4, 1.0), product("3", "MILK", 4, 2.0)});
        SalesBasket basket(m_clock);
        basket.refillDrawer();
        AppData &data = appData();
        const ProductRef *list = data.catalogue.products.constData();
        // After the refill the drawer shares the catalogue's buffer, not a copy.
        QCOMPARE(data.catalogue.drawerProducts.constData(), list);
        QCOMPARE(data.catalogue.products.at(0)->item, QStringLiteral("BREAD"));

        basket.refillDrawer();
        // The second refill finds the list already in order and leaves the same buffer in both
        // fields.
        QCOMPARE(data.catalogue.products.constData(), list);
        QCOMPARE(data.catalogue.drawerProducts.constData(), list);

        // A name changed in place breaks the order. The next refill moves "WATER" from first to
        // last.
        data.catalogue.products.at(0)->item = QStringLiteral("WATER");
        basket.refillDrawer();
        QCOMPARE(data.catalogue.products.at(2)->item, QStringLiteral("WATER"));
        QCOMPARE(data.catalogue.drawerProducts.at(2)->item, QStringLiteral("WATER"));
    }

    void clearingWithoutStoredProductsKeepsTheCatalogue()
    {
        useCatalogue({product("1", "A", 10, 10.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        // Kept to check that clearing without a stored list leaves the catalogue as the same list.
        const QList<ProductRef> before = appData().catalogue.products;
        QVERIFY(basket.clearBasket().ok());
        QVERIFY(ProductCatalogue::isSameList(appData().catalogue.products, before));
        // With nothing stored there is no stock to restore, so the scanned unit stays taken.
        QCOMPARE(stockOf("1"), 9.0); // nothing stored to give it back
    }

    void anUnreadableStoredListIsAFailureNotAnEmptyCatalogue()
    {
        // Unparseable stored text: an unclosed array whose barcode is a number.
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("products"), QStringLiteral("[{\"barcode\": 5}")).ok());
        useCatalogue({product("1", "A", 10, 10.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);

        // Clearing reports failure instead of loading an empty catalogue. The in-memory catalogue
        // and its stock stay as they were.
        QVERIFY(!basket.clearBasket().ok());
        QCOMPARE(appData().catalogue.products.size(), 1);
        QCOMPARE(stockOf("1"), 9.0);
        // The cart and sums are cleared even though the stock reload failed.
        QVERIFY(appData().sale.cartList.isEmpty()); // the basket is cleared all the same
        QCOMPARE(sums().n, 0.0);
        // The broken stored text is left exactly as written.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("products")).value().value(),
                 QStringLiteral("[{\"barcode\": 5}"));
    }

    void resetForTheNextSaleReadsNothing()
    {
        AppData &data = appData();
        storeCatalogue({product("1", "A", 10, 10.0)});
        useCatalogue({product("1", "A", 10, 10.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        SalesBasket::chooseCustomer(customer("ALI", "0501"));
        data.sale.salesDateTime = QStringLiteral("2024-01-02 10:30:00");
        const QString oldId = data.sale.salesId;

        // Resets the sale state for the next sale without reading the store, so the sold unit
        // stays out of stock.
        basket.resetState();
        QVERIFY(data.sale.cartList.isEmpty());
        QCOMPARE(sums().s, 0.0);
        QVERIFY(data.sale.selectedCustomerContact.isEmpty());
        QVERIFY(data.sale.salesDateTime.isEmpty());
        QVERIFY(data.sale.salesId != oldId);
        QCOMPARE(stockOf("1"), 9.0); // the reload comes with the clearing after it
    }

    // ---- picked quantities and the drawer ---------------------------------

    void reloadedProductsTakeTheBasketAgain()
    {
        AppData &data = appData();
        useCatalogue({product("1", "A", 10, 10.0), product("2", "B", 10, 1.0)});
        SalesBasket first(m_clock);
        (void)first.handleScan("1", m_source);
        (void)first.handleScan("1", m_source);

        // The Products tab read the stored list (stock without the basket).
        useCatalogue({product("1", "A", 10, 10.0), product("2", "B", 10, 1.0)});
        data.sale.productsReloaded = true;
        SalesBasket screen(m_clock);
        // Because productsReloaded is set, the cart quantities are taken out of the new records'
        // stock again (10 → 8) and the flag is cleared.
        screen.reloadPickedQty();
        QCOMPARE(stockOf("1"), 8.0);
        QCOMPARE(productNamed("1")->pickedQty, 2.0);
        QCOMPARE(stockOf("2"), 10.0);
        QCOMPARE(data.sale.productsReloaded, false);

        // With the flag cleared, a second call changes nothing.
        screen.reloadPickedQty(); // only once per reload
        QCOMPARE(stockOf("1"), 8.0);
    }

    void aCatalogueReplacedUnderTheScreenTakesTheBasketAgain()
    {
        useCatalogue({product("1", "A", 10, 10.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        // The same list as at the scan is no replacement, so nothing is applied again.
        QVERIFY(!basket.reapplyIfReplaced());
        QCOMPARE(stockOf("1"), 9.0);
        // A copy of the same records is no replacement either.
        appData().catalogue.products.detach();
        QVERIFY(!basket.reapplyIfReplaced());
        QCOMPARE(stockOf("1"), 9.0);

        // e.g. a product added from the sales screen shares the stored list.
        useCatalogue({product("1", "A", 10, 10.0), product("2", "NEW", 1, 1.0)});
        // New record objects count as a replacement, so the cart is reapplied once: stock 10 → 9.
        // The next call returns false.
        QVERIFY(basket.reapplyIfReplaced());
        QCOMPARE(stockOf("1"), 9.0);
        QVERIFY(!basket.reapplyIfReplaced());
        QCOMPARE(stockOf("1"), 9.0);

        // The drawer's own sort is no replacement.
        basket.refillDrawer();
        QVERIFY(!basket.reapplyIfReplaced());
        QCOMPARE(stockOf("1"), 9.0);
    }

    void refillSortsByCharacterCodes()
    {
        AppData &data = appData();
        useCatalogue({product("1", "apple", 1, 1), product("2", "Banana", 1, 1), product("3", "cherry", 1, 1),
                      product("4", "10 NUTS", 1, 1)});
        // Narrows the drawer to a search result first; the refill must replace it with the whole
        // catalogue.
        data.catalogue.drawerProducts = SalesSearch::drawerSearch(data.catalogue.products, QStringLiteral("a"));
        SalesBasket basket(m_clock);
        basket.refillDrawer();
        // Order by character codes: '1' comes before 'B', and 'B' before both lower-case names.
        QCOMPARE(barcodesOf(data.catalogue.products), (QStringList{"4", "2", "1", "3"}));
        QVERIFY(ProductCatalogue::isSameList(data.catalogue.drawerProducts, data.catalogue.products));
    }

    void pickedQuantityFollowsAFilteredDrawer()
    {
        AppData &data = appData();
        useCatalogue({product("1", "TEA", 10, 1.0, 0.0, "Drinks"), product("2", "BREAD", 10, 1.0, 0.0, "Bakery")});
        // The drawer shows only the Bakery record; it is still the same object as the catalogue's.
        data.catalogue.drawerProducts = SalesSearch::categoryFilter(data.catalogue.products, QStringLiteral("Bakery"));
        SalesBasket basket(m_clock);
        (void)basket.findBarcodeItem("2", m_source);
        (void)basket.findBarcodeItem("2", m_source);
        (void)basket.findBarcodeItem("2", m_source);
        QCOMPARE(data.catalogue.drawerProducts.size(), 1);
        // Three scans through the filtered drawer give picked 3 and stock 10 - 3 = 7 on the shown
        // record, all merged into one cart line.
        QCOMPARE(data.catalogue.drawerProducts.at(0)->pickedQty, 3.0);
        QCOMPARE(data.catalogue.drawerProducts.at(0)->itemQty, 7.0);
        QCOMPARE(data.sale.cartList.size(), 1);

        QCOMPARE(basket.removeItem(0).value(), true);
        // Removing the last line resets the drawer record's picked quantity.
        QCOMPARE(data.catalogue.drawerProducts.at(0)->pickedQty, 0.0);
    }

    // ---- searches ---------------------------------------------------------

    void itemAndDrawerSearches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("drawer");
        QTest::addColumn<QStringList>("category");

        // 1 "Green TEA" Drinks 6281; 2 "BREAD" Bakery 5000; 3 "TEAPOT" Household 6282; 4 "Drinks Cup" Kitchen 77
        QTest::newRow("lower case finds capitals")
            << "tea" << QStringList{"1", "3"} << QStringList{"1", "3"} << QStringList{"1", "3"};
        // Barcode digits are matched by the item and drawer searches but not by the category
        // filter.
        QTest::newRow("digits in barcodes") << "628" << QStringList{"1", "3"} << QStringList{"1", "3"} << QStringList{};
        // searchItems finds only product 4, whose name holds "Drinks". The drawer search and the
        // category filter also find product 1 through its category.
        QTest::newRow("category") << "drinks" << QStringList{"4"} << QStringList{"1", "4"} << QStringList{"1", "4"};
        QTest::newRow("empty") << "" << QStringList{"1", "2", "3", "4"} << QStringList{"1", "2", "3", "4"}
                               << QStringList{"1", "2", "3", "4"};
        QTest::newRow("nothing") << "zzz" << QStringList{} << QStringList{} << QStringList{};
    }

    void itemAndDrawerSearches()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QFETCH(QStringList, drawer);
        QFETCH(QStringList, category);
        const QList<ProductRef> products = toProductRefs(
            {product("6281", "Green TEA", 1, 1, 0, "Drinks"), product("5000", "BREAD", 1, 1, 0, "Bakery"),
             product("6282", "TEAPOT", 1, 1, 0, "Household"), product("77", "Drinks Cup", 1, 1, 0, "Kitchen")});
        // Maps each found record back to its 1-based position in the input list by pointer
        // identity, to compare with the rows.
        const auto positions = [&](const QList<ProductRef> &found) {
            QStringList out;
            for (const ProductRef &p : found)
                out << QString::number(products.indexOf(p) + 1);
            return out;
        };
        QCOMPARE(positions(SalesSearch::searchItems(products, text)), items);
        QCOMPARE(positions(SalesSearch::drawerSearch(products, text)), drawer);
        QCOMPARE(positions(SalesSearch::categoryFilter(products, text)), category);
    }

    void customerSearch_data()
    {
        QTest::addColumn<QString>("text");
        // found holds 0-based positions in the customer list, in list order.
        QTest::addColumn<QList<qsizetype>>("found");
        QTest::newRow("contact digits") << "050" << QList<qsizetype>{0, 2};
        QTest::newRow("name in any case") << "ali" << QList<qsizetype>{0, 1};
        // "1e3" counts as a number, so only contacts are searched, and it matches "11E3"
        // regardless of case.
        QTest::newRow("exponent reads as a number") << "1e3" << QList<qsizetype>{3};
        // The dash makes the text non-numeric, so it is searched as a name and matches none.
        QTest::newRow("dash is a name") << "055-12" << QList<qsizetype>{};
        // A numeric text searches contacts only, so the digit inside the third customer's name is
        // never matched.
        QTest::newRow("a number never matches names") << "7" << QList<qsizetype>{};
        QTest::newRow("empty") << "" << QList<qsizetype>{0, 1, 2, 3};
    }

    void customerSearch()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, found);
        const QList<CustomerListModel> customers = {customer("Ali", "0501234"), customer("KHALID", "0559999"),
                                                    customer("Omar 7", "0505555"), customer("Sami", "11E3")};
        QCOMPARE(SalesSearch::searchCustomers(customers, text), found);
    }

    void choosingACustomerAndTappingTheField()
    {
        AppData &data = appData();
        const CustomerListModel ali = customer("ALI", "0501", true);
        // Returns "name - contact" for the customer field and copies name, contact, address, tax
        // number and the third-party flag into the sale.
        QCOMPARE(SalesBasket::chooseCustomer(ali), QStringLiteral("ALI - 0501"));
        QCOMPARE(data.sale.selectedCustomerName, QStringLiteral("ALI"));
        QCOMPARE(data.sale.selectedCustomerContact, QStringLiteral("0501"));
        QCOMPARE(data.sale.selectedCustomerAddress, ali.address);
        QCOMPARE(data.sale.selectedCustomerTaxNo, ali.taxNo);
        QCOMPARE(data.sale.thirdPartyInvoice, true);

        // Static like chooseCustomer; it empties every selected field and resets the third-party
        // flag to false.
        SalesBasket::clearCustomerChoice();
        QVERIFY(data.sale.selectedCustomerName.isEmpty());
        QVERIFY(data.sale.selectedCustomerContact.isEmpty());
        QVERIFY(data.sale.selectedCustomerAddress.isEmpty());
        QVERIFY(data.sale.selectedCustomerTaxNo.isEmpty());
        QCOMPARE(data.sale.thirdPartyInvoice, false);
    }

    void basketTotalFollowsTheTaxMode()
    {
        useCatalogue({product("1", "A", 10, 10.0, 15.0)});
        SalesBasket basket(m_clock);
        (void)basket.handleScan("1", m_source);
        appData().business.taxInclusivePrice = true;
        // Tax-inclusive mode reports the net amount; exclusive mode adds the 15 percent, 10 × 1.15
        // = 11.5.
        QCOMPARE_MONEY(SalesBasket::basketTotal(), 10.0);
        appData().business.taxInclusivePrice = false;
        QCOMPARE_MONEY(SalesBasket::basketTotal(), 11.5);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestBasket)
#include "tst_basket.moc"
