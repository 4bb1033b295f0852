// The CUPS service before the tests' own scheduler reached through a service
// that answers late (tests/support/late_print_service.h), as a scheduler
// stopped for a while and let go on: a print that failed when its time was up
// never comes out later, whether the scheduler answers just after the limit
// or long after it, or stopped in the middle of the call, and the call's
// thread ends a few seconds after the limit. A job given up on is cancelled:
// on a connection of its own, or by the next call the scheduler answers,
// which touches no job of the same title that it did not give up on. A print
// answered in time is one job with its document. Without the scheduler the
// cases skip.
#include "documents/printing/cups_printing_service.h"

#include "support/cups_jobs.h"
#include "support/late_print_service.h"
#include "support/print_answer.h"
#include "support/process_counts.h"

#include <QFileInfo>
#include <QTest>

namespace {

using CupsJobs::jobsAfter;
using CupsJobs::lastJobId;
using CupsJobs::standInPdf;
using CupsJobs::titled;

const QString lateQueue = QStringLiteral("Receipt80");
// Stopped, not holding its jobs: a job whose document is whole waits there to
// print, one still open for its documents does not.
const QString stoppedQueue = QStringLiteral("Disabled80");
// Short, so that the cases are quick; the application's limit is answerTimeoutMs.
constexpr int lateLimitMs = 800;

} // namespace

class TestCupsLateAnswer : public QObject {
    Q_OBJECT

    QByteArray m_server;

    // The jobs named `title` that the queue holds a document of, to print.
    static QList<CupsJobs::Job> printable(const QList<CupsJobs::Job> &jobs, const QString &title)
    {
        QList<CupsJobs::Job> out;
        for (const CupsJobs::Job &job : jobs)
            if (job.title == title && job.wouldPrint())
                out.append(job);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = qgetenv("CUPS_SERVER");
        if (m_server.isEmpty() || !m_server.startsWith('/') || !QFileInfo::exists(QString::fromLocal8Bit(m_server)))
            QSKIP("no test scheduler (CUPS_SERVER is not set to a running one)");
        auto listed = CupsPrintingService(m_server).listPrinters();
        if (!listed || findPrinterByName(*listed, lateQueue) < 0 || findPrinterByName(*listed, stoppedQueue) < 0)
            QSKIP("the test scheduler has no receipt queue or no stopped one");
    }

    void aPrintAnsweredInTimeIsOneJobWithItsDocument()
    {
        LatePrintService late(m_server);
        QVERIFY(late.isListening());
        late.answerAfter(0);
        CupsPrintingService cups(late.server(), lateLimitMs * 4);
        const int before = lastJobId(lateQueue);
        const QString title = QStringLiteral("Tindrel_InTime");

        const PrintAnswer answer = printAndWait(cups, lateQueue, title, lateLimitMs * 4 + 2000);
        QVERIFY(answer.came);
        QVERIFY2(answer.printed.ok(), qPrintable(answer.printed.error()));
        QCOMPARE(printable(jobsAfter(lateQueue, before), title).size(), 1);
    }

    void aPrintAnsweredAfterItsLimitNeverComesOut_data()
    {
        QTest::addColumn<int>("answerAfterMs");
        QTest::newRow("just after the limit") << lateLimitMs + 150;
        QTest::newRow("a little later") << lateLimitMs + 600;
        QTest::newRow("long after the limit") << lateLimitMs + 2500;
    }

