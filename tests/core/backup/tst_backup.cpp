/*
 * Qt Test suite that drives the automatic backup: it copies the store file to a backup file in the
 * data folder, then mirrors the whole data folder into a folder under Documents. Before each test,
 * init points AppPaths at a fresh temporary data folder and documents folder and routes DebugLog
 * lines into a shared list, so tests can count messages. cleanup undoes both and restores any
 * folder permissions a test changed. Each slot with a _data partner runs once per row. The tests
 * cover refusals, partial failures, links, concurrent runs and atomic writes. They also cover
 * keeping whole, under dated names, copies that belong to another history.
 */
#include "core/backup/backup_manager.h"
#include "core/backup/manual_backup.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_codec.h"
#include "core/start/running_copy_lock.h"
#include "core/start/startup_restore.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/atomic_file.h"
#include "core/utilities/debug_log.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <unistd.h>

namespace {

// Backups started with backupDataAsync may log from another thread, so every read and write of
// g_lines takes this lock.
QMutex g_linesLock;
QStringList g_lines;

// Sink installed by init; it receives each logged line in the order DebugLog emits it.
void collectLine(const QString &line)
{
    QMutexLocker locker(&g_linesLock);
    g_lines.append(line);
}

// Returns a copy made under the lock, so callers can loop over it while a running backup keeps
// appending.
QStringList loggedLines()
{
    QMutexLocker locker(&g_linesLock);
    return g_lines;
}

// Matches by prefix so that messages carrying a detail after a fixed start, such as "Failed to
// create backup: " plus a reason, are still counted.
int countLines(const QString &prefix)
{
    int n = 0;
    for (const QString &line : loggedLines())
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

// Creates the parent folders first, so a test can write deep paths into a data folder that does
// not exist yet. A failed QVERIFY or QCOMPARE here returns only from this helper, but it still
// marks the test as failed.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The "<missing>" marker makes a file that cannot be opened differ from an empty expected
// QByteArray, so an absent file never passes a comparison with empty content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Every path below root, links not followed.
QStringList treeOf(const QString &root)
{
    // Hidden and System are included so dot files and other special entries also show up. Sorting
    // lets two snapshots compare equal whatever order the iterator walked in.
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(root).relativeFilePath(it.next());
    paths.sort();
    return paths;
}

bool runningAsRoot()
{
    // Root ignores permission bits, so the tests that rely on unreadable files or read-only
    // folders cannot provoke a failure under it and skip instead.
    return ::geteuid() == 0;
}

// A store the backup accepts. Several tests back it up first, so that a later unusable store has a
// good backup it must leave alone.
const QByteArray goodStore = R"({"tindrel.products":"[]","tindrel.invoice_number":12})";

// Stores of two histories: this folder's (mark a...) and another shop's.
const QByteArray ourStore = R"({"tindrel.store_history":"aaaa0000aaaa0000","tindrel.business_name":"NEW"})";
// Same mark as ourStore but with different bytes, so a test can tell whether a copy was refreshed
// or left as it was.
const QByteArray ourEarlierStore =
    R"({"tindrel.store_history":"aaaa0000aaaa0000","tindrel.business_name":"NEW","tindrel.invoice_number":"4"})";
// Carries a different mark from ourStore, and has the first-run flag and a business name.
const QByteArray otherShopStore =
    R"({"tindrel.first_run_completed":true,"tindrel.store_history":"bbbb1111bbbb1111","tindrel.business_name":"OLD SHOP"})";
// Written before stores were marked.
const QByteArray unmarkedShopStore = R"({"tindrel.first_run_completed":true,"tindrel.business_name":"OLD SHOP"})";
// No mark and no first-run flag: a store of this folder written before marks existed.
const QByteArray unmarkedStore = R"({"tindrel.business_name":"NEW"})";

// A shop of 20 products, as the store writes it; marked with `mark` unless it is empty.
QByteArray shopOfTwentyProducts(const QByteArray &mark)
{
    // The products list is built as JSON text and then embedded as a string value, so its quotes
    // are escaped: i = 1 adds {\"barcode\":\"1\"}.
    QByteArray products = "[";
    for (int i = 1; i <= 20; ++i)
        products += (i > 1 ? "," : "") + QByteArray(R"({\"barcode\":\")") + QByteArray::number(i) + R"(\"})";
    products += "]";
    // With an empty mark the store_history key is left out entirely, which gives the shape of a
    // store from before marks.
    const QByteArray marked = mark.isEmpty() ? QByteArray() : R"("tindrel.store_history":")" + mark + R"(",)";
    return "{" + marked + R"("tindrel.first_run_completed":true,"tindrel.products":")" + products + "\"}";
}

// Whether some file under root holds `bytes` exactly: a copy a backup replaced
// is whole somewhere, under whatever name.
bool heldWholeUnder(const QString &root, const QByteArray &bytes)
{
    // Compares full contents, so a renamed or moved copy is still found wherever the backup put
    // it.
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        if (readFile(it.next()) == bytes)
            return true;
    }
    return false;
}

// What a backup kept aside anywhere below folder.
QStringList datedCopiesBelow(const QString &folder)
{
    QStringList kept;
    // ".replaced-" is the infix the tests expect in every dated name the backup gives to a copy it
    // keeps aside.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName().contains(QLatin1String(".replaced-")))
            kept.append(QDir(folder).relativeFilePath(path));
    }
    return kept;
}

} // namespace

// One slot per scenario. QTest runs init before and cleanup after each slot, and after each row of
// a data-driven slot.
class BackupTest : public QObject {
    Q_OBJECT

private:
    // Owns the whole temporary tree. Resetting it deletes the tree, which is why cleanup first
    // makes locked folders writable again.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_data;
    QString m_documents;
    QStringList m_lockedFolders; // given back their permissions after each test

    // data() builds paths under the overridden data folder. copy() builds paths inside the mirror
    // folder under Documents; with an empty argument it gives the mirror folder itself with a
    // trailing slash.
    QString data(const QString &relative) const { return m_data + QLatin1Char('/') + relative; }
    QString copy(const QString &relative) const { return m_documents + QStringLiteral("/Tindrel/") + relative; }
    // The path is recorded before the permissions change, so cleanup restores it even when
    // setPermissions or a later check fails.
    void lockFolder(const QString &path, QFile::Permissions permissions)
    {
        m_lockedFolders.append(path);
        QVERIFY(QFile::setPermissions(path, permissions));
    }

private Q_SLOTS:
    void init();
    void cleanup();

    void pathsFollowTheStoreFile();
    void isValidFile_data();
    void isValidFile();

