#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/running_copy_lock.h"
#include "core/start/store_load.h"
#include "core/utilities/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The store's load at start meets whatever lies at the store's path, and the
// user may close the window before it ends.
namespace {

constexpr const char *childFlag = "--close-while-loading";
// Marked, as a store set up by this version is: its load has nothing to write.
const QByteArray storeText = R"({"tindrel.store_history":"0a11ce5e7a11ce5e","tindrel.business_name":"SHOP"})";

// The member "sales" of 5,000 records, as the store writes it. Written
// plainly: moc loses its way in a raw string with an unclosed bracket.
QByteArray yearsOfSales()
{
    QByteArray sales = "\"tindrel.sales\":\"[";
    for (int i = 0; i < 5000; ++i)
        sales += (i > 0 ? ",{\\\"sales_id\\\":\\\"" : "{\\\"sales_id\\\":\\\"") + QByteArray::number(i) + "\\\"}";
    return sales + "]\"";
}

enum class Entry {
    Pipe,
    LinkToAPipe,
    Device,
    Folder,
    LinkToNothing,
    LinkToAFile,
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

mode_t kindAt(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// The child: takes the lock, starts a load that does not end and, as main()
// does once the window is closed, ends without waiting for it.
int runChild(const QString &data)
{
    AppPaths::setDataFolderOverride(data);
    RunningCopyLock lock;
    if (lock.take() != RunningCopyLock::Outcome::Taken)
        return 2;
    static QSemaphore never;
    StoreLoad::start([] {
        never.acquire();
        return Status();
    });
    std::fputs("loading\n", stdout);
    std::fflush(stdout);
    StoreLoad::endIfStillLoading(lock, 7);
    return 3;
}

} // namespace

Q_DECLARE_METATYPE(Entry)

class TestStoreLoad : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;

    QString storePath() const { return SharedPreferencesHelper::storeFilePath(); }

private Q_SLOTS:
    void initTestCase()
    {
        // A write lease tells its holder of every open with SIGIO, whose
        // default would end the test.
        std::signal(SIGIO, SIG_IGN);
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_data = m_dir->filePath(QStringLiteral("Tindrel"));
        QVERIFY(QDir().mkpath(m_data));
        AppPaths::setDataFolderOverride(m_data);
        SharedPreferencesHelper::discardLoaded();
    }

    void cleanup()
    {
        // A load that hangs in the open of a pipe is let go by a writer that
        // comes and goes, so that a failed case does not hang the next.
        if (StoreLoad::isRunning()) {
            const int fd = ::open(QFile::encodeName(storePath()).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        StoreLoad::waitForEnd();
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        m_dir.reset();
    }

    void whatLiesAtTheStorePathDecidesTheLoadAtOnce_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<bool>("loads");
        QTest::newRow("a pipe") << Entry::Pipe << false;
        QTest::newRow("a link to a pipe") << Entry::LinkToAPipe << false;
        QTest::newRow("a link to a device") << Entry::Device << false;
        QTest::newRow("a folder") << Entry::Folder << false;
        // Its file may be on a disk that is not mounted: not an empty store.
        QTest::newRow("a link that leads nowhere") << Entry::LinkToNothing << false;
        QTest::newRow("a link to a file") << Entry::LinkToAFile << true;
    }

    void whatLiesAtTheStorePathDecidesTheLoadAtOnce()
    {
        QFETCH(Entry, entry);
        QFETCH(bool, loads);
        const QByteArray path = QFile::encodeName(storePath());
        const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
        switch (entry) {
        case Entry::Pipe:
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
            break;
        case Entry::LinkToAPipe:
            QCOMPARE(::mkfifo(QFile::encodeName(elsewhere).constData(), 0600), 0);
            QVERIFY(QFile::link(elsewhere, storePath()));
            break;
        case Entry::Device:
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), storePath()));
            break;
        case Entry::Folder:
            QVERIFY(QDir().mkpath(storePath()));
            break;
        case Entry::LinkToNothing:
            QVERIFY(QFile::link(elsewhere, storePath()));
            break;
        case Entry::LinkToAFile:
            writeFile(elsewhere, storeText);
            QVERIFY(QFile::link(elsewhere, storePath()));
            break;
        }
        const mode_t kind = kindAt(storePath());

