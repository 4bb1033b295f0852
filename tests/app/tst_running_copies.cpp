// Two copies of the real executable on one data folder: the second never runs
// beside the first, and the lock of a killed copy does not shut the next one
// out; a copy whose print service never answers still closes at once and
// leaves no process behind.

#include "support/app_launcher.h"
#include "support/silent_print_service.h"
#include "support/x_display.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using AppLauncher::Home;
using AppLauncher::readFile;
using AppLauncher::setUpStore;

namespace {

// A write lease on a file, as a file server sharing the folder takes one: an
// open of the file waits until the lease goes (at most the kernel's
// lease-break time, 45 s by default), so the load at start is a long one.
class Lease {
public:
    explicit Lease(const QString &path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        if (m_fd >= 0 && ::fcntl(m_fd, F_SETLEASE, F_WRLCK) != 0)
            release();
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;
    ~Lease() { release(); }

    bool held() const { return m_fd >= 0; }
    // Someone asked to open the file and waits for the lease to go (the
    // kernel then gives the lease the kind it must be lowered to).
    bool broken() const { return held() && ::fcntl(m_fd, F_GETLEASE) != F_WRLCK; }
    void release()
    {
        if (m_fd < 0)
            return;
        (void)::fcntl(m_fd, F_SETLEASE, F_UNLCK);
        ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

} // namespace

class TestRunningCopies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The holder of a lease hears of each open by SIGIO, which would end the test.
        std::signal(SIGIO, SIG_IGN);
    }

    void aSecondCopyQuitsWithItsMessageAndLeavesTheStoreAlone_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << "en"
                                 << "Tindrel is already running. Please use the window that is open.";
        QTest::newRow("Arabic") << "ar" << QStringLiteral("التندرل قيد التشغيل بالفعل. يرجى استخدام النافذة المفتوحة.");
    }
    void aSecondCopyQuitsWithItsMessageAndLeavesTheStoreAlone()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        Home home;
        QVERIFY(home.open());
        QVERIFY(AppLauncher::writeFile(home.storeFile(), setUpStore()));

        QProcess first;
        home.start(first);
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(home.lockHolder(), first.processId(), 15000);
        const QByteArray store = readFile(home.storeFile());

        QProcess second;
        home.start(second, language);
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(QString::fromUtf8(second.readAllStandardError()).contains(message),
                 "the second copy did not say why it quit");
        // It never read the store: nothing on its standard output either.
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QCOMPARE(readFile(home.storeFile()), store);
        QCOMPARE(home.lockHolder(), first.processId());
        QCOMPARE(first.state(), QProcess::Running);
        AppLauncher::stop(first);
    }

    void theLockOfAKilledCopyIsTakenByTheNextStart()
    {
        Home home;
        QVERIFY(home.open());
        QVERIFY(AppLauncher::writeFile(home.storeFile(), setUpStore()));

        QProcess first;
        home.start(first);
        QVERIFY(first.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(home.lockHolder(), first.processId(), 15000);
        const qint64 killed = first.processId();
        ::kill(pid_t(killed), SIGKILL);
        QVERIFY(first.waitForFinished());
        // The lock file stays behind, naming a process that is gone.
        QCOMPARE(home.lockHolder(), killed);

        QProcess next;
        home.start(next);
        QVERIFY(next.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(home.lockHolder(), next.processId(), 15000);
        QTest::qWait(1000);
        QCOMPARE(next.state(), QProcess::Running);
        QCOMPARE(next.readAllStandardError(), QByteArray());
        AppLauncher::stop(next);
    }

    // Closing the window on the splash ends the application at once, also
    // while the store is still loading: the copy does not wait for the load,
    // and its lock goes with it, so the next start is not turned away.
    void closingTheWindowWhileTheStoreLoadsEndsTheCopyAndFreesTheLock()
    {
        XDisplay::Server display;
        if (!display.start())
            QSKIP("Xvfb is needed to close a window from outside the process");
        Home home;
        QVERIFY(home.open());
        home.showOn(display.name());
        const QByteArray store = setUpStore();
        QVERIFY(AppLauncher::writeFile(home.storeFile(), store));
        Lease lease(home.storeFile());
        if (!lease.held())
            QSKIP("this file system takes no leases");
        const XDisplay::Client x(display.name());
        QVERIFY(x.isOpen());

        for (const char *copy : {"the first copy", "the next start"}) {
            QProcess process;
            home.start(process);
            auto stop = qScopeGuard([&process] { AppLauncher::stop(process); });
            QVERIFY2(process.waitForStarted(), copy);
            QTRY_COMPARE_WITH_TIMEOUT(home.lockHolder(), process.processId(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(!x.shownWindowsOf(process.processId()).isEmpty(), 15000);
            // The load has asked for the file and waits.
            QTRY_VERIFY_WITH_TIMEOUT(lease.broken(), 15000);

            for (const xcb_window_t window : x.shownWindowsOf(process.processId()))
                x.close(window);
            QVERIFY2(process.waitForFinished(3000), copy);
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 0);
            QVERIFY2(!QFile::exists(home.lockFile()), copy);
        }
        lease.release();
        QCOMPARE(readFile(home.storeFile()), store);
    }

    // The splash lists the printers as soon as it shows; the service takes the
    // call and never answers. The window still takes its close at once, and
    // the process ends without waiting for the call.
    void aPrintServiceThatNeverAnswersHoldsNeitherTheWindowNorTheEnd()
    {
        XDisplay::Server display;
        if (!display.start())
            QSKIP("Xvfb is needed to close a window from outside the process");
        SilentPrintService silent;
        QVERIFY(silent.isListening());
        Home home;
        QVERIFY(home.open());
        home.showOn(display.name());
        QVERIFY(AppLauncher::writeFile(home.storeFile(), setUpStore()));
        const XDisplay::Client x(display.name());
        QVERIFY(x.isOpen());

        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("CUPS_SERVER"), QString::fromLocal8Bit(silent.server()));
        QProcess process;
        home.start(process, env);
        auto stop = qScopeGuard([&process] { AppLauncher::stop(process); });
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!x.shownWindowsOf(process.processId()).isEmpty(), 15000);
        // The listing has asked and waits for its answer.
        QTRY_VERIFY_WITH_TIMEOUT(silent.take() > 0, 15000);

        for (const xcb_window_t window : x.shownWindowsOf(process.processId()))
            x.close(window);
        QVERIFY(process.waitForFinished(3000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!QFile::exists(home.lockFile()));
    }
};

QTEST_GUILESS_MAIN(TestRunningCopies)
#include "tst_running_copies.moc"