    void firstStartCreatesTheBackupFolderAndCopiesNothing();
    void goodStoreGivesTheBackupCopyAndTheDocumentsMirror();
    void unfinishedWritesAndTheLockAreNeverCopied();
    void unusableStoreNeverReplacesAGoodBackup_data();
    void unusableStoreNeverReplacesAGoodBackup();
    void everyStoreTheStoreCanLoadIsCopiedByteForByte_data();
    void everyStoreTheStoreCanLoadIsCopiedByteForByte();
    void failureInASubfolderEndsOnlyThatSubfolder_data();
    void failureInASubfolderEndsOnlyThatSubfolder();
    void foldersInsideOneAnotherAreRefused_data();
    void foldersInsideOneAnotherAreRefused();
    void symbolicLinksAreNotFollowed();
    void linkInTheDocumentsCopyIsNotWrittenThrough();
    void backupFolderThatCannotBeCreatedFails();
    void missingDocumentsFolderIsCreated();
    void documentsFolderThatCannotBeCreatedStillMakesTheBackupCopy();
    void backupCopyThatCannotBeWrittenKeepsTheOldOne();
    void twoBackupsStartedTogetherRunOneAfterTheOther();
    void failedAtomicWriteLeavesTheOldFile_data();
    void failedAtomicWriteLeavesTheOldFile();
    void aCopyOfAnotherHistoryIsKeptWholeBeforeTheBackup_data();
    void aCopyOfAnotherHistoryIsKeptWholeBeforeTheBackup();
    void aDatedNameIsNeverOneThatIsTaken();
    void aDocumentsCopyWithoutAStoreIsKnownByWhatItHolds_data();
    void aDocumentsCopyWithoutAStoreIsKnownByWhatItHolds();
    void eachFileABackupWritesOverIsJudgedByWhatItHolds_data();
    void eachFileABackupWritesOverIsJudgedByWhatItHolds();
    void aRestoredStoreIsMarkedBeforeTheNextBackup_data();
    void aRestoredStoreIsMarkedBeforeTheNextBackup();
};

// Every test starts from a new temporary root, so no files, logged lines or overrides carry over
// from the previous test.
void BackupTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The data folder does not exist yet, as on a first start.
    m_data = m_root->filePath(QStringLiteral("data"));
    m_documents = m_root->filePath(QStringLiteral("documents"));
    QVERIFY(QDir().mkpath(m_documents));
    // The overrides are set before anything asks for a path, so the store, backup and mirror paths
    // all resolve inside the temporary root.
    AppPaths::setDataFolderOverride(m_data);
    AppPaths::setDocumentsFolderOverride(m_documents);
    {
        QMutexLocker locker(&g_linesLock);
        g_lines.clear();
    }
    // Installed after g_lines is cleared, so the list holds only this test's lines.
    DebugLog::setSink(collectLine);
}

// The sink is removed first, so nothing logs into g_lines after the test ends.
void BackupTest::cleanup()
{
    DebugLog::setSink(nullptr);
    SharedPreferencesHelper::discardLoaded();
    // Owner read, write and execute are given back before m_root is reset; otherwise the recursive
    // delete could not enter folders a test locked.
    for (const QString &path : std::as_const(m_lockedFolders))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_lockedFolders.clear();
    AppPaths::setDataFolderOverride(QString());
    AppPaths::setDocumentsFolderOverride(QString());
    m_root.reset();
}

// The data folder override is the prefs directory, the backup file sits in its "backup" subfolder,
// and the mirror sits under Documents. Exactly two log lines are expected: the unoverridden
// generic data location, then the prefs directory.
void BackupTest::pathsFollowTheStoreFile()
{
    QCOMPARE(BackupManager::_getPrefsDirectory(), m_data);
    QCOMPARE(BackupManager::backupFilePath(), data(QStringLiteral("backup/tindrel_store_backup.json")));
    QCOMPARE(BackupManager::documentsCopyPath(), m_documents + QStringLiteral("/Tindrel"));
    QCOMPARE(loggedLines(), QStringList({QStringLiteral("appDataDir: ")
                                             + QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                         QStringLiteral("prefsDir: ") + m_data}));
}

// Expected results: a missing file, a zero-length file, a folder and a path below a regular file
// are all invalid. A regular file of one byte is valid.
void BackupTest::isValidFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("missing") << QStringLiteral("missing.json") << false;
    QTest::newRow("empty") << QStringLiteral("empty.json") << false;
    QTest::newRow("one byte") << QStringLiteral("one.json") << true;
    QTest::newRow("folder") << QStringLiteral("folder") << false;
    QTest::newRow("under a file") << QStringLiteral("one.json/x") << false;
}

void BackupTest::isValidFile()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    // The files are made in every row because init gives each row a fresh, empty root.
    writeFile(data(QStringLiteral("empty.json")), QByteArray());
    writeFile(data(QStringLiteral("one.json")), QByteArray("x"));
    QVERIFY(QDir().mkpath(data(QStringLiteral("folder"))));
    QCOMPARE(BackupManager::_isValidFile(data(name)), valid);
}

// On a first start there is no store at all. The backup still succeeds: it creates an empty backup
// folder, logs the skip message once, and makes no mirror.
void BackupTest::firstStartCreatesTheBackupFolderAndCopiesNothing()
{
    const Status status = BackupManager::backupData();
    QVERIFY2(status.ok(), qPrintable(status.error()));
    QVERIFY(QFileInfo(BackupManager::backupFolderPath()).isDir());
    QVERIFY(QDir(BackupManager::backupFolderPath()).isEmpty());
    QVERIFY(!QFileInfo::exists(copy(QString())));
    QCOMPARE(countLines(QStringLiteral("Original file is empty, corrupted, or not readable. Skipping backup.")), 1);
    QCOMPARE(countLines(QStringLiteral("Backup created successfully.")), 0);
}

// Hidden files, nested folders and empty folders are all mirrored. The mirror also gets the store
// under its own name and a copy of the backup folder.
void BackupTest::goodStoreGivesTheBackupCopyAndTheDocumentsMirror()
{
    const QString store = SharedPreferencesHelper::storeFilePath();
    writeFile(store, goodStore);
    writeFile(data(QStringLiteral("product_images/0190aa.jpg")), "jpeg one");
    writeFile(data(QStringLiteral("product_images/old/0190ab.jpg")), "jpeg two");
    writeFile(data(QStringLiteral("header_logo/logo.png")), "png");
    writeFile(data(QStringLiteral(".hidden")), "hidden");
    QVERIFY(QDir().mkpath(data(QStringLiteral("empty_folder"))));

    // Both checks on status show the error text when the status is not ok.
    Status status = BackupManager::backupData();
    QVERIFY2(status.ok(), qPrintable(status.error()));
    QCOMPARE(readFile(BackupManager::backupFilePath()), goodStore);
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), goodStore);
    QCOMPARE(readFile(copy(QStringLiteral("backup/tindrel_store_backup.json"))), goodStore);
    QCOMPARE(readFile(copy(QStringLiteral("product_images/0190aa.jpg"))), QByteArray("jpeg one"));
    QCOMPARE(readFile(copy(QStringLiteral("product_images/old/0190ab.jpg"))), QByteArray("jpeg two"));
    QCOMPARE(readFile(copy(QStringLiteral("header_logo/logo.png"))), QByteArray("png"));
    QCOMPARE(readFile(copy(QStringLiteral(".hidden"))), QByteArray("hidden"));
    QVERIFY(QFileInfo(copy(QStringLiteral("empty_folder"))).isDir());
    // One line per folder: data, backup, empty_folder, header_logo, product_images, old.
    QCOMPARE(countLines(QStringLiteral("Folder backup completed")), 6);
    QCOMPARE(countLines(QStringLiteral("Backup created successfully.")), 1);

    // Next time: a deleted picture stays in the copy, new and changed files arrive.
    QVERIFY(QFile::remove(data(QStringLiteral("product_images/0190aa.jpg"))));
    writeFile(data(QStringLiteral("product_images/0190ac.jpg")), "jpeg three");
    // A store with different bytes, used to show that both the backup file and the mirrored store
    // are replaced on the second run.
    const QByteArray newer = R"({"tindrel.products":"[]"})";
    writeFile(store, newer);

    status = BackupManager::backupData();
    QVERIFY2(status.ok(), qPrintable(status.error()));
    QCOMPARE(readFile(BackupManager::backupFilePath()), newer);
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), newer);
    QCOMPARE(readFile(copy(QStringLiteral("product_images/0190aa.jpg"))), QByteArray("jpeg one"));
    QCOMPARE(readFile(copy(QStringLiteral("product_images/0190ac.jpg"))), QByteArray("jpeg three"));
    // Whole-file replacement leaves no temporary files behind.
    QCOMPARE(QDir(copy(QString())).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral(".hidden"), QStringLiteral("tindrel_store.json")}));
}

