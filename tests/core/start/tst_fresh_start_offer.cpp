/*
 * Tests which stored copy FreshStart::find offers, and what FreshStart::restore followed by a
 * backup leaves on disk. init points the AppPaths data and Documents folders into a fresh
 * temporary tree and drops any loaded store. cleanup clears both overrides before the tree is
 * deleted. Each row writes the data store, data backup, Documents store and, in the second test,
 * the Documents backup, skipping any given as a null array. The test then checks the offered
 * source and path. The restore test also checks that the restored store is marked first in the
 * file and that every file written is still whole somewhere under the root.
 */
#include "core/backup/backup_manager.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/fresh_start.h"
#include "core/utilities/app_paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Which copy a start offers before its first-run set-up: only on a store
// without a shop, and only a copy that holds one, however the file is laid out.
namespace {

// A null QByteArray, which writeCopy takes as "no file". QByteArray("") is not null, so it writes
// an empty file.
const QByteArray absent;
// How a marked store begins. Written plainly: moc loses its way in a raw string with an odd quote.
const QByteArray markFirst = "{\"tindrel.store_history\":\"";
// The flag plus a non-empty business name, the shape the rows treat as a shop.
const QByteArray shop = R"({"tindrel.first_run_completed":true,"tindrel.business_name":"OLD SHOP"})";

void writeCopy(const QString &path, const QByteArray &bytes)
{
    if (bytes.isNull())
        return;
    // Parent folders are created first, since backup files sit in subfolders that do not exist
    // yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failing QVERIFY here returns from writeCopy only. The failure is still recorded against
    // the running test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readCopy(const QString &path)
{
    QFile file(path);
    // The marker compares unequal to the JSON bytes these tests write, so a missing file never
    // counts as a match.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Whether some file under root holds `bytes` exactly.
bool heldWholeUnder(const QString &root, const QByteArray &bytes)
{
    // Hidden files and every subfolder are searched, so a file moved aside anywhere under the root
    // still counts.
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        if (readCopy(it.next()) == bytes)
            return true;
    }
    return false;
}

} // namespace

class TestFreshStartOffer : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    QString data() const { return m_root->filePath(QStringLiteral("data")); }
    // This is a subfolder of the Documents override set in init. A Documents source is reported
    // with this folder as its path.
    QString documentsCopy() const { return m_root->filePath(QStringLiteral("Documents/Tindrel")); }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QVERIFY(QDir().mkpath(data()));
        AppPaths::setDataFolderOverride(data());
        AppPaths::setDocumentsFolderOverride(m_root->filePath(QStringLiteral("Documents")));
        // Drops any store loaded by an earlier row, so each row reads only its own files.
        SharedPreferencesHelper::discardLoaded();
    }

    void cleanup()
    {
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        AppPaths::setDocumentsFolderOverride(QString());
        // The overrides are cleared before the folders they pointed at are deleted.
        m_root.reset();
    }

    void aShopsCopyIsOfferedOnlyToAStoreWithoutOne_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QByteArray>("documentsStore");
        QTest::addColumn<QByteArray>("backupCopy");
        // "documents", "backup" or "" for none.
        QTest::addColumn<QString>("offered");

        // One key, but neither the flag nor a business name, so the store counts as having no
        // shop.
        const QByteArray halfSetUp = R"({"tindrel.footer_text2":"Powered by Kestrune - www.kestrune.com"})";
        // The only content is a product list whose one product comes after 20000 spaces. The row
        // expects it offered, so a non-empty product list alone makes a shop, however far into the
        // file it lies.
        const QByteArray manyProducts =
            "{\"tindrel.products\":\"[" + QByteArray(20000, ' ') + "{\\\"barcode\\\":\\\"1\\\"}]\"}";
        QTest::newRow("no store, no copies") << absent << absent << absent << "";
        QTest::newRow("no store, a shop in the Documents copy") << absent << shop << absent << "documents";
        // An empty store file has no shop. When both copies hold one, the Documents copy is
        // chosen.
        QTest::newRow("an empty store, a shop in both") << QByteArray("") << shop << shop << "documents";
        QTest::newRow("a set-up left halfway, a shop in the backup copy") << halfSetUp << absent << shop << "backup";
        // The Documents copy is cut off mid-string, so it is passed over for the backup copy.
        QTest::newRow("no store, a damaged Documents copy, a shop in the backup copy")
            << absent << QByteArray("{\"tindrel.business_name\":\"OLD") << shop << "backup";
        // An empty-looking product list, an empty name, empty users, and a flag with no sales:
        // none of these makes a shop.
        QTest::newRow("no store, copies without a shop")
            << absent << QByteArray(R"({"tindrel.products":"[ ]","tindrel.business_name":"","tindrel.users":""})")
            << QByteArray(R"({"tindrel.first_run_completed":true,"tindrel.sales":"[]"})") << "";
        // Users held as a number instead of text do not count as a shop.
        QTest::newRow("no store, a copy with users held as another kind")
            << absent << QByteArray(R"({"tindrel.users":5})") << absent << "";
        QTest::newRow("no store, a long product list") << absent << manyProducts << absent << "documents";
        // Spaces and line breaks around the key and value must not hide the shop.
        QTest::newRow("no store, a shop laid out by another program")
            << absent << QByteArray("{\n  \"tindrel.business_name\" : \"OLD SHOP\"\n}\n") << absent << "documents";
        // Whatever flags and mark it bears, a store without a shop is fresh.
        QTest::newRow("a store emptied to its first-run flag")
            << QByteArray(R"({"tindrel.first_run_completed":true})") << shop << shop << "documents";
        QTest::newRow("a store emptied to its flag and mark, a shop in the backup copy")
            << QByteArray(R"({"tindrel.first_run_completed":true,"tindrel.store_history":"aaaa0000aaaa0000"})")
            << absent << shop << "backup";
        QTest::newRow("a store of only a mark")
            << QByteArray(R"({"tindrel.store_history":"aaaa0000aaaa0000"})") << shop << shop << "documents";
        QTest::newRow("a store set up") << QByteArray(
            R"({"tindrel.first_run_completed":true,"tindrel.business_name":"NEW"})")
                                        << shop << shop << "";
        // A business name without the first-run flag still counts as the store's own shop.
        QTest::newRow("a store with a shop of its own, not set up")
            << QByteArray(R"({"tindrel.business_name":"NEW"})") << shop << shop << "";
    }

    void aShopsCopyIsOfferedOnlyToAStoreWithoutOne()
    {
        QFETCH(QByteArray, store);
        QFETCH(QByteArray, documentsStore);
        QFETCH(QByteArray, backupCopy);
        QFETCH(QString, offered);
        writeCopy(data() + QStringLiteral("/tindrel_store.json"), store);
        writeCopy(documentsCopy() + QStringLiteral("/tindrel_store.json"), documentsStore);
        writeCopy(data() + QStringLiteral("/backup/tindrel_store_backup.json"), backupCopy);

        const std::optional<FreshStart::Found> found = FreshStart::find();
        // An empty offered means nothing may be found.
        if (offered.isEmpty()) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        const bool documents = offered == QLatin1String("documents");
        QCOMPARE(found->source,
                 documents ? FreshStart::Found::Source::DocumentsCopy : FreshStart::Found::Source::BackupFile);
        // For the Documents source the path is the copy's folder, while for a backup it is the
        // backup file itself.
        QCOMPARE(found->path,
                 documents ? documentsCopy() : data() + QStringLiteral("/backup/tindrel_store_backup.json"));
    }

    // The Documents copy's backup file may be the last copy of the shop: a new
    // machine given only that folder, or a store emptied and mirrored. It is
    // offered after the other two, and its YES loses nothing.
    void aShopOnlyInTheDocumentsBackupFileIsOfferedAndRestored_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QByteArray>("backupCopy");
        QTest::addColumn<QByteArray>("documentsStore");
        QTest::addColumn<QByteArray>("documentsBackup");
        // Whether it is offered.
        QTest::addColumn<bool>("offered");
        // What the first backup after the YES keeps as earlier backups.
        QTest::addColumn<int>("keptEarlier");

        const QByteArray flagAndMark =
            R"({"tindrel.first_run_completed":true,"tindrel.store_history":"aaaa0000aaaa0000"})";
        // The same mark as flagAndMark, plus a name. Restoring it keeps that 16-character mark,
        // while shop has no mark, so the restore writes a new 32-character one.
        const QByteArray ourShop =
            R"({"tindrel.store_history":"aaaa0000aaaa0000","tindrel.first_run_completed":true,"tindrel.business_name":"OLD SHOP"})";
        QTest::newRow("a new machine, a Documents copy of its backup folder only")
            << absent << absent << absent << shop << true << 1;
        QTest::newRow("an emptied store, no backup copy, the Documents store emptied")
            << flagAndMark << absent << flagAndMark << ourShop << true << 0;
        QTest::newRow("an emptied store, the backup copy and the Documents store emptied")
            << flagAndMark << flagAndMark << flagAndMark << ourShop << true << 0;
        // A store with its own shop is offered nothing, even with a shop in the Documents backup.
        QTest::newRow("a store with a shop of its own")
            << QByteArray(R"({"tindrel.first_run_completed":true,"tindrel.business_name":"NEW"})") << absent << absent
            << shop << false << 0;
    }

    void aShopOnlyInTheDocumentsBackupFileIsOfferedAndRestored()
    {
        QFETCH(QByteArray, store);
        QFETCH(QByteArray, backupCopy);
        QFETCH(QByteArray, documentsStore);
        QFETCH(QByteArray, documentsBackup);
        QFETCH(bool, offered);
        QFETCH(int, keptEarlier);
        const QString documentsBackupPath = documentsCopy() + QStringLiteral("/backup/tindrel_store_backup.json");
        writeCopy(data() + QStringLiteral("/tindrel_store.json"), store);
        writeCopy(data() + QStringLiteral("/backup/tindrel_store_backup.json"), backupCopy);
        writeCopy(documentsCopy() + QStringLiteral("/tindrel_store.json"), documentsStore);
        writeCopy(documentsBackupPath, documentsBackup);

        const std::optional<FreshStart::Found> found = FreshStart::find();
        // has_value must equal offered, so an unexpected offer fails as well as a missing one.
        QCOMPARE(found.has_value(), offered);
        if (!offered)
            return;
        // The Documents backup is reported with the same source as the data backup; only its path
        // tells them apart.
        QCOMPARE(found->source, FreshStart::Found::Source::BackupFile);
        QCOMPARE(found->path, documentsBackupPath);

        // A fixed time, so the restore and the backup made five seconds later are repeatable.
        const QDateTime now(QDate(2026, 12, 16), QTime(9, 0, 0));
        const Status restored = FreshStart::restore(*found, now);
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("business_name")).value(),
                 std::optional<QString>(QStringLiteral("OLD SHOP")));
        // Marked by the restore itself: the copy's own mark kept (16 digits
        // here), else a new one, first in the file.
        QVERIFY(readCopy(data() + QStringLiteral("/tindrel_store.json")).startsWith(markFirst));
        // value_or turns an absent mark into an empty string of length 0, which fails both 16 and
        // 32. ourShop holds store_history, so 16 is expected. shop does not, so 32 is expected.
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("store_history")).value().value_or(QString()).size(),
                 documentsBackup.contains("store_history") ? 16 : 32);
        const BackupManager::Outcome backup = BackupManager::backup(now.addSecs(5));
        QVERIFY2(backup.status.ok(), qPrintable(backup.status.error()));
        QCOMPARE(backup.keptEarlier.size(), keptEarlier);
        QVERIFY(backup.keptAside.isEmpty());
        // The restored shop, marked, in the store and both copies; every old file whole somewhere.
        const QByteArray marked = readCopy(data() + QStringLiteral("/tindrel_store.json"));
        QVERIFY(marked.startsWith(markFirst));
        // The backup leaves the Documents backup file byte-for-byte equal to the marked store.
        QCOMPARE(readCopy(documentsBackupPath), marked);
        for (const QByteArray &old : {store, backupCopy, documentsStore, documentsBackup}) {
            // Only null columns are skipped, since those files were never written. An empty file
            // must still be found whole.
            if (!old.isNull())
                QVERIFY2(heldWholeUnder(m_root->path(), old), old.constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestFreshStartOffer)
#include "tst_fresh_start_offer.moc"
