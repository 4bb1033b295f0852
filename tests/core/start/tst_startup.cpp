/*
 * Exercises start-up and login against a real store file in a fresh temporary data folder for each
 * test: loading users and settings, the first-run question, login rules and stamping, and
 * restoring from the automatic backup. Each test either writes the store file's bytes or sets keys
 * through SharedPreferencesHelper, then calls StartupLoader, Login or StartupRestore. It checks
 * three places: appData and globalPrinters in memory, the bytes of the store file on disk, and the
 * lines sent to the debug log sink. init resets every shared global before each test, and write
 * observers record which keys each store write carried.
 */
#include "core/backup/backup_manager.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/first_run.h"
#include "core/start/login.h"
#include "core/start/startup_loader.h"
#include "core/start/startup_restore.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/password_helper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Debug log lines of the current test; init clears it and points the log sink at collectLine, so
// tests can look for error lines or prove a password never reached the log.
QStringList g_lines;

// The sink function passed to DebugLog::setSink; it keeps each line in full, so checks can use
// exact contains or substring filter.
void collectLine(const QString &line)
{
    g_lines.append(line);
}

// Builds a user record for the store; only the fields the login and sort tests look at are set,
// with status "Active" and role "Admin" unless given.
UserListModel user(const QString &username, const QString &password, const QString &joinedOn,
                   const QString &status = QStringLiteral("Active"), const QString &role = QStringLiteral("Admin"))
{
    UserListModel u;
    // The display name is the upper-cased username, so a login as "amy" is expected to set
    // currentUserName to "AMY".
    u.name = username.toUpper();
    u.username = username;
    u.password = password;
    u.role = role;
    u.status = status;
    u.joinedOn = joinedOn;
    return u;
}

// Calls value() without checking, so the hash is assumed to succeed; initTestCase sets the cost
// limits before any test hashes.
QString hashOf(const QString &password)
{
    return PasswordHelper::hashPassword(password).value();
}

// Reads a whole file as raw bytes, for byte-for-byte comparisons that prove a step wrote nothing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields a marker text instead of empty bytes, so a missing store
    // never compares equal to an empty expected file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first, because the backup path and the replaced-copy paths may
    // lie in folders that do not yet exist in the fresh temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A key as it stands in the store file on disk (not the loaded copy).
QJsonValue onDisk(const QString &key)
{
    // Parses the file itself rather than asking the loaded store, so a check proves what a write
    // actually put on disk. A missing or unparsable file gives a null document whose object is
    // empty, so every key then reads as undefined.
    const QJsonObject file = QJsonDocument::fromJson(readFile(SharedPreferencesHelper::storeFilePath())).object();
    // Keys in the file carry the helper's key prefix, while the tests name keys without it; e.g.
    // "users" is looked up as the prefix followed by "users".
    return file.value(QLatin1String(SharedPreferencesHelper::keyPrefix) + key);
}

// The users key holds the whole list as one JSON text inside a string; it is parsed with the same
// listFromText the code under test uses, and value() assumes the text parses.
QList<UserListModel> usersOnDisk()
{
    return UserListModel::listFromText(onDisk(QStringLiteral("users")).toString()).value();
}

// Writes the list through the store helper, which also updates the loaded copy, without sorting it
// and without touching appData.
void storeUsers(const QList<UserListModel> &users)
{
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("users"), UserListModel::listToText(users)));
}

// Fixed login moment used for every stamp and replaced-copy name: 14:07:09 becomes "2024/03/05
// 02:07:09 PM" in a last-login text and "20240305-140709" in a replaced-copy suffix.
const QDateTime loginTime(QDate(2024, 3, 5), QTime(14, 7, 9));

} // namespace

// Each private slot is one test; slots ending in _data supply rows, and the test of the same name
// runs once per row, with init and cleanup around every run.
class StartupTest : public QObject {
    Q_OBJECT

private:
    // Owned so that resetting it in cleanup deletes the folder and every file a test left there; a
    // new folder is made in init for each test.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Users stored and loaded as the splash loads them.
    void loadUsers(const QList<UserListModel> &users)
    {
        // Stores first and then loads through _getUsers, so appData holds the list sorted as
        // start-up sorts it and later index checks refer to that order.
        storeUsers(users);
        QVERIFY(StartupLoader::_getUsers());
    }

private Q_SLOTS:
    // Runs once before all tests, before hashOf or any login makes a hash.
    void initTestCase() { PasswordHelper::useMinimumCostLimits(); }

    // Order matters: the data folder override is set before the loaded store is discarded and
    // globals are reset, so any later load or write reaches only the temporary folder.
    void init()
    {
        // A fresh folder per test keeps store, backup and replaced copies from leaking between
        // tests.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        AppPaths::setDataFolderOverride(m_dir->path());
        // Drops the loaded copy of the store, so the next read loads from the new folder instead
        // of reusing the last test's values.
        SharedPreferencesHelper::discardLoaded();
        FirstRun::resetForTests();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        g_lines.clear();
        DebugLog::setSink(&collectLine);
    }

    // Undoes init in reverse: the sink is removed before g_lines could be left pointed at, and the
    // loaded store is dropped before the override and folder go away.
    void cleanup()
    {
        DebugLog::setSink(nullptr);
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        m_dir.reset();
    }

    // ---- the users load -------------------------------------------------

    void usersFollowTheTextOfJoinedOn()
    {
        // Stored unsorted; only _getUsers puts them in order in appData.
        storeUsers({
            user(QStringLiteral("amy"), QStringLiteral("pw"), QStringLiteral("2024/03/05 11:00:00 AM")),
            user(QStringLiteral("bob"), QStringLiteral("pw"), QStringLiteral("2024/03/05 01:00:00 PM")),
            user(QStringLiteral("cat"), QStringLiteral("pw"), QStringLiteral("2023/12/31 09:00:00 PM")),
            user(QStringLiteral("dan"), QStringLiteral("pw"), QStringLiteral("2024/03/05 11:00:00 AM")),
        });
        QVERIFY(StartupLoader::_getUsers());
        QStringList order;
        // The expected order matches comparing joinedOn texts character by character: "2023/…"
        // comes first, and "2024/03/05 01:…" is before "2024/03/05 11:…" because '0' < '1'. amy
        // and dan have identical texts and stay in stored order, so the sort is stable.
        for (const UserListModel &u : appData().lists.users)
            order << u.username;
        // Across days by date; within one day 1 PM before 11 AM; equal texts keep their order.
        QCOMPARE(order, QStringList({"cat", "bob", "amy", "dan"}));
    }

