/*
 * Qt Test cases that check how the start-up loaders fill the shared app data from stored
 * preference keys, and how the printer lookup restores the receipt and kitchen printer choices.
 * Every case runs against a fresh temporary data folder, an emptied preference cache, defaulted
 * app data and printer globals, and a log sink that appends into a shared list. The sequence is
 * the same throughout: keys are written through the preferences helper, a loader or lookup runs,
 * and the results are compared. Those results are the in-memory lists, the printer globals, the
 * returned status and the collected log lines. Cleanup removes the sink and the overrides before
 * the temporary folder goes.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/settings/printer_lookup.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/home_loaders.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/debug_log.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Log lines captured by collectLine while a case runs. init clears the list, so each case sees
// only its own output.
QStringList g_lines;

// Sink handed to DebugLog in init. It appends every line, so the kitchen lookup's logging can be
// compared exactly.
void collectLine(const QString &line)
{
    g_lines.append(line);
}

// Builds one available PrinterInfo per name, in the given order, so a list position in an
// expectation equals that name's index in the name list.
QList<PrinterInfo> printersNamed(const QStringList &names)
{
    QList<PrinterInfo> printers;
    for (const QString &name : names) {
        PrinterInfo p;
        p.name = name;
        p.isAvailable = true;
        printers.append(p);
    }
    return printers;
}

// Reduces records to their names, so whole lists can be compared whatever their other fields hold.
QStringList namesOf(const QList<CustomerListModel> &records)
{
    QStringList names;
    for (const auto &r : records)
        names << r.name;
    return names;
}

QStringList namesOf(const QList<SupplierListModel> &records)
{
    QStringList names;
    for (const auto &r : records)
        names << r.name;
    return names;
}

// Lists in memory that a loader must not touch when it has nothing to load.
void fillSentinels()
{
    // Gives each list a recognisable value: one product with barcode 111, category 7 named Kept,
    // one customer and one supplier. The filtered and drawer views are left empty, so a loader
    // that rebuilt them would be noticed.
    AppData &d = appData();
    ProductsModel p;
    p.barcode = QStringLiteral("111");
    d.catalogue.products = toProductRefs({p});
    d.catalogue.filteredProducts = d.catalogue.products;
    d.catalogue.drawerProducts = {};
    ProductCategoryModel c;
    c.categoryCode = 7;
    c.categoryName = QStringLiteral("Kept");
    d.catalogue.categories = {c};
    CustomerListModel customer;
    customer.name = QStringLiteral("Kept customer");
    d.lists.customers = {customer};
    d.lists.filteredCustomers = {};
    SupplierListModel supplier;
    supplier.name = QStringLiteral("Kept supplier");
    d.lists.suppliers = {supplier};
    d.lists.filteredSuppliers = {};
}

// Checks every value fillSentinels set, including that the empty views stayed empty. A loader that
// replaced or cleared any list makes one of these checks fail.
void verifySentinels()
{
    const AppData &d = appData();
    QCOMPARE(d.catalogue.products.size(), 1);
    QCOMPARE(d.catalogue.products.first()->barcode, QStringLiteral("111"));
    QCOMPARE(d.catalogue.filteredProducts.size(), 1);
    QVERIFY(d.catalogue.drawerProducts.isEmpty());
    QCOMPARE(d.catalogue.categories.size(), 1);
    QCOMPARE(d.catalogue.categories.first().categoryName, QStringLiteral("Kept"));
    QCOMPARE(namesOf(d.lists.customers), QStringList{QStringLiteral("Kept customer")});
    QVERIFY(d.lists.filteredCustomers.isEmpty());
    QCOMPARE(namesOf(d.lists.suppliers), QStringList{QStringLiteral("Kept supplier")});
    QVERIFY(d.lists.filteredSuppliers.isEmpty());
}

// The four preference keys the list loaders read. The parameterised case writes the same value
// under each of them.
const QStringList listKeys = {QStringLiteral("products"), QStringLiteral("categories"), QStringLiteral("customers"),
                              QStringLiteral("suppliers")};

} // namespace

// Each private slot is a test case, and each _data slot supplies rows for the case of the same
// name. init and cleanup run around every case.
class TestHomeStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void loadersSortAndShareTheirLists();
    void nothingToLoadLeavesListsAlone_data();
    void nothingToLoadLeavesListsAlone();
    void loadersRunOnAfterAFailure();
    void listsDecodedAheadServeOnlyTheTextTheyCameFrom_data();
    void listsDecodedAheadServeOnlyTheTextTheyCameFrom();
    void currencyFollowsTheCountryCode_data();
    void currencyFollowsTheCountryCode();

    void receiptPrinterFoundByName_data();
    void receiptPrinterFoundByName();
    void kitchenPrinterFoundByName_data();
    void kitchenPrinterFoundByName();
    void aKitchenListingAfterTheLookupStillFindsThePrinter();
    void unreadablePrinterKeysChangeOnlyWhatTheyCannotSay();
    void unreadableStoreChangesNothing();

private:
    // Temporary folder that serves as the data folder for one case. It is deleted when cleanup
    // resets the pointer.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Points storage at the fresh folder and drops any preferences already loaded. Without this, keys
// written by an earlier case could still be seen.
void TestHomeStart::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    AppPaths::setDataFolderOverride(m_dir->path());
    SharedPreferencesHelper::discardLoaded();
    appData().resetToDefaults();
    globalPrinters().resetToDefaults();
    g_lines.clear();
    // Routes log output into g_lines for the kitchen printer log checks.
    DebugLog::setSink(&collectLine);
}

// Undoes init: the sink is detached, the loaded store is dropped and the folder override is
// cleared, all before the temporary folder is removed.
void TestHomeStart::cleanup()
{
    DebugLog::setSink(nullptr);
    SharedPreferencesHelper::discardLoaded();
    AppPaths::setDataFolderOverride(QString());
    m_dir.reset();
}

// Writes all four keys and runs loadAll once, then checks each list's order. Products keep their
// stored order, categories are sorted by numeric code, and customers and suppliers are sorted by
// name in code-unit order.
void TestHomeStart::loadersSortAndShareTheirLists()
{
    // Zeta is stored first with item_qty 3.0. An unsorted product list therefore stays visible,
    // and the decoding of the quantity field is checked too.
    QVERIFY(SharedPreferencesHelper::setString(
        QStringLiteral("products"),
        QStringLiteral(R"([{"barcode":"2","item":"Zeta","item_qty":3.0},{"barcode":"1","item":"Alpha"}])")));
    // 10 after 9: the codes are numbers, not texts.
    QVERIFY(SharedPreferencesHelper::setString(
        QStringLiteral("categories"),
        QStringLiteral(R"([{"category_code":10,"category_name":"Ten"},{"category_code":9,"category_name":"Nine"},)"
                       R"({"category_code":1,"category_name":"One"}])")));
    // Code-unit order: the empty name first, capitals before small letters,
    // digits as characters, letters beyond ASCII last.
    QVERIFY(SharedPreferencesHelper::setString(
        QStringLiteral("customers"),
        QStringLiteral(
            R"([{"name":"bob"},{"name":"Émile"},{"name":"Zed"},{"name":""},{"name":"10 Co"},{"name":"9 Co"}])")));
    // The two suppliers differ only in case. Capital B (0x42) sorts before small b (0x62), so Beta
    // comes first although it is stored second.
    QVERIFY(SharedPreferencesHelper::setString(
        QStringLiteral("suppliers"),
        QStringLiteral(R"([{"supplier_id":"b","name":"beta"},{"supplier_id":"a","name":"Beta"}])")));

    // loadAll returns a Status that tests true here because every key is readable.
    QVERIFY(HomeLoaders::loadAll());

    const AppData &d = appData();
    // Products keep their stored order; the three views share the records.
    QCOMPARE(d.catalogue.products.size(), 2);
    // Zeta stays first although Alpha would sort before it, which shows that products are not
    // sorted.
    QCOMPARE(d.catalogue.products.at(0)->item, QStringLiteral("Zeta"));
    QCOMPARE(d.catalogue.products.at(0)->itemQty, 3.0);
    QCOMPARE(d.catalogue.filteredProducts, d.catalogue.products);
    QCOMPARE(d.catalogue.drawerProducts, d.catalogue.products);
    // d is a const reference, yet the record stays writable through the ref. Reading the changed
    // quantity back through drawerProducts proves the views hold the same records rather than
    // copies.
    d.catalogue.products.at(0)->itemQty = 1.0;
    QCOMPARE(d.catalogue.drawerProducts.at(0)->itemQty, 1.0);

    QList<qint64> codes;
    for (const auto &c : d.catalogue.categories)
        codes << c.categoryCode;
    // Stored as 10, 9, 1. A text sort would give 1, 10, 9, so this order shows the comparison is
    // numeric.
    QCOMPARE(codes, (QList<qint64>{1, 9, 10}));

    // Expected order: the empty name first, then 10 Co before 9 Co because '1' (0x31) precedes '9'
    // (0x39). Capitals come before small letters, and É (U+00C9) comes after all ASCII.
    const QStringList customers{QString(),
                                QStringLiteral("10 Co"),
                                QStringLiteral("9 Co"),
                                QStringLiteral("Zed"),
                                QStringLiteral("bob"),
                                QStringLiteral("Émile")};
    QCOMPARE(namesOf(d.lists.customers), customers);
    // After a load, the filtered views are full copies of the sorted lists.
    QCOMPARE(d.lists.filteredCustomers, d.lists.customers);
    QCOMPARE(namesOf(d.lists.suppliers), (QStringList{QStringLiteral("Beta"), QStringLiteral("beta")}));
    QCOMPARE(d.lists.filteredSuppliers, d.lists.suppliers);
}

// Rows say what is stored under all four keys: nothing, an empty string, malformed or mistyped
// JSON, or an integer instead of text. The fails column tells whether every loader must report
// failure. In every row the sentinel lists must survive.
void TestHomeStart::nothingToLoadLeavesListsAlone_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asNumber");
    QTest::addColumn<bool>("fails");

    // An absent key and an empty text both count as nothing to load, and both succeed.
    QTest::newRow("absent") << false << QString() << false << false;
    QTest::newRow("empty text") << true << QString() << false << false;
    QTest::newRow("not JSON") << true << QStringLiteral("[{\"name\":") << false << true;
    QTest::newRow("not a list") << true << QStringLiteral("{\"name\":\"x\"}") << false << true;
    QTest::newRow("element not an object") << true << QStringLiteral("[{},3]") << false << true;
    // Every record type refuses a number where a text belongs.
    QTest::newRow("field of the wrong kind")
        << true << QStringLiteral(R"([{"barcode":1,"name":1,"category_code":"x","category_name":1}])") << false << true;
    // The text column is unused in this row. asNumber makes the case store the integer 5 under
    // each key, and the loaders must fail rather than read it as a list.
    QTest::newRow("key holds a number") << true << QString() << true << true;
}

// Runs each loader on its own rather than through loadAll, so one loader's failure cannot hide
// another's result.
void TestHomeStart::nothingToLoadLeavesListsAlone()
{
    QFETCH(bool, present);
    QFETCH(QString, text);
    QFETCH(bool, asNumber);
    QFETCH(bool, fails);

    // asNumber takes precedence over present. A row with both false writes nothing and leaves the
    // keys absent.
    for (const QString &key : listKeys) {
        if (asNumber)
            QVERIFY(SharedPreferencesHelper::setInt(key, 5));
        else if (present)
            QVERIFY(SharedPreferencesHelper::setString(key, text));
    }
    // Snapshot of the store file's bytes before loading. An absent file reads as an empty array,
    // so the absent row compares empty with empty.
    const QByteArray before = [] {
        QFile f(SharedPreferencesHelper::storeFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Filled after all the writes, so only the loaders run between filling and verifying.
    fillSentinels();

    // Each Status tests true on success. Both a failure and a success with nothing to load must
    // leave the sentinels in place.
    QCOMPARE(bool(HomeLoaders::getProducts()), !fails);
    QCOMPARE(bool(HomeLoaders::getCategories()), !fails);
    QCOMPARE(bool(HomeLoaders::getCustomers()), !fails);
    QCOMPARE(bool(HomeLoaders::getSuppliers()), !fails);
    verifySentinels();

    // Loading never writes.
    QFile after(SharedPreferencesHelper::storeFilePath());
    // A byte-for-byte equal file proves no loader wrote back, not even to clear a bad key.
    QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), before);
}

// Mixes two unreadable keys with two readable ones. This shows loadAll keeps going after a failure
// and gathers every error.
void TestHomeStart::loadersRunOnAfterAFailure()
{
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), QStringLiteral("broken")));
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("categories"), QStringLiteral("[]")));
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"), QStringLiteral("also broken")));
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), QStringLiteral(R"([{"name":"S"}])")));
    fillSentinels();

    // A single failing key makes the whole status fail, and its error text names each failing key
    // in double quotes.
    const Status loaded = HomeLoaders::loadAll();
    QVERIFY(!loaded);
    // Both failures are reported, by key.
    QVERIFY2(loaded.error().contains(QLatin1String("\"products\"")), qPrintable(loaded.error()));
    QVERIFY2(loaded.error().contains(QLatin1String("\"customers\"")), qPrintable(loaded.error()));

    const AppData &d = appData();
    // Products keep the sentinel because their stored text was unreadable.
    QCOMPARE(d.catalogue.products.first()->barcode, QStringLiteral("111"));
    QVERIFY(d.catalogue.categories.isEmpty()); // a readable empty list does replace
    QCOMPARE(namesOf(d.lists.customers), QStringList{QStringLiteral("Kept customer")});
    // Suppliers, read after the failed customers key, still load, and their filtered view follows
    // them.
    QCOMPARE(namesOf(d.lists.suppliers), QStringList{QStringLiteral("S")});
    QCOMPARE(d.lists.filteredSuppliers, d.lists.suppliers);
}

// Rows check the cache that decodeAhead builds: it is used only while the stored text still
// matches what was decoded. Example: decode two customers, then write one named New. getCustomers
// must then load New, not the cached pair.
void TestHomeStart::listsDecodedAheadServeOnlyTheTextTheyCameFrom_data()
{
    QTest::addColumn<QString>("storedAhead");
    QTest::addColumn<QString>("storedAfter"); // empty: nothing written after the decode
    QTest::addColumn<QStringList>("loaded");  // empty: the load fails and keeps the list

    // Zed is stored before Amy, so the loaded list shows the cached result is sorted as well.
    const QString twoCustomers = QStringLiteral(R"([{"name":"Zed"},{"name":"Amy"}])");
    QTest::newRow("unchanged, sorted as ever")
        << twoCustomers << QString() << QStringList{QStringLiteral("Amy"), QStringLiteral("Zed")};
    QTest::newRow("written since") << twoCustomers << QStringLiteral(R"([{"name":"New"}])")
                                   << QStringList{QStringLiteral("New")};
    // A readable decode followed by unreadable text must fail rather than fall back on the stale
    // decode.
    QTest::newRow("unreadable since") << twoCustomers << QStringLiteral("[{") << QStringList();
    // Decoding unreadable text ahead leaves nothing usable, and the later load reports failure.
    QTest::newRow("unreadable when decoded") << QStringLiteral("[{") << QString() << QStringList();
}

// fillSentinels runs after decodeAhead, so only getCustomers can change the list that is checked.
void TestHomeStart::listsDecodedAheadServeOnlyTheTextTheyCameFrom()
{
    QFETCH(QString, storedAhead);
    QFETCH(QString, storedAfter);
    QFETCH(QStringList, loaded);

    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"), storedAhead));
    HomeLoaders::decodeAhead();
    // An empty storedAfter means no write, so the stored text is still the one that was decoded.
    if (!storedAfter.isEmpty())
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"), storedAfter));
    fillSentinels();

    QCOMPARE(bool(HomeLoaders::getCustomers()), !loaded.isEmpty());
    const AppData &d = appData();
    // An empty expected list marks a failed load, after which the sentinel customer must remain.
    if (loaded.isEmpty()) {
        QCOMPARE(namesOf(d.lists.customers), QStringList{QStringLiteral("Kept customer")});
        return;
    }
    QCOMPARE(namesOf(d.lists.customers), loaded);
    QCOMPARE(d.lists.filteredCustomers, d.lists.customers);
}

// Maps dialling codes to currency labels: 966 to SAR and 91 to Rs. Any other code, including an
// empty one, maps to an empty label.
void TestHomeStart::currencyFollowsTheCountryCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("currency");
    QTest::newRow("Saudi Arabia") << "966"
                                  << "SAR";
    QTest::newRow("India") << "91"
                           << "Rs";
    QTest::newRow("unknown") << "44"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestHomeStart::currencyFollowsTheCountryCode()
{
    QFETCH(QString, code);
    QFETCH(QString, currency);
    // Seeding OLD shows that getCurrency overwrites the currency even when no mapping exists,
    // leaving an empty string.
    appData().business.currency = QStringLiteral("OLD");
    appData().business.countryCode = code;
    HomeLoaders::getCurrency();
    QCOMPARE(appData().business.currency, currency);
}

// The last three columns are the expected index, name and paper flag after the lookup. A name is
// matched without regard to case, and index -1 means no listed printer matched.
void TestHomeStart::receiptPrinterFoundByName_data()
{
    QTest::addColumn<QStringList>("listed");
    // Stored keys; a null name, an index below 0 or a flag below 0 means absent.
    QTest::addColumn<int>("storedIndex");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<int>("stored80mm");
    // What printer selection left in memory before this start.
    QTest::addColumn<QString>("memoryName");
    QTest::addColumn<bool>("memory80mm");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("is80mm");

    const QStringList two{QStringLiteral("Office A4"), QStringLiteral("Counter 80")};
    const QString none;
    // Nothing stored and nothing in memory: the index is -1 and the name empty.
    QTest::newRow("never chosen") << two << -1 << none << -1 << QString() << false << -1 << "" << false;
    QTest::newRow("at its stored position")
        << two << 1 << "Counter 80" << 1 << QString() << false << 1 << "Counter 80" << true;
    // The stored index 0 points at Office A4, but the name Counter 80 decides and is found at
    // index 1.
    QTest::newRow("moved to another position")
        << two << 0 << "Counter 80" << 1 << QString() << false << 1 << "Counter 80" << true;
    // The stored name keeps its own case, counter 80, while matching COUNTER 80 at index 1. The
    // flag is stored as false (0), which gives A4.
    QTest::newRow("other letter case") << QStringList{QStringLiteral("x"), QStringLiteral("COUNTER 80")} << 0
                                       << "counter 80" << 0 << QString() << false << 1 << "counter 80" << false;
    // The name is kept with index -1 when no listed printer matches it.
    QTest::newRow("no longer installed") << two << 1 << "Kitchen 58" << 1 << QString() << false << -1 << "Kitchen 58"
                                         << true;
    QTest::newRow("no printers listed") << QStringList{} << 0 << "Counter 80" << 1 << QString() << false << -1
                                        << "Counter 80" << true;
    // With no printer80mm key, is80mm becomes false even though memory said true.
    QTest::newRow("paper flag absent is A4")
        << two << 1 << "Counter 80" << -1 << QString() << true << 1 << "Counter 80" << false;
    // Index 9 lies beyond a list of two and is ignored. The name finds Office A4 at 0.
    QTest::newRow("stored index beyond the list")
        << two << 9 << "Office A4" << 0 << QString() << false << 0 << "Office A4" << false;
    // Half a choice is no choice: memory keeps what it had.
    QTest::newRow("name without index") << two << -1 << "Office A4" << 0 << "Counter 80" << true << 1 << "Counter 80"
                                        << true;
    // An index stored alone is ignored: memory's empty name stays, and nothing is found, giving
    // -1.
    QTest::newRow("index without name") << two << 0 << none << 0 << QString() << false << -1 << "" << false;
    // With nothing stored, the name in memory is still matched without regard to case. It is found
    // at 0 and keeps its lower case.
    QTest::newRow("nothing stored, chosen in memory")
        << two << -1 << none << -1 << "office a4" << false << 0 << "office a4" << false;
}

void TestHomeStart::receiptPrinterFoundByName()
{
    QFETCH(QStringList, listed);
    QFETCH(int, storedIndex);
    QFETCH(QString, storedName);
    QFETCH(int, stored80mm);
    QFETCH(QString, memoryName);
    QFETCH(bool, memory80mm);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(bool, is80mm);

    // -1 and a null name mean the key is not written. stored80mm 1 writes true and 0 writes false.
    if (storedIndex >= 0)
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("printer_index"), storedIndex));
    if (!storedName.isNull())
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("printer_name"), storedName));
    if (stored80mm >= 0)
        QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("printer80mm"), stored80mm == 1));
    GlobalPrinters &printers = globalPrinters();
    printers.receiptPrinterName = memoryName;
    printers.is80mmPrinter = memory80mm;
    // A stale entry shows that the lookup replaces printerList with the list passed in.
    printers.printerList = printersNamed({QStringLiteral("stale")});

    // The lookup succeeds in every row; only the resulting fields differ.
    QVERIFY(PrinterLookup::getAvailablePrinter(printersNamed(listed)));

    QCOMPARE(printers.printerList, printersNamed(listed));
    QCOMPARE(printers.receiptPrinterIndex, index);
    QCOMPARE(printers.receiptPrinterName, name);
    QCOMPARE(printers.is80mmPrinter, is80mm);
}

// The kitchen lookup reads selected_kot_printer_name and searches kotPrinterList, not the list
// passed to the lookup. The in-memory name is never changed. logged says whether the two Kot
// printer lines are expected.
void TestHomeStart::kitchenPrinterFoundByName_data()
{
    QTest::addColumn<QStringList>("kotList");
    QTest::addColumn<QString>("storedName"); // null: key absent
    QTest::addColumn<QString>("memoryName");
    QTest::addColumn<int>("memoryIndex");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("logged");

    const QStringList list{QStringLiteral("Bar"), QStringLiteral("Kitchen"), QStringLiteral("Grill")};
    // grill is stored and GRILL is in memory. It is found at 2 regardless of case, and both lines
    // are logged.
    QTest::newRow("found, other case") << list << "grill"
                                       << "GRILL" << -1 << 2 << true;
    // A stored name that is not listed resets memory's index 1 to -1.
    QTest::newRow("gone") << list << "Pastry"
                          << "Pastry" << 1 << -1 << true;
    // Stored, but the in-memory name is empty: the index stays as memory had it, -1 here and 1 in
    // the next row, and nothing is logged.
    QTest::newRow("stored, in-memory name empty") << list << "Grill"
                                                  << "" << -1 << -1 << false;
    QTest::newRow("stored, in-memory name empty, index kept") << list << "Grill"
                                                              << "" << 1 << 1 << false;
    // With the key absent, memory's index 0 is kept and nothing is logged.
    QTest::newRow("not stored") << list << QString() << "Grill" << 0 << 0 << false;
    // An empty stored string counts as stored. The lookup runs with memory's Kitchen, finding it
    // at 1, and the first log line ends in the empty stored name.
    QTest::newRow("stored empty text still counts") << list << ""
                                                    << "Kitchen" << -1 << 1 << true;
}

void TestHomeStart::kitchenPrinterFoundByName()
{
    QFETCH(QStringList, kotList);
    QFETCH(QString, storedName);
    QFETCH(QString, memoryName);
    QFETCH(int, memoryIndex);
    QFETCH(int, index);
    QFETCH(bool, logged);

    if (!storedName.isNull())
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("selected_kot_printer_name"), storedName));
    GlobalPrinters &printers = globalPrinters();
    printers.kotPrinterList = printersNamed(kotList);
    printers.kotPrinterName = memoryName;
    printers.kotPrinterIndex = memoryIndex;

    // The receipt list plays no part in the kitchen lookup.
    QVERIFY(PrinterLookup::getAvailablePrinter(printersNamed({QStringLiteral("Grill")})));

    QCOMPARE(printers.kotPrinterIndex, index);
    QCOMPARE(printers.kotPrinterName, memoryName);
    QCOMPARE(printers.kotPrinterList, printersNamed(kotList));
    // Two lines in this order: the stored name after the prefix, then the index found, for example
    // Kot printer index: 2 in the first row.
    const QStringList expectedLines = logged ? QStringList{QStringLiteral("Kot printer: ") + storedName,
                                                           QStringLiteral("Kot printer index: %1").arg(index)}
                                             : QStringList{};
    QStringList kotLines;
    // Only lines starting with Kot printer are kept, so other log output does not affect the
    // comparison.
    for (const QString &line : std::as_const(g_lines)) {
        if (line.startsWith(QLatin1String("Kot printer")))
            kotLines << line;
    }
    QCOMPARE(kotLines, expectedLines);
}

// The splash's listing may answer after the home screen's lookup.
void TestHomeStart::aKitchenListingAfterTheLookupStillFindsThePrinter()
{
    // The first lookup runs before any kitchen list has been set, so Grill cannot be found and the
    // index stays -1.
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("selected_kot_printer_name"), QStringLiteral("Grill")));
    GlobalPrinters &printers = globalPrinters();
    printers.kotPrinterName = QStringLiteral("Grill");
    QVERIFY(PrinterLookup::getAvailablePrinter(printersNamed({QStringLiteral("Grill")})));
    QCOMPARE(printers.kotPrinterIndex, -1);

    // setKotPrinterList repeats the lookup with the name already in memory. grill matches Grill
    // regardless of case, at 1.
    PrinterLookup::setKotPrinterList(printersNamed({QStringLiteral("Bar"), QStringLiteral("grill")}));
    QCOMPARE(printers.kotPrinterIndex, 1);

    // No kitchen printer named: the list is taken, nothing is looked up.
    printers.kotPrinterName.clear();
    printers.kotPrinterIndex = -1;
    PrinterLookup::setKotPrinterList(printersNamed({QStringLiteral("Grill")}));
    QCOMPARE(printers.kotPrinterIndex, -1);
    QCOMPARE(printers.kotPrinterList, printersNamed({QStringLiteral("Grill")}));
}

// printer_index is stored as text, so reading it as a number fails. printer_name and the kitchen
// key stay readable.
void TestHomeStart::unreadablePrinterKeysChangeOnlyWhatTheyCannotSay()
{
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("printer_index"), QStringLiteral("1")));
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("printer_name"), QStringLiteral("Office A4")));
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("selected_kot_printer_name"), QStringLiteral("Grill")));
    GlobalPrinters &printers = globalPrinters();
    printers.receiptPrinterName = QStringLiteral("Counter 80");
    printers.is80mmPrinter = true;
    printers.kotPrinterList = printersNamed({QStringLiteral("Grill")});
    printers.kotPrinterName = QStringLiteral("Grill");

    const Status found =
        PrinterLookup::getAvailablePrinter(printersNamed({QStringLiteral("Office A4"), QStringLiteral("Counter 80")}));
    // The failing status names the key it could not read.
    QVERIFY(!found);
    QVERIFY2(found.error().contains(QLatin1String("printer_index")), qPrintable(found.error()));

    // The receipt choice in memory stands and is still found by name.
    QCOMPARE(printers.receiptPrinterName, QStringLiteral("Counter 80"));
    QVERIFY(printers.is80mmPrinter);
    // Index 1 comes from matching memory's Counter 80; the stored Office A4 would have given 0.
    QCOMPARE(printers.receiptPrinterIndex, 1);
    // The kitchen lookup still runs and finds Grill at 0 despite the receipt failure.
    QCOMPARE(printers.kotPrinterIndex, 0);
}

// A store file that is not valid JSON must make every loader and the lookup fail. Memory stays as
// it was, apart from the receipt index found by name.
void TestHomeStart::unreadableStoreChangesNothing()
{
    QFile store(SharedPreferencesHelper::storeFilePath());
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.write("{ not a store");
    store.close();
    // Discarding makes the next read parse the broken file instead of whatever was loaded before.
    SharedPreferencesHelper::discardLoaded();
    fillSentinels();
    GlobalPrinters &printers = globalPrinters();
    printers.receiptPrinterName = QStringLiteral("Counter 80");
    printers.kotPrinterList = printersNamed({QStringLiteral("Grill")});
    printers.kotPrinterName = QStringLiteral("Grill");
    printers.kotPrinterIndex = 5;

    QVERIFY(!HomeLoaders::loadAll());
    verifySentinels();

    // The receipt name in memory still matches counter 80 regardless of case, at 0. The kitchen
    // index 5 is untouched because no stored kitchen name can be read.
    QVERIFY(!PrinterLookup::getAvailablePrinter(printersNamed({QStringLiteral("counter 80")})));
    QCOMPARE(printers.receiptPrinterName, QStringLiteral("Counter 80"));
    QCOMPARE(printers.receiptPrinterIndex, 0);
    QCOMPARE(printers.kotPrinterIndex, 5);
}

// Creates a QCoreApplication rather than a GUI application and runs every case of TestHomeStart.
QTEST_GUILESS_MAIN(TestHomeStart)
#include "tst_home_start.moc"