    void aPrintAnsweredAfterItsLimitNeverComesOut()
    {
        QFETCH(int, answerAfterMs);
        LatePrintService late(m_server);
        QVERIFY(late.isListening());
        const int before = lastJobId(lateQueue);
        const qsizetype threadsBefore = ProcessCounts::threads();
        const QString title = QStringLiteral("Tindrel_Late_%1").arg(answerAfterMs);

        late.answerAfter(answerAfterMs);
        CupsPrintingService cups(late.server(), lateLimitMs);
        const PrintAnswer answer = printAndWait(cups, lateQueue, title, lateLimitMs + 2000);
        QVERIFY(answer.came);
        QVERIFY(!answer.printed.ok());
        QVERIFY(PrintingService::isUnanswered(answer.printed.error()));

        // The call's thread is gone a few seconds after the limit (the one
        // more is the late service's own).
        QTRY_VERIFY_WITH_TIMEOUT(ProcessCounts::threads() <= threadsBefore + 1, lateLimitMs + 3000);

        // Long after the scheduler answered, the queue holds nothing of it to print.
        QTest::qWait(qMax(0, answerAfterMs - lateLimitMs) + 2000);
        const QList<CupsJobs::Job> jobs = jobsAfter(lateQueue, before);
        QVERIFY2(printable(jobs, title).isEmpty(),
                 qPrintable(
                     QStringLiteral("%1 of %2 jobs would print").arg(printable(jobs, title).size()).arg(jobs.size())));
    }

    // The scheduler has taken the job and stops before its document (which
    // the call gives up on sending), or once it has taken the whole document,
    // before it answers: the call fails at its limit. Meanwhile nothing of
    // the job is ready to print (a job still open for its documents is not),
    // so that when the scheduler goes on it cannot print it before the
    // cancellation, sent over a connection of its own, reaches it, without
    // any other call. The scheduler never reads what a caller gone meanwhile
    // sent behind a request it had not answered.
    void aPrintStoppedWhileItsDocumentIsSentEndsCancelled_data()
    {
        QTest::addColumn<int>("stop");
        QTest::newRow("before the document") << int(LatePrintService::Stop::AfterFirstAnswer);
        QTest::newRow("the document taken, not answered") << int(LatePrintService::Stop::BeforeSecondAnswer);
    }

    void aPrintStoppedWhileItsDocumentIsSentEndsCancelled()
    {
        QFETCH(int, stop);
        LatePrintService late(m_server);
        QVERIFY(late.isListening());
        const int before = lastJobId(stoppedQueue);
        const QString title = QStringLiteral("Tindrel_Stopped_%1").arg(stop);
        // Stopped past the call's limit and the cancellation's own.
        late.stopAt(LatePrintService::Stop(stop), lateLimitMs + CupsPrintingService::cancelTimeoutMs + 1000);
        CupsPrintingService cups(late.server(), lateLimitMs);

        const PrintAnswer answer = printAndWait(cups, stoppedQueue, title, lateLimitMs + 2000);
        QVERIFY(answer.came);
        QVERIFY(late.hasStopped());
        QVERIFY(PrintingService::isUnanswered(answer.printed.error()));
        // Taken by the scheduler before the stop, not cancelled yet, and not
        // ready to print either.
        const CupsJobs::Job taken = titled(jobsAfter(stoppedQueue, before), title);
        QVERIFY(taken.id > 0);
        QVERIFY(taken.state < IPP_JSTATE_CANCELED);
        QVERIFY2(!taken.wouldPrint(), qPrintable(QStringLiteral("%1 kB, state %2").arg(taken.sizeKb).arg(taken.state)));

        QTRY_VERIFY_WITH_TIMEOUT(late.hasResumed(), CupsPrintingService::cancelTimeoutMs + 4000);
        QTRY_COMPARE_WITH_TIMEOUT(titled(jobsAfter(stoppedQueue, before), title).state, IPP_JSTATE_CANCELED, 5000);
        QVERIFY(printable(jobsAfter(stoppedQueue, before), title).isEmpty());
    }

    // A job given up on that the scheduler still holds: one created while its
    // answer waited (its number never came back), or one whose cancellation
    // the scheduler dropped when it started again. The next call that the
    // scheduler answers cancels it before it sends its own job; a job of the
    // same title that was printed, not given up on, is left alone.
    void theNextAnsweredCallCancelsWhatWasGivenUpOn_data()
    {
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("resume");
        QTest::newRow("its number never came back")
            << int(LatePrintService::Stop::BeforeFirstAnswer) << int(LatePrintService::Resume::HandOn);
        QTest::newRow("its cancellation was dropped")
            << int(LatePrintService::Stop::AfterFirstAnswer) << int(LatePrintService::Resume::Drop);
    }