// Names ending in ".tmp-" followed by a suffix stand for writes still in progress. Those, and the
// lock file RunningCopyLock creates, must never reach the mirror.
void BackupTest::unfinishedWritesAndTheLockAreNeverCopied()
{
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);
    writeFile(data(QStringLiteral("tindrel_store.json.tmp-3fa9c01")), "{\"tindrel.pass");
    writeFile(data(QStringLiteral("backup/tindrel_store_backup.json.tmp-0")), "{");
    writeFile(data(QStringLiteral("product_images/0190aa.jpg.tmp-ff")), "jp");
    writeFile(data(QStringLiteral("product_images/0190aa.jpg")), "jpeg");
    // The lock is taken before backupData runs, so its file exists during the backup. The expected
    // list below shows it is not copied.
    RunningCopyLock lock;
    QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
    // Written after the start, as by a write that is under way.
    writeFile(data(QStringLiteral("tindrel_store.json.tmp-77")), "{\"tindrel.pass");

    const Status status = BackupManager::backupData();
    QVERIFY2(status.ok(), qPrintable(status.error()));
    QStringList copied;
    // Lists every file in the mirror as a path relative to the mirror folder, including files in
    // subfolders and hidden files.
    for (QDirIterator it(copy(QString()), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        copied.append(QDir(copy(QString())).relativeFilePath(it.next()));
    copied.sort();
    QCOMPARE(copied, QStringList({QStringLiteral("backup/tindrel_store_backup.json"),
                                  QStringLiteral("product_images/0190aa.jpg"), QStringLiteral("tindrel_store.json")}));
}

// Each row is a store the backup must reject. The "folder" flag instead replaces the store file
// with a directory of the same name.
void BackupTest::unusableStoreNeverReplacesAGoodBackup_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("folder");
    QTest::newRow("0 bytes") << QByteArray() << false;
    QTest::newRow("cut short") << QByteArray(R"({"tindrel.products":"[)") << false;
    QTest::newRow("blanks") << QByteArray("  \n") << false;
    QTest::newRow("not an object") << QByteArray("[1,2]") << false;
    QTest::newRow("null") << QByteArray("null") << false;
    // A valid object followed by one extra byte is still refused; the whole file has to parse.
    QTest::newRow("trailing garbage") << (goodStore + "}") << false;
    QTest::newRow("a folder in its place") << QByteArray() << true;
    // JSON the store refuses all the same.
    QTest::newRow("number out of range") << QByteArray(R"({"tindrel.margin_left":1e500})") << false;
    // Deep nesting inside an unrelated key is refused too, so the check is not limited to keys the
    // store uses.
    QTest::newRow("nested 100000 levels")
        << QByteArray("{\"other\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}") << false;
    QTest::newRow("invalid UTF-8") << QByteArray("{\"tindrel.a\":\"\xc3\x28\"}") << false;
}

// The first backup, from goodStore, sets up a good backup and mirror. The second sees the spoiled
// store, reports success, logs the skip message once, and leaves both copies untouched.
void BackupTest::unusableStoreNeverReplacesAGoodBackup()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    const QString store = SharedPreferencesHelper::storeFilePath();
    writeFile(store, goodStore);
    // This first run succeeds, so the skip message counted below comes only from the second run.
    QVERIFY(BackupManager::backupData().ok());

    if (folder) {
        QVERIFY(QFile::remove(store));
        QVERIFY(QDir().mkpath(store));
    } else {
        writeFile(store, content);
    }
    // A new picture is added so the test can show the skip ends the whole backup before any
    // mirroring.
    writeFile(data(QStringLiteral("product_images/new.jpg")), "jpeg");

    const Status status = BackupManager::backupData();
    QVERIFY2(status.ok(), qPrintable(status.error()));
    QCOMPARE(countLines(QStringLiteral("Original file is empty, corrupted, or not readable. Skipping backup.")), 1);
    QCOMPARE(readFile(BackupManager::backupFilePath()), goodStore);
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), goodStore);
    // Nothing at all is copied, not even other files.
    QVERIFY(!QFileInfo::exists(copy(QStringLiteral("product_images/new.jpg"))));
}

// A text of several megabytes as the store writes it: names in both
// languages, quotes and control bytes, so that pieces of the file end inside
// escapes and characters.
QByteArray longStoreText()
{
    QByteArray literal;
    QByteArray text;
    // Multi-byte characters, escaped quotes, a control byte and a tab are used because each needs
    // escaping or spans several bytes, so a cut can land inside one.
    const QByteArray line =
        "{\"item_name\":\"\xd8\xb9\xd8\xb5\xd9\x8a\xd8\xb1 \xf0\x9f\x8d\x8a JUICE\\\"1L\\\"\",\"note\":\"a\x01b\tc\"}";
    text.append('[');
    // 60000 repeats of the line give the size of several megabytes.
    for (int i = 0; i < 60000; ++i) {
        if (i > 0)
            text.append(',');
        text.append(line);
    }
    text.append(']');
    appendJsonString(literal, text);
    return R"({"tindrel.sales":)" + literal + R"(,"tindrel.invoice_number":12})";
}

void BackupTest::everyStoreTheStoreCanLoadIsCopiedByteForByte_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("copied");
    // Built once and shared by the rows derived from it, so the cut and corrupted variants differ
    // from the good one only where intended.
    const QByteArray longStore = longStoreText();
    QVERIFY(longStore.size() > 3 * 1024 * 1024);
    QTest::newRow("as the store writes it, several megabytes") << longStore << true;
    // Written by hand or by another tool: the careful reader decides.
    QTest::newRow("laid out by hand") << QByteArray(
        "{\n  \"tindrel.invoice_number\" : 12,\n  \"x\": [1, {\"y\": null}]\n}\n")
                                      << true;
    QTest::newRow("escapes the store does not write") << QByteArray(R"({"tindrel.a":"\u00e9\/"})") << true;
    // Dropping the last 20 bytes removes the closing characters, so the text no longer parses.
    QTest::newRow("several megabytes cut short") << longStore.first(longStore.size() - 20) << false;
    QTest::newRow("several megabytes and a byte too many") << (longStore + "x") << false;
    QByteArray badCharacter = longStore;
    // The byte is replaced well past the first megabytes, so the check has to read deep into the
    // file to find it. 0xff never appears in valid UTF-8.
    badCharacter[2 * 1024 * 1024 + 5] = '\xff';
    QTest::newRow("a bad character two megabytes in") << badCharacter << false;
}