    // Each row is a whole store file; "fails" tells whether the users load reports an error. In
    // every row the users already in memory must survive.
    void unusableUsersKeepWhatWasLoaded_data()
    {
        QTest::addColumn<QByteArray>("storeFile");
        QTest::addColumn<bool>("fails");
        QTest::newRow("key absent") << QByteArray("{}") << false;
        // An empty users text is not an error and, like an absent key, leaves the list in memory
        // unchanged.
        QTest::newRow("empty text") << QByteArray("{\"tindrel.users\":\"\"}") << false;
        QTest::newRow("not JSON") << QByteArray("{\"tindrel.users\":\"[{\"}") << true;
        QTest::newRow("not a list") << QByteArray("{\"tindrel.users\":\"{}\"}") << true;
        // The list parses as JSON, but one member has a number where a password text belongs, so
        // the whole list is refused.
        QTest::newRow("member of the wrong kind")
            << QByteArray("{\"tindrel.users\":\"[{\\\"username\\\":\\\"amy\\\",\\\"password\\\":5}]\"}") << true;
        // The key exists but holds a JSON number instead of the text the list is kept in.
        QTest::newRow("key holds a number") << QByteArray("{\"tindrel.users\":7}") << true;
    }
    // Proves that an unusable or absent users value never replaces the list already in memory, and
    // that a failed load is logged but never rewrites the store file.
    void unusableUsersKeepWhatWasLoaded()
    {
        QFETCH(QByteArray, storeFile);
        QFETCH(bool, fails);
        writeFile(SharedPreferencesHelper::storeFilePath(), storeFile);
        const QList<UserListModel> before = {user(QStringLiteral("old"), QStringLiteral("pw"), QString())};
        // A known list with one record; every row compares against it afterwards.
        appData().lists.users = before;

        // ok() is false on error, so the negation must equal "fails" for the row.
        QCOMPARE(!StartupLoader::_getUsers().ok(), fails);
        QCOMPARE(appData().lists.users, before);
        // readStoredUsers reports the same success or failure as _getUsers, without the test
        // depending on the list it returns.
        QCOMPARE(StartupLoader::readStoredUsers().ok(), !fails);
        if (fails)
            QVERIFY(!g_lines.filter(QStringLiteral("_getUsers error: ")).isEmpty());
        // Loading must not write anything back, not even to tidy a broken value.
        QCOMPARE(readFile(SharedPreferencesHelper::storeFilePath()), storeFile);
    }

    // ---- the settings load ----------------------------------------------

    void settingsGoIntoAppData()
    {
        // A complete store with every setting the load reads, each of the kind the load expects;
        // margin_left is the whole number 5 and is still read as the real 5.0.
        const QByteArray store =
            "{"
            "\"tindrel.business_name\":\"SHOP\",\"tindrel.business_type\":\"Cafe\",\"tindrel.business_address\":\"Main "
            "St\","
            "\"tindrel.contact_number\":\"0500\",\"tindrel.business_email\":\"a@b.c\",\"tindrel.business_website\":\"w."
            "example\","
            "\"tindrel.business_tax_number\":\"300\",\"tindrel.country_code\":\"971\",\"tindrel.header_logo_path\":\"/"
            "l.png\","
            "\"tindrel.invoice_number\":\"42\",\"tindrel.token_number\":7,\"tindrel.shift_id\":\"00000000000000ab\","
            "\"tindrel.business_cr_number\":\"CR1\",\"tindrel.common_tax_rate\":\"5\",\"tindrel.footer_text1\":\"F1\","
            "\"tindrel.footer_text2\":\"F2\",\"tindrel.tax_inclusive_price\":false,\"tindrel.receipt_print_copies\":2,"
            "\"tindrel.kot_print_copies\":3,\"tindrel.categorised_kot_printing\":true,"
            "\"tindrel.selected_kot_printer_name\":\"Kitchen\",\"tindrel.smart_checkout\":false,\"tindrel.auto_print\":"
            "false,"
            "\"tindrel.margin_left\":5,\"tindrel.margin_right\":1.5,\"tindrel.margin_top\":2.25,\"tindrel.margin_"
            "bottom\":0.0}";
        // Written as raw bytes, so the load reads them from the file rather than from an
        // already-loaded copy.
        writeFile(SharedPreferencesHelper::storeFilePath(), store);

        // _getData returns a truthy result on success.
        QVERIFY(StartupLoader::_getData());
        const AppData &d = appData();
        QCOMPARE(d.business.businessName, QStringLiteral("SHOP"));
        QCOMPARE(d.business.businessType, QStringLiteral("Cafe"));
        QCOMPARE(d.business.businessAddress, QStringLiteral("Main St"));
        QCOMPARE(d.business.contactNumber, QStringLiteral("0500"));
        QCOMPARE(d.business.businessEmail, QStringLiteral("a@b.c"));
        QCOMPARE(d.business.businessWebsite, QStringLiteral("w.example"));
        QCOMPARE(d.business.businessTaxNumber, QStringLiteral("300"));
        QCOMPARE(d.business.countryCode, QStringLiteral("971"));
        QCOMPARE(d.business.headerLogoPath, QStringLiteral("/l.png"));
        QCOMPARE(d.business.invoiceNumber, QStringLiteral("42"));
        QCOMPARE(d.business.tokenNumber, 7);
        QCOMPARE(d.session.shiftId, QStringLiteral("00000000000000ab"));
        QCOMPARE(d.business.businessCrNumber, QStringLiteral("CR1"));
        QCOMPARE(d.business.commonTaxRate, QStringLiteral("5"));
        QCOMPARE(d.business.footerText1, QStringLiteral("F1"));
        QCOMPARE(d.business.footerText2, QStringLiteral("F2"));
        QCOMPARE(d.business.taxInclusivePrice, false);
        QCOMPARE(d.business.receiptPrintCopies, 2);
        QCOMPARE(d.business.kotPrintCopies, 3);
        QCOMPARE(d.business.categorisedKotPrinting, true);
        // This setting is read into globalPrinters, not into appData.
        QCOMPARE(globalPrinters().kotPrinterName, QStringLiteral("Kitchen"));
        QCOMPARE(d.business.smartCheckout, false);
        QCOMPARE(d.business.autoPrint, false);
        // A JSON whole number is accepted for a real-valued margin; the reverse, a real for a
        // whole number, is refused in the wrong-kind test.
        QCOMPARE(d.business.marginLeft, 5.0);
        QCOMPARE(d.business.marginRight, 1.5);
        QCOMPARE(d.business.marginTop, 2.25);
        QCOMPARE(d.business.marginBottom, 0.0);
        // Nothing was absent, so nothing was written.
        QCOMPARE(readFile(SharedPreferencesHelper::storeFilePath()), store);
    }

