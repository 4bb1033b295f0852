/*
 * Qt Test suite for how print-related settings reach the shared-preferences store: a tax reset
 * across stored products, the receipt printer choice, page margins, print options and the
 * kitchen-copies tick. Before each test, init points the data folder at a fresh temporary
 * directory, drops any loaded store and resets the global app and printer state to defaults. A
 * write observer appends the key list of every store write to m_writes, so tests can check how
 * many writes happened and which keys travelled together. storeFile and member read the store file
 * back as JSON to check each value's stored type. withFileSizeLimit caps the file size at the
 * store's current size so that a rewrite fails, and the tests then check that neither memory nor
 * disk changed.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/settings/business_settings_data.h"
#include "core/settings/printer_selection.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <sys/resource.h>

using Json = nlohmann::ordered_json;
namespace Data = BusinessSettingsData;
namespace Sel = PrinterSelection;
using Outcome = BusinessSettingsData::TaxResetOutcome;

// Registering std::optional<QString> as a metatype lets it serve as a QTest data column, so a row
// can stand for an absent products key.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// StoreKeys constants are plain char strings; this turns one into the QString form that the store
// takes and the write observer reports.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// An unopenable or missing store file yields an empty object, so member lookups on it find
// nothing; malformed content makes Json::parse throw.
Json storeFile()
{
    QFile f(SharedPreferencesHelper::storeFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return Json::object();
    return Json::parse(f.readAll().toStdString());
}

// Keys sit in the file with keyPrefix in front. A missing key returns a static null value, so the
// reference stays valid and the is_string/is_number checks simply fail.
const Json &member(const Json &file, const char *name)
{
    static const Json absent;
    const std::string k = std::string(SharedPreferencesHelper::keyPrefix) + name;
    return file.contains(k) ? file.at(k) : absent;
}

// Quantity 4 and price 10 are fixed, and the item name comes from the barcode: barcode "1" gives
// "Item 1".
ProductsModel product(const char *barcode, double taxRate)
{
    ProductsModel p;
    p.barcode = QString::fromLatin1(barcode);
    p.item = QStringLiteral("Item ") + p.barcode;
    p.itemQty = 4;
    p.price = 10;
    p.taxRate = taxRate;
    return p;
}

PrinterInfo printer(const char *name)
{
    PrinterInfo p;
    p.name = QString::fromLatin1(name);
    return p;
}

// Runs `write` with files limited to `bytes`, so that a store rewrite past
// that size fails (also for root).
void withFileSizeLimit(rlim_t bytes, const std::function<void()> &write)
{
    // Ignoring SIGXFSZ matters: with the default handler, writing past RLIMIT_FSIZE kills the
    // process; ignored, the write just returns an error, which the store then reports.
    struct rlimit old {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = bytes;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    write();
    // The old limit and handler are put back after the write so later tests and the harness can
    // write files freely.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

} // namespace

// QtTest runs each private slot as a test, with init before and cleanup after every one, and
// *_data slots feed rows to the slot of the same base name.
class TestPrintSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // One entry per store write, in order, each holding the keys written together in that write.
    QList<QStringList> m_writes;

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The override sends the store file into this test's own directory, so no test sees
        // another's stored values.
        AppPaths::setDataFolderOverride(m_dir->path());
        // Dropping the loaded store makes the next read load from the new folder instead of
        // reusing the previous test's contents.
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        m_writes.clear();
        SharedPreferencesHelper::setWriteObserver([this](const QStringList &keys) { m_writes.append(keys); });
    }

    void cleanup()
    {
        // The observer captures this, so it is cleared before any later writes could append to a
        // finished test's list.
        SharedPreferencesHelper::setWriteObserver({});
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
    }

    // --- tax reset -------------------------------------------------------

    void taxResetSetsEveryStoredProduct_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("expected");
        // "5." checks that a trailing decimal point still parses; the rate text itself is stored
        // unchanged, as checked further down.
        QTest::newRow("whole") << "15" << 15.0;
        QTest::newRow("decimals") << "7.5" << 7.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("zero") << "0" << 0.0;
    }
    void taxResetSetsEveryStoredProduct()
    {
        QFETCH(QString, rate);
        QFETCH(double, expected);
        const QList<ProductsModel> stored = {product("1", 5), product("2", 0), product("3", 12.5)};
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(stored)).ok());
        // What memory holds is not what gets written: the list is read anew.
        appData().catalogue.products = toProductRefs({product("9", 1)});
        // Clearing here means only the writes made by resetTaxRate are counted, not the setString
        // used for setup.
        m_writes.clear();

        const auto reset = Data::resetTaxRate(rate);
        QVERIFY(reset.ok());
        QCOMPARE(reset.value(), Outcome::Stored);

        const auto back =
            ProductsModel::listFromText(SharedPreferencesHelper::getString(QStringLiteral("products")).value());
        QVERIFY(back.ok());
        QCOMPARE(back->size(), 3);
        // Each product keeps every field except taxRate: product "3", stored at 12.5 and reset
        // with "7.5", comes back at 7.5 with the same barcode, quantity and price.
        for (int i = 0; i < 3; ++i) {
            ProductsModel want = stored.at(i);
            want.taxRate = expected;
            QCOMPARE(back->at(i), want);
        }
        // The common rate is stored as the exact text given, e.g. "5." rather than "5".
        QCOMPARE(SharedPreferencesHelper::getString(key(StoreKeys::commonTaxRate)).value(),
                 std::optional<QString>(rate));
        QCOMPARE(appData().business.commonTaxRate, rate);
        // Memory now holds the three re-read products in store order, replacing the single product
        // "9".
        QCOMPARE(appData().catalogue.products.size(), 3);
        QCOMPARE(appData().catalogue.products.at(2)->barcode, QStringLiteral("3"));
        QCOMPARE(appData().catalogue.products.at(2)->taxRate, expected);
        // The products and the common rate reach the disk together, in that order.
        QCOMPARE(m_writes, (QList<QStringList>{{QStringLiteral("products"), key(StoreKeys::commonTaxRate)}}));
        QVERIFY(member(storeFile(), "products").is_string());
        QVERIFY(member(storeFile(), "common_tax_rate").is_string());
    }

    void taxResetThatChangesNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("products");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("outcome"); // -1 = refused with an error
        const QString one = ProductsModel::listToText({product("1", 5)});
        // Absent or empty products text gives NoProducts; an empty rate with a real list gives
        // NotANumber; malformed JSON is an error. Compare taxResetWithAnEmptyRateAndAnEmptyList,
        // where an empty rate with "[]" is stored.
        QTest::newRow("no products key") << std::optional<QString>() << "15" << int(Outcome::NoProducts);
        QTest::newRow("empty products text") << std::optional<QString>(QString()) << "15" << int(Outcome::NoProducts);
        QTest::newRow("empty rate with products") << std::optional<QString>(one) << "" << int(Outcome::NotANumber);
        QTest::newRow("unreadable list") << std::optional<QString>(QStringLiteral("[{\"barcode\": 5}]")) << "15" << -1;
        QTest::newRow("not a list") << std::optional<QString>(QStringLiteral("{oops")) << "15" << -1;
    }
    void taxResetThatChangesNothing()
    {
        QFETCH(std::optional<QString>, products);
        QFETCH(QString, rate);
        QFETCH(int, outcome);
        // With no products value the key is left unset, so the later read-back must equal
        // std::nullopt.
        if (products)
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), *products).ok());
        // A prior rate of "5" in both store and memory shows that none of these cases touches it.
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::commonTaxRate), QStringLiteral("5")).ok());
        appData().business.commonTaxRate = QStringLiteral("5");
        const auto memory = toProductRefs({product("9", 1)});
        appData().catalogue.products = memory;
        m_writes.clear();

        const auto reset = Data::resetTaxRate(rate);
        if (outcome < 0) {
            QVERIFY(!reset.ok());
        } else {
            QVERIFY(reset.ok());
            QCOMPARE(int(reset.value()), outcome);
        }
        // No write happens in any row, neither for the products nor for the common rate.
        QVERIFY(m_writes.isEmpty());
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("products")).value(), products);
        QCOMPARE(appData().business.commonTaxRate, QStringLiteral("5"));
        QCOMPARE(appData().catalogue.products, memory);
    }

    // Unlike the "empty rate with products" row, an empty list leaves nothing to set, so an empty
    // rate is accepted and stored as empty text.
    void taxResetWithAnEmptyRateAndAnEmptyList()
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), QStringLiteral("[]")).ok());
        appData().business.commonTaxRate = QStringLiteral("5");
        const auto reset = Data::resetTaxRate(QString());
        QVERIFY(reset.ok());
        QCOMPARE(reset.value(), Outcome::Stored);
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("products")).value(),
                 std::optional<QString>(QStringLiteral("[]")));
        QCOMPARE(SharedPreferencesHelper::getString(key(StoreKeys::commonTaxRate)).value(),
                 std::optional<QString>(QString()));
        QCOMPARE(appData().business.commonTaxRate, QString());
    }

    void aFailedTaxResetWriteChangesNothing()
    {
        QList<ProductsModel> many;
        // Forty products make the products text long enough that every product's record grows when
        // the rate text lengthens.
        for (int i = 0; i < 40; ++i)
            many << product(QByteArray::number(1000 + i).constData(), 5);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(many)).ok());
        // The size is taken after the setup write, so the cap allows exactly the current file and
        // nothing larger.
        const qint64 size = QFile(SharedPreferencesHelper::storeFilePath()).size();
        appData().business.commonTaxRate = QStringLiteral("5");
        Result<Outcome> reset = Result<Outcome>::failure(QString());
        // A longer rate text makes every product's record longer.
        withFileSizeLimit(rlim_t(size), [&] { reset = Data::resetTaxRate(QStringLiteral("15.125")); });
        QVERIFY(!reset.ok());
        QCOMPARE(appData().business.commonTaxRate, QStringLiteral("5"));
        // Discarding the loaded store forces a re-read from disk, proving the file itself kept the
        // old list.
        SharedPreferencesHelper::discardLoaded();
        const auto back =
            ProductsModel::listFromText(SharedPreferencesHelper::getString(QStringLiteral("products")).value());
        QVERIFY(back.ok());
        QCOMPARE(back->first().taxRate, 5.0);
        // The common rate key was never written before, and it is still absent: the failed reset
        // stored neither of its two keys.
        QCOMPARE(SharedPreferencesHelper::getString(key(StoreKeys::commonTaxRate)).value(), std::nullopt);
    }

    // --- receipt printer -----------------------------------------------------

    void thePrinterChoiceIsOneWriteWithItsKinds_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("roll");
        QTest::newRow("third, A4") << 2 << false;
        // Both index ends are covered: 2 is the last of three printers and goes with A4, 0 is the
        // first and goes with roll paper.
        QTest::newRow("first, roll") << 0 << true;
    }
    void thePrinterChoiceIsOneWriteWithItsKinds()
    {
        QFETCH(int, index);
        QFETCH(bool, roll);
        // Mixed letter case in the names lets the test check that the stored name keeps its case.
        const QList<PrinterInfo> listed = {printer("Counter"), printer("Back Office"), printer("kitchen Roll")};
        QVERIFY(Sel::selectReceiptPrinter(listed, index, roll).ok());

        // The index, name and 80mm flag go out in a single write, in that key order.
        QCOMPARE(m_writes.size(), 1);
        QCOMPARE(m_writes.first(),
                 (QStringList{key(StoreKeys::printerIndex), key(StoreKeys::printerName), key(StoreKeys::printer80mm)}));
        const Json file = storeFile();
        QVERIFY(member(file, "printer_index").is_number_integer());
        QCOMPARE(member(file, "printer_index").get<int>(), index);
        QVERIFY(member(file, "printer_name").is_string());
        // Exactly as the service gives it, letter case kept.
        QCOMPARE(QString::fromStdString(member(file, "printer_name").get<std::string>()), listed.at(index).name);
        QVERIFY(member(file, "printer80mm").is_boolean());
        QCOMPARE(member(file, "printer80mm").get<bool>(), roll);

        QCOMPARE(globalPrinters().receiptPrinterIndex, index);
        QCOMPARE(globalPrinters().receiptPrinterName, listed.at(index).name);
        QCOMPARE(globalPrinters().is80mmPrinter, roll);
    }

    void aPrinterOutsideTheListOrAFailedWriteChangesNothing()
    {
        const QList<PrinterInfo> listed = {printer("Counter")};
        // Index 1 is past the end of a one-item list and -1 is before it; both are refused before
        // any write.
        QVERIFY(!Sel::selectReceiptPrinter(listed, 1, true).ok());
        QVERIFY(!Sel::selectReceiptPrinter(listed, -1, true).ok());
        QVERIFY(m_writes.isEmpty());

        // The filler write creates a store file to measure; adding the printer keys must grow it
        // past that size.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("filler"), QStringLiteral("x")).ok());
        const qint64 size = QFile(SharedPreferencesHelper::storeFilePath()).size();
        Status st;
        withFileSizeLimit(rlim_t(size), [&] { st = Sel::selectReceiptPrinter(listed, 0, true); });
        QVERIFY(!st.ok());
        // The globals stay at their reset defaults of -1 and empty text, so memory does not run
        // ahead of the failed write.
        QCOMPARE(globalPrinters().receiptPrinterIndex, -1);
        QCOMPARE(globalPrinters().receiptPrinterName, QString());
        SharedPreferencesHelper::discardLoaded();
        QCOMPARE(SharedPreferencesHelper::getInt(key(StoreKeys::printerIndex)).value(), std::nullopt);
    }

    // --- margins -----------------------------------------------------------

    void marginsAreReadAndClamped_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("as typed") << QStringList{"0", "20", "5", "12.5"} << true << QList<double>{0, 20, 5, 12.5};
        // Values above 20 are clamped to 20, so even "999999999.9999" gives 20, while "19.9999" is
        // kept as typed.
        QTest::newRow("over 20") << QStringList{"25", "20.0001", "999999999.9999", "19.9999"} << true
                                 << QList<double>{20, 20, 20, 19.9999};
        QTest::newRow("trailing point") << QStringList{"7.", "1", "2", "3"} << true << QList<double>{7, 1, 2, 3};
        // A single empty field makes parseMargins return nothing at all, not a partial set.
        QTest::newRow("one empty") << QStringList{"1", "", "2", "3"} << false << QList<double>{};
        QTest::newRow("all empty") << QStringList{"", "", "", ""} << false << QList<double>{};
    }
    void marginsAreReadAndClamped()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, accepted);
        QFETCH(QList<double>, expected);
        const auto margins = Sel::parseMargins(typed.at(0), typed.at(1), typed.at(2), typed.at(3));
        QCOMPARE(margins.has_value(), accepted);
        if (accepted)
            QCOMPARE(*margins, (Sel::Margins{expected.at(0), expected.at(1), expected.at(2), expected.at(3)}));
    }

    // A stored margin the fields would not take (a hand-edited or restored
    // store) is held to what they take when a page is built.
    void aStoredMarginIsHeldToWhatTheFieldsTake_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("held");
        QTest::newRow("within") << 12.5 << 12.5;
        QTest::newRow("the largest") << 20.0 << 20.0;
        QTest::newRow("beyond") << 40.0 << 20.0;
        // Held values lie in 0 to 20: NaN becomes 0, negatives 0, and +infinity 20.
        QTest::newRow("below 0") << -5.0 << 0.0;
        QTest::newRow("not a number") << std::nan("") << 0.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 20.0;
    }
    void aStoredMarginIsHeldToWhatTheFieldsTake()
    {
        QFETCH(double, stored);
        QFETCH(double, held);
        QCOMPARE(Sel::heldMargin(stored), held);
    }

    void marginsAreStoredAsRealsInOneWrite()
    {
        // "25" is clamped to 20 before it is stored, as the later checks on margin_left and
        // currentMargins show.
        const auto margins = Sel::parseMargins(QStringLiteral("25"), QStringLiteral("20"), QStringLiteral("0"),
                                               QStringLiteral("3.1415"));
        QVERIFY(margins);
        QVERIFY(Sel::storeMargins(*margins).ok());
        // All four margins go out in one write, in the order left, right, top, bottom.
        QCOMPARE(m_writes, (QList<QStringList>{{key(StoreKeys::marginLeft), key(StoreKeys::marginRight),
                                                key(StoreKeys::marginTop), key(StoreKeys::marginBottom)}}));
        const Json file = storeFile();
        // Each margin is stored as a JSON float, even whole values such as 20 and 0.
        for (const char *name : {"margin_left", "margin_right", "margin_top", "margin_bottom"})
            QVERIFY2(member(file, name).is_number_float(), name);
        QCOMPARE(member(file, "margin_left").get<double>(), 20.0);
        QCOMPARE(member(file, "margin_top").get<double>(), 0.0);
        QCOMPARE(member(file, "margin_bottom").get<double>(), 3.1415);
        QCOMPARE(Sel::currentMargins(), (Sel::Margins{20, 20, 0, 3.1415}));
        // The next opening of the dialog shows them so.
        QCOMPARE(Sel::marginText(appData().business.marginLeft), QStringLiteral("20.0"));
    }

    void marginText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("whole") << 5.0 << "5.0";
        QTest::newRow("half") << 12.5 << "12.5";
        QTest::newRow("four decimals") << 1.2345 << "1.2345";
        QTest::newRow("twenty") << 20.0 << "20.0";
    }
    void marginText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Sel::marginText(value), text);
    }

    // --- print options ------------------------------------------------------

    void printOptionsAreStoredWithTheirKinds()
    {
        BusinessSettingsForm form;
        // The form holds the copy counts as text, yet they must be stored as JSON integers: "3" is
        // stored as 3.
        form.receiptPrintCopies = QStringLiteral("3");
        form.kotPrintCopies = QStringLiteral("2");
        form.kotPrinterName = QStringLiteral("Kitchen");
        form.footerText1 = QStringLiteral("THANKS");
        form.footerText2 = QStringLiteral("AGAIN");
        form.headerLogoPath = m_dir->filePath(QStringLiteral("header_logo/0123456789abcdef.jpg"));
        QVERIFY(Data::save(form).ok());
        QVERIFY(Data::toggleFlag(BusinessSettingsFlag::CategorisedKotPrinting).ok());
        QVERIFY(Data::toggleFlag(BusinessSettingsFlag::SmartCheckout).ok());
        QVERIFY(Data::toggleFlag(BusinessSettingsFlag::AutoPrint).ok());

        const Json file = storeFile();
        // Checking the type as well as the value catches a count stored as the string "3".
        QVERIFY(member(file, "receipt_print_copies").is_number_integer());
        QCOMPARE(member(file, "receipt_print_copies").get<int>(), 3);
        QVERIFY(member(file, "kot_print_copies").is_number_integer());
        QCOMPARE(member(file, "kot_print_copies").get<int>(), 2);
        for (const char *name : {"selected_kot_printer_name", "footer_text1", "footer_text2", "header_logo_path"})
            QVERIFY2(member(file, name).is_string(), name);
        QCOMPARE(QString::fromStdString(member(file, "header_logo_path").get<std::string>()), form.headerLogoPath);
        QVERIFY(member(file, "categorised_kot_printing").is_boolean());
        QCOMPARE(member(file, "categorised_kot_printing").get<bool>(), true);
        QVERIFY(member(file, "smart_checkout").is_boolean());
        QCOMPARE(member(file, "smart_checkout").get<bool>(), false);
        QVERIFY(member(file, "auto_print").is_boolean());
        QCOMPARE(member(file, "auto_print").get<bool>(), false);
    }

    void kitchenCopiesTick_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<QString>("after");
        // The list shows for any text other than empty or "0", while the tick goes by the numeric
        // value: a nonzero count becomes "0", a zero or empty one "1".
        QTest::newRow("empty") << "" << false << "1";
        QTest::newRow("zero") << "0" << false << "1";
        QTest::newRow("two") << "2" << true << "0";
        // Shown as ticked, yet its number is 0.
        QTest::newRow("double zero") << "00" << true << "1";
    }
    void kitchenCopiesTick()
    {
        QFETCH(QString, before);
        QFETCH(bool, listShown);
        QFETCH(QString, after);
        QCOMPARE(Data::kotPrinterListShown(before), listShown);
        QCOMPARE(Data::kotCopiesAfterTick(before), after);
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestPrintSettings)
#include "tst_print_settings.moc"