// The row's expectation is first checked against StoreDocument::check. The backup then has to copy
// exactly the stores the check accepts, and keep goodStore for the rest.
void BackupTest::everyStoreTheStoreCanLoadIsCopiedByteForByte()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, copied);
    const QString store = SharedPreferencesHelper::storeFilePath();
    writeFile(store, goodStore);
    QVERIFY(BackupManager::backupData().ok());
    writeFile(store, content);
    QCOMPARE(StoreDocument::check(content).ok(), copied);

    const Status status = BackupManager::backupData();
    QVERIFY2(status.ok(), qPrintable(status.error()));
    QCOMPARE(readFile(BackupManager::backupFilePath()), copied ? content : goodStore);
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), copied ? content : goodStore);
    // Exactly one file in the backup folder shows that no temporary or dated file was left beside
    // it, even for the multi-megabyte store.
    QCOMPARE(QDir(BackupManager::backupFolderPath()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("tindrel_store_backup.json")}));
}

// Two ways one file inside a subfolder fails: its source cannot be read, or a non-empty folder
// blocks its place in the mirror.
void BackupTest::failureInASubfolderEndsOnlyThatSubfolder_data()
{
    QTest::addColumn<bool>("unreadableSource");
    QTest::newRow("file that cannot be read") << true;
    QTest::newRow("folder where the copy should go") << false;
}

void BackupTest::failureInASubfolderEndsOnlyThatSubfolder()
{
    QFETCH(bool, unreadableSource);
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);
    // The tests expect files to be copied in name order: 1_first before the failure, 3_after after
    // it. z_later.txt sorts after a_pictures at the top level.
    writeFile(data(QStringLiteral("a_pictures/1_first.jpg")), "first");
    writeFile(data(QStringLiteral("a_pictures/2_broken.jpg")), "broken");
    writeFile(data(QStringLiteral("a_pictures/3_after.jpg")), "after");
    writeFile(data(QStringLiteral("z_later.txt")), "later");

    if (unreadableSource) {
        if (runningAsRoot())
            QSKIP("root reads every file");
        // An empty permission set removes every bit, so opening the file fails for a user who is
        // not root.
        QVERIFY(QFile::setPermissions(data(QStringLiteral("a_pictures/2_broken.jpg")), QFile::Permissions()));
    } else {
        // A folder (with content) cannot be replaced by a file, not even by root.
        writeFile(copy(QStringLiteral("a_pictures/2_broken.jpg/keep")), "keep");
    }

    // The run reports failure, yet the backup file was written first. The failure ends only the
    // a_pictures listing, and the top-level listing continues with z_later.txt.
    const Status status = BackupManager::backupData();
    QVERIFY(!status.ok());
    QCOMPARE(readFile(BackupManager::backupFilePath()), goodStore);
    QCOMPARE(readFile(copy(QStringLiteral("a_pictures/1_first.jpg"))), QByteArray("first"));
    QVERIFY(!QFileInfo(copy(QStringLiteral("a_pictures/2_broken.jpg"))).isFile());
    QVERIFY(!QFileInfo::exists(copy(QStringLiteral("a_pictures/3_after.jpg"))));
    // The data folder's own listing went on after the failed subfolder.
    QCOMPARE(readFile(copy(QStringLiteral("z_later.txt"))), QByteArray("later"));
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), goodStore);
    // One exception line for the failed subfolder and one overall failure line, and no success
    // line.
    QCOMPARE(countLines(QStringLiteral("Folder backup exception: ")), 1);
    QCOMPARE(countLines(QStringLiteral("Failed to create backup: ")), 1);
    QCOMPARE(countLines(QStringLiteral("Backup created successfully.")), 0);
}

// Each row nests the data folder and the mirror inside one another. The link row reaches the data
// folder through a different path, so plain string comparison of the paths would not show the
// overlap.
void BackupTest::foldersInsideOneAnotherAreRefused_data()
{
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<QString>("documentsFolder");
    QTest::addColumn<QString>("linkName"); // when set, a link of this name points at linkTarget
    QTest::addColumn<QString>("linkTarget");
    QTest::newRow("documents inside the data folder") << "data"
                                                      << "data/documents"
                                                      << ""
                                                      << "";
    QTest::newRow("data folder inside the documents copy") << "documents/Tindrel/data"
                                                           << "documents"
                                                           << ""
                                                           << "";
    QTest::newRow("documents copy is the data folder") << "documents/Tindrel"
                                                       << "documents"
                                                       << ""
                                                       << "";
    QTest::newRow("documents reached through a link") << "data"
                                                      << "link"
                                                      << "link"
                                                      << "data";
}

// The rows change where data and documents live, so the overrides are reset here, replacing the
// ones init set.
void BackupTest::foldersInsideOneAnotherAreRefused()
{
    QFETCH(QString, dataFolder);
    QFETCH(QString, documentsFolder);
    QFETCH(QString, linkName);
    QFETCH(QString, linkTarget);
    m_data = m_root->filePath(dataFolder);
    m_documents = m_root->filePath(documentsFolder);
    AppPaths::setDataFolderOverride(m_data);
    AppPaths::setDocumentsFolderOverride(m_documents);
    QVERIFY(QDir().mkpath(m_data));
    if (!linkName.isEmpty())
        QVERIFY(QFile::link(m_root->filePath(linkTarget), m_root->filePath(linkName)));
    QVERIFY(QDir().mkpath(m_documents));
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);
    // An older backup file is placed first. Finding goodStore afterwards shows the backup copy is
    // still written, and that the refusal comes at the mirror step.
    writeFile(BackupManager::backupFilePath(), "older backup");
    // The snapshot holds names only. File contents may change, but no new entry may appear
    // anywhere under the root.
    const QStringList before = treeOf(m_root->path());

    const Status status = BackupManager::backupData();
    QVERIFY(!status.ok());
    QCOMPARE(readFile(BackupManager::backupFilePath()), goodStore);
    QCOMPARE(countLines(QStringLiteral("Folder backup completed")), 0);
    QCOMPARE(countLines(QStringLiteral("Failed to create backup: ")), 1);
    // Nothing was mirrored anywhere.
    QCOMPARE(treeOf(m_root->path()), before);

    // The free function refuses alike, whichever way round.
    QVERIFY(!folderBackupToDocumentDirectory(m_data, m_data).ok());
    QVERIFY(!folderBackupToDocumentDirectory(m_data, m_data + QStringLiteral("/inner")).ok());
    QVERIFY(!QFileInfo::exists(m_data + QStringLiteral("/inner")));
}

// Four kinds of link: to a folder outside, to a file outside, a loop back to the data folder, and
// one that leads nowhere. Following the loop would recurse without end.
void BackupTest::symbolicLinksAreNotFollowed()
{
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);
    writeFile(data(QStringLiteral("product_images/a.jpg")), "jpeg");
    writeFile(m_root->filePath(QStringLiteral("outside/secret.txt")), "secret");
    QVERIFY(QFile::link(m_root->filePath(QStringLiteral("outside")), data(QStringLiteral("linked_folder"))));
    QVERIFY(QFile::link(m_root->filePath(QStringLiteral("outside/secret.txt")), data(QStringLiteral("linked_file"))));
    QVERIFY(QFile::link(m_data, data(QStringLiteral("product_images/loop"))));
    QVERIFY(QFile::link(m_root->filePath(QStringLiteral("nowhere")), data(QStringLiteral("dangling"))));

    const Status status = BackupManager::backupData();
    QVERIFY2(status.ok(), qPrintable(status.error()));
    QCOMPARE(readFile(copy(QStringLiteral("product_images/a.jpg"))), QByteArray("jpeg"));
    for (const char *name : {"linked_folder", "linked_file", "product_images/loop", "dangling"}) {
        const QFileInfo info(copy(QLatin1String(name)));
        // A mirrored link would be a link in the copy; a followed one would be a copied file or
        // folder. Neither may exist.
        QVERIFY2(!info.exists() && !info.isSymLink(), name);
    }
}

