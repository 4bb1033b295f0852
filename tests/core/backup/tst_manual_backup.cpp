/*
 * Exercises ManualBackup's backup to a Documents copy and its restore from one, each test on a
 * fresh temporary root with AppPaths pointed at its own data and Documents folders. init builds
 * the root and resets the loaded store and appData; cleanup gives back permissions a test removed
 * and drops the overrides and the root. As a result, each test starts with no folders at all.
 * Comparisons go through snapshot, which records folders and link targets as well as file bytes,
 * so any added, removed or changed entry shows. The tests check what a backup mirrors and moves
 * aside, the exact store keys a restore leaves, refusals that change nothing, links, the lock,
 * leftovers and a sale made after a restore.
 */
#include "core/backup/backup_manager.h"
#include "core/backup/manual_backup.h"
#include "core/backup/store_history.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/sales/basket.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/home_loaders.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/time_ordered_id.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The backup and restore of the settings dashboard, on folders of their own.
namespace {

// Any failing step marks the test failed, but QVERIFY and QCOMPARE return only from this void
// helper, so the calling test goes on after a failed write.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as "<missing>", so it never equals real content, empty
// content included.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every entry below root with what it holds, links not followed; the lock of
// the running copy is not data.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Entries are keyed by relative path, so the same layout under two different roots
        // compares equal.
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative == QLatin1String(RunningCopyLock::fileName))
            continue;
        // Links are recorded by their target and are checked before isDir, which follows links; a
        // link to a folder is one entry, and the iterator does not list what lies behind it.
        if (info.isSymLink())
            entries.insert(relative, "link to " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            entries.insert(relative, "folder");
        else
            entries.insert(relative, readFile(path));
    }
    return entries;
}

// Parses the store file on disk rather than the loaded store; a file that is missing or does not
// parse gives an empty map.
QVariantMap storeMembers()
{
    return QJsonDocument::fromJson(readFile(SharedPreferencesHelper::storeFilePath())).object().toVariantMap();
}

QString storedText(const QString &key)
{
    const Result<std::optional<QString>> stored = SharedPreferencesHelper::getString(key);
    return stored && stored.value() ? *stored.value() : QStringLiteral("<none>");
}

// Compact JSON of members, the form these tests use for every store file they write.
QByteArray storeText(const QVariantMap &members)
{
    return QJsonDocument(QJsonObject::fromVariantMap(members)).toJson(QJsonDocument::Compact);
}

// Each key of a full store with a value that differs from the reset's.
QVariantMap backedUpMembers()
{
    // Each text key gets "backed-up " followed by its own name, so a restored value shows which
    // key it came from.
    const QStringList texts{
        "business_name",
        "business_type",
        "business_address",
        "contact_number",
        "business_email",
        "business_website",
        "business_tax_number",
        "business_cr_number",
        "header_logo_path",
        "common_tax_rate",
        "footer_text1",
        "footer_text2",
        "sales",
        "users",
        "sales_return",
        "purchase",
        "purchase_return",
        "customers",
        "suppliers",
        "products",
        "categories",
        "last_print",
        "shift_id",
        "selected_kot_printer_name",
        "printer_name",
    };
    QVariantMap members;
    for (const QString &key : texts)
        members.insert(QString(QStringLiteral("tindrel.") + key), QString(QStringLiteral("backed-up ") + key));
    // The remaining keys carry a string of digits, whole numbers, booleans and a fraction, so
    // every JSON value type in the store is covered.
    members.insert(QStringLiteral("tindrel.country_code"), QStringLiteral("971"));
    members.insert(QStringLiteral("tindrel.invoice_number"), QStringLiteral("205"));
    members.insert(QStringLiteral("tindrel.token_number"), 17);
    members.insert(QStringLiteral("tindrel.receipt_print_copies"), 2);
    members.insert(QStringLiteral("tindrel.kot_print_copies"), 1);
    members.insert(QStringLiteral("tindrel.printer_index"), 3);
    members.insert(QStringLiteral("tindrel.printer80mm"), true);
    members.insert(QStringLiteral("tindrel.smart_checkout"), false);
    members.insert(QStringLiteral("tindrel.tax_inclusive_price"), false);
    members.insert(QStringLiteral("tindrel.first_run_completed"), true);
    members.insert(QStringLiteral("tindrel.margin_left"), 2.5);
    return members;
}

