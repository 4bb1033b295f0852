// The CUPS service before a scheduler of the tests' own that lets a job left
// open for more documents go to print after TINDREL_TEST_CUPS_OPEN_JOBS_SECONDS
// (its own default is fifteen minutes), reached through a service that stops
// in the middle of a print (tests/support/late_print_service.h), as a
// scheduler stopped for a while: once the scheduler goes on, the job given up
// on is cancelled without any later call, within one quiet and one limit,
// and the scheduler never lets it go; while the scheduler is still stopped,
// the service asks again after an ask left unanswered. Without the scheduler
// the cases skip.
#include "documents/printing/cups_printing_service.h"

#include "support/cups_jobs.h"
#include "support/late_print_service.h"
#include "support/print_answer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

namespace {

using CupsJobs::jobById;
using CupsJobs::jobsAfter;
using CupsJobs::lastJobId;
using CupsJobs::titled;

// Stopped: a job the scheduler lets go waits there, and nothing comes out.
const QString stoppedQueue = QStringLiteral("Disabled80");
// Short, so that the stop is; the application's limit is answerTimeoutMs.
constexpr int idleLimitMs = 1500;
// The scheduler looks at its open jobs every few seconds: it lets one go up
// to this long after its time.
constexpr int schedulerLooksMs = 12000;
// Room for a busy machine: only a bound for failing, never waited out.
constexpr int marginMs = 5000;

} // namespace

class TestCupsIdleSettle : public QObject {
    Q_OBJECT

    QByteArray m_server;
    int m_openJobsMs = 0;

private Q_SLOTS:
    void initTestCase()
    {
        m_server = qgetenv("CUPS_SERVER");
        if (m_server.isEmpty() || !m_server.startsWith('/') || !QFileInfo::exists(QString::fromLocal8Bit(m_server)))
            QSKIP("no test scheduler (CUPS_SERVER is not set to a running one)");
        m_openJobsMs = qEnvironmentVariableIntValue("TINDREL_TEST_CUPS_OPEN_JOBS_SECONDS") * 1000;
        if (m_openJobsMs <= 0)
            QSKIP("not the scheduler that lets open jobs go soon (TINDREL_TEST_CUPS_OPEN_JOBS_SECONDS)");
        auto listed = CupsPrintingService(m_server).listPrinters();
        if (!listed || findPrinterByName(*listed, stoppedQueue) < 0)
            QSKIP("the test scheduler has no stopped queue");
        // The second case settles the job two quiets and a limit after the
        // print, well before the scheduler would let it go.
        QVERIFY2(m_openJobsMs > 2 * (CupsPrintingService::idleSettleMs + idleLimitMs) + 3 * marginMs,
                 "the scheduler lets open jobs go too soon for these cases: raise tindrel_cups_open_jobs_seconds");
    }

    // The scheduler takes the job and its whole document and stops before it
    // answers: the call gives up (the job may still print), its cancel waits
    // unanswered and is dropped with the stop, and the job stays open on the
    // scheduler, remembered. No call comes after it. Once the scheduler goes
    // on, the service's own ask cancels it. In the second case the scheduler
    // is still stopped at the first ask, which goes unanswered; the next ask,
    // one quiet after it, cancels the job.
    void aJobGivenUpOnIsCancelledWhileNoCallComes_data()
    {
        QTest::addColumn<int>("asksUnanswered");
        QTest::newRow("the service back before the first ask") << 0;
        QTest::newRow("an ask unanswered while the service is stopped") << 1;
    }

    void aJobGivenUpOnIsCancelledWhileNoCallComes()
    {
        QFETCH(int, asksUnanswered);
        LatePrintService late(m_server);
        QVERIFY(late.isListening());
        const int before = lastJobId(stoppedQueue);
        const QString title = QStringLiteral("Tindrel_Idle_%1").arg(asksUnanswered);
        // Past the call's limit and its cancel's, and past as many asks.
        const int stopMs = idleLimitMs + CupsPrintingService::cancelTimeoutMs + 1000
                           + asksUnanswered * (CupsPrintingService::idleSettleMs + idleLimitMs + 2000);
        late.stopAt(LatePrintService::Stop::BeforeSecondAnswer, stopMs, LatePrintService::Resume::Drop);
        CupsPrintingService cups(late.server(), idleLimitMs);

        const PrintAnswer answer = printAndWait(cups, stoppedQueue, title, idleLimitMs + marginMs);
        QVERIFY(answer.came);
        QVERIFY(late.hasStopped());
        QVERIFY2(PrintingService::mayStillPrint(answer.printed.error()), qPrintable(answer.printed.error()));
        QTRY_VERIFY_WITH_TIMEOUT(late.hasResumed(), stopMs + marginMs);
        QElapsedTimer sinceBack;
        sinceBack.start();
        // Open on the scheduler, with its document; the service remembers it.
        const CupsJobs::Job open = titled(jobsAfter(stoppedQueue, before), title);
        QVERIFY(open.id > 0);
        QVERIFY2(open.open && open.sizeKb > 0,
                 qPrintable(QStringLiteral("%1 kB, state %2").arg(open.sizeKb).arg(open.state)));
        QCOMPARE(cups.jobsGivenUp(), 1);

        // Whichever comes first: the job ends, or the scheduler lets it go.
        const auto endedOrLetGo = [&open] {
            const CupsJobs::Job job = jobById(open.id);
            return job.state >= IPP_JSTATE_CANCELED || job.wouldPrint();
        };
        QTRY_VERIFY_WITH_TIMEOUT(endedOrLetGo(), m_openJobsMs + schedulerLooksMs + marginMs);
        const qint64 settledMs = sinceBack.elapsed();
        const CupsJobs::Job job = jobById(open.id);
        QVERIFY2(
            !job.wouldPrint(),
            qPrintable(QStringLiteral("the scheduler let the job go to print %1 ms after it went on").arg(settledMs)));
        QCOMPARE(job.state, IPP_JSTATE_CANCELED);
        QTRY_COMPARE(cups.jobsGivenUp(), 0);
        QVERIFY2(settledMs < CupsPrintingService::idleSettleMs + idleLimitMs + marginMs,
                 qPrintable(QStringLiteral("cancelled %1 ms after the scheduler went on").arg(settledMs)));
    }
};

QTEST_MAIN(TestCupsIdleSettle)
#include "tst_cups_idle_settle.moc"