// A link already in the mirror, standing where product_images belongs, must not be written
// through. The backup fails, the link target stays empty, and the link itself stays in place.
void BackupTest::linkInTheDocumentsCopyIsNotWrittenThrough()
{
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);
    writeFile(data(QStringLiteral("product_images/a.jpg")), "jpeg");
    writeFile(data(QStringLiteral("z_later.txt")), "later");
    const QString elsewhere = m_root->filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(QDir().mkpath(copy(QString())));
    QVERIFY(QFile::link(elsewhere, copy(QStringLiteral("product_images"))));

    const Status status = BackupManager::backupData();
    QVERIFY(!status.ok());
    QVERIFY(QDir(elsewhere).isEmpty());
    QVERIFY(QFileInfo(copy(QStringLiteral("product_images"))).isSymLink());
    // The top-level file is still mirrored after product_images fails.
    QCOMPARE(readFile(copy(QStringLiteral("z_later.txt"))), QByteArray("later"));
}

// A regular file named "backup" blocks the backup folder. The error names the backup, nothing is
// mirrored, and the blocking file keeps its content.
void BackupTest::backupFolderThatCannotBeCreatedFails()
{
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);
    writeFile(data(QStringLiteral("backup")), "a file where the folder belongs");

    const Status status = BackupManager::backupData();
    QVERIFY(!status.ok());
    QVERIFY(status.error().contains(QLatin1String("backup")));
    QVERIFY(!QFileInfo::exists(copy(QString())));
    QCOMPARE(readFile(data(QStringLiteral("backup"))), QByteArray("a file where the folder belongs"));

    // The lock was released: the next backup runs and succeeds once the way is clear.
    QVERIFY(QFile::remove(data(QStringLiteral("backup"))));
    QVERIFY(BackupManager::backupData().ok());
}

// Two levels of the Documents path do not exist, and the backup creates them all before mirroring.
void BackupTest::missingDocumentsFolderIsCreated()
{
    m_documents = m_root->filePath(QStringLiteral("no/documents"));
    AppPaths::setDocumentsFolderOverride(m_documents);
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);

    const Status status = BackupManager::backupData();
    QVERIFY2(status.ok(), qPrintable(status.error()));
    QCOMPARE(readFile(BackupManager::backupFilePath()), goodStore);
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), goodStore);
    QCOMPARE(countLines(QStringLiteral("Backup created successfully.")), 1);
}

void BackupTest::documentsFolderThatCannotBeCreatedStillMakesTheBackupCopy()
{
    // A file where a folder of the way to Documents should be: not even root
    // makes a folder through it.
    writeFile(m_root->filePath(QStringLiteral("no")), "a file");
    // The documents path runs through the regular file "no", so no folder can be created along it.
    m_documents = m_root->filePath(QStringLiteral("no/documents"));
    AppPaths::setDocumentsFolderOverride(m_documents);
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);

    const Status status = BackupManager::backupData();
    QVERIFY(!status.ok());
    // The backup copy in the data folder is still made, and the error names Documents. The
    // blocking file is left unchanged.
    QVERIFY(status.error().contains(QStringLiteral("Documents")));
    QCOMPARE(readFile(BackupManager::backupFilePath()), goodStore);
    QCOMPARE(readFile(m_root->filePath(QStringLiteral("no"))), QByteArray("a file"));
    QCOMPARE(countLines(QStringLiteral("Failed to create backup: ")), 1);
}

// The backup folder is made read-only after a first good run. A changed store then cannot replace
// the backup file, and the run stops with the old copy in place.
void BackupTest::backupCopyThatCannotBeWrittenKeepsTheOldOne()
{
    if (runningAsRoot())
        QSKIP("root writes into read-only folders");
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);
    QVERIFY(BackupManager::backupData().ok());
    writeFile(SharedPreferencesHelper::storeFilePath(), R"({"tindrel.products":"[1]"})");
    // Read and execute are kept so the old backup file can still be read for the comparison below.
    lockFolder(BackupManager::backupFolderPath(), QFile::ReadOwner | QFile::ExeOwner);

    const Status status = BackupManager::backupData();
    QVERIFY(!status.ok());
    QCOMPARE(readFile(BackupManager::backupFilePath()), goodStore);
    QCOMPARE(countLines(QStringLiteral("Failed to create backup: ")), 1);
    // It stops there: the Documents copy keeps the store of the earlier backup.
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), goodStore);
}

// 200 files of 2 KiB make each run last long enough for the two asynchronous runs to overlap if
// they were not serialised.
void BackupTest::twoBackupsStartedTogetherRunOneAfterTheOther()
{
    writeFile(SharedPreferencesHelper::storeFilePath(), goodStore);
    for (int i = 0; i < 200; ++i)
        writeFile(data(QStringLiteral("product_images/%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), QByteArray(2048, 'j'));

    QFuture<BackupManager::Outcome> first = BackupManager::backupDataAsync();
    QFuture<BackupManager::Outcome> second = BackupManager::backupDataAsync();
    // result() waits for each future, so all lines are logged before they are read below.
    QVERIFY(first.result().status.ok());
    QVERIFY(second.result().status.ok());

    // Each backup ran whole: its lines form one block, never mixed with the other's.
    const QStringList lines = loggedLines();
    QStringList kinds;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("prefsDir: ")))
            kinds << QStringLiteral("start");
        else if (line == QLatin1String("Backup created successfully."))
            kinds << QStringLiteral("end");
    }
    // "prefsDir: " opens each run and the success line closes it. The exact order start, end,
    // start, end shows the runs did not interleave.
    QCOMPARE(kinds, QStringList({"start", "end", "start", "end"}));
    const int firstEnd = int(lines.indexOf(QStringLiteral("Backup created successfully.")));
    // Everything up to and including the first success line belongs to the first run.
    const QStringList firstBlock = lines.mid(0, firstEnd + 1);
    // The data folder, backup and product_images, in each backup.
    QCOMPARE(int(firstBlock.count(QStringLiteral("Folder backup completed"))), 3);
    QCOMPARE(countLines(QStringLiteral("Folder backup completed")), 2 * 3);
    QCOMPARE(QDir(copy(QStringLiteral("product_images"))).entryList(QDir::Files).size(), 200);
}

// Two ways an atomic write fails: a folder it may not write into, and a target path that runs
// through a regular file.
void BackupTest::failedAtomicWriteLeavesTheOldFile_data()
{
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("path under a regular file") << false;
}

void BackupTest::failedAtomicWriteLeavesTheOldFile()
{
    QFETCH(bool, readOnlyFolder);
    const QString folder = m_root->filePath(QStringLiteral("locked"));
    const QString old = folder + QStringLiteral("/old.json");
    writeFile(old, "old");

    QString target = old;
    if (readOnlyFolder) {
        if (runningAsRoot())
            QSKIP("root writes into read-only folders");
        lockFolder(folder, QFile::ReadOwner | QFile::ExeOwner);
    } else {
        // old.json is a file, so old.json/inner.json cannot be created.
        target = old + QStringLiteral("/inner.json");
    }

    // Whatever the cause, the status carries a message, the old file keeps its bytes, and the
    // folder holds no temporary file afterwards.
    const Status status = writeFileAtomically(target, QByteArray("new"));
    QVERIFY(!status.ok());
    QVERIFY(!status.error().isEmpty());
    QCOMPARE(readFile(old), QByteArray("old"));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QStringLiteral("old.json")}));
}

