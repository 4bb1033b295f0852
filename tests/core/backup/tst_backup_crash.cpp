/*
 * Times one whole backup run in a child copy of this binary, then repeats the run backupKills
 * times and kills the child with SIGKILL after a random delay of up to that time plus a tenth.
 * After each kill, a fresh RunningCopyLock is taken as a next start would take it. The test then
 * checks that no "*.tmp-*" file remains and that the old shop's Documents copy and its data-folder
 * backup file each exist whole in exactly one place. It also checks that whatever sits at the
 * copy's path holds only files byte-equal to the data folder's. setUpRound rebuilds both folders
 * each round, so rounds share only the temporary root and the path overrides set in initTestCase.
 */
#include "core/backup/backup_manager.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

// A backup that finds the copies of another shop's history moves them aside
// before it writes its own. Killed at any instant, it leaves each old copy
// whole, in its place or under its dated name, and what it wrote in their
// place made of whole files; the next start removes only unfinished writes.
// The test runs itself as the backing-up child.
namespace {

// Passed as argv[1], it makes main run one backup instead of the test suite; main also needs
// exactly two more arguments, the data folder and the Documents folder.
constexpr const char *backupChildFlag = "--backup-child";
// Number of killed rounds; each rebuilds two trees of 27 files and starts a process, so this count
// sets most of the test's run time.
constexpr int backupKills = 120;

using Tree = QMap<QString, QByteArray>;

// A file that cannot be opened reads as the marker "<missing>", so a vanished file compares
// unequal to a file whose content is empty.
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Maps each file's path relative to root to its bytes, descending into subfolders and including
// hidden and system files; the running-copy lock file at the root is skipped because both the
// child and the test create it. A root that does not exist yields an empty map.
Tree treeUnder(const QString &root)
{
    Tree entries;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative != QLatin1String(RunningCopyLock::fileName))
            entries.insert(relative, readWhole(path));
    }
    return entries;
}

// Truncates and writes every entry of tree under root, making parent folders as needed, and
// returns false at the first file that cannot be opened or is written short; files not named in
// tree are left as they are.
bool plantTree(const QString &root, const Tree &tree)
{
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        const QString path = root + QLatin1Char('/') + it.key();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(it.value()) != it.value().size())
            return false;
    }
    return true;
}

// A data folder of the shop whose store bears `mark`, with pictures enough
// that a mirror of it takes a while.
Tree shopData(const QByteArray &shop, const QByteArray &mark)
{
    Tree tree;
    // The store is one line of JSON whose store_history member carries mark and whose
    // business_name carries shop, so the trees of two shops differ in both store files.
    const QByteArray store = R"({"tindrel.first_run_completed":true,"tindrel.store_history":")" + mark
                             + R"(","tindrel.business_name":")" + shop + R"("})";
    tree.insert(QStringLiteral("tindrel_store.json"), store);
    tree.insert(QStringLiteral("backup/tindrel_store_backup.json"), store);
    // Every picture begins with the shop's name, so no picture of one shop equals the same-named
    // picture of the other.
    tree.insert(QStringLiteral("header_logo/logo.jpg"), shop + QByteArray(4000, 'L'));
    // Makes 24 pictures named 000.jpg to 023.jpg by the zero-padded arg, each the shop name
    // followed by 30000 + i bytes; for i = 5 the file is 005.jpg, filled with 30005 'f's.
    for (int i = 0; i < 24; ++i)
        tree.insert(QStringLiteral("product_images/%1.jpg").arg(i, 3, 10, QLatin1Char('0')),
                    shop + QByteArray(30000 + i, char('a' + i % 26)));
    return tree;
}

// Lists, relative to root and across all subfolders, the files whose names match "*.tmp-*"; these
// are the writes a killed backup left unfinished.
QStringList unfinishedWritesUnder(const QString &root)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(root).relativeFilePath(it.next()));
    return found;
}

// Runs in the child process: it points AppPaths at the two folders, takes the lock as the
// application does and runs one backup stamped with the current time. It exits with 0 when the
// backup reports ok, 1 when the backup fails and 2 when the lock is not taken; the parent checks
// for 0 only on its timing run.
int runBackupChild(const QString &data, const QString &documents)
{
    AppPaths::setDataFolderOverride(data);
    AppPaths::setDocumentsFolderOverride(documents);
    RunningCopyLock lock;
    if (lock.take() != RunningCopyLock::Outcome::Taken)
        return 2;
    return BackupManager::backup(QDateTime::currentDateTime()).status.ok() ? 0 : 1;
}

} // namespace

