// Two copies of the real executable on one data folder: the second never runs
// beside the first, and the lock of a killed copy does not shut the next one out.

#include "support/app_launcher.h"

#include <QProcess>
#include <QTest>

#include <csignal>

using AppLauncher::Home;
using AppLauncher::readFile;
using AppLauncher::setUpStore;

class TestRunningCopies : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
};

QTEST_GUILESS_MAIN(TestRunningCopies)
#include "tst_running_copies.moc"