// Each row sets the store, the backup file and the mirrored store. It names what the backup keeps
// aside under a dated name: nothing, other data, or an earlier backup.
void BackupTest::aCopyOfAnotherHistoryIsKeptWholeBeforeTheBackup_data()
{
    QTest::addColumn<QByteArray>("store");
    // Absent when null.
    QTest::addColumn<QByteArray>("backupCopy");
    QTest::addColumn<QByteArray>("documentsStore");
    // "" when nothing is kept, "other" for other data, "earlier" for an earlier backup.
    QTest::addColumn<QString>("kept");

    const QByteArray absent;
    const QByteArray damaged = R"({"tindrel.business_name":"OLD)";
    // Copies bearing the same mark as the store are this history's own, so they are refreshed and
    // nothing is kept.
    QTest::newRow("this history's copies") << ourStore << ourEarlierStore << ourEarlierStore << "";
    QTest::newRow("this history's copies, written by another program")
        << ourStore << QByteArray("{\n  \"tindrel.store_history\" : \"aaaa0000aaaa0000\"\n}\n")
        << QByteArray("{ \"tindrel.business_name\": \"NEW\", \"tindrel.store_history\": \"aaaa0000aaaa0000\" }") << "";
    // Only its own history is behind the mark: the copy is refreshed whole.
    const QByteArray cutAfterTheMark = ourEarlierStore.left(ourEarlierStore.indexOf("NEW"));
    QTest::newRow("this history's copies, cut short after the mark")
        << ourStore << cutAfterTheMark << cutAfterTheMark << "";
    QTest::newRow("another shop's copies") << ourStore << otherShopStore << otherShopStore << "other";
    QTest::newRow("copies from before marks") << ourStore << unmarkedShopStore << unmarkedShopStore << "earlier";
    QTest::newRow("damaged copies") << ourStore << damaged << damaged << "other";
    // A mark whose value is a number is treated like no mark at all, so these copies are kept as
    // an earlier backup.
    QTest::newRow("a mark edited into a number")
        << ourStore << QByteArray(R"({"tindrel.store_history":7,"tindrel.business_name":"OLD"})")
        << QByteArray(R"({"tindrel.store_history":7,"tindrel.business_name":"OLD"})") << "earlier";
    // With an unmarked store, unmarked and damaged copies are refreshed without being kept. Marked
    // copies belong to another history and are kept.
    QTest::newRow("a store from before marks and its copies")
        << unmarkedStore << unmarkedShopStore << unmarkedShopStore << "";
    QTest::newRow("a store from before marks and damaged copies") << unmarkedStore << damaged << damaged << "";
    QTest::newRow("a store from before marks and marked copies")
        << unmarkedStore << otherShopStore << otherShopStore << "other";
    // An empty backup file with no mirror holds nothing worth keeping.
    QTest::newRow("an empty backup copy and no Documents copy") << ourStore << QByteArray("") << absent << "";

    // A store that holds no shop never replaces a copy that holds one, whatever the marks say.
    const QByteArray onlyTheFlag = R"({"tindrel.first_run_completed":true})";
    const QByteArray theFlagAndOurMark =
        R"({"tindrel.first_run_completed":true,"tindrel.store_history":"aaaa0000aaaa0000"})";
    const QByteArray onlyOurMark = R"({"tindrel.store_history":"aaaa0000aaaa0000"})";
    // Same mark, an empty product list and a blank users value: a store with no shop, facing
    // copies without one either, so nothing is kept.
    const QByteArray noShopOfOurs =
        R"({"tindrel.store_history":"aaaa0000aaaa0000","tindrel.products":"[]","tindrel.users":" "})";
    QTest::newRow("a store emptied to its flag, copies of its shop from before marks")
        << onlyTheFlag << unmarkedShopStore << unmarkedShopStore << "earlier";
    QTest::newRow("a store emptied to its flag and mark, copies of its shop")
        << theFlagAndOurMark << ourEarlierStore << ourEarlierStore << "other";
    QTest::newRow("a store emptied to its mark, copies of its shop")
        << onlyOurMark << ourEarlierStore << ourEarlierStore << "other";
    QTest::newRow("a store without a shop, copies without one") << noShopOfOurs << onlyOurMark << noShopOfOurs << "";
}

void BackupTest::aCopyOfAnotherHistoryIsKeptWholeBeforeTheBackup()
{
    QFETCH(QByteArray, store);
    QFETCH(QByteArray, backupCopy);
    QFETCH(QByteArray, documentsStore);
    QFETCH(QString, kept);
    writeFile(SharedPreferencesHelper::storeFilePath(), store);
    writeFile(data(QStringLiteral("product_images/new.jpg")), "new picture");
    if (!backupCopy.isNull())
        writeFile(BackupManager::backupFilePath(), backupCopy);
    if (!documentsStore.isNull()) {
        writeFile(copy(QStringLiteral("tindrel_store.json")), documentsStore);
        writeFile(copy(QStringLiteral("product_images/old.jpg")), "old picture");
    }

    // A fixed time makes the dated names predictable; the time 05:06:07 appears at the end of the
    // suffix as 050607.
    const BackupManager::Outcome outcome = BackupManager::backup(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error()));
    // The backup is made whatever was there before.
    QCOMPARE(readFile(BackupManager::backupFilePath()), store);
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), store);
    QCOMPARE(readFile(copy(QStringLiteral("product_images/new.jpg"))), QByteArray("new picture"));

    if (kept.isEmpty()) {
        QVERIFY(outcome.keptAside.isEmpty());
        QVERIFY(outcome.keptEarlier.isEmpty());
        QVERIFY(datedCopiesBelow(m_root->path()).isEmpty());
        return;
    }
    // Each copy whole under its dated name beside it, and the toast's places.
    const QString keptBackup = data(QStringLiteral("backup/tindrel_store_backup.json.replaced-20260304-050607"));
    const QString keptDocuments = m_documents + QStringLiteral("/Tindrel.replaced-20260304-050607");
    const bool earlier = kept == QLatin1String("earlier");
    // Kept copies are reported either as keptEarlier or as keptAside, never both, and the backup
    // file comes before the Documents copy.
    QCOMPARE(earlier ? outcome.keptEarlier : outcome.keptAside, QStringList({keptBackup, keptDocuments}));
    QVERIFY((earlier ? outcome.keptAside : outcome.keptEarlier).isEmpty());
    QCOMPARE(readFile(keptBackup), backupCopy);
    QCOMPARE(readFile(keptDocuments + QStringLiteral("/tindrel_store.json")), documentsStore);
    QCOMPARE(readFile(keptDocuments + QStringLiteral("/product_images/old.jpg")), QByteArray("old picture"));
    // The new picture is absent from the kept folder, so keeping aside happens before the mirror
    // is refreshed.
    QVERIFY(!QFileInfo::exists(keptDocuments + QStringLiteral("/product_images/new.jpg")));
    // The next backup finds its own copies: nothing more is moved.
    const BackupManager::Outcome next = BackupManager::backup(QDateTime(QDate(2026, 3, 4), QTime(5, 9, 0)));
    QVERIFY(next.status.ok());
    QVERIFY(next.keptAside.isEmpty() && next.keptEarlier.isEmpty());
    QCOMPARE(QDir(m_documents).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("Tindrel"), QStringLiteral("Tindrel.replaced-20260304-050607")}));
}

