/*
 * Checks RunningCopyLock, which allows one running copy per data folder through a lock file and,
 * once taken, clears what unfinished writes and stopped restores left behind. The same executable
 * also serves as the holder. main starts a child with --hold-lock; the child takes the lock,
 * prints locked and waits until it is killed. Meanwhile the test process tries to take the lock
 * and inspects the files. Each case points the data and documents folders into a fresh temporary
 * folder, where neither exists yet, and clears the overrides afterwards.
 */
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Creates the parent folders first, so paths inside folders that do not exist yet can be written.
// A QVERIFY failure in this helper returns only from the helper, not from the calling case.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The child: another copy that takes the lock and holds it until it is killed.
int runHolder(const QString &folder, const QString &documents)
{
    // The child uses the same folders as the parent's case, received on its command line.
    AppPaths::setDataFolderOverride(folder);
    AppPaths::setDocumentsFolderOverride(documents);
    RunningCopyLock lock;
    // Exit code 2 means the lock was not taken. The parent then never sees the locked line.
    if (lock.take() != RunningCopyLock::Outcome::Taken)
        return 2;
    // Flushed so the parent's waitForReadyRead sees the line at once while the child keeps
    // running.
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    // pause sleeps until a signal arrives. The child never calls release, so it loses the lock
    // only when it dies.
    for (;;)
        ::pause();
}

} // namespace

class TestRunningCopyLock : public QObject {
    Q_OBJECT

private:
    // Owns the temporary folder. Resetting it in cleanup deletes everything the case wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
    QString m_documents;

    // Another process holding the lock of the data folder.
    void startHolder(QProcess &holder)
    {
        // Reruns this binary in holder mode. Waiting up to 10 seconds for the locked line ensures
        // the lock is held before the case goes on.
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-lock"), m_data, m_documents});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAll(), QByteArray("locked\n"));
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Neither folder exists yet, as on a first start.
        m_data = m_dir->filePath(QStringLiteral("data/Tindrel"));
        m_documents = m_dir->filePath(QStringLiteral("Documents"));
        AppPaths::setDataFolderOverride(m_data);
        AppPaths::setDocumentsFolderOverride(m_documents);
    }

    void cleanup()
    {
        AppPaths::setDataFolderOverride(QString());
        AppPaths::setDocumentsFolderOverride(QString());
        m_dir.reset();
    }

    // Taking creates tindrel.lock in the data folder. A second take, even from the same process,
    // is refused.
    void oneCopyPerDataFolder()
    {
        RunningCopyLock first;
        QCOMPARE(first.take(), RunningCopyLock::Outcome::Taken);
        QVERIFY(QFileInfo::exists(m_data + QStringLiteral("/tindrel.lock")));
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::HeldByAnotherCopy);