    // With no store file, every setting takes its default, and only country_code and
    // invoice_number are also written to the store.
    void absentSettingsTakeTheirDefaultsAndTwoAreStored()
    {
        // Stale values set on purpose: each must be replaced by the default, which proves an
        // absent key resets a field rather than keeping it.
        appData().business.businessName = QStringLiteral("stale");
        appData().business.taxInclusivePrice = false;
        appData().business.smartCheckout = false;
        appData().business.receiptPrintCopies = 9;
        globalPrinters().kotPrinterName = QStringLiteral("stale");
        // A default-built BusinessFields, so the footer defaults are compared without repeating
        // their texts.
        const BusinessFields defaults;

        QList<QStringList> writes;
        // Records the key list of each store write; one entry holding two keys means both defaults
        // went out in a single write.
        SharedPreferencesHelper::setWriteObserver([&writes](const QStringList &keys) { writes.append(keys); });
        QVERIFY(StartupLoader::_getData());
        SharedPreferencesHelper::setWriteObserver({});
        // Exactly one write, with country_code before invoice_number; no other absent setting is
        // stored.
        QCOMPARE(writes, (QList<QStringList>{{QStringLiteral("country_code"), QStringLiteral("invoice_number")}}));
        const AppData &d = appData();
        // An absent name becomes empty, not the stale text.
        QCOMPARE(d.business.businessName, QString());
        QCOMPARE(d.business.taxInclusivePrice, true);
        QCOMPARE(d.business.smartCheckout, true);
        QCOMPARE(d.business.autoPrint, true);
        QCOMPARE(d.business.receiptPrintCopies, 1);
        QCOMPARE(d.business.kotPrintCopies, 0);
        QCOMPARE(d.business.tokenNumber, 0);
        QCOMPARE(d.session.shiftId, QString());
        QCOMPARE(globalPrinters().kotPrinterName, QString());
        // The footers default to whatever BusinessFields holds on construction.
        QCOMPARE(d.business.footerText1, defaults.footerText1);
        QCOMPARE(d.business.footerText2, defaults.footerText2);
        // The two defaults are stored and in memory alike.
        QCOMPARE(d.business.countryCode, QStringLiteral("966"));
        QCOMPARE(d.business.invoiceNumber, QStringLiteral("1"));
        QCOMPARE(onDisk(QStringLiteral("country_code")).toString(), QStringLiteral("966"));
        QCOMPARE(onDisk(QStringLiteral("invoice_number")).toString(), QStringLiteral("1"));

        // A stored value is never replaced by the default.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("17")));
        // With invoice_number now stored as "17", a second load must read it and neither memory
        // nor disk may go back to "1".
        QVERIFY(StartupLoader::_getData());
        QCOMPARE(d.business.invoiceNumber, QStringLiteral("17"));
        QCOMPARE(onDisk(QStringLiteral("invoice_number")).toString(), QStringLiteral("17"));
    }

