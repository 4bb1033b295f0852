/*
 * Tests StoreJob, which runs each job's work on a thread other than the caller's and then runs its
 * follow-up back on the caller's thread once that thread's event loop turns. Jobs run one at a
 * time and hand back in the order they were started. pending() counts jobs whose follow-up has not
 * run yet. waitForAll also waits for a job started from inside a follow-up.
 */
#include "core/shared_preferences/store_job.h"

#include <QCoreApplication>
#include <QMutex>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <atomic>

class TestStoreJob : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theWorkRunsOffTheUiThreadAndItsResultComesBackOnIt()
    {
        QThread *ui = QThread::currentThread();
        QThread *worker = nullptr;
        QThread *handedBackOn = nullptr;
        int result = 0;
        // The locals are captured by reference. They outlive the job because QTRY_COMPARE keeps
        // this frame alive until the follow-up has run.
        StoreJob::run(
            [&worker] {
                worker = QThread::currentThread();
                return 42;
            },
            [&](int value) {
                handedBackOn = QThread::currentThread();
                result = value;
            });
        // Nothing comes back before the UI thread's event loop turns.
        QCOMPARE(StoreJob::pending(), 1);
        QCOMPARE(result, 0);
        // QTRY_COMPARE spins the event loop until its timeout, and that is what lets the queued
        // follow-up run here.
        QTRY_COMPARE(result, 42);
        QVERIFY(worker && worker != ui);
        QCOMPARE(handedBackOn, ui);
        // Once the follow-up has run, the job no longer counts as pending.
        QCOMPARE(StoreJob::pending(), 0);
    }

    void jobsRunOneAtATimeAndHandBackInTheOrderStarted()
    {
        // Atomics, because these are touched from the worker thread and read back here.
        std::atomic<int> inside = 0;
        std::atomic<bool> overlapped = false;
        QStringList ran;
        QMutex ranLock;
        QStringList handedBack;
        for (const QString name : {QStringLiteral("sale"), QStringLiteral("return"), QStringLiteral("restore")}) {
            StoreJob::run(
                [&, name] {
                    if (++inside > 1)
                        overlapped = true;
                    // The sleep widens the window, so two works running at once would both be
                    // inside and set overlapped.
                    QThread::msleep(20);
                    {
                        // ran is appended off the UI thread, so it is locked. handedBack needs no
                        // lock, because follow-ups run on the UI thread.
                        QMutexLocker locker(&ranLock);
                        ran.append(name);
                    }
                    --inside;
                    return name;
                },
                [&handedBack](const QString &done) { handedBack.append(done); });
        }
        StoreJob::waitForAll();
        QVERIFY(!overlapped);
        const QStringList order{QStringLiteral("sale"), QStringLiteral("return"), QStringLiteral("restore")};
        QCOMPARE(ran, order);
        QCOMPARE(handedBack, order);
    }

    void aJobStartedByAFollowUpRunsToo()
    {
        QStringList handedBack;
        StoreJob::run([] { return 1; },
                      [&handedBack](int) {
                          handedBack.append(QStringLiteral("first"));
                          // The second job is started from within the first job's follow-up.
                          StoreJob::run([] { return 2; },
                                        [&handedBack](int) { handedBack.append(QStringLiteral("second")); });
                      });
        StoreJob::waitForAll();
        QCOMPARE(handedBack, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        QCOMPARE(StoreJob::pending(), 0);
    }
};

QTEST_GUILESS_MAIN(TestStoreJob)
#include "tst_store_job.moc"