// m_data and m_documents are the two folders the child is pointed at; m_copy is the shop's
// Documents copy inside m_documents, where the old shop's tree is planted.
class BackupCrashTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_data;
    QString m_documents;
    QString m_copy;

    // Starts this same executable with the child flag and both folders, so runBackupChild runs in
    // a fresh process whose output goes to the test's own channels. The process is parented to the
    // test object, and each caller deletes it once it has finished.
    QProcess *startChild()
    {
        auto *child = new QProcess(this);
        child->setProgram(QCoreApplication::applicationFilePath());
        child->setArguments({QString::fromLatin1(backupChildFlag), m_data, m_documents});
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start();
        return child;
    }

    // This folder's new shop beside the old shop's copies: its Documents copy,
    // and its backup copy left in the data folder when its store was lost.
    void setUpRound(const Tree &ours, const Tree &old)
    {
        // Every round starts from nothing, because a killed backup leaves moved-aside copies and
        // unfinished writes behind; m_copy lies inside m_documents, so it is removed too, and
        // removeRecursively also returns true when a folder is already gone.
        QVERIFY(QDir(m_data).removeRecursively());
        QVERIFY(QDir(m_documents).removeRecursively());
        // Our data folder has no backup file of its own and gets the old shop's instead, so the
        // backup meets another history in the data folder as well as in Documents.
        Tree data = ours;
        data.insert(QStringLiteral("backup/tindrel_store_backup.json"),
                    old.value(QStringLiteral("backup/tindrel_store_backup.json")));
        QVERIFY(plantTree(m_data, data));
        QVERIFY(plantTree(m_copy, old));
    }

    // The old copy in exactly one place, whole: the one it had or its dated name.
    static QString wholeOnce(const QStringList &places, const std::function<bool(const QString &)> &isOld)
    {
        int found = 0;
        for (const QString &place : places)
            found += isOld(place) ? 1 : 0;
        return found == 1 ? QString()
                          : QStringLiteral("the old copy is whole in %1 places of %2")
                                .arg(found)
                                .arg(places.join(QLatin1Char(' ')));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Both paths lie under the temporary root, so each round's removals and renames stay
        // inside it.
        m_data = m_root.filePath(QStringLiteral("share/Kestrune Enterprises/Tindrel"));
        m_documents = m_root.filePath(QStringLiteral("home/Documents"));
        m_copy = m_documents + QStringLiteral("/Tindrel");
        // The overrides point the in-process RunningCopyLock of each round at the same data folder
        // the child uses.
        AppPaths::setDataFolderOverride(m_data);
        AppPaths::setDocumentsFolderOverride(m_documents);
    }

    void aKilledBackupLeavesTheOldShopsCopiesWhole()
    {
        // The two shops differ in their store marks and names; ours gives up its own backup file
        // because setUpRound puts the old shop's file there.
        const Tree old = shopData("OLD SHOP", "0000000000000001");
        Tree ours = shopData("NEW SHOP", "0000000000000002");
        ours.remove(QStringLiteral("backup/tindrel_store_backup.json"));
        const QByteArray oldBackup = old.value(QStringLiteral("backup/tindrel_store_backup.json"));

        // How long a whole backup takes, child start included.
        setUpRound(ours, old);
        QElapsedTimer clock;
        clock.start();
        QProcess *whole = startChild();
        QVERIFY(whole->waitForFinished(60000));
        // Microseconds of one whole run, with a floor of 1000 so the random delay below has a
        // range to draw from even when the run is very fast.
        const qint64 wholeUs = qMax<qint64>(clock.nsecsElapsed() / 1000, 1000);
        QCOMPARE(whole->exitCode(), 0);
        delete whole;

        int untouched = 0;
        int movedAside = 0;
        int leftWrites = 0;
        for (int i = 0; i < backupKills; ++i) {
            setUpRound(ours, old);
            // bounded gives a delay from zero up to just under 110% of a whole run, so most kills
            // land during the backup and a few land after it. For example, a 200000 us run gives
            // delays below 220000 us.
            const qint64 delayUs = QRandomGenerator::global()->bounded(wholeUs + wholeUs / 10);
            // The clock restarts before the child starts, so the delay counts process start-up
            // just as the timing run did.
            clock.restart();
            QProcess *child = startChild();
            QVERIFY(child->waitForStarted(10000));
            // Polls every 50 us until the delay has passed or the child has exited on its own.
            while (clock.nsecsElapsed() / 1000 < delayUs && child->state() == QProcess::Running)
                QThread::usleep(50);
            ::kill(pid_t(child->processId()), SIGKILL);
            QVERIFY(child->waitForFinished(10000));
            delete child;
            const QString round = QStringLiteral("kill %1 after %2 us").arg(i).arg(delayUs);
            // Counts the rounds that left at least one unfinished write before any lock was taken;
            // this number is only used in the summary.
            leftWrites += unfinishedWritesUnder(m_root.path()).isEmpty() ? 0 : 1;

            // The next start takes the lock over and removes unfinished writes only.
            RunningCopyLock lock;
            // The take must succeed although the killed child held the lock. The lock object lives
            // to the end of the loop body, so it is released before the next setUpRound.
            QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
            QVERIFY2(unfinishedWritesUnder(m_root.path()).isEmpty(),
                     qPrintable(round + QStringLiteral(" left ") + unfinishedWritesUnder(m_root.path()).join(' ')));

            // The Documents copy may still be at its path or have been moved aside under a
            // replaced- name beside it; both places are searched, and the old tree must match
            // exactly one of them.
            QStringList copies{m_copy};
            for (const QString &name : QDir(m_documents).entryList({QStringLiteral("Tindrel.replaced-*")}, QDir::Dirs))
                copies.append(m_documents + QLatin1Char('/') + name);
            const QString documents =
                wholeOnce(copies, [&old](const QString &place) { return treeUnder(place) == old; });
            QVERIFY2(documents.isEmpty(), qPrintable(round + QStringLiteral(": ") + documents));
            // At most the copy's path and one moved-aside folder may exist, since each round
            // starts from an empty Documents folder and makes one backup.
            QVERIFY2(copies.size() <= 2, qPrintable(round));

            const QString backupFolder = m_data + QStringLiteral("/backup");
            // The same rule holds for the single store backup file in the data folder: the old
            // shop's bytes must exist either under its own name or under one replaced- name.
            QStringList backups{backupFolder + QStringLiteral("/tindrel_store_backup.json")};
            for (const QString &name :
                 QDir(backupFolder).entryList({QStringLiteral("tindrel_store_backup.json.replaced-*")}, QDir::Files))
                backups.append(backupFolder + QLatin1Char('/') + name);
            const QString backup =
                wholeOnce(backups, [&oldBackup](const QString &place) { return readWhole(place) == oldBackup; });
            QVERIFY2(backup.isEmpty(), qPrintable(round + QStringLiteral(": ") + backup));

            // What took the old copy's place is made of whole files of this folder.
            if (treeUnder(m_copy) != old) {
                ++movedAside;
                const Tree data = treeUnder(m_data);
                const Tree copied = treeUnder(m_copy);
                for (auto it = copied.cbegin(); it != copied.cend(); ++it)
                    QVERIFY2(data.value(it.key()) == it.value(), qPrintable(round + QStringLiteral(": ") + it.key()));
            } else {
                ++untouched;
            }
        }
        // The summary shows how the random delays fell across a backup; it asserts nothing.
        qInfo("after %d kills: the old Documents copy in place %d times, moved aside %d times; %d left unfinished "
              "writes for the start",
              backupKills, untouched, movedAside, leftWrites);
    }

    void cleanupTestCase()
    {
        // Clearing the overrides keeps the temporary paths from reaching anything that runs after
        // the test.
        AppPaths::setDataFolderOverride(QString());
        AppPaths::setDocumentsFolderOverride(QString());
    }
};

// The binary serves both as the test and as the child. With the flag and exactly two folder
// arguments it runs one backup and exits with its code; otherwise it runs the test class.
// QCoreApplication is built first in both cases, because applicationFilePath and QProcess rely on
// it.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], backupChildFlag) == 0)
        return runBackupChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    BackupCrashTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_backup_crash.moc"