        // Another data folder is another shop.
        AppPaths::setDataFolderOverride(m_dir->filePath(QStringLiteral("other")));
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::Taken);
        AppPaths::setDataFolderOverride(m_data);

        // release deletes the lock file, after which a new take succeeds.
        first.release();
        QVERIFY(!QFileInfo::exists(m_data + QStringLiteral("/tindrel.lock")));
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::Taken);
    }

    void aRunningCopyKeepsItsLockHoweverOldAndAKilledOneLosesIt()
    {
        QProcess holder;
        startHolder(holder);
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::HeldByAnotherCopy);

        // A copy that has run for a day still holds its lock.
        QFile lockFile(RunningCopyLock::lockFilePath());
        QVERIFY(lockFile.open(QIODevice::ReadWrite));
        // Backdating the file by a day shows take does not treat an old lock as abandoned. Only
        // killing the holder frees it.
        QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        lockFile.close();
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::HeldByAnotherCopy);

        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished());
        RunningCopyLock next;
        QCOMPARE(next.take(), RunningCopyLock::Outcome::Taken);
        // The new holder's lock file exists again after take.
        QVERIFY(QFile(RunningCopyLock::lockFilePath()).open(QIODevice::ReadOnly));
    }

    // A copy killed between creating its lock file and writing it leaves the
    // file empty; the next start takes it over unless someone holds it.
    void anEmptyLockIsTakenOverUnlessItIsHeld()
    {
        QVERIFY(QDir().mkpath(AppPaths::dataFolder()));
        writeFile(RunningCopyLock::lockFilePath(), QByteArray());
        QFile held(RunningCopyLock::lockFilePath());
        QVERIFY(held.open(QIODevice::ReadOnly));
        // LOCK_NB makes flock fail at once instead of waiting. A result of 0 means this process
        // now holds the empty file, and closing the handle releases it.
        QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::HeldByAnotherCopy);
        held.close();

        RunningCopyLock next;
        QCOMPARE(next.take(), RunningCopyLock::Outcome::Taken);
        // A non-empty file afterwards shows take wrote into the file it took over.
        QVERIFY(QFileInfo(RunningCopyLock::lockFilePath()).size() > 0);
    }

    void unfinishedWritesGoOnceTheLockIsTaken()
    {
        // As these rows show, names ending in .tmp- and one to eight lower-case hex digits are
        // removed inside the data folder and the Tindrel documents copy.
        const QStringList leftovers = {
            m_data + QStringLiteral("/tindrel_store.json.tmp-3fa9c01"),
            m_data + QStringLiteral("/backup/tindrel_store_backup.json.tmp-0"),
            m_data + QStringLiteral("/product_images/0190aa.jpg.tmp-ffffffff"),
            m_documents + QStringLiteral("/Tindrel/tindrel_store.json.tmp-12ab"),
            m_documents + QStringLiteral("/Tindrel/backup/tindrel_store_backup.json.tmp-9"),
        };
        // Stays: a nine-digit suffix, upper-case hex, a suffix that is not hex, and a file outside
        // the copy.
        const QStringList kept = {
            m_data + QStringLiteral("/tindrel_store.json"),
            m_data + QStringLiteral("/notes.tmp-draft"),
            m_data + QStringLiteral("/tindrel_store.json.tmp-123456789"),
            m_data + QStringLiteral("/tindrel_store.json.tmp-12AB"),
            m_documents + QStringLiteral("/Tindrel/tindrel_store.json"),
            m_documents + QStringLiteral("/elsewhere.json.tmp-1"), // outside the copy
        };
        // While another copy runs they may be its writes under way.
        QProcess holder;
        startHolder(holder);
        // Written while the holder has the lock, so the refused take below sees them and must
        // leave them.
        for (const QString &path : leftovers + kept)
            writeFile(path, "x");
        // A link out of the data folder is not followed.
        const QString outside = m_dir->filePath(QStringLiteral("outside/x.json.tmp-1"));
        writeFile(outside, "x");
        // data/link points at the outside folder, whose x.json.tmp-1 would match the pattern if
        // the link were followed.
        QVERIFY(QFile::link(QFileInfo(outside).absolutePath(), m_data + QStringLiteral("/link")));
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::HeldByAnotherCopy);
        for (const QString &path : leftovers)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished());

        RunningCopyLock lock;
        // Once the lock is taken, every leftover is gone. Every kept file remains, including the
        // one behind the link.
        QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
        for (const QString &path : leftovers)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString &path : kept + QStringList{outside})
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }

    // A restore stopped part way leaves its swap folder beside the data
    // folder, the copy of the replaced data still under its building name
    // and unfinished writes beside the backup; a named replaced- copy is the
    // user's data and stays.
    void whatAStoppedRestoreLeftGoesOnceTheLockIsTaken()
    {
        // copy is the Tindrel folder in documents. swap sits beside the data folder with the
        // suffix .restore-swap, and building sits beside copy with .restore-keep.
        const QString copy = m_documents + QStringLiteral("/Tindrel");
        const QString swap = m_data + QStringLiteral(".restore-swap");
        const QString building = copy + QStringLiteral(".restore-keep");
        const QStringList leftovers = {
            swap + QStringLiteral("/tindrel_store.json"),
            swap + QStringLiteral("/product_images/half.jpg.tmp-3fa9"),
            building + QStringLiteral("/header_logo/logo.jpg"),
            m_documents + QStringLiteral("/Tindrel.before-products-20261214-201500.json.tmp-12ab"),
        };
        const QStringList kept = {
            copy + QStringLiteral("/tindrel_store.json"),
            m_documents + QStringLiteral("/Tindrel.replaced-20261214-201500/tindrel_store.json"),
            m_documents + QStringLiteral("/Tindrel.replaced-20261214-201500-2/tindrel_store.json"),
            m_documents + QStringLiteral("/Tindrel.before-products-20261214-201500.json"),
            m_documents + QStringLiteral("/Tindrel.restore-keep.txt"),
            m_documents + QStringLiteral("/Other.json.tmp-12ab"),
            m_data + QStringLiteral(".restore-swap-notes/a.txt"),
        };
        QProcess holder;
        startHolder(holder);
        for (const QString &path : leftovers + kept)
            writeFile(path, "x");
        // The swap folder holds a second name of the lock once it is built.
        QCOMPARE(::link(QFile::encodeName(RunningCopyLock::lockFilePath()).constData(),
                        QFile::encodeName(swap + QStringLiteral("/tindrel.lock")).constData()),
                 0);
        // The holder still has the lock, so take must refuse and remove none of the leftovers.
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::HeldByAnotherCopy);
        for (const QString &path : leftovers)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished());

        RunningCopyLock lock;
        // After the kill, take removes both whole folders and the unfinished .json.tmp- file.
        // Names that merely resemble them stay: the .replaced- folders, the finished
        // before-products JSON, .restore-keep.txt, another name's tmp file and
        // .restore-swap-notes.
        QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
        QVERIFY(!QFileInfo::exists(swap));
        QVERIFY(!QFileInfo::exists(building));
        for (const QString &path : leftovers)
            QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
        for (const QString &path : kept)
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    }

    // The folders of those names may be links: the links go, never what
    // they lead to.
    void linksInPlaceOfTheRestoresFoldersAreNotFollowed()
    {
        // outside holds a real file, and both restore folder names are made symlinks to outside.
        const QString outside = m_dir->filePath(QStringLiteral("outside"));
        writeFile(outside + QStringLiteral("/a.json"), "x");
        QVERIFY(QDir().mkpath(m_documents + QStringLiteral("/Tindrel")));
        QVERIFY(QDir().mkpath(QFileInfo(m_data).absolutePath()));
        QVERIFY(QFile::link(outside, m_data + QStringLiteral(".restore-swap")));
        QVERIFY(QFile::link(outside, m_documents + QStringLiteral("/Tindrel.restore-keep")));

        RunningCopyLock lock;
        QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
        // The symlinks are gone yet a.json survives, so the removal did not descend through them.
        QVERIFY(!QFileInfo(m_data + QStringLiteral(".restore-swap")).isSymLink());
        QVERIFY(!QFileInfo(m_documents + QStringLiteral("/Tindrel.restore-keep")).isSymLink());
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/a.json")));
    }

    // The data folder path runs through a regular file, so the lock cannot be created. take
    // reports Unavailable rather than HeldByAnotherCopy.
    void aFolderThatCannotHoldTheLockIsUnavailable()
    {
        // The data folder would lie below a file.
        writeFile(m_dir->filePath(QStringLiteral("file")), "x");
        AppPaths::setDataFolderOverride(m_dir->filePath(QStringLiteral("file/Tindrel")));
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::Unavailable);
    }
};

int main(int argc, char **argv)
{
    // Exactly --hold-lock plus two folder arguments makes this process the lock holder. Any other
    // arguments run the test cases.
    if (argc == 4 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        return runHolder(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestRunningCopyLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_running_copy_lock.moc"
