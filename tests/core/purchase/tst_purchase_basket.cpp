/*
 * Exercises the purchase basket against a temporary store and the shared app data. Scans and picks
 * add lines, quantity edits and removals move both the in-memory stock and the running totals, and
 * clearing restores the stored stock and starts a new purchase id. Every test begins from init,
 * which opens a fresh store, resets app data, stores and loads the four-product catalogue and
 * clears the basket, so each test starts with stocks of 7, 0, 3 and -2. Helpers snapshot the three
 * global totals, so each test checks only the change its own calls make. Searches, supplier header
 * edits and the quantity dialog's check are covered last.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/purchase/purchase_basket.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"

#include "support/store_fixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registers the add outcome enum with the meta-type system so that data tables can hold it in a
// column and QFETCH can read it back.
Q_DECLARE_METATYPE(PurchaseBasket::AddOutcome)

namespace {

using Outcome = PurchaseBasket::AddOutcome;

// Builds a catalogue record whose price is twice the cost and whose image name is the barcode plus
// .jpg, so tests can predict both from the barcode and cost alone. Tax defaults to 15 percent.
ProductsModel product(const QString &barcode, const QString &item, double stock, double cost, double tax = 15.0)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = item;
    p.itemQty = stock;
    p.cost = cost;
    p.price = cost * 2.0;
    p.taxRate = tax;
    p.image = barcode + QStringLiteral(".jpg");
    return p;
}

// Four products picked for their edge cases. Cola (stock 7, cost 10) gives plain arithmetic, Tea
// (cost 0.1 at 5 percent) gives binary remainders, Rice 5kg has a name holding a digit and zero
// tax, and Salt has a negative stock.
const QList<ProductsModel> catalogue = {
    product(QStringLiteral("12345"), QStringLiteral("Cola"), 7.0, 10.0),
    product(QStringLiteral("555"), QStringLiteral("Tea"), 0.0, 0.1, 5.0),
    product(QStringLiteral("777"), QStringLiteral("Rice 5kg"), 3.0, 4.0, 0.0),
    product(QStringLiteral("888"), QStringLiteral("Salt"), -2.0, 1.0, 15.0),
};

// Finds the record in the in-memory catalogue by exact barcode with a linear scan, returning a
// null ref when none matches. Callers that dereference the result rely on the barcode being in the
// catalogue.
ProductRef productOf(const QString &barcode)
{
    for (const ProductRef &p : std::as_const(appData().catalogue.products)) {
        if (p->barcode == barcode)
            return p;
    }
    return nullptr;
}

double stockOf(const QString &barcode)
{
    const ProductRef p = productOf(barcode);
    // A missing product yields NaN, so any comparison against a real stock figure fails rather
    // than passing on a default zero.
    return p ? p->itemQty : qQNaN();
}

// Every supplier gets the same fixed id; only name, contact and tax number vary between calls, and
// the tax number is empty unless given.
SupplierListModel supplier(const QString &name, const QString &contact, const QString &taxNo = {})
{
    SupplierListModel s;
    s.supplierId = QStringLiteral("0189c3a2f1e04a00");
    s.name = name;
    s.contactNo = contact;
    s.taxNo = taxNo;
    return s;
}

// A screen with every header field filled and a supplier picked.
PurchaseBasket::LineSource filledSource()
{
    PurchaseBasket::LineSource source;
    source.header = {QStringLiteral("2024-03-07"), QStringLiteral("123")};
    // chooseSupplier writes the supplier's name and tax number into app data, not into the source,
    // so the returned source carries only the header date and invoice.
    PurchaseBasket::chooseSupplier(
        supplier(QStringLiteral("Gulf Traders"), QStringLiteral("0551234567"), QStringLiteral("300012345600003")));
    return source;
}

// Snapshot of the three running purchase totals in app data: amount before tax, amount with tax,
// and unit count.
struct Sums {
    double amount;
    double withTax;
    double quantity;
    static Sums now()
    {
        const AppData &d = appData();
        return {d.purchase.globalPurchaseAmount, d.purchase.globalPurchaseAmountWithTax,
                d.purchase.globalPurchaseQuantity};
    }
};

// Checks the change in each total since the snapshot, so totals left by earlier calls in the same
// test do not matter.
void compareSums(const Sums &before, double amount, double withTax, double quantity)
{
    const Sums after = Sums::now();
    QCOMPARE(after.amount - before.amount, amount);
    QCOMPARE(after.withTax - before.withTax, withTax);
    QCOMPARE(after.quantity - before.quantity, quantity);
}

} // namespace

class TestPurchaseBasket : public QObject {
    Q_OBJECT

private:
    StoreFixture::TempStore m_store;

private Q_SLOTS:
    void init()
    {
        // Order matters here. The store must be open before products are written, and clearBasket
        // runs last so the basket starts empty and the in-memory stock matches the stored list.
        QVERIFY(m_store.open());
        appData().resetToDefaults();
        QVERIFY(StoreFixture::storeProducts(catalogue));
        // The in-memory catalogue is built from the same records that were stored, so in-memory
        // and stored stock agree at the start.
        appData().catalogue.products = toProductRefs(catalogue);
        QVERIFY(PurchaseBasket::clearBasket().ok());
    }

    // Drops what the preferences helper has loaded so the next test reads its own store afresh.
    void cleanup() { SharedPreferencesHelper::discardLoaded(); }

    void aScannedTextIsHandledByTheScannerRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");

        // Each row gives the scanned text, the expected outcome, the code the result reports and
        // the English message. Enter tokens are stripped before the code is read, and letters
        // anywhere make it invalid. A text with nothing left is dropped silently. A decimal point
        // is not rejected but looked up, and matching is exact, so a leading zero finds nothing.
        QTest::newRow("enter around a known code") << "Enter12345Enter" << Outcome::Added << "12345"
                                                   << "";
        QTest::newRow("letters") << "ABC" << Outcome::Invalid << "ABC"
                                 << "INVALID BARCODE";
        QTest::newRow("a letter inside") << "12A45" << Outcome::Invalid << "12A45"
                                         << "INVALID BARCODE";
        QTest::newRow("only enter") << "EnterEnter" << Outcome::Dropped << ""
                                    << "";
        QTest::newRow("empty") << "" << Outcome::Dropped << ""
                               << "";
        QTest::newRow("unknown number") << "99999Enter" << Outcome::Unknown << "99999"
                                        << "CAN'T FIND THIS ITEM";
        QTest::newRow("a decimal is looked up as a code") << "12.5" << Outcome::Unknown << "12.5"
                                                          << "CAN'T FIND THIS ITEM";
        QTest::newRow("the code is matched exactly") << "012345" << Outcome::Unknown << "012345"
                                                     << "CAN'T FIND THIS ITEM";
    }

    void aScannedTextIsHandledByTheScannerRules()
    {
        QFETCH(QString, text);
        QFETCH(Outcome, outcome);
        QFETCH(QString, code);
        QFETCH(QString, message);

        // A marker value shows whether the scan writes the unknown barcode: only an Unknown
        // outcome replaces it with the code, and every other outcome leaves the marker.
        appData().sale.unknownBarcode = QStringLiteral("earlier");
        // The scanned path asks nothing of the header: everything is empty here.
        const PurchaseBasket::AddResult r = PurchaseBasket::handleScan(text, PurchaseBasket::LineSource());
        QCOMPARE(r.outcome, outcome);
        QCOMPARE(r.code, code);
        QCOMPARE(r.message().english(), message);
        QCOMPARE(appData().purchase.purchaseCartList.size(), outcome == Outcome::Added ? 1 : 0);
        QCOMPARE(appData().sale.unknownBarcode, outcome == Outcome::Unknown ? code : QStringLiteral("earlier"));
        if (outcome == Outcome::Added) {
            QCOMPARE(appData().purchase.purchaseCartList.at(0).barcode, QStringLiteral("12345"));
            // A purchase scan raises the in-memory stock by the unit, so Cola goes from 7 to 8.
            QCOMPARE(stockOf(QStringLiteral("12345")), 8.0);
        }
    }

    void theMessagesHaveBothLanguages()
    {
        // Each message carries an Arabic text besides the English one checked in the other tests.
        QCOMPARE(PurchaseBasket::invalidBarcode().arabic(), QStringLiteral("الباركود غير صالح"));
        QCOMPARE(PurchaseBasket::cantFindItem().arabic(), QStringLiteral("لا يمكن العثور على هذا البند"));
        QCOMPARE(PurchaseBasket::fillSupplierDetails().arabic(), QStringLiteral("املأ تفاصيل المورد"));
    }

    void aPickNeedsDateInvoiceAndSupplier_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("supplierName");
        QTest::addColumn<bool>("added");

        // A pick from the item list needs the date, the invoice number and a supplier name; if any
        // one is empty the result is MissingSupplier.
        QTest::newRow("all filled") << "2024-03-07"
                                    << "123"
                                    << "Gulf Traders" << true;
        QTest::newRow("no date") << ""
                                 << "123"
                                 << "Gulf Traders" << false;
        QTest::newRow("no invoice") << "2024-03-07"
                                    << ""
                                    << "Gulf Traders" << false;
        QTest::newRow("no supplier") << "2024-03-07"
                                     << "123"
                                     << "" << false;
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << false;
    }

    void aPickNeedsDateInvoiceAndSupplier()
    {
        QFETCH(QString, date);
        QFETCH(QString, invoice);
        QFETCH(QString, supplierName);
        QFETCH(bool, added);

        // The supplier name is written straight into app data, where chooseSupplier would put it,
        // because the header struct holds only date and invoice.
        appData().purchase.purchaseSupplierName = supplierName;
        PurchaseBasket::LineSource source;
        source.header = {date, invoice};
        QCOMPARE(PurchaseBasket::supplierDetailsFilled(source.header), added);

        // The dereference relies on 777 being in the catalogue loaded by init. On refusal no line
        // is added and Rice's stock stays 3; on success it rises to 4.
        const PurchaseBasket::AddResult r = PurchaseBasket::pickItem(*productOf(QStringLiteral("777")), source);
        QCOMPARE(r.outcome, added ? Outcome::Added : Outcome::MissingSupplier);
        QCOMPARE(r.message().english(), added ? QString() : QStringLiteral("FILL SUPPLIER DETAILS"));
        QCOMPARE(appData().purchase.purchaseCartList.size(), added ? 1 : 0);
        QCOMPARE(stockOf(QStringLiteral("777")), added ? 4.0 : 3.0);

        // A scan of the same product is added whatever the header holds.
        QCOMPARE(PurchaseBasket::handleScan(QStringLiteral("777"), source).outcome, Outcome::Added);
    }

    void theSameProductTwiceIsOneLine()
    {
        const PurchaseBasket::LineSource source = filledSource();
        // A known id, so the test can check that the line is stamped with it.
        appData().purchase.purchaseId = QStringLiteral("4711471147");
        const Sums before = Sums::now();

        const PurchaseBasket::AddResult first = PurchaseBasket::handleScan(QStringLiteral("12345Enter"), source);
        QVERIFY(first.newLine);
        QCOMPARE(first.line, 0);
        const PurchaseBasket::AddResult second = PurchaseBasket::pickItem(*productOf(QStringLiteral("12345")), source);
        QVERIFY(!second.newLine);
        QCOMPARE(second.line, 0);

        QCOMPARE(appData().purchase.purchaseCartList.size(), 1);
        const PurchaseCartListModel &line = appData().purchase.purchaseCartList.at(0);
        QCOMPARE(line.itemQty, 2.0);
        // The stock before the first unit; it does not follow later units.
        QCOMPARE(line.onHandQty, 7.0);
        QCOMPARE(stockOf(QStringLiteral("12345")), 9.0);
        // Two Cola units at cost 10 and 15 percent tax give an amount of 2 × 10 = 20, 20 × 1.15 =
        // 23 with tax, and a quantity of 2; the in-memory stock goes from 7 to 9.
        compareSums(before, 20.0, 23.0, 2.0);

        // The line carries the screen's values at the time it was made.
        QCOMPARE(line.purchaseId, QStringLiteral("4711471147"));
        QCOMPARE(line.invoiceNo, QStringLiteral("123"));
        QCOMPARE(line.purchaseDate, QStringLiteral("2024-03-07"));
        QCOMPARE(line.supplierName, QStringLiteral("Gulf Traders"));
        QCOMPARE(line.vatNumber, QStringLiteral("300012345600003"));
        QCOMPARE(line.paymentMethod, QStringLiteral("Cash"));
        QCOMPARE(line.item, QStringLiteral("Cola"));
        QCOMPARE(line.cost, 10.0);
        QCOMPARE(line.price, 20.0);
        QCOMPARE(line.taxRate, 15.0);
        QCOMPARE(line.image, QStringLiteral("12345.jpg"));

        // Tax is 20 × 0.15 = 3 and the line total is 23. The total text puts the given currency
        // and a space before a two-decimal figure, while the badge uses three decimals.
        QCOMPARE(PurchaseBasket::lineTax(line), 3.0);
        QCOMPARE(PurchaseBasket::lineTotal(line), 23.0);
        QCOMPARE(PurchaseBasket::totalText(QStringLiteral("SAR")), QStringLiteral("SAR 23.00"));
        QCOMPARE(PurchaseBasket::quantityBadge(), std::optional<QString>(QStringLiteral("2.000")));
    }

    void quantityEditsMoveLineStockAndSums()
    {
        const PurchaseBasket::LineSource source = filledSource();
        PurchaseBasket::handleScan(QStringLiteral("12345"), source);
        PurchaseBasket::handleScan(QStringLiteral("12345"), source);

        Sums before = Sums::now();
        // updateQuantity sets the absolute quantity and the totals move by the difference. Going
        // from 2 units to 5 is a change of 3: amount +30, with tax +34.5, and stock from 9 to 12.
        QVERIFY(PurchaseBasket::updateQuantity(0, 5.0).ok());
        compareSums(before, 30.0, 34.5, 3.0);
        QCOMPARE(stockOf(QStringLiteral("12345")), 12.0);

        before = Sums::now();
        QVERIFY(PurchaseBasket::updateQuantity(0, 1.0).ok());
        // Going from 5 to 1 is −4 units: amount −40, with tax −46, and stock back to 8.
        compareSums(before, -40.0, -46.0, -4.0);
        QCOMPARE(stockOf(QStringLiteral("12345")), 8.0);

        // 0, negatives and non-numbers change nothing.
        before = Sums::now();
        // These calls are still reported as ok; the values are ignored rather than refused, unlike
        // a bad index below.
        for (double q : {0.0, -3.0, qQNaN(), qInf()})
            QVERIFY(PurchaseBasket::updateQuantity(0, q).ok());
        compareSums(before, 0.0, 0.0, 0.0);
        QCOMPARE(appData().purchase.purchaseCartList.at(0).itemQty, 1.0);

        // The minus button stops at 1; a fraction above 1 goes below it once.
        QVERIFY(PurchaseBasket::decreaseQuantity(0).ok());
        QCOMPARE(appData().purchase.purchaseCartList.at(0).itemQty, 1.0);
        QVERIFY(PurchaseBasket::updateQuantity(0, 1.5).ok());
        QVERIFY(PurchaseBasket::decreaseQuantity(0).ok());
        QCOMPARE(appData().purchase.purchaseCartList.at(0).itemQty, 0.5);
        QVERIFY(PurchaseBasket::decreaseQuantity(0).ok());
        QCOMPARE(appData().purchase.purchaseCartList.at(0).itemQty, 0.5);
        QVERIFY(PurchaseBasket::increaseQuantity(0).ok());
        QCOMPARE(appData().purchase.purchaseCartList.at(0).itemQty, 1.5);
        // The stock follows the line's quantity: 7 plus 1.5 units is 8.5.
        QCOMPARE(stockOf(QStringLiteral("12345")), 8.5);

        // Positions out of range are refused and change nothing.
        before = Sums::now();
        // Index 1 is one past the only line. Every editing call reports failure for it, as for -1
        // and 99.
        for (int index : {-1, 1, 99}) {
            QVERIFY(!PurchaseBasket::updateQuantity(index, 2.0).ok());
            QVERIFY(!PurchaseBasket::increaseQuantity(index).ok());
            QVERIFY(!PurchaseBasket::decreaseQuantity(index).ok());
            QVERIFY(!PurchaseBasket::removeItem(index).ok());
        }
        compareSums(before, 0.0, 0.0, 0.0);
        QCOMPARE(appData().purchase.purchaseCartList.size(), 1);
    }

    void removingLinesGivesStockBackAndZeroesTheSums()
    {
        const PurchaseBasket::LineSource source = filledSource();
        QVERIFY(PurchaseBasket::removeItem(0).ok()); // an empty basket: nothing, no failure

        for (const char *code : {"555", "12345", "777", "888"})
            PurchaseBasket::handleScan(QString::fromLatin1(code), source);
        // 0.1 and 0.105 leave remainders in binary sums.
        QVERIFY(PurchaseBasket::updateQuantity(0, 3.0).ok());

        // Removing a line returns true only when that removal emptied the basket. Here three lines
        // remain, and Cola's stock returns from 8 to 7.
        const Result<bool> second = PurchaseBasket::removeItem(1);
        QVERIFY(second.ok());
        QVERIFY(!second.value());
        QCOMPARE(stockOf(QStringLiteral("12345")), 7.0);
        QStringList left;
        for (const PurchaseCartListModel &l : std::as_const(appData().purchase.purchaseCartList))
            left << l.barcode;
        QCOMPARE(left, QStringList({"555", "777", "888"}));

        // Each removal shifts later lines down, so removing index 2, then 1, then 0 takes Salt,
        // Rice and finally Tea, and only the last reports an empty basket.
        QVERIFY(!PurchaseBasket::removeItem(2).value());
        QVERIFY(!PurchaseBasket::removeItem(1).value());
        const Result<bool> last = PurchaseBasket::removeItem(0);
        QVERIFY(last.value());
        // With the basket empty the totals compare to zero, even though Tea's 3 × 0.1 and its tax
        // passed through the sums; the badge disappears rather than showing 0.000.
        QCOMPARE(appData().purchase.globalPurchaseAmount, 0.0);
        QCOMPARE(appData().purchase.globalPurchaseAmountWithTax, 0.0);
        QCOMPARE(appData().purchase.globalPurchaseQuantity, 0.0);
        QCOMPARE(PurchaseBasket::quantityBadge(), std::nullopt);
        // Salt is included: its stock of -2 went to -1 with the unit and back to -2.
        for (const ProductsModel &p : catalogue)
            QCOMPARE(stockOf(p.barcode), p.itemQty);
    }

    void clearingGivesTheStoredStockBack()
    {
        const PurchaseBasket::LineSource source = filledSource();
        // Header fields are set directly in app data so the test can see clearBasket wipe them.
        appData().purchase.purchaseDate = QStringLiteral("2024-03-07");
        appData().purchase.purchaseInvoiceNo = QStringLiteral("123");
        const QString oldId = appData().purchase.purchaseId;
        for (int i = 0; i < 3; ++i)
            PurchaseBasket::handleScan(QStringLiteral("12345"), source);
        PurchaseBasket::handleScan(QStringLiteral("888"), source);
        // Three Cola units raise 7 to 10 in memory, and Salt's single unit takes it from -2 to -1.
        QCOMPARE(stockOf(QStringLiteral("12345")), 10.0);

        // Clearing empties the lines, zeros the totals, empties every header field and the
        // supplier text, and issues a new purchase id.
        QVERIFY(PurchaseBasket::clearBasket().ok());
        const AppData &d = appData();
        QVERIFY(d.purchase.purchaseCartList.isEmpty());
        QCOMPARE(d.purchase.globalPurchaseQuantity, 0.0);
        QCOMPARE(d.purchase.globalPurchaseAmountWithTax, 0.0);
        QCOMPARE(d.purchase.purchaseDate, QString());
        QCOMPARE(d.purchase.purchaseInvoiceNo, QString());
        QCOMPARE(d.purchase.purchaseSupplierName, QString());
        QCOMPARE(d.purchase.purchaseSupplierVat, QString());
        QCOMPARE(d.purchase.supplierFieldController.text(), QString());
        // The new id is ten digits with no leading zero and differs from the one used before.
        QVERIFY(QRegularExpression(QStringLiteral("^[1-9][0-9]{9}$")).match(d.purchase.purchaseId).hasMatch());
        QVERIFY(d.purchase.purchaseId != oldId);
        for (const ProductsModel &p : catalogue)
            QCOMPARE(stockOf(p.barcode), p.itemQty);
    }

    void aClearingThatCannotReadTheProductsStillClearsTheBasket()
    {
        const PurchaseBasket::LineSource source = filledSource();
        PurchaseBasket::handleScan(QStringLiteral("12345"), source);
        // Overwrites the stored products with a record whose quantity is text rather than a
        // number, so the catalogue cannot be read back.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), QStringLiteral("[{\"item_qty\":\"x\"}]"))
                    .ok());
        const QList<ProductRef> before = appData().catalogue.products;

        // The clear reports failure, yet the basket and totals are still cleared, and the
        // in-memory catalogue list is left as it was rather than replaced.
        QVERIFY(!PurchaseBasket::clearBasket().ok());
        QVERIFY(appData().purchase.purchaseCartList.isEmpty());
        QCOMPARE(appData().purchase.globalPurchaseQuantity, 0.0);
        QVERIFY(appData().catalogue.products == before);
    }

    void aReloadedCatalogueShowsTheBasketsUnitsAgain()
    {
        const PurchaseBasket::LineSource source = filledSource();
        PurchaseBasket::handleScan(QStringLiteral("12345"), source);
        PurchaseBasket::handleScan(QStringLiteral("777"), source);
        QVERIFY(PurchaseBasket::updateQuantity(1, 4.0).ok());

        // The Products tab or the add-product form reads the stored list again.
        appData().catalogue.products = toProductRefs(catalogue);
        QCOMPARE(stockOf(QStringLiteral("12345")), 7.0);
        // reapplyIfReplaced notices that the catalogue list was swapped, adds the basket's units
        // to the new records and returns true. Called again on the same list, it finds nothing to
        // do and returns false.
        QVERIFY(PurchaseBasket::reapplyIfReplaced());
        QCOMPARE(stockOf(QStringLiteral("12345")), 8.0);
        QCOMPARE(stockOf(QStringLiteral("777")), 7.0);
        QVERIFY(!PurchaseBasket::reapplyIfReplaced());

        // The next change raises the reloaded records once, not twice.
        appData().catalogue.products = toProductRefs(catalogue);
        // A basket change on a replaced list applies the units itself. Cola's record gets its two
        // basket units once (7 to 9) and Rice its four (3 to 7), leaving nothing for a later
        // reapply.
        PurchaseBasket::handleScan(QStringLiteral("12345"), source);
        QCOMPARE(stockOf(QStringLiteral("12345")), 9.0);
        QCOMPARE(stockOf(QStringLiteral("777")), 7.0);
        QVERIFY(!PurchaseBasket::reapplyIfReplaced());
    }

    void aSupplierPickFillsTheHeaderAndATapForgetsIt()
    {
        const QString text = PurchaseBasket::chooseSupplier(
            supplier(QStringLiteral("Ali Stores"), QStringLiteral("0551"), QStringLiteral("3001")));
        // The field text joins name and contact with a spaced dash, and the name and tax number go
        // into their own app data fields.
        QCOMPARE(text, QStringLiteral("Ali Stores - 0551"));
        QCOMPARE(appData().purchase.supplierFieldController.text(), text);
        QCOMPARE(appData().purchase.purchaseSupplierName, QStringLiteral("Ali Stores"));
        QCOMPARE(appData().purchase.purchaseSupplierVat, QStringLiteral("3001"));

        QCOMPARE(PurchaseBasket::dateChosen(QDate(2024, 3, 7)), QStringLiteral("2024-03-07"));
        QCOMPARE(appData().purchase.purchaseDate, QStringLiteral("2024-03-07"));
        PurchaseBasket::invoiceEdited(QStringLiteral("INV-9"));
        QCOMPARE(PurchaseBasket::Header::fromAppData().invoiceNo, QStringLiteral("INV-9"));

        // Tapping the supplier field forgets only the supplier name; the tax number and the date
        // stay as they were.
        PurchaseBasket::supplierFieldTapped();
        QCOMPARE(appData().purchase.purchaseSupplierName, QString());
        QCOMPARE(appData().purchase.purchaseSupplierVat, QStringLiteral("3001"));
        QCOMPARE(appData().purchase.purchaseDate, QStringLiteral("2024-03-07"));
    }

    void theSearchesLookAtCodesForNumbersAndNamesOtherwise_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qsizetype>>("suppliers");
        QTest::addColumn<QStringList>("items");

        // Suppliers are reported by index into the given list, and items as refs in catalogue
        // order. Text made only of digits matches contact numbers and barcodes as substrings,
        // which is why 5 does not find Rice 5kg by name. Any other text matches names
        // case-insensitively, so 5KG finds Rice 5kg and no supplier.
        QTest::newRow("everything") << "" << QList<qsizetype>{0, 1, 2} << QStringList{"12345", "555", "777", "888"};
        QTest::newRow("a contact part") << "0551" << QList<qsizetype>{0, 2} << QStringList{};
        QTest::newRow("a code part") << "5" << QList<qsizetype>{0, 1, 2} << QStringList{"12345", "555"};
        QTest::newRow("a name in any case") << "ali" << QList<qsizetype>{0, 1} << QStringList{};
        QTest::newRow("a name with a digit") << "5KG" << QList<qsizetype>{} << QStringList{"777"};
        QTest::newRow("nothing") << "zzz" << QList<qsizetype>{} << QStringList{};
    }

    void theSearchesLookAtCodesForNumbersAndNamesOtherwise()
    {
        QFETCH(QString, text);
        QFETCH(QList<qsizetype>, suppliers);
        QFETCH(QStringList, items);

        const QList<SupplierListModel> list = {
            supplier(QStringLiteral("ALI traders"), QStringLiteral("0551000")),
            supplier(QStringLiteral("Khalid Ali"), QStringLiteral("0569000")),
            supplier(QStringLiteral("Noor"), QStringLiteral("9660551")),
        };
        // The supplier list is local to the test, while items are searched in the catalogue that
        // init loaded.
        QCOMPARE(PurchaseSearch::searchSuppliers(list, text), suppliers);
        QStringList found;
        for (const ProductRef &p : PurchaseSearch::searchItems(appData().catalogue.products, text))
            found << p->barcode;
        QCOMPARE(found, items);
    }

    void theQuantityDialogChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");

        // A quantity is valid only when it parses as a number above zero, and zero written with
        // decimals is still zero.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("zero with decimals") << "0.000" << false;
        QTest::newRow("not a number") << "abc" << false;
        QTest::newRow("whole") << "3" << true;
        QTest::newRow("decimals") << "0.5" << true;
    }

    void theQuantityDialogChecks()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(PurchaseEdits::validQuantity(text).has_value(), valid);
        QCOMPARE(PurchaseEdits::enterValidQuantity().english(), QStringLiteral("Enter a valid quantity"));
        QCOMPARE(PurchaseEdits::enterQuantity().arabic(), QStringLiteral("أدخل الكمية"));
    }
};

QTEST_GUILESS_MAIN(TestPurchaseBasket)
#include "tst_purchase_basket.moc"