// The base dated name and the -2, -3 and -4 variants are taken by a dangling link, a file, a
// folder and another dangling link. The mirror has to move to -5, and all four occupants must stay
// as they were.
void BackupTest::aDatedNameIsNeverOneThatIsTaken()
{
    // Anything at a dated name takes it, a link that leads nowhere too.
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    const QString documentsCopy = m_documents + QStringLiteral("/Tindrel");
    writeFile(documentsCopy + QStringLiteral("/tindrel_store.json"), otherShopStore);
    const QString base = documentsCopy + QStringLiteral(".replaced-20260304-050607");
    QVERIFY(QFile::link(m_root->filePath(QStringLiteral("nowhere")), base));
    writeFile(base + QStringLiteral("-2"), "a file");
    QVERIFY(QDir().mkpath(base + QStringLiteral("-3")));
    QVERIFY(QFile::link(m_root->filePath(QStringLiteral("nowhere")), base + QStringLiteral("-4")));

    writeFile(SharedPreferencesHelper::storeFilePath(), ourStore);
    const BackupManager::Outcome outcome = BackupManager::backup(now);
    QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error()));
    QCOMPARE(outcome.keptAside, QStringList{base + QStringLiteral("-5")});
    QCOMPARE(readFile(base + QStringLiteral("-5/tindrel_store.json")), otherShopStore);
    QCOMPARE(readFile(base + QStringLiteral("-2")), QByteArray("a file"));
    QVERIFY(QFileInfo(base).isSymLink() && QFileInfo(base + QStringLiteral("-4")).isSymLink());
}

// A mirror without a store is judged by its contents. Empty folders are not kept. A backup file
// bearing this history's mark makes it this history's own. A different backup file, or loose
// pictures, get it kept aside.
void BackupTest::aDocumentsCopyWithoutAStoreIsKnownByWhatItHolds_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("backupCopy");
    QTest::addColumn<bool>("keptAside");
    QTest::newRow("nothing but empty folders") << QStringList{} << QByteArray() << false;
    // A mirror copies the backup folder first: one stopped after it is this history's.
    QTest::newRow("left by a stopped backup of this history")
        << QStringList{QStringLiteral("header_logo/logo.png")} << ourEarlierStore << false;
    QTest::newRow("left by a stopped backup of another history")
        << QStringList{QStringLiteral("header_logo/logo.png")} << otherShopStore << true;
    QTest::newRow("pictures only") << QStringList{QStringLiteral("product_images/old.jpg")} << QByteArray() << true;
}

void BackupTest::aDocumentsCopyWithoutAStoreIsKnownByWhatItHolds()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, backupCopy);
    QFETCH(bool, keptAside);
    writeFile(SharedPreferencesHelper::storeFilePath(), ourStore);
    // The product_images folder is created in every row, so the mirror exists even when a row adds
    // no files.
    QVERIFY(QDir().mkpath(copy(QStringLiteral("product_images"))));
    for (const QString &file : files)
        writeFile(copy(file), "kept");
    if (!backupCopy.isNull())
        writeFile(copy(QStringLiteral("backup/tindrel_store_backup.json")), backupCopy);

    const BackupManager::Outcome outcome = BackupManager::backup(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error()));
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), ourStore);
    const QString kept = m_documents + QStringLiteral("/Tindrel.replaced-20260304-050607");
    QCOMPARE(outcome.keptAside, keptAside ? QStringList{kept} : QStringList{});
    // Each file must be found inside the kept folder when the mirror was set aside, or still in
    // the refreshed mirror when it was not.
    for (const QString &file : files)
        QCOMPARE(readFile((keptAside ? kept : copy(QString())) + QLatin1Char('/') + file), QByteArray("kept"));
}

// Each file the backup overwrites is judged separately: the backup file in the data folder, the
// mirrored store, and the mirrored backup file. One file holding another shop, or a shop the store
// lacks, is enough to keep it.
void BackupTest::eachFileABackupWritesOverIsJudgedByWhatItHolds_data()
{
    // Absent when null.
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<QByteArray>("backupFile");
    QTest::addColumn<QByteArray>("documentsStore");
    QTest::addColumn<QByteArray>("documentsBackup");
    // "" when nothing is kept, "other" for other data, "earlier" for an earlier backup.
    QTest::addColumn<QString>("kept");
    // Whether the Documents copy, or the data folder's backup file, is kept.
    QTest::addColumn<bool>("documentsKept");
    QTest::addColumn<bool>("backupFileKept");

    const QByteArray absent;
    const QByteArray flagAndMark = R"({"tindrel.first_run_completed":true,"tindrel.store_history":"aaaa0000aaaa0000"})";
    const QByteArray onlyTheMark = R"({"tindrel.store_history":"aaaa0000aaaa0000"})";
    // Twenty products make a real shop, set against stores holding only the flag and the mark.
    const QByteArray ourShop = shopOfTwentyProducts("aaaa0000aaaa0000");
    const QByteArray shopBeforeMarks = shopOfTwentyProducts("");
    // The store and its Documents copy emptied, the shop left only in the copy's backup file.
    QTest::newRow("an emptied store, the shop only in the Documents backup file, no backup file")
        << flagAndMark << absent << flagAndMark << ourShop << "other" << true << false;
    QTest::newRow("an emptied store, the shop only in the Documents backup file, the backup file emptied")
        << flagAndMark << flagAndMark << flagAndMark << ourShop << "other" << true << false;
    QTest::newRow("an emptied store, the shop only in the Documents backup file, a Documents store of the mark alone")
        << flagAndMark << flagAndMark << onlyTheMark << ourShop << "other" << true << false;
    QTest::newRow("an emptied store, the shop from before marks only in the Documents backup file")
        << flagAndMark << absent << flagAndMark << shopBeforeMarks << "earlier" << true << false;
    // A shop's own Documents store says nothing of the backup file beside it.
    QTest::newRow("a shop's store, the Documents backup file another shop's")
        << ourStore << ourEarlierStore << ourEarlierStore << otherShopStore << "other" << true << false;
    QTest::newRow("a shop's store, the Documents backup file from before marks")
        << ourStore << ourEarlierStore << ourEarlierStore << unmarkedShopStore << "earlier" << true << false;
    QTest::newRow("a shop's store, its own copies everywhere")
        << ourStore << ourEarlierStore << ourEarlierStore << ourEarlierStore << "" << false << false;
    QTest::newRow("an emptied store, the backup file the shop's, the Documents copy emptied")
        << flagAndMark << ourShop << flagAndMark << flagAndMark << "other" << false << true;
}