    // Each row adds one member of the wrong JSON kind next to a valid business_type, covering
    // text, whole number, real and flag settings.
    void settingOfTheWrongKindChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("member");
        QTest::newRow("text as number") << QByteArray("\"tindrel.business_name\":5");
        QTest::newRow("whole number as text") << QByteArray("\"tindrel.token_number\":\"5\"");
        QTest::newRow("whole number as real") << QByteArray("\"tindrel.receipt_print_copies\":1.5");
        QTest::newRow("flag as text") << QByteArray("\"tindrel.auto_print\":\"true\"");
        QTest::newRow("real as text") << QByteArray("\"tindrel.margin_bottom\":\"2\"");
        // The row name marks the last text setting of the table; its kind must be checked as well.
        QTest::newRow("last text of the table") << QByteArray("\"tindrel.selected_kot_printer_name\":false");
    }
    // Proves that one setting of the wrong kind fails the whole load before anything is applied or
    // any default is written.
    void settingOfTheWrongKindChangesNothing()
    {
        QFETCH(QByteArray, member);
        // business_type is valid and comes first, yet must not be applied; the load is all or
        // nothing.
        const QByteArray store = "{\"tindrel.business_type\":\"Cafe\"," + member + "}";
        writeFile(SharedPreferencesHelper::storeFilePath(), store);
        // Sentinel values that a partial load would overwrite.
        appData().business.businessType = QStringLiteral("kept");
        globalPrinters().kotPrinterName = QStringLiteral("kept");

        // Set to true first, so the check below proves the load reported false rather than leaving
        // the flag as it was.
        bool writeFailed = true;
        QVERIFY(!StartupLoader::_getData(&writeFailed));
        QVERIFY(!writeFailed);
        // The valid "Cafe" was not taken, so nothing from the file reached memory.
        QCOMPARE(appData().business.businessType, QStringLiteral("kept"));
        // No country code default was claimed in memory either.
        QCOMPARE(appData().business.countryCode, QString());
        QCOMPARE(globalPrinters().kotPrinterName, QStringLiteral("kept"));
        QVERIFY(!g_lines.filter(QStringLiteral("_getData error: ")).isEmpty());
        // No default was written.
        QCOMPARE(readFile(SharedPreferencesHelper::storeFilePath()), store);
    }

    // Proves that when a default cannot be written, the load fails, reports writeFailed, and
    // leaves the unwritten defaults out of memory.
    void defaultThatCannotBeStoredIsNotClaimed()
    {
        // Writing through the helper loads the store, so the later load reads SHOP from the loaded
        // copy even after the file is replaced by a folder.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_name"), QStringLiteral("SHOP")));
        // A folder where the store file stands: the default cannot be written.
        const QString path = SharedPreferencesHelper::storeFilePath();
        // A folder of the same name is made where the store file stood, so any write that replaces
        // the file fails.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));

        // Starts as false, so a true afterwards proves the load set it.
        bool writeFailed = false;
        QVERIFY(!StartupLoader::_getData(&writeFailed));
        QVERIFY(writeFailed);
        // Values actually stored are still applied.
        QCOMPARE(appData().business.businessName, QStringLiteral("SHOP"));
        // The two defaults that would have been written stay empty in memory, because their write
        // failed.
        QCOMPARE(appData().business.countryCode, QString());
        QCOMPARE(appData().business.invoiceNumber, QString());
    }

    // ---- the first-run path ---------------------------------------------

    void firstRunPath_data()
    {
        // Each row is the store file's bytes; "fails" is whether the question cannot be answered,
        // "firstRun" the expected answer when it can.
        QTest::addColumn<QByteArray>("storeFile"); // empty: no file
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("new installation") << QByteArray() << false << true;
        // The completed flag alone answers the question; users are not needed.
        QTest::newRow("set up") << QByteArray("{\"tindrel.first_run_completed\":true}") << false << false;
        // An empty users text counts as no users, so the start is still a first run.
        QTest::newRow("never set up, empty users") << QByteArray("{\"tindrel.users\":\"\"}") << false << true;
        // Without the completed flag, any stored user means the app was already set up.
        QTest::newRow("never set up but users stored")
            << QByteArray("{\"tindrel.users\":\"[{\\\"username\\\":\\\"amy\\\"}]\"}") << false << false;
        // Without the flag, the users must be read, and unreadable users leave the question
        // unanswered.
        QTest::newRow("never set up, users unreadable") << QByteArray("{\"tindrel.users\":\"[{\"}") << true << false;
        // With the flag set the users are never read, so their broken text does not fail the
        // question.
        QTest::newRow("set up, users unreadable")
            << QByteArray("{\"tindrel.first_run_completed\":true,\"tindrel.users\":\"[{\"}") << false << false;
        // A store that cannot be parsed leaves the question unanswered.
        QTest::newRow("store is not JSON") << QByteArray("not json") << true << false;
    }
    // Checks StartupLoader::isFirstRunStart against each row of store bytes.
    void firstRunPath()
    {
        QFETCH(QByteArray, storeFile);
        QFETCH(bool, fails);
        QFETCH(bool, firstRun);
        // An empty row value means no store file at all, which is the new-installation case.
        if (!storeFile.isEmpty())
            writeFile(SharedPreferencesHelper::storeFilePath(), storeFile);
        const Result<bool> answer = StartupLoader::isFirstRunStart();
        QCOMPARE(!answer.ok(), fails);
        // The answer is compared only when it exists; a failed result has no value to read.
        if (answer)
            QCOMPARE(answer.value(), firstRun);
    }

    // ---- login rules ----------------------------------------------------

    void lastLoginHasATwelveHourClockAndEnglishMarkers_data()
    {
        // Each row is a local time and the exact last-login text expected for it.
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        // 14:07:09 is written as 02:07:09 PM: hours run from 01 to 12, with two digits.
        QTest::newRow("afternoon") << loginTime << "2024/03/05 02:07:09 PM";
        // Hour 0 is written as 12 with AM.
        QTest::newRow("just after midnight")
            << QDateTime(QDate(2024, 1, 9), QTime(0, 5, 0)) << "2024/01/09 12:05:00 AM";
        // Noon is 12 with PM, not 00.
        QTest::newRow("noon") << QDateTime(QDate(2024, 12, 31), QTime(12, 0, 0)) << "2024/12/31 12:00:00 PM";
        QTest::newRow("morning") << QDateTime(QDate(2025, 6, 1), QTime(11, 59, 59)) << "2025/06/01 11:59:59 AM";
    }
    // Proves the last-login text uses Latin digits and AM/PM markers whatever the default locale
    // is.
    void lastLoginHasATwelveHourClockAndEnglishMarkers()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        // The current default locale is kept so it can be put back.
        const QLocale saved;
        // An Arabic locale as default, whose own digits and day-period markers differ from the
        // expected text.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        const QString made = Login::lastLoginText(when);
        // The default is put back before the comparison, because a failing QCOMPARE returns at
        // once and would leave the Arabic default for later tests.
        QLocale::setDefault(saved);
        QCOMPARE(made, text);
    }

    // Each row is a login that must be refused and the outcome expected, stored as an int for the
    // test table.
    void refusedLogins_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("outcome");
        const int invalid = int(Login::Outcome::InvalidCredentials);
        const int blocked = int(Login::Outcome::Blocked);
        QTest::newRow("wrong password") << "amy"
                                        << "wrong" << invalid;
        QTest::newRow("unknown username") << "zed"
                                          << "amy-pw" << invalid;
        QTest::newRow("username in other letter case") << "Amy"
                                                       << "amy-pw" << invalid;
        QTest::newRow("leading space") << " amy"
                                       << "amy-pw" << invalid;
        QTest::newRow("trailing space") << "amy "
                                        << "amy-pw" << invalid;
        QTest::newRow("password in other letter case") << "amy"
                                                       << "AMY-pw" << invalid;
        // "Blocked" matches in any letter case, but only as the whole status; a trailing blank
        // lets the user in, as the next test shows.
        QTest::newRow("Blocked, right password") << "bea"
                                                 << "bea-pw" << blocked;
        QTest::newRow("BLOCKED, right password") << "cal"
                                                 << "cal-pw" << blocked;
        // dee's stored password is not hashed, and the block still applies.
        QTest::newRow("blocked, plain stored password") << "dee"
                                                        << "dee-pw" << blocked;
        // A blocked user with a wrong password gets InvalidCredentials, so the password is checked
        // before the status.
        QTest::newRow("blocked, wrong password") << "bea"
                                                 << "amy-pw" << invalid;
    }
    // Proves that a refused login leaves the store file, the users, the session and the shift
    // untouched, under both shift choices.
    void refusedLogins()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(int, outcome);
        // Four users sorted by join date: amy active; bea, cal and dee blocked in three letter
        // cases.
        loadUsers({
            user(QStringLiteral("amy"), hashOf(QStringLiteral("amy-pw")), QStringLiteral("2024/01/01 09:00:00 AM")),
            user(QStringLiteral("bea"), hashOf(QStringLiteral("bea-pw")), QStringLiteral("2024/01/02 09:00:00 AM"),
                 QStringLiteral("Blocked")),
            user(QStringLiteral("cal"), hashOf(QStringLiteral("cal-pw")), QStringLiteral("2024/01/03 09:00:00 AM"),
                 QStringLiteral("BLOCKED")),
            user(QStringLiteral("dee"), QStringLiteral("dee-pw"), QStringLiteral("2024/01/04 09:00:00 AM"),
                 QStringLiteral("blocked")),
        });
        // A shift id on disk and in memory, so the check below proves a refused login neither
        // starts a new shift nor clears the old one.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("shift_id"), QStringLiteral("0000000000000001")));
        appData().session.shiftId = QStringLiteral("0000000000000001");
        // Taken after every setup write, so any write by the login would change it.
        const QByteArray before = readFile(SharedPreferencesHelper::storeFilePath());
        const QList<UserListModel> usersBefore = appData().lists.users;

        // Both shift choices are tried in turn on the same state; the checks after each prove the
        // first attempt left nothing for the second to see.
        for (Login::Shift shift : {Login::Shift::New, Login::Shift::ContinueLast}) {
            const Login::Attempt a = Login::attempt(username, password, shift, loginTime);
            QCOMPARE(int(a.outcome), outcome);
            QCOMPARE(readFile(SharedPreferencesHelper::storeFilePath()), before);
            QCOMPARE(appData().lists.users, usersBefore);
            QCOMPARE(appData().session.currentUserName, QString());
            QCOMPARE(appData().session.currentUsername, QString());
            // "Admin" is the role the session holds after the reset in init, and a refused login
            // leaves it.
            QCOMPARE(appData().session.currentUserRole, QStringLiteral("Admin"));
            QCOMPARE(appData().session.currentUserPassword, QString());
            QCOMPARE(appData().session.shiftId, QStringLiteral("0000000000000001"));
        }
        // "Login index: -1" is logged only when no record matches; a blocked user did match, so
        // that line is absent.
        QCOMPARE(g_lines.contains(QStringLiteral("Login index: -1")),
                 outcome == int(Login::Outcome::InvalidCredentials));
        // No log line may contain the password typed, right or wrong.
        for (const QString &line : std::as_const(g_lines))
            QVERIFY2(!line.contains(password), "a password reached the debug log");
    }

    // Each row is a status that is not "blocked" in any letter case, so the login is let in.
    void anyOtherStatusLetsTheUserIn_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("Active") << "Active";
        QTest::newRow("empty") << "";
        QTest::newRow("unknown word") << "Suspended";
        // A trailing blank makes it a different status text from "blocked".
        QTest::newRow("blocked with a blank") << "blocked ";
    }
    // Checks that each row's status still lets the right password log in.
    void anyOtherStatusLetsTheUserIn()
    {
        QFETCH(QString, status);
        // "x" as the join date, because with one user the order does not matter.
        loadUsers({user(QStringLiteral("amy"), hashOf(QStringLiteral("amy-pw")), QStringLiteral("x"), status)});
        QCOMPARE(
            int(Login::attempt(QStringLiteral("amy"), QStringLiteral("amy-pw"), Login::Shift::ContinueLast, loginTime)
                    .outcome),
            int(Login::Outcome::LoggedIn));
    }

    // Proves that a login stamps the last-login text only on the matched record, writes the whole
    // sorted list, and takes the session fields from that record.
    void loginStampsTheUserWhoLoggedIn()
    {
        // Same day, 11 AM and 1 PM: the 1 PM user comes first.
        loadUsers({
            user(QStringLiteral("amy"), hashOf(QStringLiteral("amy-pw")), QStringLiteral("2024/03/05 11:00:00 AM"),
                 QStringLiteral("Active"), QStringLiteral("User")),
            user(QStringLiteral("bob"), hashOf(QStringLiteral("bob-pw")), QStringLiteral("2024/03/05 01:00:00 PM")),
        });
        // amy sorts after bob, so the record that matches is at position 1.
        const Login::Attempt a =
            Login::attempt(QStringLiteral("amy"), QStringLiteral("amy-pw"), Login::Shift::ContinueLast, loginTime);
        QCOMPARE(int(a.outcome), int(Login::Outcome::LoggedIn));
        // The index returned is the position in the sorted list in memory.
        QCOMPARE(a.index, 1);
        // The matched index is logged as "Login index: " followed by the number.
        QVERIFY(g_lines.contains(QStringLiteral("Login index: 1")));

        // Read from the file, to prove the stamp was written and not only set in memory.
        const QList<UserListModel> stored = usersOnDisk();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).username, QStringLiteral("bob"));
        QCOMPARE(stored.at(0).lastLogin, QString());
        QCOMPARE(stored.at(1).username, QStringLiteral("amy"));
        QCOMPARE(stored.at(1).lastLogin, QStringLiteral("2024/03/05 02:07:09 PM"));
        // Memory and disk hold the same list after the login.
        QCOMPARE(appData().lists.users, stored);

        // The session takes the name, username and role of the record: "AMY" from user(), and role
        // "User" rather than the default "Admin".
        QCOMPARE(appData().session.currentUserName, QStringLiteral("AMY"));
        QCOMPARE(appData().session.currentUsername, QStringLiteral("amy"));
        // The session keeps the stored password value, the hash, not the text typed.
        QCOMPARE(appData().session.currentUserRole, QStringLiteral("User"));
        QCOMPARE(appData().session.currentUserPassword, stored.at(1).password);
    }

    // Three records share one username; the earliest by join date that matches the password is the
    // one used.
    void firstMatchingRecordOfOneUsernameIsTaken()
    {
        // Stored out of order; after sorting, early is at 0, the February late at 1 and the March
        // late at 2.
        loadUsers({
            user(QStringLiteral("sam"), hashOf(QStringLiteral("late")), QStringLiteral("2024/02/01 09:00:00 AM")),
            user(QStringLiteral("sam"), hashOf(QStringLiteral("early")), QStringLiteral("2024/01/01 09:00:00 AM")),
            user(QStringLiteral("sam"), hashOf(QStringLiteral("late")), QStringLiteral("2024/03/01 09:00:00 AM")),
        });
        // Sorted: early (0), late (1), late (2).
        QCOMPARE(Login::findUser(appData().lists.users, QStringLiteral("sam"), QStringLiteral("early")), 0);
        // Two records match "late"; findUser returns the lower index.
        QCOMPARE(Login::findUser(appData().lists.users, QStringLiteral("sam"), QStringLiteral("late")), 1);

        // The login uses the same first match, so only position 1 is stamped.
        const Login::Attempt a =
            Login::attempt(QStringLiteral("sam"), QStringLiteral("late"), Login::Shift::ContinueLast, loginTime);
        QCOMPARE(int(a.outcome), int(Login::Outcome::LoggedIn));
        // Positions 0 and 2 keep no last-login text.
        const QList<UserListModel> stored = usersOnDisk();
        QCOMPARE(stored.at(0).lastLogin, QString());
        QCOMPARE(stored.at(1).lastLogin, QStringLiteral("2024/03/05 02:07:09 PM"));
        QCOMPARE(stored.at(2).lastLogin, QString());
    }

    // Proves a password stored in plain text is replaced by its hash at the first good login, and
    // that later logins keep that hash.
    void plainPasswordIsHashedOnceAtLogin()
    {
        // The stored password is the plain text "secret1".
        loadUsers({user(QStringLiteral("amy"), QStringLiteral("secret1"), QStringLiteral("2024/01/01 09:00:00 AM"))});
        QCOMPARE(
            int(Login::attempt(QStringLiteral("amy"), QStringLiteral("secret1"), Login::Shift::ContinueLast, loginTime)
                    .outcome),
            int(Login::Outcome::LoggedIn));
        // After the login the stored value is a hash of the same password.
        const QString hash = usersOnDisk().at(0).password;
        QVERIFY(PasswordHelper::isHashed(hash));
        QVERIFY(PasswordHelper::verifyPassword(QStringLiteral("secret1"), hash));
        QCOMPARE(appData().session.currentUserPassword, hash);
        // Memory, disk and the session all hold the new hash.
        QCOMPARE(appData().lists.users.at(0).password, hash);

        // The next login verifies against the hash and leaves it as it is.
        const QDateTime later = loginTime.addSecs(3600);
        // One hour later, 15:07:09, the same password verifies against the hash.
        QCOMPARE(int(Login::attempt(QStringLiteral("amy"), QStringLiteral("secret1"), Login::Shift::ContinueLast, later)
                         .outcome),
                 int(Login::Outcome::LoggedIn));
        QCOMPARE(usersOnDisk().at(0).password, hash);
        // Only the stamp changes: 15:07:09 is "03:07:09 PM".
        QCOMPARE(usersOnDisk().at(0).lastLogin, QStringLiteral("2024/03/05 03:07:09 PM"));
        QCOMPARE(appData().session.currentUserPassword, hash);
    }

    // Each row chooses new or continued shift, with a shift id stored beforehand or none.
    void shiftChoice_data()
    {
        QTest::addColumn<bool>("newShift");
        QTest::addColumn<QString>("storedShift"); // "" : never started
        QTest::newRow("new shift") << true << "00000000000000aa";
        QTest::newRow("new shift, none before") << true << "";
        QTest::newRow("continue last") << false << "00000000000000aa";
        // Continuing when no shift was ever stored keeps the empty id and writes none.
        QTest::newRow("continue, none ever started") << false << "";
    }
    // Proves that a new shift makes and stores a fresh 16-character lower-case hex id, while
    // continuing keeps whatever _getData read.
    void shiftChoice()
    {
        QFETCH(bool, newShift);
        QFETCH(QString, storedShift);
        loadUsers({user(QStringLiteral("amy"), hashOf(QStringLiteral("amy-pw")), QStringLiteral("x"))});
        // An empty row value means no shift_id key is stored.
        if (!storedShift.isEmpty())
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("shift_id"), storedShift));
        // Loads settings so the session shift id comes from the store, as at start-up.
        QVERIFY(StartupLoader::_getData());
        QCOMPARE(appData().session.shiftId, storedShift);

        const Login::Attempt a = Login::attempt(QStringLiteral("amy"), QStringLiteral("amy-pw"),
                                                newShift ? Login::Shift::New : Login::Shift::ContinueLast, loginTime);
        QCOMPARE(int(a.outcome), int(Login::Outcome::LoggedIn));
        // A new id must be 16 hex characters, differ from the old one and be on disk.
        if (newShift) {
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(appData().session.shiftId).hasMatch());
            QVERIFY(appData().session.shiftId != storedShift);
            QCOMPARE(onDisk(QStringLiteral("shift_id")).toString(), appData().session.shiftId);
        } else {
            // Continuing keeps the id that was read.
            QCOMPARE(appData().session.shiftId, storedShift);
            // With no id stored beforehand, continuing must not create the key.
            QCOMPARE(onDisk(QStringLiteral("shift_id")).isUndefined(), storedShift.isEmpty());
        }
    }

    // One row logs in normally; in the other the users text becomes unreadable after loading.
    void aNewShiftAndTheLoginStampAreOneWrite_data()
    {
        QTest::addColumn<bool>("usersReadable");
        QTest::newRow("users stamped") << true;
        // The users text breaks after the load: the login fails before any write.
        QTest::newRow("users unreadable: nothing stored") << false;
    }
    // Proves the new shift id and the login stamp go to the store in one write, and that a login
    // which fails first writes nothing at all.
    void aNewShiftAndTheLoginStampAreOneWrite()
    {
        QFETCH(bool, usersReadable);
        loadUsers({user(QStringLiteral("amy"), hashOf(QStringLiteral("amy-pw")), QStringLiteral("x"))});
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("shift_id"), QStringLiteral("0000000000000001")));
        appData().session.shiftId = QStringLiteral("0000000000000001");
        // Breaks the stored users text after the load, so memory and disk no longer agree.
        if (!usersReadable)
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("users"), QStringLiteral("[{")));
        const QByteArray before = readFile(SharedPreferencesHelper::storeFilePath());

        // Records each write's keys during the login only; the observer is removed right after.
        QList<QStringList> writes;
        SharedPreferencesHelper::setWriteObserver([&writes](const QStringList &keys) { writes.append(keys); });
        const Login::Attempt a =
            Login::attempt(QStringLiteral("amy"), QStringLiteral("amy-pw"), Login::Shift::New, loginTime);
        SharedPreferencesHelper::setWriteObserver({});

        if (usersReadable) {
            QCOMPARE(int(a.outcome), int(Login::Outcome::LoggedIn));
            // A single write carried both keys, shift_id and users.
            QCOMPARE(writes, (QList<QStringList>{{QStringLiteral("shift_id"), QStringLiteral("users")}}));
            QCOMPARE(appData().session.shiftId.size(), 16);
            QVERIFY(appData().session.shiftId != QStringLiteral("0000000000000001"));
            QCOMPARE(onDisk(QStringLiteral("shift_id")).toString(), appData().session.shiftId);
            QCOMPARE(usersOnDisk().at(0).lastLogin, QStringLiteral("2024/03/05 02:07:09 PM"));
        } else {
            // The login reports Failed with an error text, not a refusal.
            QCOMPARE(int(a.outcome), int(Login::Outcome::Failed));
            QVERIFY(!a.error.isEmpty());
            QCOMPARE(writes, QList<QStringList>());
            QCOMPARE(readFile(SharedPreferencesHelper::storeFilePath()), before);
            QCOMPARE(appData().session.shiftId, QStringLiteral("0000000000000001"));
            // As far as it got: the user is known, but no password was taken over.
            QCOMPARE(appData().session.currentUsername, QStringLiteral("amy"));
            // The username is already set in the session, but the password is only taken once the
            // write succeeds.
            QCOMPARE(appData().session.currentUserPassword, QString());
        }
    }

    // Proves that when the login's write fails, neither the new shift id nor the hash of a plain
    // password is kept in memory.
    void aFailedLoginWriteKeepsTheShiftAndTheUsers()
    {
        // A plain stored password, so the login would hash it and change the users.
        loadUsers({user(QStringLiteral("amy"), QStringLiteral("plain"), QStringLiteral("x"))});
        const QList<UserListModel> loaded = appData().lists.users;
        // A folder where the store file stands: the next write cannot replace it.
        const QString path = SharedPreferencesHelper::storeFilePath();
        // A folder of the same name is put where the store file stood, so the login's write fails.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));

        // A new shift is asked for, so success would set a shift id.
        const Login::Attempt a =
            Login::attempt(QStringLiteral("amy"), QStringLiteral("plain"), Login::Shift::New, loginTime);
        QCOMPARE(int(a.outcome), int(Login::Outcome::Failed));
        // The shift stays empty, as init left it, because the write never happened.
        QCOMPARE(appData().session.shiftId, QString());
        // The list in memory still holds the plain password, not the hash.
        QCOMPARE(appData().lists.users, loaded);
        QCOMPARE(appData().session.currentUserPassword, QString());
    }

    // Proves a login whose matched position no longer names the same user on disk fails without
    // writing, and that a second try works on the list as stored.
    void usersThatChangedUnderTheLoginAreNotStamped()
    {
        // One user loaded; amy is at position 0 in memory.
        loadUsers(
            {user(QStringLiteral("amy"), hashOf(QStringLiteral("amy-pw")), QStringLiteral("2024/01/01 09:00:00 AM"))});
        // Another user joined earlier in the meantime: position 0 now names someone else.
        storeUsers({user(QStringLiteral("amy"), appData().lists.users.at(0).password,
                         QStringLiteral("2024/01/01 09:00:00 AM")),
                    user(QStringLiteral("zoe"), QStringLiteral("pw"), QStringLiteral("2023/01/01 09:00:00 AM"))});
        // The disk list is written after the load, so memory and disk now differ.
        const QByteArray before = readFile(SharedPreferencesHelper::storeFilePath());
        // The first attempt matches amy at 0 in memory, but that position names a different record
        // on disk.
        const Login::Attempt a =
            Login::attempt(QStringLiteral("amy"), QStringLiteral("amy-pw"), Login::Shift::ContinueLast, loginTime);
        // Failed, and the file is byte for byte unchanged.
        QCOMPARE(int(a.outcome), int(Login::Outcome::Failed));
        QCOMPARE(readFile(SharedPreferencesHelper::storeFilePath()), before);
        // Pressing again works on the list as it is now.
        QCOMPARE(
            int(Login::attempt(QStringLiteral("amy"), QStringLiteral("amy-pw"), Login::Shift::ContinueLast, loginTime)
                    .outcome),
            int(Login::Outcome::LoggedIn));
        // The second login stamps position 1: the reloaded list is sorted by join text, and zoe's
        // 2023 date comes before amy's 2024.
        QCOMPARE(usersOnDisk().at(1).lastLogin, QStringLiteral("2024/03/05 02:07:09 PM"));
        QCOMPARE(usersOnDisk().at(0).lastLogin, QString());
    }

    // ---- the restore at start-up ----------------------------------------

    void restoreWithoutAUsableBackupChangesNothing_data()
    {
        // Each row is the backup's bytes and the error text expected, when it is checked; empty
        // bytes mean no backup file.
        QTest::addColumn<QByteArray>("backup"); // empty: no backup copy
        QTest::addColumn<QString>("logged");
        // Only this row has a fixed error text; the others only have to fail.
        QTest::newRow("no backup copy") << QByteArray() << "Source file does not exist.";
        QTest::newRow("backup is not JSON") << QByteArray("{\"tindrel.users\":") << "";
        QTest::newRow("backup is a JSON list") << QByteArray("[1,2]") << "";
        QTest::newRow("backup is an empty file") << QByteArray("\n") << "";
        // 1e500 is beyond the range of a double.
        QTest::newRow("backup holds a number out of range") << QByteArray(R"({"tindrel.margin_top":1e500})") << "";
        // 100,000 nested lists must be refused as a backup rather than copied over the store.
        QTest::newRow("backup nested 100000 levels")
            << QByteArray("{\"other\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}") << "";
    }
    // Proves a restore with no usable backup fails, leaves the store file as it was and makes no
    // replaced copy.
    void restoreWithoutAUsableBackupChangesNothing()
    {
        QFETCH(QByteArray, backup);
        QFETCH(QString, logged);
        // The store is broken on purpose; it must still be left as it is.
        const QByteArray store = "not json";
        writeFile(SharedPreferencesHelper::storeFilePath(), store);
        // An empty row value means no backup file is written at all.
        if (!backup.isEmpty())
            writeFile(BackupManager::backupFilePath(), backup);

        // The time only names a replaced copy; here none may be made.
        const Status st = StartupRestore::restoreFromAutomaticBackup(loginTime);
        QVERIFY(!st);
        if (!logged.isEmpty()) {
            QCOMPARE(st.error(), logged);
            // The same error text reaches the debug log.
            QVERIFY(g_lines.contains(logged));
        }
        QCOMPARE(readFile(SharedPreferencesHelper::storeFilePath()), store);
        // No replaced copy of any name was left in the data folder.
        QCOMPARE(QDir(m_dir->path()).entryList(QStringList{QStringLiteral("*.replaced-*")}, QDir::Files),
                 QStringList());
        // The success line is logged only when a restore completes.
        QVERIFY(!g_lines.contains(QStringLiteral("Directory copied successfully!")));
    }

    // Proves a restore moves the current store aside under a time-named copy, puts the backup in
    // its place, and makes the store read the restored file.
    void restoreKeepsTheReplacedStoreAndReloads()
    {
        // A loaded store with values the restore must not bring back.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_name"), QStringLiteral("NEW")));
        // The store as it stood before the restore; it must reappear in the replaced copy.
        const QByteArray replaced = readFile(SharedPreferencesHelper::storeFilePath());
        const QByteArray backup = "{\"tindrel.business_name\":\"OLD\",\"tindrel.invoice_number\":\"12\"}";
        // The backup holds OLD and an invoice number the current store does not have.
        writeFile(BackupManager::backupFilePath(), backup);
        // A copy of the same second exists already: the new one gets its own name.
        const QString firstName =
            SharedPreferencesHelper::storeFilePath() + QStringLiteral(".replaced-20240305-140709");
        // An earlier copy already uses the name for 14:07:09; it must stay untouched.
        writeFile(firstName, "earlier");

        // The new copy gets "-2" appended to the name taken.
        QVERIFY(StartupRestore::restoreFromAutomaticBackup(loginTime));
        QCOMPARE(readFile(SharedPreferencesHelper::storeFilePath()), backup);
        QCOMPARE(readFile(firstName), QByteArray("earlier"));
        QCOMPARE(readFile(firstName + QStringLiteral("-2")), replaced);
        QVERIFY(g_lines.contains(QStringLiteral("Directory copied successfully!")));
        // The store reads the restored file, and a later write keeps the restored values.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("business_name")).value(), QStringLiteral("OLD"));
        // A later write must start from the restored file, not from the copy loaded before the
        // restore.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("shift_id"), QStringLiteral("s")));
        // Both restored values survive that write on disk.
        QCOMPARE(onDisk(QStringLiteral("business_name")).toString(), QStringLiteral("OLD"));
        QCOMPARE(onDisk(QStringLiteral("invoice_number")).toString(), QStringLiteral("12"));
    }

    // Proves a store that failed to load is replaced by the backup, loads afterwards, and answers
    // the first-run question that failed before.
    void restoreMendsAStoreThatCouldNotBeLoaded()
    {
        writeFile(SharedPreferencesHelper::storeFilePath(), "not json");
        // "not json" makes the initial load fail.
        QVERIFY(!SharedPreferencesHelper::initialize());
        // While the store cannot be loaded, isFirstRun reports false.
        QVERIFY(!FirstRun::isFirstRun());
        writeFile(BackupManager::backupFilePath(),
                  "{\"tindrel.first_run_completed\":true,\"tindrel.users\":\"[{\\\"username\\\":\\\"amy\\\"}]\"}");

        // The restore works even though the store was never loaded.
        QVERIFY(StartupRestore::restoreFromAutomaticBackup(loginTime));
        // After the restore the store is loaded.
        QVERIFY(SharedPreferencesHelper::isLoaded());
        // The unparsable file is kept under the time-named copy.
        QCOMPARE(readFile(SharedPreferencesHelper::storeFilePath() + QStringLiteral(".replaced-20240305-140709")),
                 QByteArray("not json"));
        // The question that failed before now has its answer, and the users load.
        QCOMPARE(StartupLoader::isFirstRunStart().value(), false);
        QVERIFY(StartupLoader::_getUsers());
        QCOMPARE(appData().lists.users.size(), 1);
    }

    // Proves a folder standing where the store file belongs is moved aside whole, with its
    // contents, and the backup takes its place.
    void restoreMovesAFolderInTheFilesPlaceAside()
    {
        const QString store = SharedPreferencesHelper::storeFilePath();
        // Writing a file inside the store path makes that path a folder.
        writeFile(store + QStringLiteral("/inside"), "kept");
        // A folder cannot be loaded as the store.
        QVERIFY(!SharedPreferencesHelper::initialize());
        const QByteArray backup = "{\"tindrel.business_name\":\"OLD\"}";
        writeFile(BackupManager::backupFilePath(), backup);

        QVERIFY(StartupRestore::restoreFromAutomaticBackup(loginTime));
        // The store path is now the backup file.
        QCOMPARE(readFile(store), backup);
        // The folder kept its contents under the replaced name.
        QCOMPARE(readFile(store + QStringLiteral(".replaced-20240305-140709/inside")), QByteArray("kept"));
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("business_name")).value(), QStringLiteral("OLD"));
    }

    // Proves that when no store file exists, the restore still copies the backup but makes no
    // replaced copy.
    void restoreWithoutAStoreFileLeavesNoReplacedCopy()
    {
        writeFile(BackupManager::backupFilePath(), "{\"tindrel.business_name\":\"OLD\"}");
        // Only the backup exists; nothing is moved aside.
        QVERIFY(StartupRestore::restoreFromAutomaticBackup(loginTime));
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("business_name")).value(), QStringLiteral("OLD"));
        // Filtering on files alone still finds no replaced copy.
        QCOMPARE(QDir(m_dir->path()).entryList(QStringList{QStringLiteral("*.replaced-*")}, QDir::Files),
                 QStringList());
    }
};

// Runs the tests with a non-GUI application object, since none of them needs a window.
QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