    void theNextAnsweredCallCancelsWhatWasGivenUpOn()
    {
        QFETCH(int, stop);
        QFETCH(int, resume);
        LatePrintService late(m_server);
        QVERIFY(late.isListening());
        const int before = lastJobId(lateQueue);
        const QString title = QStringLiteral("Tindrel_GivenUp_%1").arg(stop);
        // Past the call's limit and its cancellation's, which a dropping stop drops.
        late.stopAt(LatePrintService::Stop(stop), lateLimitMs + CupsPrintingService::cancelTimeoutMs + 2000,
                    LatePrintService::Resume(resume));
        CupsPrintingService cups(late.server(), lateLimitMs);

        const PrintAnswer answer = printAndWait(cups, lateQueue, title, lateLimitMs + 2000);
        QVERIFY(answer.came);
        QVERIFY(PrintingService::isUnanswered(answer.printed.error()));
        QTRY_VERIFY_WITH_TIMEOUT(late.hasResumed(), CupsPrintingService::cancelTimeoutMs + 5000);
        // Still held, with no document.
        const CupsJobs::Job givenUp = titled(jobsAfter(lateQueue, before), title);
        QVERIFY(givenUp.id > 0);
        QCOMPARE(givenUp.state, IPP_JSTATE_HELD);

        // A job of the same title printed meanwhile by another service.
        CupsPrintingService direct(m_server, lateLimitMs * 4);
        const Status other = direct.printPdf(lateQueue, standInPdf(title), title, QPageSize(QPageSize::A4));
        QVERIFY2(other.ok(), qPrintable(other.error()));

        // The next call to the same server, with room to answer on a busy machine.
        const QString next = QStringLiteral("Tindrel_Next_%1").arg(stop);
        CupsPrintingService patient(late.server(), lateLimitMs * 4);
        QCOMPARE(patient.jobsGivenUp(), 1);
        const PrintAnswer nextAnswer = printAndWait(patient, lateQueue, next, lateLimitMs * 4 + 2000);
        QVERIFY(nextAnswer.came);
        QVERIFY2(nextAnswer.printed.ok(), qPrintable(nextAnswer.printed.error()));

        const QList<CupsJobs::Job> jobs = jobsAfter(lateQueue, before);
        for (const CupsJobs::Job &job : jobs) {
            if (job.id == givenUp.id)
                QCOMPARE(job.state, IPP_JSTATE_CANCELED);
        }
        // The other job of the same title and the next one are there to print.
        QCOMPARE(printable(jobs, title).size(), 1);
        QCOMPARE(printable(jobs, next).size(), 1);
        QCOMPARE(patient.jobsGivenUp(), 0);
    }

    void aListingAnsweredAfterItsLimitLeavesNoThread()
    {
        LatePrintService late(m_server);
        QVERIFY(late.isListening());
        const qsizetype threadsBefore = ProcessCounts::threads();
        late.answerAfter(lateLimitMs + 150);
        CupsPrintingService cups(late.server(), lateLimitMs);
        QObject context;
        bool came = false;
        bool failed = false;
        cups.listPrintersAsync(&context, [&](const Result<QList<PrinterInfo>> &listed) {
            came = true;
            failed = !listed.ok();
        });
        QTRY_VERIFY_WITH_TIMEOUT(came, lateLimitMs + 2000);
        QVERIFY(failed);
        QTRY_VERIFY_WITH_TIMEOUT(ProcessCounts::threads() <= threadsBefore + 1, lateLimitMs + 3000);
    }
};

QTEST_MAIN(TestCupsLateAnswer)
#include "tst_cups_late_answer.moc"
