/*
 * Exercises the product catalogue end to end: the form's field checks and text formatting, and
 * adding, editing and deleting products in the stored "products" text and the in-memory lists of
 * appData. It also covers loading, sorting and searching the Products tab, stock totals, table
 * cells and edit data, and cleaning of picture file names. Each test gets a fresh temporary store
 * and default app data from init, with log lines caught in g_log through a sink; cleanup undoes
 * these. The helpers read and write the stored text directly through SharedPreferencesHelper, so
 * each test can compare what reached the store with what stayed in memory.
 */
#include "core/catalogue/number_text.h"
#include "core/catalogue/product_form.h"
#include "core/catalogue/product_ops.h"
#include "core/catalogue/product_search.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/safe_file_name.h"

#include "support/store_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace ProductCatalogue;

// Registers the field and outcome enums so they can be QTest data columns.
Q_DECLARE_METATYPE(ProductField)
Q_DECLARE_METATYPE(ProductCatalogue::Outcome)

namespace {

// Receives every debug log line while a test runs. init clears it and installs collectLine as the
// sink, so checks on the delete messages see only their own test's lines.
QStringList g_log;
void collectLine(const QString &line)
{
    g_log.append(line);
}

// Builds a plain record with tax rate 15; quantity, cost and price default to 1, 1 and 2.
ProductsModel product(const QString &barcode, const QString &item, double qty = 1.0, double cost = 1.0,
                      double price = 2.0)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = item;
    p.itemQty = qty;
    p.cost = cost;
    p.price = price;
    p.taxRate = 15.0;
    return p;
}

// Wraps plain records as shared product references, the form the catalogue lists in appData hold.
QList<ProductRef> refs(const QList<ProductsModel> &records)
{
    return toProductRefs(records);
}

QStringList barcodesOf(const QList<ProductRef> &products)
{
    QStringList out;
    for (const ProductRef &p : products)
        out << p->barcode;
    return out;
}

QStringList itemsOf(const QList<ProductRef> &products)
{
    QStringList out;
    for (const ProductRef &p : products)
        out << p->item;
    return out;
}

void store(const QList<ProductsModel> &records)
{
    // Writes the records as the stored product list in the text form the catalogue reads, failing
    // the test if the store reports an error.
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(records)).ok());
}

void storeText(const QString &text)
{
    // Writes raw text, so tests can plant empty, hand-written or unreadable lists.
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), text).ok());
}

std::optional<QString> storedText()
{
    // Returns the raw stored text, so a refused operation can be shown to leave it exactly as
    // before.
    return SharedPreferencesHelper::getString(QStringLiteral("products")).value();
}

QList<ProductsModel> stored()
{
    // Parses the stored text back into records, for checking what an operation wrote.
    return ProductsModel::listFromText(storedText()).value();
}

QStringList storedBarcodes()
{
    QStringList out;
    for (const ProductsModel &p : stored())
        out << p.barcode;
    return out;
}

// After an operation with no search in force, the filtered and drawer lists must be the same list
// as the full catalogue, not a stale one.
void verifyOneList()
{
    const AppData &d = appData();
    QVERIFY(isSameList(d.catalogue.filteredProducts, d.catalogue.products));
    QVERIFY(isSameList(d.catalogue.drawerProducts, d.catalogue.products));
}

// A form that passes every check; tests change single fields from this base.
ProductFormValues goodForm()
{
    ProductFormValues v;
    v.category = QStringLiteral("Dairy");
    v.barcode = QStringLiteral("6281007");
    v.name = QStringLiteral("Milk 1.5l");
    v.openQty = QStringLiteral("12");
    v.unitCost = QStringLiteral("4.25");
    v.unitPrice = QStringLiteral("6");
    v.taxRate = QStringLiteral("15");
    return v;
}

} // namespace

// The tests share one temporary store member, opened in init and removed in cleanup.
class TestProducts : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;