void BackupTest::eachFileABackupWritesOverIsJudgedByWhatItHolds()
{
    QFETCH(QByteArray, store);
    QFETCH(QByteArray, backupFile);
    QFETCH(QByteArray, documentsStore);
    QFETCH(QByteArray, documentsBackup);
    QFETCH(QString, kept);
    QFETCH(bool, documentsKept);
    QFETCH(bool, backupFileKept);
    const QString documentsBackupPath = copy(QStringLiteral("backup/tindrel_store_backup.json"));
    writeFile(SharedPreferencesHelper::storeFilePath(), store);
    if (!backupFile.isNull())
        writeFile(BackupManager::backupFilePath(), backupFile);
    writeFile(copy(QStringLiteral("tindrel_store.json")), documentsStore);
    writeFile(documentsBackupPath, documentsBackup);

    const BackupManager::Outcome outcome = BackupManager::backup(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error()));
    QCOMPARE(readFile(BackupManager::backupFilePath()), store);
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), store);
    QCOMPARE(readFile(documentsBackupPath), store);
    // Every file that was there is whole somewhere, but for this history's own copies, which are refreshed.
    for (const QByteArray &old : {backupFile, documentsStore, documentsBackup}) {
        if (!old.isNull() && !kept.isEmpty())
            QVERIFY2(heldWholeUnder(m_root->path(), old), old.left(80).constData());
    }

    // The expected places follow the same order as the outcome lists: the backup file first, then
    // the Documents copy.
    QStringList places;
    if (backupFileKept)
        places << data(QStringLiteral("backup/tindrel_store_backup.json.replaced-20260304-050607"));
    if (documentsKept)
        places << m_documents + QStringLiteral("/Tindrel.replaced-20260304-050607");
    QCOMPARE(kept == QLatin1String("earlier") ? outcome.keptEarlier : outcome.keptAside,
             kept.isEmpty() ? QStringList() : places);
    QVERIFY((kept == QLatin1String("earlier") ? outcome.keptAside : outcome.keptEarlier).isEmpty());
    // The last place is the kept mirror whenever documentsKept is set, so its inner backup file
    // must be the old one.
    if (documentsKept)
        QCOMPARE(readFile(places.constLast() + QStringLiteral("/backup/tindrel_store_backup.json")), documentsBackup);
}

// Each row restores a store by one of the app's routes, then runs a backup. It checks the mark the
// store ends up with and how many copies were kept as earlier backups or as other data.
void BackupTest::aRestoredStoreIsMarkedBeforeTheNextBackup_data()
{
    // "offer" or "long press" (the splash's restore of the backup file), "all"
    // (the settings' restore of the Documents copy), "products" (the same, then
    // the reset of "Products").
    QTest::addColumn<QString>("restore");
    QTest::addColumn<QByteArray>("store");
    QTest::addColumn<QByteArray>("backupFile");
    // The Documents copy's store and backup file.
    QTest::addColumn<QByteArray>("documentsCopy");
    // The mark the store bears after the backup; empty for a new one.
    QTest::addColumn<QString>("mark");
    // How many copies were kept as earlier backups, and as other data.
    QTest::addColumn<int>("keptEarlier");
    QTest::addColumn<int>("keptAside");

    const QByteArray shopA = R"({"tindrel.first_run_completed":true,"tindrel.business_name":"FIRST SHOP"})";
    const QByteArray shopB = R"({"tindrel.first_run_completed":true,"tindrel.business_name":"SECOND SHOP"})";
    const QByteArray markedA =
        R"({"tindrel.store_history":"cccc2222cccc2222","tindrel.first_run_completed":true,"tindrel.business_name":"FIRST SHOP"})";
    // Both unmarked copies are kept as earlier backups: nothing tells them from the restored store's own.
    QTest::newRow("the damaged store's offer, two unmarked shops")
        << "offer" << QByteArray("{bad") << shopA << shopB << QString() << 2 << 0;
    QTest::newRow("the long press over a marked shop, two unmarked shops")
        << "long press" << ourStore << shopA << shopB << QString() << 2 << 0;
    QTest::newRow("the damaged store's offer, a marked copy and an unmarked shop")
        << "offer" << QByteArray("{bad") << markedA << shopB << "cccc2222cccc2222" << 1 << 0;
    QTest::newRow("Restore All of an unmarked shop over a marked one")
        << "all" << ourStore << shopB << shopA << QString() << 2 << 0;
    QTest::newRow("Products of an unmarked shop over a marked one")
        << "products" << ourStore << shopB << shopA << QString() << 2 << 0;
}

void BackupTest::aRestoredStoreIsMarkedBeforeTheNextBackup()
{
    QFETCH(QString, restore);
    QFETCH(QByteArray, store);
    QFETCH(QByteArray, backupFile);
    QFETCH(QByteArray, documentsCopy);
    QFETCH(QString, mark);
    QFETCH(int, keptEarlier);
    QFETCH(int, keptAside);
    const QString storePath = SharedPreferencesHelper::storeFilePath();
    writeFile(storePath, store);
    writeFile(BackupManager::backupFilePath(), backupFile);
    writeFile(copy(QStringLiteral("tindrel_store.json")), documentsCopy);
    writeFile(copy(QStringLiteral("backup/tindrel_store_backup.json")), documentsCopy);
    const QDateTime restoredAt(QDate(2026, 3, 4), QTime(5, 6, 7));

    // "offer" and "long press" both restore the data folder's backup file. "all" and "products"
    // restore the mirrored store, and "products" then also keeps the store aside and clears the
    // stored previous data.
    if (restore == QLatin1String("offer") || restore == QLatin1String("long press")) {
        const Status restored = StartupRestore::restoreFromAutomaticBackup(restoredAt);
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        QCOMPARE(readFile(storePath), backupFile);
    } else {
        const Status restored = ManualBackup::restoreStoreFromDocuments(restoredAt);
        QVERIFY2(restored.ok(), qPrintable(restored.error()));
        QCOMPARE(readFile(storePath), documentsCopy);
        if (restore == QLatin1String("products")) {
            QVERIFY(ManualBackup::keepStoreBeforeReset(copy(QString()), restoredAt).ok());
            QVERIFY(ManualBackup::clearStoredPreviousData().ok());
        }
    }

    // The backup runs 60 seconds after the restore, so its dated names differ from any the restore
    // may have made.
    const BackupManager::Outcome outcome = BackupManager::backup(restoredAt.addSecs(60));
    QVERIFY2(outcome.status.ok(), qPrintable(outcome.status.error()));
    const QByteArray marked = readFile(storePath);
    // After the backup the store must begin with its mark as the first key, and both copies must
    // equal it byte for byte.
    QVERIFY2(marked.startsWith("{\"tindrel.store_history\":\""), marked.constData());
    // getString's result is unwrapped to an optional, and an absent value becomes an empty string,
    // which fails the checks below.
    const QString bears =
        SharedPreferencesHelper::getString(QStringLiteral("store_history")).value().value_or(QString());
    if (mark.isEmpty())
        QCOMPARE(bears.size(), 32);
    else
        QCOMPARE(bears, mark);
    QCOMPARE(readFile(BackupManager::backupFilePath()), marked);
    QCOMPARE(readFile(copy(QStringLiteral("tindrel_store.json"))), marked);
    QCOMPARE(outcome.keptEarlier.size(), keptEarlier);
    QCOMPARE(outcome.keptAside.size(), keptAside);
    // Nothing the restore or the backup replaced is lost: the old store, the backup file and the
    // mirrored copy each survive whole somewhere under the root.
    for (const QByteArray &old : {store, backupFile, documentsCopy})
        QVERIFY2(heldWholeUnder(m_root->path(), old), old.constData());
}

// Builds a main without a GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(BackupTest)
#include "tst_backup.moc"
