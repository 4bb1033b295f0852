/*
 * Tests the business settings layer against a temporary preference store: loading the form with
 * its defaults and kind checks, validation messages for the first and later runs in two languages,
 * saving every key in one write, and updating the in-memory globals only after that write
 * succeeds. Helpers build two forms that differ in every stored key, re-read the store from disk
 * by discarding the loaded copy, and cap the file size so a rewrite fails on purpose. Each test
 * runs on a freshly opened store, with first-run state and globals reset in init and loaded state
 * discarded in cleanup. main either runs the suite or, given "--save-child <folder>", becomes a
 * child that saves forms in a loop so the crash test can kill it mid-save.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/settings/business_settings_data.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/first_run.h"
#include "core/utilities/app_paths.h"

#include "support/kill_rounds.h"
#include "support/store_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using Json = nlohmann::ordered_json;
using F = BusinessSettingsField;
namespace Data = BusinessSettingsData;

namespace {

// StoreKeys entries are passed here directly as well as through name(), so both reach this as
// const char* and become the QString keys the preference helper takes.
QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Reads the bytes on disk rather than the helper's loaded copy, so a test sees what a save really
// wrote. A missing file gives an empty object. ordered_json keeps the file's key order, which the
// save-order test walks, and parse throws on malformed text, so this is only called after
// successful saves.
Json storeFile()
{
    QFile f(SharedPreferencesHelper::storeFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return Json::object();
    return Json::parse(f.readAll().toStdString());
}

// Gives the optional held by the helper's result: empty when the key is absent, as the printer-key
// removal test expects.
std::optional<QString> storedText(const char *name)
{
    return SharedPreferencesHelper::getString(key(name)).value();
}

// Only the name is set, since that is all the kitchen printer lookup compares: "kitchen" on a form
// finds "KITCHEN" in a list, regardless of case.
PrinterInfo printer(const QString &name)
{
    PrinterInfo p;
    p.name = name;
    return p;
}

// Runs `write` with files limited to `bytes`, so that any store rewrite that
// would grow the file past it fails (also for root).
void withFileSizeLimit(rlim_t bytes, const std::function<void()> &write)
{
    // The current limits are kept so both the soft and the hard value can be put back after the
    // write.
    struct rlimit old {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process, so the save under test can report the failure.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered and the hard limit is left as it was, which is what lets the
    // later setrlimit raise it back.
    small.rlim_cur = bytes;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    // A failed QVERIFY above returns from this helper only, skipping the write; the test is still
    // marked failed.
    write();
    // The limit is restored before the signal handler so no later write in the test can hit the
    // small limit while SIGXFSZ would still be ignored.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

// A form every check accepts in both modes.
BusinessSettingsForm validForm()
{
    // countryCode and headerLogoPath keep their defaults; the empty-store test shows the default
    // country code is 966.
    BusinessSettingsForm form;
    form.businessName = QStringLiteral("Corner shop");
    form.businessType = QStringLiteral("Grocery");
    form.businessAddress = QStringLiteral("12 Main Street");
    form.contactNumber = QStringLiteral("0501234567");
    form.businessEmail = QStringLiteral("shop@example.com");
    form.businessWebsite = QStringLiteral("example.com");
    form.businessTaxNumber = QStringLiteral("300000000000003");
    form.businessCrNumber = QStringLiteral("1010101010");
    form.commonTaxRate = QStringLiteral("15");
    form.invoiceNumber = QStringLiteral("1500");
    form.tokenNumber = QStringLiteral("7");
    form.footerText1 = QStringLiteral("THANK YOU");
    form.footerText2 = QStringLiteral("See you soon");
    form.receiptPrintCopies = QStringLiteral("2");
    form.kotPrintCopies = QStringLiteral("3");
    // Kitchen copies above 0 need a printer name, so both are set together or the form would be
    // refused on KotPrintCopies.
    form.kotPrinterName = QStringLiteral("Kitchen");
    return form;
}

// A form that differs from validForm() in every stored key, the kitchen
// printer included (none: the key is removed).
BusinessSettingsForm otherForm()
{
    // kotPrintCopies is "0" so the form passes without a kitchen printer, and tokenNumber "0"
    // still differs from validForm's "7".
    BusinessSettingsForm form;
    form.businessName = QStringLiteral("Harbour bakery");
    form.businessType = QStringLiteral("Bakery");
    form.businessAddress = QStringLiteral("3 Quay Road");
    form.contactNumber = QStringLiteral("0559876543");
    form.businessEmail = QStringLiteral("bakery@example.org");
    form.businessWebsite = QStringLiteral("example.org");
    form.countryCode = QStringLiteral("971");
    form.businessTaxNumber = QStringLiteral("311111111100003");
    form.businessCrNumber = QStringLiteral("2020202020");
    form.commonTaxRate = QStringLiteral("5");
    form.invoiceNumber = QStringLiteral("42");
    form.tokenNumber = QStringLiteral("0");
    form.footerText1 = QStringLiteral("COME AGAIN");
    form.footerText2 = QStringLiteral("Fresh every morning");
    form.receiptPrintCopies = QStringLiteral("1");
    form.kotPrintCopies = QStringLiteral("0");
    form.headerLogoPath = QStringLiteral("/logos/bakery.jpg");
    return form;
}

// The form as the next opening shows it, read from the file as a start reads it.
BusinessSettingsForm reopened()
{
    // Without discarding the loaded copy, load would answer from memory and the crash test would
    // never see what a killed child left in the file.
    SharedPreferencesHelper::discardLoaded();
    const Result<BusinessSettingsForm> loaded = Data::load();
    if (!loaded.ok()) {
        qWarning("the store does not load: %s", qPrintable(loaded.error()));
        // A default form stands in for a failed load, so the caller's comparison fails instead of
        // dereferencing an error.
        return {};
    }
    return loaded.value();
}

// The child of the crash test: saves the two forms in turn until it is killed.
int runSavingChild(const QString &folder)
{
    // The override must be set before initialize so the child opens the parent's store folder, not
    // its own.
    AppPaths::setDataFolderOverride(folder);
    if (!SharedPreferencesHelper::initialize())
        return 2;
    // Flushed at once: the child only ends by being killed, so text left in the stdio buffer would
    // never reach the reader.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    // Even rounds save otherForm and odd rounds validForm, so every save changes every key and a
    // kill between two keys would leave a visible mix. Exit code 2 marks a failed initialize and 3
    // a failed save.
    for (qint64 round = 0;; ++round) {
        if (!Data::save(round % 2 ? validForm() : otherForm()))
            return 3;
    }
}

// Lets data rows name a field as an int and tests assign text to that field of a form.
// KotPrintCopies breaks out of the switch to the final return, which also answers any value the
// switch does not list.
QString &fieldText(BusinessSettingsForm &form, F field)
{
    switch (field) {
    case F::BusinessName:
        return form.businessName;
    case F::BusinessType:
        return form.businessType;
    case F::BusinessAddress:
        return form.businessAddress;
    case F::ContactNumber:
        return form.contactNumber;
    case F::BusinessEmail:
        return form.businessEmail;
    case F::BusinessWebsite:
        return form.businessWebsite;
    case F::CountryCode:
        return form.countryCode;
    case F::TaxNumber:
        return form.businessTaxNumber;
    case F::CrNumber:
        return form.businessCrNumber;
    case F::CommonTaxRate:
        return form.commonTaxRate;
    case F::InvoiceNumber:
        return form.invoiceNumber;
    case F::TokenNumber:
        return form.tokenNumber;
    case F::FooterText1:
        return form.footerText1;
    case F::FooterText2:
        return form.footerText2;
    case F::ReceiptPrintCopies:
        return form.receiptPrintCopies;
    case F::KotPrintCopies:
        break;
    }
    return form.kotPrintCopies;
}

// The messages of Update as the screen shows them in one language.
using ShownMessages = QMap<BusinessSettingsField, QString>;
// Keeps one language of each message. QMap orders entries by field, so keys() and values() follow
// the enum order whatever order Data::validate produced them in; on the first run the default form
// gives five entries, from BusinessName to BusinessEmail.
ShownMessages validate(const BusinessSettingsForm &form, bool firstRun, bool arabic)
{
    ShownMessages shown;
    const BusinessSettingsMessages messages = Data::validate(form, firstRun);
    for (auto it = messages.cbegin(); it != messages.cend(); ++it)
        shown.insert(it.key(), arabic ? it.value().arabic() : it.value().english());
    return shown;
}

} // namespace

// Qt Test runs each private slot between init and cleanup; slots ending in _data supply the rows
// of the slot with the same name.
class TestBusinessSettings : public QObject {
    Q_OBJECT

private:
    // Opened afresh in init; its path is also the folder handed to the crash test's child process.
    StoreFixture::TempStore m_store;

private Q_SLOTS:
    // The store is opened first so the resets that follow act on this test's store; the globals
    // are reset so every comparison with appData or globalPrinters starts from defaults.
    void init()
    {
        QVERIFY(m_store.open());
        FirstRun::resetForTests();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
    }

    void cleanup()
    {
        // Drops this test's loaded store so the next test reads only its own, then clears any data
        // folder override.
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
    }

    void anEmptyStoreShowsTheDefaultsAndWritesNothing()
    {
        // footerText1 is set only in memory, to show that load takes it from memory when the store
        // holds none.
        appData().business.footerText1 = QStringLiteral("FOOTER IN MEMORY");
        const auto form = Data::load();
        QVERIFY(form.ok());
        BusinessSettingsForm expected;
        expected.footerText1 = QStringLiteral("FOOTER IN MEMORY");
        expected.footerText2 = Data::defaultFooterText2();
        // Beyond the two footers, the loaded form equals a default-constructed one, so the lines
        // below pin the defaults: country 966, invoice 1, token 0, receipt copies 1, kitchen
        // copies 0, no printer, smart checkout and auto print on.
        QCOMPARE(*form, expected);
        QCOMPARE(form->countryCode, QStringLiteral("966"));
        QCOMPARE(form->invoiceNumber, QStringLiteral("1"));
        QCOMPARE(form->tokenNumber, QStringLiteral("0"));
        QCOMPARE(form->receiptPrintCopies, QStringLiteral("1"));
        QCOMPARE(form->kotPrintCopies, QStringLiteral("0"));
        QVERIFY(!form->kotPrinterName.has_value());
        QVERIFY(!form->categorisedKotPrinting && form->smartCheckout && form->autoPrint);
        // Loading writes nothing, not even the default second footer; that is left to
        // storeDefaultFooterText2IfAbsent.
        QVERIFY(!QFile::exists(SharedPreferencesHelper::storeFilePath()));
    }

    void storedValuesAreShownAndOtherKindsCountAsAbsent()
    {
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::businessName), QStringLiteral("SHOP")).ok());
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::countryCode), QStringLiteral("971")).ok());
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::invoiceNumber), QStringLiteral("57")).ok());
        QVERIFY(SharedPreferencesHelper::setInt(key(StoreKeys::tokenNumber), 12).ok());
        QVERIFY(SharedPreferencesHelper::setInt(key(StoreKeys::receiptPrintCopies), 3).ok());
        QVERIFY(SharedPreferencesHelper::setInt(key(StoreKeys::kotPrintCopies), 2).ok());
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::selectedKotPrinterName), QStringLiteral("Hot")).ok());
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::headerLogoPath), QStringLiteral("/logo.jpg")).ok());
        QVERIFY(SharedPreferencesHelper::setBool(key(StoreKeys::categorisedKotPrinting), true).ok());
        QVERIFY(SharedPreferencesHelper::setBool(key(StoreKeys::smartCheckout), false).ok());
        QVERIFY(SharedPreferencesHelper::setBool(key(StoreKeys::autoPrint), false).ok());
        // Wrong kinds: a number where a text belongs and the reverse.
        QVERIFY(SharedPreferencesHelper::setInt(key(StoreKeys::businessType), 5).ok());
        // Text footers are read even though footerText1 also has a value in memory: a stored value
        // wins.
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::footerText1), QStringLiteral("F1")).ok());
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::footerText2), QStringLiteral("F2")).ok());

        const auto form = Data::load();
        QVERIFY(form.ok());
        QCOMPARE(form->businessName, QStringLiteral("SHOP"));
        // The integer stored under business_type counts as absent, so the field shows empty rather
        // than "5".
        QCOMPARE(form->businessType, QString());
        QCOMPARE(form->countryCode, QStringLiteral("971"));
        QCOMPARE(form->invoiceNumber, QStringLiteral("57"));
        QCOMPARE(form->tokenNumber, QStringLiteral("12"));
        QCOMPARE(form->receiptPrintCopies, QStringLiteral("3"));
        QCOMPARE(form->kotPrintCopies, QStringLiteral("2"));
        QCOMPARE(form->kotPrinterName, std::optional<QString>(QStringLiteral("Hot")));
        QCOMPARE(form->headerLogoPath, QStringLiteral("/logo.jpg"));
        QCOMPARE(form->footerText1, QStringLiteral("F1"));
        QCOMPARE(form->footerText2, QStringLiteral("F2"));
        QVERIFY(form->categorisedKotPrinting && !form->smartCheckout && !form->autoPrint);

        // A token number stored as text is the wrong kind as well, so the form shows the token
        // default "0", not "9".
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::tokenNumber), QStringLiteral("9")).ok());
        QCOMPARE(Data::load()->tokenNumber, QStringLiteral("0"));
    }

    void anUnreadableStoreFailsTheLoad()
    {
        QFile f(SharedPreferencesHelper::storeFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{not json");
        f.close();
        // A malformed file fails the load and the default-footer write instead of silently showing
        // defaults over it.
        QVERIFY(!Data::load().ok());
        QVERIFY(!Data::storeDefaultFooterText2IfAbsent().ok());
    }

    // An empty text stored on purpose is a present key, so only the absent row receives the
    // default.
    void defaultSecondFooterIsWrittenOnlyWhenAbsent_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("after");
        QTest::newRow("absent") << false << QString() << Data::defaultFooterText2();
        QTest::newRow("own text kept") << true << QStringLiteral("Open 9 to 5") << QStringLiteral("Open 9 to 5");
        QTest::newRow("emptied on purpose kept") << true << QString() << QString();
    }
    void defaultSecondFooterIsWrittenOnlyWhenAbsent()
    {
        QFETCH(bool, present);
        QFETCH(QString, stored);
        QFETCH(QString, after);
        if (present)
            QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::footerText2), stored).ok());
        QVERIFY(Data::storeDefaultFooterText2IfAbsent().ok());
        QCOMPARE(storedText(StoreKeys::footerText2), std::optional<QString>(after));
        QCOMPARE(Data::load()->footerText2, after);
        // The default must be non-empty, or the absent row and the emptied row could not be told
        // apart.
        QVERIFY(!Data::defaultFooterText2().isEmpty());
    }

    void openingCopiesTheLoadedOptionsAndFindsTheKitchenPrinter()
    {
        // The country code already held in memory wins over the form's 966, and the currency
        // follows it: 971 gives AED.
        appData().business.countryCode = QStringLiteral("971"); // held before the opening
        globalPrinters().kotPrinterList = {printer(QStringLiteral("Front")), printer(QStringLiteral("KITCHEN"))};
        globalPrinters().kotPrinterIndex = 0;

        BusinessSettingsForm form;
        form.countryCode = QStringLiteral("966");
        form.headerLogoPath = QStringLiteral("/x/logo.jpg");
        form.receiptPrintCopies = QStringLiteral("3");
        form.kotPrintCopies = QStringLiteral("2");
        // The form's lower-case name is kept as written while the lookup still finds "KITCHEN" at
        // index 1.
        form.kotPrinterName = QStringLiteral("kitchen");
        form.categorisedKotPrinting = true;
        form.smartCheckout = false;
        form.autoPrint = false;
        // A business name on the form is not copied at opening; only the options listed above are.
        form.businessName = QStringLiteral("NOT COPIED");
        Data::applyOpening(form);

        QCOMPARE(appData().business.currency, QStringLiteral("AED"));
        QCOMPARE(appData().business.countryCode, QStringLiteral("971"));
        QCOMPARE(appData().business.businessName, QString());
        QCOMPARE(appData().business.headerLogoPath, QStringLiteral("/x/logo.jpg"));
        QCOMPARE(appData().business.receiptPrintCopies, qint64(3));
        QCOMPARE(appData().business.kotPrintCopies, qint64(2));
        QVERIFY(appData().business.categorisedKotPrinting && !appData().business.smartCheckout
                && !appData().business.autoPrint);
        QCOMPARE(globalPrinters().kotPrinterName, QStringLiteral("kitchen"));
        QCOMPARE(globalPrinters().kotPrinterIndex, 1);

        // No printer stored, or one no longer installed: name and index say none together.
        form.kotPrinterName = std::nullopt;
        Data::applyOpening(form);
        QCOMPARE(globalPrinters().kotPrinterName, QString());
        QCOMPARE(globalPrinters().kotPrinterIndex, -1);
        // A stored name that no list entry matches is kept, but the index stays -1, so nothing is
        // printed to it.
        form.kotPrinterName = QStringLiteral("Gone");
        Data::applyOpening(form);
        QCOMPARE(globalPrinters().kotPrinterName, QStringLiteral("Gone"));
        QCOMPARE(globalPrinters().kotPrinterIndex, -1);
    }

    // Each row changes one field of validForm and expects at most one message, on that field. The
    // rows show: a one-letter name or type is refused on the first run only, an address needs five
    // characters on the first run, a contact of nine characters is refused in every run while ten
    // characters with letters pass, and the country code and a whole invoice number above 0 are
    // required in every run.
    void validation_data()
    {
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // "" = accepted

        // The field travels as an int, a type QTest columns take without registering the enum.
        const auto row = [](const char *name, bool firstRun, bool arabic, F field, const QString &text,
                            const QString &message) {
            QTest::newRow(name) << firstRun << arabic << int(field) << text << message;
        };
        const QString mobile = QStringLiteral("Enter a valid mobile number");
        const QString mobileAr = QStringLiteral("أدخل رقم هاتف محمول صالح");

        row("name of 1, first run", true, false, F::BusinessName, QStringLiteral("A"),
            QStringLiteral("Please enter your business name"));
        row("name of 1, first run, arabic", true, true, F::BusinessName, QStringLiteral("A"),
            QStringLiteral("الرجاء إدخال اسم عملك."));
        row("name of 2, first run", true, false, F::BusinessName, QStringLiteral("AB"), QString());
        row("empty name, later runs", false, false, F::BusinessName, QString(), QString());
        row("type of 1, first run", true, false, F::BusinessType, QStringLiteral("x"),
            QStringLiteral("Enter business type"));
        row("type of 1, first run, arabic", true, true, F::BusinessType, QStringLiteral("x"),
            QStringLiteral("أدخل نوع العمل"));
        row("empty type, later runs", false, false, F::BusinessType, QString(), QString());
        row("address of 4, first run", true, false, F::BusinessAddress, QStringLiteral("Road"),
            QStringLiteral("Please enter business address"));
        row("address of 4, first run, arabic", true, true, F::BusinessAddress, QStringLiteral("Road"),
            QStringLiteral("الرجاء إدخال عنوان العمل."));
        row("address of 5, first run", true, false, F::BusinessAddress, QStringLiteral("Roads"), QString());
        row("address of 4, later runs", false, false, F::BusinessAddress, QStringLiteral("Road"), QString());
        row("contact of 9, first run", true, false, F::ContactNumber, QStringLiteral("123456789"), mobile);
        row("contact of 9, later runs", false, false, F::ContactNumber, QStringLiteral("123456789"), mobile);
        row("contact of 9, later runs, arabic", false, true, F::ContactNumber, QStringLiteral("123456789"), mobileAr);
        // "call 12345" passes, so the contact check counts characters here and does not require
        // digits only.
        row("contact of 10 with letters", true, false, F::ContactNumber, QStringLiteral("call 12345"), QString());
        row("empty contact, later runs", false, false, F::ContactNumber, QString(), QString());
        row("empty contact, first run", true, false, F::ContactNumber, QString(), mobile);
        row("empty email, first run", true, false, F::BusinessEmail, QString(), QStringLiteral("Business email"));
        row("empty email, first run, arabic", true, true, F::BusinessEmail, QString(), QStringLiteral("بريد العمل"));
        row("empty email, later runs", false, false, F::BusinessEmail, QString(), QString());
        row("empty country code", false, false, F::CountryCode, QString(), QStringLiteral("Enter your country code"));
        row("empty country code, arabic", true, true, F::CountryCode, QString(), QStringLiteral("أدخل رمز بلدك"));
        row("empty invoice#", false, false, F::InvoiceNumber, QString(),
            QStringLiteral("Enter starting invoice number"));
        row("empty invoice#, arabic", false, true, F::InvoiceNumber, QString(),
            QStringLiteral("أدخل رقم فاتورة البداية"));
        row("decimal invoice#", false, false, F::InvoiceNumber, QStringLiteral("1.5"),
            QStringLiteral("Enter starting invoice number"));
        row("invoice# 0", false, false, F::InvoiceNumber, QStringLiteral("0"),
            QStringLiteral("Enter starting invoice number"));
        row("invoice# 1", true, false, F::InvoiceNumber, QStringLiteral("1"), QString());
        row("empty token#", true, false, F::TokenNumber, QString(), QString());
        row("empty website and footers", true, false, F::FooterText2, QString(), QString());
        // This message is the same English text in both languages, as the arabic row below checks.
        const QString copies = QStringLiteral("Minimum value should be 1 or above");
        row("receipt copies 0", false, false, F::ReceiptPrintCopies, QStringLiteral("0"), copies);
        row("receipt copies 00", false, false, F::ReceiptPrintCopies, QStringLiteral("00"), copies);
        row("receipt copies empty", false, false, F::ReceiptPrintCopies, QString(), copies);
        row("receipt copies 1.5", false, false, F::ReceiptPrintCopies, QStringLiteral("1.5"), copies);
        row("receipt copies -2", false, false, F::ReceiptPrintCopies, QStringLiteral("-2"), copies);
        row("receipt copies in arabic are the same", false, true, F::ReceiptPrintCopies, QStringLiteral("0"), copies);
        row("receipt copies 3", false, false, F::ReceiptPrintCopies, QStringLiteral("3"), QString());
    }
    void validation()
    {
        QFETCH(bool, firstRun);
        QFETCH(bool, arabic);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);

        // Starting from a form every check accepts means any message can only come from the
        // changed field.
        BusinessSettingsForm form = validForm();
        fieldText(form, F(field)) = text;
        const ShownMessages messages = validate(form, firstRun, arabic);
        if (message.isEmpty()) {
            QCOMPARE(messages, ShownMessages());
        } else {
            ShownMessages expected;
            expected.insert(F(field), message);
            QCOMPARE(messages, expected);
        }
    }

    // Kitchen copies above 0 without a printer are refused; 0 or empty copies need no printer.
    void kitchenCopiesNeedAPrinter_data()
    {
        QTest::addColumn<QString>("copies");
        QTest::addColumn<bool>("printer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("2 without printer") << QStringLiteral("2") << false << true;
        QTest::newRow("2 with printer") << QStringLiteral("2") << true << false;
        QTest::newRow("0 without printer") << QStringLiteral("0") << false << false;
        QTest::newRow("empty without printer") << QString() << false << false;
    }
    void kitchenCopiesNeedAPrinter()
    {
        QFETCH(QString, copies);
        QFETCH(bool, printer);
        QFETCH(bool, refused);
        BusinessSettingsForm form = validForm();
        form.kotPrintCopies = copies;
        form.kotPrinterName = printer ? std::optional<QString>(QStringLiteral("Kitchen")) : std::nullopt;
        // Arabic is asked for, yet the expected refusal is English, so that message has one text
        // in both languages.
        const auto messages = validate(form, false, true);
        QCOMPARE(messages.value(F::KotPrintCopies), refused ? QStringLiteral("Please select KOT Printer") : QString());
        QCOMPARE(messages.size(), refused ? 1 : 0);
        // preparedForUpdate turns empty copies into "0" and leaves any other text as typed.
        QCOMPARE(Data::preparedForUpdate(form).kotPrintCopies, copies.isEmpty() ? QStringLiteral("0") : copies);
    }

    // Validation depends on the run: the same empty form passes every check later but is refused
    // on five fields the first time.
    void theDefaultFormPassesLaterButNotOnTheFirstRun()
    {
        BusinessSettingsForm form;
        QVERIFY(validate(form, false, false).isEmpty());

        const ShownMessages english = validate(form, true, false);
        QCOMPARE(english.keys(),
                 (QList<F>{F::BusinessName, F::BusinessType, F::BusinessAddress, F::ContactNumber, F::BusinessEmail}));
        QCOMPARE(english.values(),
                 (QStringList{QStringLiteral("Please enter your business name"), QStringLiteral("Enter business type"),
                              QStringLiteral("Please enter business address"),
                              QStringLiteral("Enter a valid mobile number"), QStringLiteral("Business email")}));
        QCOMPARE(validate(form, true, true).value(F::BusinessEmail), QStringLiteral("بريد العمل"));
    }

    void saveWritesEveryKeyInOrderWithItsKind()
    {
        // The list's lower-case "kitchen" matches the form's "Kitchen" at index 1, while the
        // stored name keeps the form's spelling.
        globalPrinters().kotPrinterList = {printer(QStringLiteral("Bar")), printer(QStringLiteral("kitchen"))};
        BusinessSettingsForm form = validForm();
        form.businessName = QStringLiteral("corner shop ëa");
        form.headerLogoPath = QStringLiteral("/logos/a.jpg");
        // "07" is stored as the integer 7, so leading zeros are not kept.
        form.tokenNumber = QStringLiteral("07");

        QVERIFY(Data::save(form).ok());

        const Json file = storeFile();
        std::vector<std::string> order;
        for (auto it = file.begin(); it != file.end(); ++it)
            order.push_back(it.key());
        // The mark first, so that a backup's reading of it stops at once.
        const std::vector<std::string> expectedOrder = {"tindrel.store_history",
                                                        "tindrel.business_name",
                                                        "tindrel.business_type",
                                                        "tindrel.business_address",
                                                        "tindrel.contact_number",
                                                        "tindrel.business_email",
                                                        "tindrel.business_website",
                                                        "tindrel.business_tax_number",
                                                        "tindrel.country_code",
                                                        "tindrel.header_logo_path",
                                                        "tindrel.invoice_number",
                                                        "tindrel.token_number",
                                                        "tindrel.business_cr_number",
                                                        "tindrel.common_tax_rate",
                                                        "tindrel.footer_text1",
                                                        "tindrel.footer_text2",
                                                        "tindrel.receipt_print_copies",
                                                        "tindrel.kot_print_copies",
                                                        "tindrel.selected_kot_printer_name",
                                                        "tindrel.first_run_completed"};
        QCOMPARE(order, expectedOrder);
        // The history this store begins: a mark of its own, written with the flag.
        QVERIFY(file["tindrel.store_history"].is_string());
        // On a store without a mark, save writes a new one of 32 characters.
        QCOMPARE(file["tindrel.store_history"].get<std::string>().size(), size_t(32));

        // The business name is stored in upper case, accented letters included: "corner shop ëa"
        // becomes "CORNER SHOP ËA", and memory receives the same text.
        QVERIFY(file["tindrel.business_name"] == Json("CORNER SHOP ËA"));
        QVERIFY(file["tindrel.invoice_number"] == Json("1500"));
        // Token and copy counts are stored as integers, while invoice number and tax rate stay
        // text; load treats the other kind as absent.
        QVERIFY(file["tindrel.token_number"].is_number_integer());
        QVERIFY(file["tindrel.token_number"].get<int>() == 7);
        QVERIFY(file["tindrel.receipt_print_copies"].is_number_integer());
        QVERIFY(file["tindrel.receipt_print_copies"].get<int>() == 2);
        QVERIFY(file["tindrel.kot_print_copies"].get<int>() == 3);
        QVERIFY(file["tindrel.common_tax_rate"] == Json("15"));
        QVERIFY(file["tindrel.country_code"] == Json("966"));
        QVERIFY(file["tindrel.header_logo_path"] == Json("/logos/a.jpg"));
        QVERIFY(file["tindrel.selected_kot_printer_name"] == Json("Kitchen"));
        QVERIFY(file["tindrel.first_run_completed"] == Json(true));

        const AppData &app = appData();
        QCOMPARE(app.business.businessName, QStringLiteral("CORNER SHOP ËA"));
        QCOMPARE(app.business.businessType, QStringLiteral("Grocery"));
        QCOMPARE(app.business.businessAddress, QStringLiteral("12 Main Street"));
        QCOMPARE(app.business.contactNumber, QStringLiteral("0501234567"));
        QCOMPARE(app.business.businessEmail, QStringLiteral("shop@example.com"));
        QCOMPARE(app.business.businessWebsite, QStringLiteral("example.com"));
        QCOMPARE(app.business.businessTaxNumber, QStringLiteral("300000000000003"));
        QCOMPARE(app.business.businessCrNumber, QStringLiteral("1010101010"));
        QCOMPARE(app.business.countryCode, QStringLiteral("966"));
        // Save does not set the currency; applyOpening derives it from the country code at the
        // next opening.
        QCOMPARE(app.business.currency, QString()); // follows at the next opening
        QCOMPARE(app.business.invoiceNumber, QStringLiteral("1500"));
        QCOMPARE(app.business.tokenNumber, qint64(7));
        QCOMPARE(app.business.commonTaxRate, QStringLiteral("15"));
        QCOMPARE(app.business.footerText1, QStringLiteral("THANK YOU"));
        QCOMPARE(app.business.footerText2, QStringLiteral("See you soon"));
        QCOMPARE(app.business.headerLogoPath, QStringLiteral("/logos/a.jpg"));
        QCOMPARE(app.business.receiptPrintCopies, qint64(2));
        QCOMPARE(app.business.kotPrintCopies, qint64(3));
        QCOMPARE(globalPrinters().kotPrinterName, QStringLiteral("Kitchen"));
        QCOMPARE(globalPrinters().kotPrinterIndex, 1);
    }

    void emptyNumbersStoreZeroAndNoPrinterRemovesTheKey()
    {
        // A printer stored and held in memory beforehand shows that saving without one clears both
        // the key and the globals.
        QVERIFY(SharedPreferencesHelper::setString(key(StoreKeys::selectedKotPrinterName), QStringLiteral("Old")).ok());
        globalPrinters().kotPrinterList = {printer(QStringLiteral("Old"))};
        globalPrinters().kotPrinterName = QStringLiteral("Old");
        globalPrinters().kotPrinterIndex = 0;
        appData().business.tokenNumber = 5;

        BusinessSettingsForm form = validForm();
        form.tokenNumber.clear();
        form.kotPrintCopies.clear();
        form.kotPrinterName = std::nullopt;
        QVERIFY(Data::save(form).ok());

        // Empty number fields are stored as integer 0 rather than left out, so the next load shows
        // "0".
        QCOMPARE(SharedPreferencesHelper::getInt(key(StoreKeys::tokenNumber)).value(), std::optional<qint64>(0));
        QCOMPARE(SharedPreferencesHelper::getInt(key(StoreKeys::kotPrintCopies)).value(), std::optional<qint64>(0));
        QCOMPARE(storedText(StoreKeys::selectedKotPrinterName), std::nullopt);
        QVERIFY(!storeFile().contains("tindrel.selected_kot_printer_name"));
        QCOMPARE(appData().business.tokenNumber, qint64(0));
        QCOMPARE(appData().business.kotPrintCopies, qint64(0));
        QCOMPARE(globalPrinters().kotPrinterName, QString());
        QCOMPARE(globalPrinters().kotPrinterIndex, -1);
    }

    void aFormWithNumbersThatAreNotWholeIsRefusedBeforeAnyWrite_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("decimal invoice#") << int(F::InvoiceNumber) << QStringLiteral("12.5");
        QTest::newRow("invoice# 0") << int(F::InvoiceNumber) << QStringLiteral("0");
        QTest::newRow("receipt copies with letters") << int(F::ReceiptPrintCopies) << QStringLiteral("2x");
        // Twenty digits exceed the qint64 maximum of 9223372036854775807, so the token is not a
        // whole number and save refuses.
        QTest::newRow("token# too large") << int(F::TokenNumber) << QStringLiteral("99999999999999999999");
    }
    void aFormWithNumbersThatAreNotWholeIsRefusedBeforeAnyWrite()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        BusinessSettingsForm form = validForm();
        fieldText(form, F(field)) = text;
        QVERIFY(!Data::save(form).ok());
        // Save checks the numbers before touching the store: no file appears and memory keeps its
        // defaults.
        QVERIFY(!QFile::exists(SharedPreferencesHelper::storeFilePath()));
        QCOMPARE(appData().business.businessName, QString());
    }

    void aFailedWriteStoresNothingAndChangesNothingInMemory()
    {
        globalPrinters().kotPrinterList = {printer(QStringLiteral("Kitchen"))};
        QVERIFY(Data::save(otherForm()).ok());
        // Memory is reset after the first save, so any change the failed save made there would
        // show against the defaults.
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        // The printer list is set again so that a save that wrongly went on would find "Kitchen"
        // and set a non-negative index.
        globalPrinters().kotPrinterList = {printer(QStringLiteral("Kitchen"))};
        const QByteArray before = StoreFixture::fileBytes();
        const BusinessSettingsForm shownBefore = reopened();

        BusinessSettingsForm form = validForm();
        // 3000 characters in one footer push the rewritten file past the 2000-byte limit, so the
        // write fails.
        form.footerText1 = QString(3000, QLatin1Char('F'));
        Status st;
        withFileSizeLimit(2000, [&] { st = Data::save(form); });

        QVERIFY(!st.ok());
        // The old file is left byte for byte, and reopening shows the form saved before.
        QCOMPARE(StoreFixture::fileBytes(), before);
        QCOMPARE(reopened(), shownBefore);
        QVERIFY2(st.error().startsWith(QStringLiteral("cannot store the business settings: ")), qPrintable(st.error()));

        QCOMPARE(appData().business.businessName, QString());
        QCOMPARE(appData().business.invoiceNumber, QString());
        QCOMPARE(appData().business.tokenNumber, qint64(0));
        QCOMPARE(globalPrinters().kotPrinterName, QString());
        QCOMPARE(globalPrinters().kotPrinterIndex, -1);
    }

    // Every save reaches the store as one write; the third row shows the printer key's removal
    // counted in that same write.
    void aSaveIsOneWriteOfItsKeysInOrder_data()
    {
        QTest::addColumn<bool>("shopSetUp");
        QTest::addColumn<bool>("kitchenPrinter");
        QTest::addColumn<bool>("markWritten");
        QTest::newRow("first save: the history's mark comes with it") << false << true << true;
        QTest::newRow("later save of a shop") << true << true << false;
        QTest::newRow("no kitchen printer: its key removed in the same write") << true << false << false;
    }
    void aSaveIsOneWriteOfItsKeysInOrder()
    {
        QFETCH(bool, shopSetUp);
        QFETCH(bool, kitchenPrinter);
        QFETCH(bool, markWritten);
        if (shopSetUp)
            QVERIFY(Data::save(otherForm()).ok());
        BusinessSettingsForm form = validForm();
        if (!kitchenPrinter) {
            form.kotPrintCopies = QStringLiteral("0");
            form.kotPrinterName = std::nullopt;
        }

        QList<QStringList> writes;
        // The observer is given the keys of each store write; it is cleared before the checks so
        // no later write in the test adds to the list.
        SharedPreferencesHelper::setWriteObserver([&writes](const QStringList &keys) { writes.append(keys); });
        const Status saved = Data::save(form);
        SharedPreferencesHelper::setWriteObserver({});
        QVERIFY2(saved.ok(), qPrintable(saved.error()));

        QStringList expected;
        for (const char *name :
             {StoreKeys::businessName.name(), StoreKeys::businessType.name(), StoreKeys::businessAddress.name(),
              StoreKeys::contactNumber.name(), StoreKeys::businessEmail.name(), StoreKeys::businessWebsite.name(),
              StoreKeys::businessTaxNumber.name(), StoreKeys::countryCode.name(), StoreKeys::headerLogoPath.name(),
              StoreKeys::invoiceNumber.name(), StoreKeys::tokenNumber.name(), StoreKeys::businessCrNumber.name(),
              StoreKeys::commonTaxRate.name(), StoreKeys::footerText1.name(), StoreKeys::footerText2.name(),
              StoreKeys::receiptPrintCopies.name(), StoreKeys::kotPrintCopies.name(),
              StoreKeys::selectedKotPrinterName.name(), StoreKeys::firstRunCompleted.name()})
            expected.append(key(name));
        // The history mark is written only on a store that had none, and it comes last in the key
        // list.
        if (markWritten)
            expected.append(key(StoreKeys::storeHistory));
        QCOMPARE(writes, QList<QStringList>{expected});
        QCOMPARE(storeFile().contains("tindrel.selected_kot_printer_name"), kitchenPrinter);
    }

    // A crash or a power cut while UPDATE stores the form: the next start shows
    // the form before or the form after, never the new name beside the old tax number.
    void aKilledSaveLeavesTheWholeOldFormOrTheWholeNewOne()
    {
        // Some bulk, as a shop's store has, so that kills also land inside a write.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("bulk"), QString(200000, QLatin1Char('b'))).ok());
        // Both forms are saved and reopened so that whole and other hold them as load shows them,
        // after the normalisation save applies.
        QVERIFY(Data::save(validForm()).ok());
        const BusinessSettingsForm whole = reopened();
        QVERIFY(Data::save(otherForm()).ok());
        const BusinessSettingsForm other = reopened();
        // The two forms must differ, or a mixed file could pass as one of them.
        QVERIFY(!(whole == other));

        int kills = 0;
        int midWrite = 0;
        QSet<int> seen;
        // Each round starts the child on this store, kills it, and counts whether it crashed and
        // whether the kill landed during a write.
        for (int round = 0; round < 100; ++round) {
            const KillRounds::Kill kill =
                KillRounds::killOnce({QStringLiteral("--save-child"), m_store.path()}, m_store.path(), 60, true);
            kills += kill.crashed ? 1 : 0;
            midWrite += kill.midWrite ? 1 : 0;
            const BusinessSettingsForm shown = reopened();
            QVERIFY2(shown == whole || shown == other,
                     qPrintable(QStringLiteral("kill %1 left a mix: %2 with tax number %3")
                                    .arg(round)
                                    .arg(shown.businessName, shown.businessTaxNumber)));
            seen.insert(shown == whole ? 0 : 1);
        }
        qInfo("%d kills, %d of them during a write", kills, midWrite);
        // At least 95 of the 100 rounds must end in a real kill, or the test would prove little.
        QVERIFY(kills >= 95);
        // The child did save between kills: both forms were left at some kill.
        QCOMPARE(seen.size(), 2);
    }

    void theFirstRunEndsOnlyWithASuccessfulSave()
    {
        // A failed save must not end the first run; resetting before each check makes the answer
        // rest on the store, not on state from before the save.
        QCOMPARE(FirstRun::isFirstRun().value(), true);
        BusinessSettingsForm form = validForm();
        form.invoiceNumber = QStringLiteral("1.5");
        QVERIFY(!Data::save(form).ok());
        FirstRun::resetForTests();
        QCOMPARE(FirstRun::isFirstRun().value(), true);

        QVERIFY(Data::save(validForm()).ok());
        FirstRun::resetForTests();
        QCOMPARE(FirstRun::isFirstRun().value(), false);
    }

    // A store holding only a mark counts as a new shop and gets a fresh 32-character mark; any
    // other content, even users with no set-up flag, keeps the 16-character mark.
    void aSaveKeepsTheMarkOfAShopsStoreOnly_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a store of only a mark: a new shop")
            << QByteArray(R"({"tindrel.store_history":"aaaa0000aaaa0000"})") << false;
        QTest::newRow("a shop restored before its set-up") << QByteArray(
            "{\"tindrel.store_history\":\"aaaa0000aaaa0000\",\"tindrel.users\":\"[{\\\"name\\\":\\\"AMY\\\"}]\"}")
                                                           << true;
        QTest::newRow("a shop set up") << QByteArray(
            R"({"tindrel.first_run_completed":true,"tindrel.business_name":"OLD","tindrel.store_history":"aaaa0000aaaa0000"})")
                                       << true;
    }

    void aSaveKeepsTheMarkOfAShopsStoreOnly()
    {
        QFETCH(QByteArray, store);
        QFETCH(bool, kept);
        QFile file(SharedPreferencesHelper::storeFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(store), store.size());
        file.close();
        // The file was written by hand, so the loaded copy is dropped and save works on what the
        // file holds.
        SharedPreferencesHelper::discardLoaded();

        const Status saved = Data::save(validForm());
        QVERIFY2(saved.ok(), qPrintable(saved.error()));
        const Json stored = storeFile();
        QVERIFY(stored["tindrel.store_history"].is_string());
        const std::string mark = stored["tindrel.store_history"].get<std::string>();
        QCOMPARE(mark == "aaaa0000aaaa0000", kept);
        QCOMPARE(mark.size(), kept ? size_t(16) : size_t(32));
    }

    // Flag keys and defaults: categorised printing starts off, smart checkout and auto print start
    // on.
    void togglingAnOptionStoresItAtOnce_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("storeKey");
        QTest::addColumn<bool>("initial");
        QTest::newRow("categorised") << int(BusinessSettingsFlag::CategorisedKotPrinting)
                                     << QStringLiteral("categorised_kot_printing") << false;
        QTest::newRow("smart checkout") << int(BusinessSettingsFlag::SmartCheckout) << QStringLiteral("smart_checkout")
                                        << true;
        QTest::newRow("auto print") << int(BusinessSettingsFlag::AutoPrint) << QStringLiteral("auto_print") << true;
    }
    void togglingAnOptionStoresItAtOnce()
    {
        QFETCH(int, flag);
        QFETCH(QString, storeKey);
        QFETCH(bool, initial);
        const auto f = BusinessSettingsFlag(flag);
        QCOMPARE(Data::flagKey(f), storeKey);
        QCOMPARE(Data::flagValue(f), initial);

        // A toggle returns the new value and stores it at once, without a save of the form.
        const Result<bool> turned = Data::toggleFlag(f);
        QVERIFY(turned.ok());
        QCOMPARE(*turned, !initial);
        QCOMPARE(Data::flagValue(f), !initial);
        QCOMPARE(SharedPreferencesHelper::getBool(storeKey).value(), std::optional<bool>(!initial));

        // A write that fails leaves the option as it was, in memory and stored.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("bulk"), QString(4000, QLatin1Char('b'))).ok());
        Result<bool> failed = false;
        withFileSizeLimit(1000, [&] { failed = Data::toggleFlag(f); });
        QVERIFY(!failed.ok());
        QCOMPARE(Data::flagValue(f), !initial);
        QCOMPARE(SharedPreferencesHelper::getBool(storeKey).value(), std::optional<bool>(!initial));
    }

    // A token is ticked when its text is a whole number above 0; "0", "00" and empty are unticked.
    void tokenTick_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("afterTap");
        QTest::newRow("empty") << QString() << false << QStringLiteral("1");
        QTest::newRow("0") << QStringLiteral("0") << false << QStringLiteral("1");
        QTest::newRow("00") << QStringLiteral("00") << false << QStringLiteral("1");
        QTest::newRow("1") << QStringLiteral("1") << true << QStringLiteral("0");
        QTest::newRow("37") << QStringLiteral("37") << true << QStringLiteral("0");
    }
    void tokenTick()
    {
        QFETCH(QString, text);
        QFETCH(bool, ticked);
        QFETCH(QString, afterTap);
        QCOMPARE(Data::tokenTicked(text), ticked);
        QCOMPARE(Data::tokenAfterTick(text), afterTap);
        // Tapping always flips the tick: unticked text becomes "1" and any ticked value becomes
        // "0".
        QCOMPARE(Data::tokenTicked(afterTap), !ticked);
    }

    void smallRules()
    {
        // Only plain ASCII digits form a whole number: leading zeros are accepted, while a space,
        // a plus sign, an Arabic-Indic digit, empty text or a value past the qint64 maximum give
        // nullopt.
        QCOMPARE(Data::wholeNumber(QStringLiteral("0")), std::optional<qint64>(0));
        QCOMPARE(Data::wholeNumber(QStringLiteral("0042")), std::optional<qint64>(42));
        QCOMPARE(Data::wholeNumber(QStringLiteral("9223372036854775807")),
                 std::optional<qint64>(9223372036854775807LL));
        QCOMPARE(Data::wholeNumber(QStringLiteral("9223372036854775808")), std::nullopt);
        QCOMPARE(Data::wholeNumber(QString()), std::nullopt);
        QCOMPARE(Data::wholeNumber(QStringLiteral(" 4")), std::nullopt);
        QCOMPARE(Data::wholeNumber(QStringLiteral("+4")), std::nullopt);
        QCOMPARE(Data::wholeNumber(QStringLiteral("٤")), std::nullopt); // Arabic-Indic digit

        // The invoice number can be typed only while it is "1"; any other value, or an empty one,
        // locks it.
        QVERIFY(Data::invoiceNumberTypable(QStringLiteral("1")));
        QVERIFY(!Data::invoiceNumberTypable(QStringLiteral("57")));
        QVERIFY(!Data::invoiceNumberTypable(QString()));

        // Categorised kitchen printing needs both copies above 0 and a printer name.
        QVERIFY(Data::categorisedKotPrintingEnabled(QStringLiteral("2"), QStringLiteral("Kitchen")));
        QVERIFY(!Data::categorisedKotPrintingEnabled(QStringLiteral("2"), QString()));
        QVERIFY(!Data::categorisedKotPrintingEnabled(QStringLiteral("0"), QStringLiteral("Kitchen")));
        QVERIFY(!Data::categorisedKotPrintingEnabled(QString(), QStringLiteral("Kitchen")));
    }
};

int main(int argc, char **argv)
{
    // The child mode is checked before any application object or test harness exists, and only
    // with exactly one folder argument after the flag.
    if (argc == 3 && qstrcmp(argv[1], "--save-child") == 0)
        return runSavingChild(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestBusinessSettings test;
    // The moc include below is needed because the Q_OBJECT class is declared in this .cpp.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_business_settings.moc"