// The store expected on disk after a Products restore followed by _clearPreviousData. The business
// and transaction texts are empty, country_code is 966 and invoice_number is 1, the three printer
// keys are gone, and every other key keeps its backed-up value; products and categories are among
// the keys that keep theirs.
QVariantMap afterProducts()
{
    QVariantMap members = backedUpMembers();
    for (const char *key : {"business_name", "business_type", "business_address", "contact_number", "business_email",
                            "business_website", "business_tax_number", "sales", "users", "sales_return", "purchase",
                            "purchase_return", "customers", "suppliers"})
        members.insert(QString(QStringLiteral("tindrel.") + QLatin1String(key)), QString());
    members.insert(QStringLiteral("tindrel.country_code"), QStringLiteral("966"));
    members.insert(QStringLiteral("tindrel.invoice_number"), QStringLiteral("1"));
    for (const char *key : {"printer_index", "printer_name", "printer80mm"})
        members.remove(QString(QStringLiteral("tindrel.") + QLatin1String(key)));
    return members;
}

// Written plainly: moc loses its way in a raw string with an unclosed bracket.
const QByteArray cutShortStore = "{\"tindrel.products\":\"[";
// The current shop's store. Its business_name is what the refusal tests expect to still be loaded,
// and its product list is empty.
const QByteArray currentStore = R"({"tindrel.business_name":"CURRENT SHOP","tindrel.products":"[]"})";

} // namespace