private Q_SLOTS:
    // Each test starts with an empty temporary store, default app data and an empty log whose
    // lines go to collectLine.
    void init()
    {
        QVERIFY(m_store.open());
        appData().resetToDefaults();
        g_log.clear();
        DebugLog::setSink(&collectLine);
    }

    // Detaches the log sink, drops preferences held in memory so the next test reads its own
    // store, clears any data folder override and deletes the store.
    void cleanup()
    {
        DebugLog::setSink(nullptr);
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        m_store.remove();
    }

    // ---- the form ----------------------------------------------------------

    void fieldChecks_data()
    {
        // An empty expected message means the field is accepted. Barcodes need at least 4
        // characters, letters allowed, and names need 2. Open quantity must be present and not
        // negative, with 0 and a trailing point allowed. Cost, price and tax rate must be present.
        // Reorder point, expiry and category may be empty. For the number fields the message is
        // the field's own label.
        QTest::addColumn<ProductField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty barcode") << ProductField::Barcode << ""
                                       << "Enter a valid product code";
        QTest::newRow("3-character barcode") << ProductField::Barcode << "123"
                                             << "Please enter at least 4 digits";
        QTest::newRow("4 letters pass") << ProductField::Barcode << "abcd"
                                        << "";
        QTest::newRow("20 characters pass") << ProductField::Barcode << "ABCDEFGHIJ0123456789"
                                            << "";
        QTest::newRow("1-character name") << ProductField::Name << "M"
                                          << "Please enter item name and description";
        QTest::newRow("2-character name") << ProductField::Name << "Mi"
                                          << "";
        QTest::newRow("empty open qty") << ProductField::OpenQty << ""
                                        << "Open Qty";
        QTest::newRow("negative open qty") << ProductField::OpenQty << "-1"
                                           << "Open Qty";
        QTest::newRow("open qty 0") << ProductField::OpenQty << "0"
                                    << "";
        QTest::newRow("trailing point") << ProductField::OpenQty << "5."
                                        << "";
        QTest::newRow("empty unit cost") << ProductField::UnitCost << ""
                                         << "Unit cost";
        QTest::newRow("empty unit price") << ProductField::UnitPrice << ""
                                          << "Unit price";
        QTest::newRow("empty tax rate") << ProductField::TaxRate << ""
                                        << "Tax rate";
        QTest::newRow("tax rate 0") << ProductField::TaxRate << "0"
                                    << "";
        QTest::newRow("empty reorder point") << ProductField::ReorderPoint << ""
                                             << "";
        QTest::newRow("empty expiry date") << ProductField::ExpiryDate << ""
                                           << "";
        QTest::newRow("no category") << ProductField::Category << ""
                                     << "";
    }
    void fieldChecks()
    {
        QFETCH(ProductField, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // Only the English half of the two-language message is compared here.
        QCOMPARE(ProductForm::check(field, text).english(), message);
    }

    void checkMessagesCarryBothLanguages()
    {
        // The short-barcode and empty-tax-rate messages carry Arabic text too, and the tax rate
        // failure is the field label itself.
        const LocalText shortCode = ProductForm::check(ProductField::Barcode, QStringLiteral("abc"));
        QCOMPARE(shortCode.arabic(), QStringLiteral("الرجاء إدخال 4 أرقام على الأقل"));
        const LocalText tax = ProductForm::check(ProductField::TaxRate, QString());
        QCOMPARE(tax, ProductForm::label(ProductField::TaxRate));
        QCOMPARE(tax.arabic(), QStringLiteral("معدل الضريبة"));

        // An empty form fails exactly the six required fields.
        const auto failures = ProductForm::validate(ProductFormValues{});
        // validate maps each failing field to its message, and the three optional fields never
        // appear among the keys.
        QCOMPARE(failures.keys(),
                 (QList<ProductField>{ProductField::Barcode, ProductField::Name, ProductField::OpenQty,
                                      ProductField::UnitCost, ProductField::UnitPrice, ProductField::TaxRate}));
        QVERIFY(ProductForm::validate(goodForm()).isEmpty());
    }

    void reformatOnFocusLoss_data()
    {
        QTest::addColumn<ProductField>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Quantities are padded to three decimals and money to two, and an empty field stays
        // empty. Tax rate, barcode and name are left as typed, so a name like 1.5 is not turned
        // into a number.
        QTest::newRow("open qty 12") << ProductField::OpenQty << "12"
                                     << "12.000";
        QTest::newRow("open qty 5.") << ProductField::OpenQty << "5."
                                     << "5.000";
        QTest::newRow("reorder point") << ProductField::ReorderPoint << "2.5"
                                       << "2.500";
        QTest::newRow("unit price 3") << ProductField::UnitPrice << "3"
                                      << "3.00";
        QTest::newRow("unit cost 0.5") << ProductField::UnitCost << "0.5"
                                       << "0.50";
        QTest::newRow("empty stays empty") << ProductField::UnitCost << ""
                                           << "";
        QTest::newRow("tax rate untouched") << ProductField::TaxRate << "15"
                                            << "15";
        QTest::newRow("barcode untouched") << ProductField::Barcode << "0012"
                                           << "0012";
        QTest::newRow("name untouched") << ProductField::Name << "1.5"
                                        << "1.5";
    }
    void reformatOnFocusLoss()
    {
        QFETCH(ProductField, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(ProductForm::reformatOnFocusLoss(field, typed), shown);
    }

    void fixedTextRoundsHalvesAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // 1.005 and 2.675 are held as doubles just below the half, yet still round up, so the
        // rounding does not follow the raw binary value. 0.125 and -1.5 show halves going away
        // from zero, 9.995 carries into a new digit, and -0.001 gives 0.00 with no minus sign.
        QTest::newRow("1.005") << 1.005 << 2 << "1.01";
        QTest::newRow("2.675") << 2.675 << 2 << "2.68";
        QTest::newRow("0.125") << 0.125 << 2 << "0.13";
        QTest::newRow("carry") << 9.995 << 2 << "10.00";
        QTest::newRow("negative half") << -1.5 << 0 << "-2";
        QTest::newRow("minus zero") << -0.001 << 2 << "0.00";
        QTest::newRow("padding") << 12.0 << 3 << "12.000";
        QTest::newRow("large") << 1e6 << 2 << "1000000.00";
    }
    void fixedTextRoundsHalvesAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(fixedText(value, decimals), text);
    }

    void namesAreStoredUpperCaseWithCommas_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Names are upper-cased and every point becomes a comma. Arabic letters have no case and
        // stay as they are, and applying the rule twice changes nothing.
        QTest::newRow("milk") << "Milk 1.5l"
                              << "MILK 1,5L";
        QTest::newRow("several points") << "a.b.c"
                                        << "A,B,C";
        QTest::newRow("arabic keeps its letters") << "حليب 1.5"
                                                  << "حليب 1,5";
        QTest::newRow("already stored form") << "MILK 1,5L"
                                             << "MILK 1,5L";
    }
    void namesAreStoredUpperCaseWithCommas()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(ProductForm::normaliseName(typed), stored);
    }

    void recordFromTheForm()
    {
        // The barcode keeps its typed case while the name is normalised. 3. reads as 3, an empty
        // reorder point becomes 0, no expiry gives an empty string and picked quantity starts at
        // 0.
        ProductFormValues v = goodForm();
        v.barcode = QStringLiteral("abC1");
        v.unitPrice = QStringLiteral("3.");
        const ProductsModel r = ProductForm::makeRecord(v, QStringLiteral("0190a1b2c3d4e5f6.jpg"));
        QCOMPARE(r.barcode, QStringLiteral("abC1")); // as typed
        QCOMPARE(r.item, QStringLiteral("MILK 1,5L"));
        QCOMPARE(r.category, QStringLiteral("Dairy"));
        QCOMPARE(r.image, QStringLiteral("0190a1b2c3d4e5f6.jpg"));
        QCOMPARE(r.itemQty, 12.0);
        QCOMPARE(r.pickedQty, 0.0);
        QCOMPARE(r.reorderPoint, 0.0);     // empty
        QCOMPARE(r.expiryDate, QString()); // none chosen
        QCOMPARE(r.cost, 4.25);
        QCOMPARE(r.price, 3.0);
        QCOMPARE(r.taxRate, 15.0);

        // The edit form opens with the stored texts and fixed decimals.
        const ProductFormValues back = ProductForm::valuesOf(r);
        QCOMPARE(back.openQty, QStringLiteral("12.000"));
        QCOMPARE(back.reorderPoint, QStringLiteral("0.000"));
        QCOMPARE(back.unitPrice, QStringLiteral("3.00"));
        QCOMPARE(back.taxRate, QStringLiteral("15.00"));
        QCOMPARE(back.name, QStringLiteral("MILK 1,5L"));
        QCOMPARE(ProductForm::makeRecord(back, r.image), r);

        // A barcode pasted with a byte order mark is kept as the store reads it back.
        v.barcode = QChar(0xFEFF) + QStringLiteral("1234");
        // makeRecord drops the leading U+FEFF, leaving 1234.
        QCOMPARE(ProductForm::makeRecord(v, r.image).barcode, QStringLiteral("1234"));
    }

    // ---- adding --------------------------------------------------------------

    void addingRefusesABarcodeThatExistsInAnyCase_data()
    {
        // Both the in-memory list and the stored list are searched, and the match ignores letter
        // case, so abc123 is refused against ABC123.
        QTest::addColumn<bool>("inMemory");
        QTest::addColumn<bool>("inStore");
        QTest::newRow("held in memory") << true << false;
        QTest::newRow("stored only") << false << true;
    }
    void addingRefusesABarcodeThatExistsInAnyCase()
    {
        QFETCH(bool, inMemory);
        QFETCH(bool, inStore);
        const ProductsModel existing = product(QStringLiteral("ABC123"), QStringLiteral("SOAP"));
        if (inMemory)
            appData().catalogue.products = refs({existing});
        if (inStore)
            store({existing, product(QStringLiteral("777"), QStringLiteral("TEA"))});
        // Captured so the refusal can be shown to write nothing; the sale screen's unknown barcode
        // must also survive.
        const std::optional<QString> before = storedText();
        appData().sale.unknownBarcode = QStringLiteral("abc123");

        const OpResult r = addProduct(product(QStringLiteral("abc123"), QStringLiteral("OTHER")));
        QCOMPARE(r.outcome, Outcome::DuplicateBarcode);
        QCOMPARE(r.message().english(), QStringLiteral("BARCODE IS EXIST"));
        QCOMPARE(r.message().arabic(), QStringLiteral("الباركود موجود"));
        QCOMPARE(storedText(), before);
        QCOMPARE(appData().sale.unknownBarcode, QStringLiteral("abc123"));
    }

    void addingAppendsToTheStoredListAndSharesIt_data()
    {
        QTest::addColumn<QString>("storedBefore"); // "-" for an absent key
        // An absent key, empty text and an empty JSON array are all treated as an empty list that
        // the new product is appended to.
        QTest::newRow("nothing stored") << "-";
        QTest::newRow("empty text") << "";
        QTest::newRow("empty list after deleting all") << "[]";
    }
    void addingAppendsToTheStoredListAndSharesIt()
    {
        QFETCH(QString, storedBefore);
        if (storedBefore != QLatin1String("-"))
            storeText(storedBefore);
        // A successful add then clears the unknown barcode the sale screen was holding.
        appData().sale.unknownBarcode = QStringLiteral("6281007");

        QVERIFY(addProduct(product(QStringLiteral("6281007"), QStringLiteral("MILK"))).ok());
        QCOMPARE(storedBarcodes(), QStringList{QStringLiteral("6281007")});
        QCOMPARE(barcodesOf(appData().catalogue.products), QStringList{QStringLiteral("6281007")});
        QVERIFY(appData().sale.unknownBarcode.isEmpty());
        verifyOneList();
    }

    void addingSortsByNameAndNeverWritesStockMovedInMemory()
    {
        // The add starts from the stored list, not memory. The stored banana quantity 5 wins over
        // the 3 held in memory. The new list is sorted by name and written, and memory and the
        // emptied search list are replaced by it.
        store({product(QStringLiteral("2000"), QStringLiteral("BANANA"), 5.0)});
        // A basket took 2 of the bananas in memory only.
        appData().catalogue.products = refs({product(QStringLiteral("2000"), QStringLiteral("BANANA"), 3.0)});
        appData().catalogue.filteredProducts = refs({}); // a search was in force

        QVERIFY(addProduct(product(QStringLiteral("1000"), QStringLiteral("APPLE"))).ok());
        QCOMPARE(itemsOf(appData().catalogue.products),
                 (QStringList{QStringLiteral("APPLE"), QStringLiteral("BANANA")}));
        QCOMPARE(stored().at(0).item, QStringLiteral("APPLE"));
        QCOMPARE(stored().at(1).itemQty, 5.0);
        QCOMPARE(appData().catalogue.products.at(1)->itemQty, 5.0); // memory now mirrors the store
        verifyOneList();
    }

    void aFailedWriteChangesNothing()
    {
        store({product(QStringLiteral("2000"), QStringLiteral("BANANA"))});
        appData().catalogue.products = refs({product(QStringLiteral("2000"), QStringLiteral("BANANA"))});
        const QList<ProductRef> before = appData().catalogue.products;
        appData().sale.unknownBarcode = QStringLiteral("1000");

        // A file-size limit makes the store write fail, for root as well.
        struct rlimit old {};
        // Passing the limit raises SIGXFSZ, which by default ends the process, so it is ignored.
        // The limit and handler are put back straight after the call, before any check writes test
        // output.
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        // A 64-byte limit leaves no room to rewrite the list, so the add's write fails.
        small.rlim_cur = 64;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        const OpResult r = addProduct(product(QStringLiteral("1000"), QStringLiteral("APPLE")));
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        // On failure the store, the memory list and the unknown barcode all keep their old values.
        QCOMPARE(r.outcome, Outcome::WriteFailed);
        QVERIFY(!r.message().isEmpty());
        QCOMPARE(storedBarcodes(), QStringList{QStringLiteral("2000")});
        QVERIFY(isSameList(appData().catalogue.products, before));
        QCOMPARE(appData().sale.unknownBarcode, QStringLiteral("1000"));
    }

    // ---- editing -------------------------------------------------------------

    void editing_data()
    {
        // Each row opens a product by its old barcode and name and saves it with a new barcode and
        // name. Finding the product compares the barcode with case but the name without, so milk
        // finds MILK while ABC1 does not find abc1. The new barcode may differ from its own old
        // one only in case, but may not be another product's.
        QTest::addColumn<QString>("openedBarcode");
        QTest::addColumn<QString>("openedItem");
        QTest::addColumn<QString>("newBarcode");
        QTest::addColumn<QString>("newItem");
        QTest::addColumn<ProductCatalogue::Outcome>("outcome");
        QTest::addColumn<QStringList>("storedAfter"); // barcode:item of every stored product, in order

        // The stored list expected after any refused edit.
        const QStringList untouched{"abc1:MILK", "5000:TEA"};
        QTest::newRow("new barcode") << "abc1"
                                     << "MILK"
                                     << "9999"
                                     << "MILK" << Outcome::Done << QStringList{"9999:MILK", "5000:TEA"};
        QTest::newRow("own barcode in other letters")
            << "abc1"
            << "MILK"
            << "ABC1"
            << "MILK" << Outcome::Done << QStringList{"ABC1:MILK", "5000:TEA"};
        QTest::newRow("another product's barcode") << "abc1"
                                                   << "MILK"
                                                   << "5000"
                                                   << "MILK 1L" << Outcome::DuplicateBarcode << untouched;
        QTest::newRow("found by the name it had, any case")
            << "abc1"
            << "milk"
            << "abc1"
            << "MILK 1,5L" << Outcome::Done << QStringList{"abc1:MILK 1,5L", "5000:TEA"};
        QTest::newRow("barcode case counts when finding") << "ABC1"
                                                          << "MILK"
                                                          << "ABC1"
                                                          << "MILK" << Outcome::NotFound << untouched;
        QTest::newRow("name must match") << "abc1"
                                         << "TEA"
                                         << "abc1"
                                         << "TEA" << Outcome::NotFound << untouched;
    }
    void editing()
    {
        QFETCH(QString, openedBarcode);
        QFETCH(QString, openedItem);
        QFETCH(QString, newBarcode);
        QFETCH(QString, newItem);
        QFETCH(ProductCatalogue::Outcome, outcome);
        QFETCH(QStringList, storedAfter);

        // The saved record carries quantity 7, cost 1.5, price 2.5 and a category, so a success
        // can be checked to have replaced the whole record.
        store({product(QStringLiteral("abc1"), QStringLiteral("MILK")),
               product(QStringLiteral("5000"), QStringLiteral("TEA"))});
        ProductsModel changed = product(newBarcode, newItem, 7.0, 1.5, 2.5);
        changed.category = QStringLiteral("Dairy");
        const OpResult r = editProduct({openedBarcode, openedItem}, changed);
        QCOMPARE(r.outcome, outcome);

        QStringList after;
        for (const ProductsModel &p : stored())
            after << p.barcode + QLatin1Char(':') + p.item;
        after.sort(); // stored sorted by name; compare as sets
        storedAfter.sort();
        QCOMPARE(after, storedAfter);
        if (r.ok()) {
            const QList<ProductsModel> now = stored();
            const auto it =
                std::find_if(now.begin(), now.end(), [&](const ProductsModel &p) { return p.barcode == newBarcode; });
            QVERIFY(it != now.end());
            QCOMPARE(it->price, 2.5);
            QCOMPARE(it->itemQty, 7.0);
            QCOMPARE(it->category, QStringLiteral("Dairy"));
            verifyOneList();
        } else {
            // Memory starts empty here, and a refused edit must not fill it.
            QVERIFY(appData().catalogue.products.isEmpty()); // memory untouched
        }
    }

    void editingAMissingListIsAnError_data()
    {
        // None of these holds the product, so each gives NotFound with the fixed English message
        // and writes nothing.
        QTest::addColumn<QString>("storedBefore");
        QTest::newRow("absent") << "-";
        QTest::newRow("empty text") << "";
        QTest::newRow("empty list") << "[]";
    }
    void editingAMissingListIsAnError()
    {
        QFETCH(QString, storedBefore);
        if (storedBefore != QLatin1String("-"))
            storeText(storedBefore);
        const std::optional<QString> before = storedText();
        const OpResult r = editProduct({QStringLiteral("abc1"), QStringLiteral("MILK")},
                                       product(QStringLiteral("abc1"), QStringLiteral("MILK")));
        QCOMPARE(r.outcome, Outcome::NotFound);
        QCOMPARE(r.message().english(), QStringLiteral("PRODUCT NOT FOUND"));
        QCOMPARE(storedText(), before);
    }

    // ---- deleting ------------------------------------------------------------

    void deletingReReadsTheStoredList()
    {
        // Memory is loaded from the first store, then a second store adds CHERRY. Deleting must
        // work from the stored list, so CHERRY survives.
        store({product(QStringLiteral("1000"), QStringLiteral("APPLE")),
               product(QStringLiteral("2000"), QStringLiteral("BANANA"))});
        // Memory was loaded before another screen stored a third product.
        appData().catalogue.products = refs({product(QStringLiteral("1000"), QStringLiteral("APPLE"))});
        store({product(QStringLiteral("1000"), QStringLiteral("APPLE")),
               product(QStringLiteral("2000"), QStringLiteral("BANANA")),
               product(QStringLiteral("3000"), QStringLiteral("CHERRY"))});

        // The key's name apple matches the stored APPLE without case, and the log lines name the
        // stored item and barcode.
        QVERIFY(deleteProduct({QStringLiteral("1000"), QStringLiteral("apple")}).ok());
        QCOMPARE(storedBarcodes(), (QStringList{QStringLiteral("2000"), QStringLiteral("3000")}));
        QCOMPARE(barcodesOf(appData().catalogue.products),
                 (QStringList{QStringLiteral("2000"), QStringLiteral("3000")}));
        verifyOneList();
        QVERIFY(g_log.contains(QStringLiteral("Deleted product APPLE")));
        QVERIFY(g_log.contains(QStringLiteral("Deleted barcode 1000")));
    }

    void deletingTheLastProductStoresAnEmptyList()
    {
        // Deleting the only product writes an empty JSON array rather than removing the key, and
        // the totals then count zero products.
        store({product(QStringLiteral("1000"), QStringLiteral("APPLE"))});
        QVERIFY(deleteProduct({QStringLiteral("1000"), QStringLiteral("APPLE")}).ok());
        QCOMPARE(storedText(), std::optional<QString>(QStringLiteral("[]")));
        QVERIFY(appData().catalogue.products.isEmpty());
        QCOMPARE(calculateTotals(appData().catalogue.products).products, 0);
    }

    void deletingWhatIsNotThere_data()
    {
        // The last row is a readable hand-written record with only barcode and item. It still
        // gives NotFound because deleting compares barcodes with case.
        QTest::addColumn<QString>("storedBefore");
        QTest::addColumn<QString>("barcode");
        QTest::newRow("absent key") << "-"
                                    << "1000";
        QTest::newRow("empty text") << ""
                                    << "1000";
        QTest::newRow("barcode in other letters") << "[{\"barcode\":\"abc1\",\"item\":\"APPLE\"}]"
                                                  << "ABC1";
    }
    void deletingWhatIsNotThere()
    {
        QFETCH(QString, storedBefore);
        QFETCH(QString, barcode);
        if (storedBefore != QLatin1String("-"))
            storeText(storedBefore);
        const std::optional<QString> before = storedText();
        QCOMPARE(deleteProduct({barcode, QStringLiteral("APPLE")}).outcome, Outcome::NotFound);
        QCOMPARE(storedText(), before);
    }

    // ---- an unreadable list is never overwritten ----------------------------

    void unreadableListIsRefused_data()
    {
        // Four texts that cannot be read as a product list: not JSON, an object instead of an
        // array, a numeric barcode, and a quantity given as a string. Crossed with three
        // operations they make twelve rows, named like add, text 0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("operation"); // 0 add, 1 edit, 2 delete
        const QStringList texts{QStringLiteral("not json"), QStringLiteral("{}"),
                                QStringLiteral("[{\"barcode\":1000,\"item\":\"APPLE\"}]"),
                                QStringLiteral("[{\"barcode\":\"1000\",\"item\":\"APPLE\",\"item_qty\":\"2\"}]")};
        const char *ops[] = {"add", "edit", "delete"};
        for (int op = 0; op < 3; ++op) {
            for (int t = 0; t < texts.size(); ++t)
                QTest::addRow("%s, text %d", ops[op], t) << texts.at(t) << op;
        }
    }
    void unreadableListIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(int, operation);
        storeText(text);
        // Memory holds APPLE, so each operation would have something to act on if it went past the
        // unreadable store.
        appData().catalogue.products = refs({product(QStringLiteral("1000"), QStringLiteral("APPLE"))});
        const QList<ProductRef> before = appData().catalogue.products;

        const ProductKey key{QStringLiteral("1000"), QStringLiteral("APPLE")};
        OpResult r;
        if (operation == 0)
            r = addProduct(product(QStringLiteral("2000"), QStringLiteral("BANANA")));
        else if (operation == 1)
            r = editProduct(key, product(QStringLiteral("1000"), QStringLiteral("APPLE"), 9.0));
        else
            r = deleteProduct(key);

        // Every operation must stop at reading: the stored text stays exactly as planted and
        // memory keeps the same list.
        QCOMPARE(r.outcome, Outcome::Unreadable);
        QVERIFY(!r.message().english().isEmpty());
        QCOMPARE(storedText(), std::optional<QString>(text));
        QVERIFY(isSameList(appData().catalogue.products, before));
    }

    // ---- the Products tab ---------------------------------------------------

    void loadingTheTab()
    {
        // loadProducts gives false with nothing stored, an error for [1,2], and true for a
        // readable list. Only the last replaces memory, sorted by name, and sets productsReloaded.
        appData().catalogue.products = refs({product(QStringLiteral("1000"), QStringLiteral("APPLE"), 3.0)});
        const QList<ProductRef> before = appData().catalogue.products;

        // Nothing stored: lists as they were, not reloaded.
        QCOMPARE(loadProducts().value(), false);
        QVERIFY(isSameList(appData().catalogue.products, before));
        QVERIFY(!appData().sale.productsReloaded);

        storeText(QStringLiteral("[1,2]"));
        QVERIFY(!loadProducts().ok());
        QVERIFY(isSameList(appData().catalogue.products, before));
        QVERIFY(!appData().sale.productsReloaded);

        // A readable list replaces memory (and the stock a basket moved there).
        store({product(QStringLiteral("2000"), QStringLiteral("banana")),
               product(QStringLiteral("1000"), QStringLiteral("APPLE"), 5.0)});
        QCOMPARE(loadProducts().value(), true);
        QCOMPARE(itemsOf(appData().catalogue.products),
                 (QStringList{QStringLiteral("APPLE"), QStringLiteral("banana")}));
        QCOMPARE(appData().catalogue.products.at(0)->itemQty, 5.0);
        QVERIFY(appData().sale.productsReloaded);
        verifyOneList();
    }

    void sortingByTheFourHeaders_data()
    {
        // Traced with apple/9, APPLE/10 and Banana/1. By name, APPLE < Banana < apple. By barcode
        // as text, 1 < 10 < 9. By category, Banana with none comes first, then B, then a. By
        // expiry, apple with no date comes first, then 2024-12-31, then 2025-01-01.
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("order"); // barcodes
        // Character codes: capitals before small letters, digits as text, "" first.
        QTest::newRow("ITEM & DESCRIPTION") << 0 << QStringList{"10", "1", "9"};
        QTest::newRow("CODE") << 1 << QStringList{"1", "10", "9"};
        QTest::newRow("CATEGORY") << 2 << QStringList{"1", "9", "10"};
        QTest::newRow("EXPIRY") << 3 << QStringList{"9", "1", "10"};
    }
    void sortingByTheFourHeaders()
    {
        QFETCH(int, column);
        QFETCH(QStringList, order);
        ProductsModel a = product(QStringLiteral("9"), QStringLiteral("apple"));
        a.category = QStringLiteral("B");
        ProductsModel b = product(QStringLiteral("10"), QStringLiteral("APPLE"));
        b.category = QStringLiteral("a");
        b.expiryDate = QStringLiteral("2025-01-01");
        ProductsModel c = product(QStringLiteral("1"), QStringLiteral("Banana"));
        c.expiryDate = QStringLiteral("2024-12-31");
        shareCatalogue(refs({a, b, c}));

        // Sorting sets a fixed order per column rather than toggling direction.
        const std::optional<SortKey> key = sortKeyOfColumn(column);
        QVERIFY(key.has_value());
        sortCatalogue(*key);
        QCOMPARE(barcodesOf(appData().catalogue.products), order);
        sortCatalogue(*key); // a second tap gives the same order
        QCOMPARE(barcodesOf(appData().catalogue.products), order);
        verifyOneList();
    }

    void sortingWithASearchInForce()
    {
        // Only the first four columns can be sorted; the remaining columns give no key.
        for (int column = 4; column < columnCount; ++column)
            QVERIFY(!sortKeyOfColumn(column).has_value());

        shareCatalogue(
            refs({product(QStringLiteral("3"), QStringLiteral("C")), product(QStringLiteral("1"), QStringLiteral("A")),
                  product(QStringLiteral("2"), QStringLiteral("B"))}));
        AppData &d = appData();
        // With a search in force, the filtered and drawer lists are re-sorted by the same key but
        // keep only their own members, and they hold the same shared records as the full list.
        d.catalogue.filteredProducts = {d.catalogue.products.at(2), d.catalogue.products.at(0)}; // C, A shown
        d.catalogue.drawerProducts = {d.catalogue.products.at(1)};
        sortCatalogue(SortKey::Barcode);
        QCOMPARE(barcodesOf(d.catalogue.products), (QStringList{"1", "2", "3"}));
        QCOMPARE(barcodesOf(d.catalogue.filteredProducts), (QStringList{"1", "3"}));
        QVERIFY(!isSameList(d.catalogue.filteredProducts, d.catalogue.products));
        QCOMPARE(barcodesOf(d.catalogue.drawerProducts), QStringList{"2"});
        // Still the same records, not copies.
        QCOMPARE(d.catalogue.filteredProducts.at(0).get(), d.catalogue.products.at(0).get());
    }

    void searchOverNameBarcodeAndCategory_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found"); // barcodes, in list order
        // Search matches name, barcode and category without case, but never the picture name. Each
        // product appears once, in list order, however many of its fields match.
        QTest::newRow("abc in any field") << "abc" << QStringList{"1", "x9ABC0", "3"};
        QTest::newRow("capitals find small letters") << "SOAP" << QStringList{"1"};
        QTest::newRow("empty text shows all") << "" << QStringList{"1", "x9ABC0", "3", "4"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        QTest::newRow("several keys of one product match once") << "a" << QStringList{"1", "x9ABC0", "3", "4"};
        // A text running from the end of the name into the barcode, with a control character
        // between, finds nothing.
        QTest::newRow("no match across two keys") << QStringLiteral("soap\u00011") << QStringList{};
    }
    void searchOverNameBarcodeAndCategory()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        ProductsModel byName = product(QStringLiteral("1"), QStringLiteral("ABC SOAP"));
        ProductsModel byCode = product(QStringLiteral("x9ABC0"), QStringLiteral("TEA"));
        byCode.image = QStringLiteral("abc.jpg"); // the picture name is not searched
        ProductsModel byCategory = product(QStringLiteral("3"), QStringLiteral("RICE"));
        byCategory.category = QStringLiteral("Abc");
        ProductsModel other = product(QStringLiteral("4"), QStringLiteral("SALT"));
        other.image = QStringLiteral("abc.jpg");

        const ProductSearchIndex index(refs({byName, byCode, byCategory, other}));
        QCOMPARE(barcodesOf(index.search(text)), found);
    }

    void cancelIconFilter()
    {
        ProductsModel byName = product(QStringLiteral("1"), QStringLiteral("Tab Cleaner"));
        ProductsModel capitalCode = product(QStringLiteral("xABy"), QStringLiteral("SALT"));
        ProductsModel smallCode = product(QStringLiteral("xaby"), QStringLiteral("SUGAR"));
        ProductsModel byCategory = product(QStringLiteral("2"), QStringLiteral("RICE"));
        byCategory.category = QStringLiteral("AB");
        const QList<ProductRef> list = refs({byName, capitalCode, smallCode, byCategory});
        const ProductSearchIndex index(list);
        // cancelFilter matches the name without case (Tab Cleaner) and the barcode with case (xABy
        // but not xaby), and ignores the category, whereas search finds all four. isBuiltFrom is
        // true only for the list the index was made from.
        QCOMPARE(barcodesOf(index.cancelFilter(QStringLiteral("AB"))), (QStringList{"1", "xABy"}));
        QCOMPARE(index.search(QStringLiteral("AB")).size(), 4);
        QVERIFY(index.isBuiltFrom(list));
        QVERIFY(!index.isBuiltFrom(refs({byName})));
    }

    void stockTotals_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("price");
        // The first product varies at cost 4 and price 6, and the second always adds 1 and 3.
        // Stock below one unit adds nothing, while 2.5 units add 2.5 × 4 = 10 and 2.5 × 6 = 15.
        // Estimated profit is the price total minus the cost total.
        QTest::newRow("half a unit counts as nothing") << 0.5 << 0.0 << 0.0;
        QTest::newRow("none left") << 0.0 << 0.0 << 0.0;
        QTest::newRow("sold below zero") << -2.0 << 0.0 << 0.0;
        QTest::newRow("one unit") << 1.0 << 4.0 << 6.0;
        QTest::newRow("several") << 2.5 << 10.0 << 15.0;
    }
    void stockTotals()
    {
        QFETCH(double, qty);
        QFETCH(double, cost);
        QFETCH(double, price);
        const QList<ProductRef> list = refs({product(QStringLiteral("1"), QStringLiteral("A"), qty, 4.0, 6.0),
                                             product(QStringLiteral("2"), QStringLiteral("B"), 1.0, 1.0, 3.0)});
        const StockTotals t = calculateTotals(list);
        QCOMPARE(t.products, 2); // every product, whatever its stock
        QCOMPARE(t.stockCostTotal, cost + 1.0);
        QCOMPARE(t.stockPriceTotal, price + 3.0);
        QCOMPARE(t.estimatedProfit, price + 3.0 - cost - 1.0);
    }

    void tableCellsAndEditData()
    {
        ProductsModel p = product(QStringLiteral("6281007"), QStringLiteral("MILK"), 12.5, 4.25, 2.5);
        p.category = QStringLiteral("Dairy");
        p.expiryDate = QStringLiteral("2025-12-31");
        p.image = QStringLiteral("0190a1b2c3d4e5f6.jpg");
        // Nine cells: name, barcode, category, expiry, quantity to three decimals, price, cost,
        // tax rate, and the tax on the price, 2.5 × 15% = 0.375 shown as 0.38.
        const QStringList cells{"MILK", "6281007", "Dairy", "2025-12-31", "12.500", "2.50", "4.25", "15.00", "0.38"};
        for (int c = 0; c < columnCount; ++c)
            QCOMPARE(cellText(p, c), cells.at(c));

        // The edit data holds eleven entries, including the row index 3 but no picked quantity. It
        // still turns back into an equal record and its lookup key.
        const QVariantMap data = editData(3, p);
        QCOMPARE(data.value(QStringLiteral("index")).toInt(), 3);
        QVERIFY(!data.contains(QStringLiteral("picked_qty")));
        QCOMPARE(data.size(), 11);
        QCOMPARE(recordOfEditData(data), p);
        QCOMPARE(keyOfEditData(data).barcode, QStringLiteral("6281007"));
        QCOMPARE(keyOfEditData(data).item, QStringLiteral("MILK"));
    }

    void pictureNamesFromDataCannotLeaveTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // Separators, reserved and control characters are removed, and the dot rows show runs of
        // dots going too, while a lone extension dot stays. A name made only of these gives an
        // empty string.
        QTest::newRow("a stored name") << "0190a1b2c3d4e5f6.jpg"
                                       << "0190a1b2c3d4e5f6.jpg";
        QTest::newRow("climbing out") << "../../etc/passwd"
                                      << "etcpasswd";
        QTest::newRow("reserved characters") << "a\\b:c*?\"<>|.jpg"
                                             << "abc.jpg";
        QTest::newRow("control characters") << QStringLiteral("x\n\ty\x01.jpg") << "xy.jpg";
        QTest::newRow("dots that join after removal") << "....jpg"
                                                      << "jpg";
        QTest::newRow("nothing left") << "/.."
                                      << "";
    }
    void pictureNamesFromDataCannotLeaveTheirFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(safeFileName(name), safe);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestProducts)
#include "tst_products.moc"