        QElapsedTimer clock;
        clock.start();
        const QFuture<Status> load = StoreLoad::start();
        QTRY_VERIFY_WITH_TIMEOUT(load.isFinished(), 5000);
        QVERIFY2(clock.elapsed() < 2000, "the load waited");
        QCOMPARE(load.result().ok(), loads);
        if (entry == Entry::LinkToAFile)
            QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("business_name")).value(),
                     std::optional<QString>(QStringLiteral("SHOP")));
        // Whatever was there is still there: the splash offers the restore,
        // which keeps it.
        QCOMPARE(kindAt(storePath()), kind);
    }

    void aStoreWithoutAMarkGetsOneAtItsLoad_data()
    {
        // Null when no file is there.
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<bool>("marked");
        // What follows the mark, once it is written first: the other members
        // as they were, in their order.
        QTest::addColumn<QByteArray>("afterTheMark");
        const QByteArray shop = R"("tindrel.business_name":"SHOP"})";
        QTest::newRow("a shop set up before marks") << "{" + shop << true << shop;
        QTest::newRow("a store emptied to its first-run flag")
            << QByteArray(R"({"tindrel.first_run_completed":true})") << true
            << QByteArray(R"("tindrel.first_run_completed":true})");
        QTest::newRow("a mark edited into a number")
            << QByteArray(R"({"tindrel.store_history":7,)") + shop << true << shop;
        QTest::newRow("a mark emptied by hand") << QByteArray(R"({"tindrel.store_history":"",)") + shop << true << shop;
        // Years of records before anything short: the mark still comes first.
        const QByteArray records =
            yearsOfSales() + R"(,"other":{"kept":[1,2.5,"x"]},"tindrel.invoice_number":"7","tindrel.taxes":0.15,)"
            + shop;
        QTest::newRow("records before a member of another program's and the shop") << "{" + records << true << records;
        QTest::newRow("a marked store") << storeText << false << QByteArray();
        QTest::newRow("no store") << QByteArray() << false << QByteArray();
        QTest::newRow("a store of 0 bytes") << QByteArray("") << false << QByteArray();
    }

    void aStoreWithoutAMarkGetsOneAtItsLoad()
    {
        QFETCH(QByteArray, store);
        QFETCH(bool, marked);
        QFETCH(QByteArray, afterTheMark);
        if (!store.isNull())
            writeFile(storePath(), store);
        int writes = 0;
        SharedPreferencesHelper::setWriteObserver([&writes](const QStringList &) { ++writes; });
        const auto observerGone = qScopeGuard([] { SharedPreferencesHelper::setWriteObserver({}); });

        const QFuture<Status> load = StoreLoad::start();
        QTRY_VERIFY_WITH_TIMEOUT(load.isFinished(), 10000);
        QVERIFY(load.result().ok());
        QCOMPARE(writes, marked ? 1 : 0);
        if (!marked) {
            QCOMPARE(QFileInfo::exists(storePath()), !store.isNull());
            if (!store.isNull()) {
                QFile file(storePath());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), store);
            }
            return;
        }
        // One new mark, kept by the next start; the shop as it was.
        const QString mark =
            SharedPreferencesHelper::getString(QStringLiteral("store_history")).value().value_or(QString());
        QCOMPARE(mark.size(), 32);
        // First in the file, so that a backup's reading of it stops within the
        // first kilobyte; nothing else moved or changed.
        QFile file(storePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray markMember = "\"tindrel.store_history\":\"" + mark.toLatin1() + "\"";
        QCOMPARE(file.readAll(), "{" + markMember + "," + afterTheMark);
        if (store.contains("SHOP"))
            QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("business_name")).value(),
                     std::optional<QString>(QStringLiteral("SHOP")));
        SharedPreferencesHelper::discardLoaded();
        const QFuture<Status> again = StoreLoad::start();
        QTRY_VERIFY_WITH_TIMEOUT(again.isFinished(), 10000);
        QCOMPARE(writes, 1);
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("store_history")).value(),
                 std::optional<QString>(mark));
    }

    // A file under a lease (a file server sharing the folder) is a sound
    // store: the load waits for the lease to go rather than fail.
    void aFileUnderALeaseLoadsOnceTheLeaseGoes()
    {
        writeFile(storePath(), storeText);
        const int fd = ::open(QFile::encodeName(storePath()).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        if (::fcntl(fd, F_SETLEASE, F_WRLCK) != 0) {
            ::close(fd);
            QSKIP("this file system takes no leases");
        }
        const QFuture<Status> load = StoreLoad::start();
        QTest::qWait(300);
        QVERIFY(!load.isFinished());
        QCOMPARE(::fcntl(fd, F_SETLEASE, F_UNLCK), 0);
        ::close(fd);
        QTRY_VERIFY_WITH_TIMEOUT(load.isFinished(), 5000);
        QVERIFY2(load.result().ok(), qPrintable(load.result().error()));
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("business_name")).value(),
                 std::optional<QString>(QStringLiteral("SHOP")));
    }

    // main() once the window is closed.
    void leavingWhileTheLoadRunsEndsAtOnceAndFreesTheLock()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(childFlag), m_data});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000));
        QVERIFY2(child.waitForFinished(3000), "the process waited for the load");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 7);
        QVERIFY(!QFile::exists(RunningCopyLock::lockFilePath()));
        QCOMPARE(RunningCopyLock().take(), RunningCopyLock::Outcome::Taken);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], childFlag) == 0)
        return runChild(QString::fromLocal8Bit(argv[2]));
    TestStoreLoad test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_store_load.moc"