// m_root is held by pointer, so init gives each test a new temporary root and cleanup removes it
// with everything inside.
class ManualBackupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    QString m_data;
    QString m_documents;
    QString m_backup;
    // Files a test made unreadable; cleanup gives each back owner read and write, even when the
    // test failed before it could do so itself.
    QStringList m_lockedFiles;

    // These only join strings; they create nothing and do not check that the path exists.
    QString root(const QString &relative) const { return m_root->filePath(relative); }
    QString data(const QString &relative) const { return m_data + QLatin1Char('/') + relative; }
    QString backup(const QString &relative) const { return m_backup + QLatin1Char('/') + relative; }

    // The current data: a store, pictures, a logo and the automatic copy.
    void fillDataFolder()
    {
        writeFile(SharedPreferencesHelper::storeFilePath(), currentStore);
        writeFile(data(QStringLiteral("product_images/current.jpg")), "current picture");
        writeFile(data(QStringLiteral("header_logo/logo.jpg")), "current logo");
        writeFile(data(QStringLiteral("backup/tindrel_store_backup.json")), currentStore);
        // The store file was written directly, so the loaded copy is dropped and initialize reads
        // the file again.
        SharedPreferencesHelper::discardLoaded();
        QVERIFY(SharedPreferencesHelper::initialize().ok());
    }

    // What a start does before the settings can ask for a backup: the load
    // marks the store, and the home screen's backup refreshes the backup copy.
    void startAsTheApplicationDoes()
    {
        QVERIFY(StoreHistory::markLoadedStore().ok());
        // After markLoadedStore, the backup file becomes a byte copy of the store file as it now
        // stands.
        writeFile(data(QStringLiteral("backup/tindrel_store_backup.json")),
                  readFile(SharedPreferencesHelper::storeFilePath()));
    }

    void fillBackupFolder(const QString &folder)
    {
        // A complete backup: the full store of backedUpMembers, two pictures the data folder lacks
        // and a logo with different bytes, so a restore visibly changes the data folder.
        writeFile(folder + QStringLiteral("/tindrel_store.json"), storeText(backedUpMembers()));
        writeFile(folder + QStringLiteral("/product_images/a.jpg"), "backed-up picture a");
        writeFile(folder + QStringLiteral("/product_images/b.jpg"), "backed-up picture b");
        writeFile(folder + QStringLiteral("/header_logo/logo.jpg"), "backed-up logo");
    }

    // The copies kept beside the backup folder.
    QStringList keptCopies() const
    {
        // Lists the folders beside the backup folder whose names are its own plus ".replaced-" and
        // anything after.
        return QDir(QFileInfo(m_backup).absolutePath())
            .entryList({QFileInfo(m_backup).fileName() + QStringLiteral(".replaced-*")}, QDir::Dirs);
    }

    // A fixed clock, so every dated name is predictable; the kept folders end in this moment
    // written as yyyyMMdd-hhmmss.
    static QDateTime now() { return QDateTime(QDate(2026, 12, 14), QTime(20, 15, 0)); }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_data = root(QStringLiteral("share/Kestrune Enterprises/Tindrel"));
        m_documents = root(QStringLiteral("home/Documents"));
        m_backup = m_documents + QStringLiteral("/Tindrel");
        AppPaths::setDataFolderOverride(m_data);
        AppPaths::setDocumentsFolderOverride(m_documents);
        SharedPreferencesHelper::discardLoaded();
        // appData is a shared object whose lists and flags would otherwise carry over from one
        // test to the next.
        appData().resetToDefaults();
    }

    void cleanup()
    {
        for (const QString &path : std::as_const(m_lockedFiles))
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        m_lockedFiles.clear();
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        AppPaths::setDocumentsFolderOverride(QString());
        appData().resetToDefaults();
        // The root is removed last, after the overrides no longer point into it.
        m_root.reset();
    }

    // ---- backup ------------------------------------------------------------

    void aBackupMirrorsTheDataFolderIntoANewDocumentsFolder()
    {
        fillDataFolder();
        startAsTheApplicationDoes();
        RunningCopyLock lock;
        QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
        // Documents does not exist yet, so the backup must create it as well as the copy.
        QVERIFY(!QFileInfo::exists(m_documents));

        Status status = ManualBackup::backupToDocuments();
        QVERIFY2(status.ok(), qPrintable(status.error()));
        // The copy matches the data folder entry for entry, folders included; snapshot leaves the
        // lock out on both sides, so the next line checks that the lock file was not copied at
        // all.
        QCOMPARE(snapshot(m_backup), snapshot(m_data));
        QVERIFY(!QFileInfo::exists(backup(QLatin1String(RunningCopyLock::fileName))));

        // A picture gone from the data folder stays in the backup.
        QVERIFY(QFile::remove(data(QStringLiteral("product_images/current.jpg"))));
        writeFile(data(QStringLiteral("product_images/new.jpg")), "new picture");
        // A second backup over an existing copy adds and updates files but removes none, so
        // current.jpg remains from the first run.
        status = ManualBackup::backupToDocuments();
        QVERIFY2(status.ok(), qPrintable(status.error()));
        QCOMPARE(readFile(backup(QStringLiteral("product_images/current.jpg"))), QByteArray("current picture"));
        QCOMPARE(readFile(backup(QStringLiteral("product_images/new.jpg"))), QByteArray("new picture"));
    }

    void aBackupKeepsADocumentsCopyOfAnotherHistoryWhole_data()
    {
        // copyMark is the store_history written into the Documents copy's store, and an empty mark
        // leaves that member out. earlier says the copy should be listed in keptEarlier rather
        // than keptAside.
        QTest::addColumn<QString>("copyMark");
        // The store holds nothing but its mark.
        QTest::addColumn<bool>("storeEmptied");
        QTest::addColumn<bool>("earlier");
        QTest::newRow("another shop's copy") << "theirs" << false << false;
        QTest::newRow("a copy from before marks") << "" << false << true;
        // This row marks the copy as ours but empties the data folder's store first; the copy must
        // still be kept aside.
        QTest::newRow("its own copy, beside a store emptied down to its mark") << "ours" << true << false;
    }

    void aBackupKeepsADocumentsCopyOfAnotherHistoryWhole()
    {
        QFETCH(QString, copyMark);
        QFETCH(bool, storeEmptied);
        QFETCH(bool, earlier);
        fillDataFolder();
        if (storeEmptied) {
            writeFile(SharedPreferencesHelper::storeFilePath(), R"({"tindrel.store_history":"ours"})");
            SharedPreferencesHelper::discardLoaded();
        }
        // Every row gives the data folder's store the mark "ours" before the load marks the store.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("store_history"), QStringLiteral("ours")).ok());
        startAsTheApplicationDoes();
        fillBackupFolder(m_backup);
        if (!copyMark.isEmpty()) {
            QVariantMap members = backedUpMembers();
            members.insert(QStringLiteral("tindrel.store_history"), copyMark);
            writeFile(m_backup + QStringLiteral("/tindrel_store.json"), storeText(members));
        }
        // The copy as planted, to compare with what is kept aside.
        const QMap<QString, QByteArray> otherShop = snapshot(m_backup);

        const BackupManager::Outcome outcome = ManualBackup::backupIntoDocuments(now());
        QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error()));
        // The kept folder is the copy's path plus .replaced- and the fixed stamp. It appears once
        // in the outcome list the row chooses, and the other list stays empty.
        const QString kept = m_backup + QStringLiteral(".replaced-20261214-201500");
        QCOMPARE(earlier ? outcome.keptEarlier : outcome.keptAside, QStringList{kept});
        QVERIFY((earlier ? outcome.keptAside : outcome.keptEarlier).isEmpty());
        QCOMPARE(snapshot(kept), otherShop);
        QCOMPARE(snapshot(m_backup), snapshot(m_data));

        // Its own copy is simply refreshed.
        const BackupManager::Outcome again = ManualBackup::backupIntoDocuments(now());
        QVERIFY(again.status.ok());
        QVERIFY(again.keptAside.isEmpty() && again.keptEarlier.isEmpty());
        QCOMPARE(keptCopies(), QStringList{QFileInfo(kept).fileName()});
    }

    // As the copies a backup keeps aside: a name that anything holds is
    // taken, a link that leads nowhere too, and nothing is written through it.
    void theStoreKeptBeforeProductsTakesAFreeName()
    {
        fillDataFolder();
        QVERIFY(QDir().mkpath(m_documents));
        // The free-name search is expected to try base.json, then base-2.json, then base-3.json.
        // The first is a dangling link and the second an existing file, so the store lands in
        // base-3.json.
        const QString base = m_backup + QStringLiteral(".before-products-20261214-201500");
        QVERIFY(QFile::link(root(QStringLiteral("nowhere")), base + QStringLiteral(".json")));
        writeFile(base + QStringLiteral("-2.json"), "an earlier copy");

        QVERIFY(ManualBackup::keepStoreBeforeReset(m_backup, now()).ok());
        QCOMPARE(readFile(base + QStringLiteral("-3.json")), currentStore);
        QVERIFY(QFileInfo(base + QStringLiteral(".json")).isSymLink());
        // Writing through the dangling link would have created its target, so the target's absence
        // shows the link was left alone.
        QVERIFY(!QFileInfo::exists(root(QStringLiteral("nowhere"))));
        QCOMPARE(readFile(base + QStringLiteral("-2.json")), QByteArray("an earlier copy"));
    }

    void aBackupThatCannotBeMadeSaysSo_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("store that cannot be read") << "store";
        QTest::newRow("Documents folder that cannot be made") << "documents";
        QTest::newRow("backup folder inside the data folder") << "inside";
    }

    void aBackupThatCannotBeMadeSaysSo()
    {
        QFETCH(QString, fault);
        fillDataFolder();
        // A good backup is made first, so the failed one can be shown to leave it unchanged.
        QVERIFY(ManualBackup::backupToDocuments().ok());
        const QMap<QString, QByteArray> before = snapshot(m_backup);
        QString target = m_backup;
        if (fault == QLatin1String("store")) {
            // A damaged store must not take the place of a good one.
            writeFile(SharedPreferencesHelper::storeFilePath(), cutShortStore);
        } else if (fault == QLatin1String("documents")) {
            // A plain file stands where Documents' parent folder should be, so Documents cannot be
            // created.
            writeFile(root(QStringLiteral("elsewhere")), "a file");
            AppPaths::setDocumentsFolderOverride(root(QStringLiteral("elsewhere/Documents")));
            target = BackupManager::documentsCopyPath();
        } else {
            // Documents inside the data folder would put the copy inside the very folder being
            // copied.
            AppPaths::setDocumentsFolderOverride(data(QStringLiteral("product_images")));
            target = BackupManager::documentsCopyPath();
        }
        // Taken after the fault is planted, so in the store row the cut-short store itself must
        // stay as it is.
        const QMap<QString, QByteArray> dataBefore = snapshot(m_data);

        QVERIFY(!ManualBackup::backupToDocuments().ok());
        QCOMPARE(snapshot(m_backup), before);
        QCOMPARE(snapshot(m_data), dataBefore);
        // A new target must not be created; in the store row the target is the existing copy,
        // which the check on m_backup already covers.
        QVERIFY(!QFileInfo::exists(target) || target == m_backup);
    }

    // ---- restore -----------------------------------------------------------

    void aRestoreLeavesExactlyTheListedKeys_data()
    {
        // products picks a Products restore that also runs keepStoreBeforeReset and
        // _clearPreviousData; members is the store expected on disk at the end.
        QTest::addColumn<bool>("products");
        QTest::addColumn<QVariantMap>("members");
        QTest::newRow("All") << false << backedUpMembers();
        QTest::newRow("Products") << true << afterProducts();
    }

    void aRestoreLeavesExactlyTheListedKeys()
    {
        QFETCH(bool, products);
        QFETCH(QVariantMap, members);
        fillDataFolder();
        fillBackupFolder(m_backup);
        const QMap<QString, QByteArray> current = snapshot(m_data);
        const QMap<QString, QByteArray> backedUp = snapshot(m_backup);
        // Puts into memory state the restore must replace: a user, a business name, a barcode, the
        // first-run flag and a category; a spy watches the lists' changed signal.
        AppData &d = appData();
        d.lists.users.append(UserListModel());
        d.business.businessName = QStringLiteral("CURRENT SHOP");
        d.sale.unknownBarcode = QStringLiteral("999");
        d.session.firstRun = true;
        d.catalogue.categories.append(ProductCategoryModel());
        const QSignalSpy listsTold(&d.lists, &AppDataArea::changed);

        const Status restored = ManualBackup::restoreFromDocuments(now());
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        // The data folder now equals the backup entry for entry, and the data it replaced moves
        // whole into the dated kept folder.
        QCOMPARE(snapshot(m_data), backedUp);
        // The restored store is the one loaded, and the users of the old one are gone.
        QCOMPARE(storedText(QStringLiteral("business_name")), QStringLiteral("backed-up business_name"));
        QVERIFY(d.lists.users.isEmpty());
        QVERIFY(listsTold.count() > 0);
        // The replaced data is kept whole beside the backup; nothing else is left.
        QCOMPARE(keptCopies(), QStringList{QStringLiteral("Tindrel.replaced-20261214-201500")});
        QCOMPARE(snapshot(m_backup + QStringLiteral(".replaced-20261214-201500")), current);
        // Neither the swap folder beside the data folder nor the build folder of the kept copy may
        // remain after a success.
        QVERIFY(!QFileInfo::exists(ManualBackup::swapFolderPath(m_data)));
        QVERIFY(!QFileInfo::exists(ManualBackup::keptCopyBuildPath(m_backup)));

        if (products) {
            // The whole backed-up store is kept before the reset.
            QVERIFY(ManualBackup::keepStoreBeforeReset(m_backup, now()).ok());
            QCOMPARE(readFile(m_backup + QStringLiteral(".before-products-20261214-201500.json")),
                     backedUp.value(QStringLiteral("tindrel_store.json")));
            // _clearPreviousData resets business, sale, session and catalogue in memory;
            // taxInclusivePrice comes back true, although the backed-up store held false.
            const Status cleared = ManualBackup::_clearPreviousData();
            QVERIFY2(cleared.ok(), qPrintable(cleared.error()));
            QCOMPARE(d.business.businessName, QString());
            QCOMPARE(d.sale.unknownBarcode, QString());
            QVERIFY(!d.session.firstRun);
            QVERIFY(d.business.taxInclusivePrice);
            QVERIFY(d.catalogue.categories.isEmpty());
            // Pictures and logo stay with the catalogue.
            QCOMPARE(readFile(data(QStringLiteral("product_images/a.jpg"))), QByteArray("backed-up picture a"));
        }
        // Numbers compared as the file gives them.
        QCOMPARE(storeMembers(), QJsonDocument::fromJson(storeText(members)).object().toVariantMap());
    }

    void aRefusedRestoreLeavesTheDataByteIdentical_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("no backup folder") << "missing";
        QTest::newRow("no store file") << "no store";
        QTest::newRow("store that does not parse") << "bad store";
        QTest::newRow("empty store file") << "empty store";
        QTest::newRow("store file that is a link") << "linked store";
        QTest::newRow("unreadable file half-way") << "unreadable";
        QTest::newRow("path too long to copy half-way") << "long path";
        QTest::newRow("backup inside the data folder") << "backup inside";
        QTest::newRow("data inside the backup folder") << "data inside";
    }

    void aRefusedRestoreLeavesTheDataByteIdentical()
    {
        QFETCH(QString, fault);
        fillDataFolder();
        QString from = m_backup;
        // Each fault is planted in the source folder, from, before the lock is taken and the
        // snapshots are recorded.
        if (fault == QLatin1String("missing")) {
            // Nothing at all.
        } else if (fault == QLatin1String("backup inside")) {
            // A source inside the data folder here, and at the next fault a source containing the
            // data folder, must both be refused.
            from = data(QStringLiteral("old_backup"));
            fillBackupFolder(from);
        } else if (fault == QLatin1String("data inside")) {
            from = root(QStringLiteral("share"));
            fillBackupFolder(from);
        } else if (fault == QLatin1String("long path")) {
            // A short backup folder whose deepest file fits the system's limit
            // of 4095 bytes a path, but not under the longer swap folder's name.
            from = root(QStringLiteral("b"));
            fillBackupFolder(from);
            // room is what remains of 4095 bytes after the source path and a slash. Folders of 200
            // characters are added while more than 250 remain, and a file name fills the rest
            // exactly. For a 40-byte source, room is 4054: nineteen folders of 201 characters with
            // their slashes take 3819, and a 235-character name fills the rest.
            const int room = 4095 - int(QFile::encodeName(from).size()) - 1;
            QString relative;
            while (room - relative.size() > 250)
                relative += QString(200, QLatin1Char('d')) + QLatin1Char('/');
            relative += QString(room - relative.size(), QLatin1Char('f'));
            writeFile(from + QLatin1Char('/') + relative, "deep");
            // The swap folder's path is longer than from's, so the same relative file exceeds the
            // limit there and the copy fails part-way.
            QVERIFY(ManualBackup::swapFolderPath(m_data).size() + 1 + relative.size() > 4095);
        } else {
            fillBackupFolder(from);
            const QString store = backup(QStringLiteral("tindrel_store.json"));
            if (fault == QLatin1String("no store")) {
                QVERIFY(QFile::remove(store));
            } else if (fault == QLatin1String("bad store")) {
                writeFile(store, cutShortStore);
            } else if (fault == QLatin1String("empty store")) {
                writeFile(store, QByteArray());
            } else if (fault == QLatin1String("linked store")) {
                writeFile(root(QStringLiteral("outside.json")), storeText(backedUpMembers()));
                QVERIFY(QFile::remove(store));
                QVERIFY(QFile::link(root(QStringLiteral("outside.json")), store));
            } else if (fault == QLatin1String("unreadable")) {
                // Permission bits do not stop the root user, so this fault cannot be set up when
                // running as root.
                if (::geteuid() == 0)
                    QSKIP("root reads every file; the long path makes a copy fail half-way instead");
                const QString picture = backup(QStringLiteral("product_images/b.jpg"));
                // Removing every permission from one picture makes reading it fail after other
                // files may already have been copied.
                QVERIFY(QFile::setPermissions(picture, QFile::Permissions()));
                m_lockedFiles.append(picture);
            }
        }
        RunningCopyLock lock;
        QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
        // An extra user in memory and the held lock must both come through the refusal unchanged.
        appData().lists.users.append(UserListModel());
        const QMap<QString, QByteArray> before = snapshot(m_data);
        const QMap<QString, QByteArray> backupBefore = snapshot(from);

        // restore is called with from directly, so the sources planted outside Documents are the
        // ones used.
        QVERIFY(!ManualBackup::restore(from, m_data, now()).ok());
        QCOMPARE(snapshot(m_data), before);
        QVERIFY(QFileInfo::exists(RunningCopyLock::lockFilePath()));
        QCOMPARE(snapshot(from), backupBefore);
        QVERIFY(!QFileInfo::exists(ManualBackup::swapFolderPath(m_data)));
        // Neither the swap folder nor the build folder of a kept copy may remain, and no kept
        // folder may be made.
        QVERIFY(!QFileInfo::exists(ManualBackup::keptCopyBuildPath(from)));
        QCOMPARE(keptCopies(), QStringList());
        // The store in memory is still the current one.
        QCOMPARE(storedText(QStringLiteral("business_name")), QStringLiteral("CURRENT SHOP"));
        QCOMPARE(appData().lists.users.size(), 1);
    }

    void linksInTheBackupAreNotFollowed()
    {
        fillDataFolder();
        fillBackupFolder(m_backup);
        writeFile(root(QStringLiteral("outside/secret.jpg")), "outside");
        // A file link inside product_images and a folder link at the backup's top both lead
        // outside the backup. The restore must succeed but bring in neither the links nor what
        // they point at.
        QVERIFY(
            QFile::link(root(QStringLiteral("outside/secret.jpg")), backup(QStringLiteral("product_images/c.jpg"))));
        QVERIFY(QFile::link(root(QStringLiteral("outside")), backup(QStringLiteral("elsewhere"))));

        const Status restored = ManualBackup::restoreFromDocuments(now());
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("product_images/c.jpg"))));
        QVERIFY(!QFileInfo(data(QStringLiteral("product_images/c.jpg"))).isSymLink());
        QVERIFY(!QFileInfo(data(QStringLiteral("elsewhere"))).isSymLink());
        QCOMPARE(readFile(data(QStringLiteral("product_images/a.jpg"))), QByteArray("backed-up picture a"));
        // The outside folder is unchanged, so nothing was written through the links either.
        QCOMPARE(snapshot(root(QStringLiteral("outside"))),
                 (QMap<QString, QByteArray>{{QStringLiteral("secret.jpg"), QByteArray("outside")}}));
    }

    // The running copy keeps its lock through the exchange of folders, and a
    // restore that was stopped leaves nothing in the way of the next one.
    void theLockStaysAndLeftoversGo()
    {
        fillDataFolder();
        fillBackupFolder(m_backup);
        RunningCopyLock lock;
        QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
        // Leftovers of a stopped restore: a swap folder beside the data folder and a kept-copy
        // build folder beside the backup, each holding a half-written picture.
        writeFile(ManualBackup::swapFolderPath(m_data) + QStringLiteral("/product_images/half.jpg"), "half");
        writeFile(ManualBackup::keptCopyBuildPath(m_backup) + QStringLiteral("/product_images/half.jpg"), "half");
        // The lock file's inode is read before and after; an equal inode shows the same file was
        // kept, not deleted and made again.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(RunningCopyLock::lockFilePath()).constData(), &before), 0);

        const Status restored = ManualBackup::restoreFromDocuments(now());
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(RunningCopyLock::lockFilePath()).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QVERIFY(!QFileInfo::exists(ManualBackup::swapFolderPath(m_data)));
        QVERIFY(!QFileInfo::exists(ManualBackup::keptCopyBuildPath(m_backup)));
        QVERIFY(!QFileInfo::exists(data(QStringLiteral("product_images/half.jpg"))));
        QCOMPARE(keptCopies(), QStringList{QStringLiteral("Tindrel.replaced-20261214-201500")});
        // The half picture from the build leftover must not appear in the kept folder, so the
        // leftover was removed rather than reused.
        QVERIFY(!QFileInfo::exists(m_backup + QStringLiteral(".replaced-20261214-201500/product_images/half.jpg")));
        lock.release();
        // Releasing the lock removes its file.
        QVERIFY(!QFileInfo::exists(RunningCopyLock::lockFilePath()));
    }

    // The restore's reload reads ahead what a start reads ahead, of the
    // restored store and not of the one it replaced: the home screen then
    // takes the restored lists, and the first sale appends to the restored
    // history and moves the restored stock.
    void aSaleAfterARestoreStoresOntoTheRestoredData()
    {
        // Products with cost 1 and price 2 in category Drinks; only the barcode and the stock
        // differ.
        const auto product = [](const QString &code, double stock) {
            ProductsModel p;
            p.barcode = code;
            p.item = QStringLiteral("Item ") + code;
            p.category = QStringLiteral("Drinks");
            p.itemQty = stock;
            p.cost = 1;
            p.price = 2;
            return p;
        };
        // One-unit sale lines at price 2, with a sales id of "S" followed by the invoice number.
        const auto sold = [](const QString &code, const QString &invoice) {
            SalesModel l;
            l.barcode = code;
            l.invoiceNo = invoice;
            l.salesId = QStringLiteral("S") + invoice;
            l.itemQty = 1;
            l.price = 2;
            l.salesDate = QStringLiteral("2026-12-01 09:00:00");
            return l;
        };
        // The current data, loaded and read ahead as a start leaves it.
        fillDataFolder();
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"),
                                                   ProductsModel::listToText({product(QStringLiteral("X"), 5)}))
                    .ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("sales"),
                                                   SalesModel::listToText({sold(QStringLiteral("X"), "0000009")}))
                    .ok());
        // Both read-aheads run on store X first, so a cached result that the reload failed to redo
        // would show up as X.
        HomeLoaders::decodeAhead();
        CompleteSale::checkStoredListsAhead();

        // The backup's store holds only products, sales and invoice_number: A with 10 in stock, B
        // with 4, and two earlier sales.
        const QList<ProductsModel> products{product(QStringLiteral("A"), 10), product(QStringLiteral("B"), 4)};
        const QList<SalesModel> history{sold(QStringLiteral("A"), "0000200"), sold(QStringLiteral("B"), "0000201")};
        QVariantMap members;
        members.insert(QStringLiteral("tindrel.products"), ProductsModel::listToText(products));
        members.insert(QStringLiteral("tindrel.sales"), SalesModel::listToText(history));
        members.insert(QStringLiteral("tindrel.invoice_number"), QStringLiteral("202"));
        writeFile(backup(QStringLiteral("tindrel_store.json")), storeText(members));

        const Status restored = ManualBackup::restoreStoreFromDocuments(now());
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        // loadAll must show the restored A and B in that order, and no longer X.
        QVERIFY(HomeLoaders::loadAll().ok());
        QList<QString> shown;
        for (const ProductRef &p : std::as_const(appData().catalogue.products))
            shown.append(p->barcode);
        QCOMPARE(shown, (QList<QString>{"A", "B"}));

        AppData &app = appData();
        app.business.invoiceNumber = QStringLiteral("202");
        app.sale.salesId = newSalesId();
        // A sale of 3 units of A under invoice number 202. The cart line is built from the
        // restored product, so its on-hand quantity is A's 10.
        CartListModel line = BasketEngine<SaleSide>::lineFor(products.first(), SalesBasket::LineSource());
        line.salesId = app.sale.salesId;
        line.itemQty = 3;
        line.onHandQty = products.first().itemQty;
        app.sale.cartList = {line};
        CompleteSale::SaleCheckout checkout;
        checkout.paymentMethod = QStringLiteral("CASH");
        checkout.decision.billAmount = 6;
        // completeSale gets the fixed now() as its clock.
        const CompleteSale::Outcome sale = CompleteSale::completeSale(checkout, [] { return now(); });
        QVERIFY2(sale.ok(), qPrintable(sale.detail));

        const QList<SalesModel> stored = SalesModel::listFromText(storedText(QStringLiteral("sales"))).value();
        // The sale is added after the two restored lines, with invoice 202 padded to 0000202; A's
        // stock drops from 10 to 7, and B stays at 4.
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.mid(0, 2), history);
        QCOMPARE(stored.last().barcode, QStringLiteral("A"));
        QCOMPARE(stored.last().itemQty, 3.0);
        QCOMPARE(stored.last().invoiceNo, QStringLiteral("0000202"));
        const QList<ProductsModel> stock = ProductsModel::listFromText(storedText(QStringLiteral("products"))).value();
        QCOMPARE(stock.size(), 2);
        QCOMPARE(stock.at(0).itemQty, 7.0);
        QCOMPARE(stock.at(1).itemQty, 4.0);
        // Read back from the file, not only from memory.
        SharedPreferencesHelper::discardLoaded();
        QCOMPARE(SalesModel::listFromText(storedText(QStringLiteral("sales"))).value(), stored);
    }

    void aStartWithoutDataRestoresIntoANewFolder()
    {
        fillBackupFolder(m_backup);
        // No data folder exists, so the restore creates it whole from the backup, and with nothing
        // replaced no dated folder is made.
        QVERIFY(!QFileInfo::exists(m_data));
        const Status restored = ManualBackup::restoreFromDocuments(now());
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        QCOMPARE(snapshot(m_data), snapshot(m_backup));
        // Nothing was there to keep.
        QCOMPARE(keptCopies(), QStringList());
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication and runs each private slot as a test, with init
// before and cleanup after each one.
QTEST_GUILESS_MAIN(ManualBackupTest)
#include "tst_manual_backup.moc"
