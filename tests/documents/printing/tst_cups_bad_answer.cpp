// The CUPS service before the tests' own scheduler reached through a service
// that answers badly (tests/support/badly_answering_print_service.h): a job's
// close answered a byte at a time ends by the call's deadline, the window
// told then, the call's thread ending soon after and the job cancelled; a
// document the scheduler read whole and never answered is a failure and its
// job is cancelled, never a print; a cancel answered while the job stays held
// leaves the job remembered until a later call, or the close, cancels it.
// Without the scheduler the cases skip.
#include "documents/printing/cups_printing_service.h"

#include "support/badly_answering_print_service.h"
#include "support/cups_jobs.h"
#include "support/print_answer.h"
#include "support/process_counts.h"

#include <QFileInfo>
#include <QTest>

namespace {

using Bad = BadlyAnsweringPrintService;
using CupsJobs::jobsAfter;
using CupsJobs::lastJobId;
using CupsJobs::titled;

// Holds its jobs: a job left as it was stays readable.
const QString heldQueue = QStringLiteral("Receipt80");
// Short, so that the cases are quick; the application's limit is answerTimeoutMs.
constexpr int badLimitMs = 1500;
// Where no case waits the limit out: room for a busy machine.
constexpr int patientLimitMs = 4 * badLimitMs;
// Room for a busy machine: only a bound for failing, never waited out.
constexpr int marginMs = 1500;

} // namespace

class TestCupsBadAnswer : public QObject {
    Q_OBJECT

    QByteArray m_server;

    // A cancel that a busy machine kept past its own limit leaves the job
    // remembered: the close settles it, as it would in the shop.
    static void settled(CupsPrintingService &cups)
    {
        if (cups.jobsGivenUp() > 0)
            QVERIFY(cups.settleAtClose());
        QCOMPARE(cups.jobsGivenUp(), 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = qgetenv("CUPS_SERVER");
        if (m_server.isEmpty() || !m_server.startsWith('/') || !QFileInfo::exists(QString::fromLocal8Bit(m_server)))
            QSKIP("no test scheduler (CUPS_SERVER is not set to a running one)");
        auto listed = CupsPrintingService(m_server).listPrinters();
        if (!listed || findPrinterByName(*listed, heldQueue) < 0)
            QSKIP("the test scheduler has no receipt queue");
    }

    // One byte every 0.2 s never lets a wait fall silent: the call still ends
    // by its deadline, told that the service did not answer (that the job may
    // still print, its document being whole, unless the call's own cancel,
    // answered well, got there first and settled the job).
    void aCloseAnsweredAByteAtATimeEndsByTheDeadline()
    {
        Bad bad(m_server);
        QVERIFY(bad.isListening());
        bad.fault(IPP_OP_CLOSE_JOB, Bad::Fault::Trickle);
        const int before = lastJobId(heldQueue);
        const qsizetype threadsBefore = ProcessCounts::threads();
        CupsPrintingService cups(bad.server(), badLimitMs);
        const QString title = QStringLiteral("Tindrel_Trickled");

        const PrintAnswer answer = printAndWait(cups, heldQueue, title, badLimitMs + marginMs);
        QVERIFY2(answer.came, "no answer within one limit and a margin");
        QVERIFY(!bad.received(IPP_OP_CLOSE_JOB).isEmpty());
        QVERIFY(bad.received(IPP_OP_CLOSE_JOB).first().faulted);
        QVERIFY2(PrintingService::isUnanswered(answer.printed.error()), qPrintable(answer.printed.error()));
        QVERIFY2(answer.afterMs < badLimitMs + marginMs, qPrintable(QString::number(answer.afterMs)));

        // The call's thread (and its connections' guards) gone within the
        // cancel's own limit; the one more is the stand-in's.
        QTRY_VERIFY_WITH_TIMEOUT(ProcessCounts::threads() <= threadsBefore + 1,
                                 CupsPrintingService::cancelTimeoutMs + marginMs);
        // The cancel went before the thread ended; the stand-in may read it
        // later still, when a busy machine held it past the cancel's limit.
        QTRY_VERIFY_WITH_TIMEOUT(!bad.received(IPP_OP_CANCEL_JOB).isEmpty(), marginMs);
        settled(cups);
        QCOMPARE(titled(jobsAfter(heldQueue, before), title).state, IPP_JSTATE_CANCELED);
    }

    // The scheduler read the whole document and then closed or reset the
    // connection without a word: libcups keeps the last status it had, which
    // said "successful-ok". The call fails, the job is cancelled, and, the
    // cancel settled, the window hears that nothing printed.
    void aDocumentReadWholeAndNeverAnsweredIsAFailure_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("the connection closed") << int(Bad::Fault::Close);
        QTest::newRow("the connection reset") << int(Bad::Fault::Reset);
    }

    void aDocumentReadWholeAndNeverAnsweredIsAFailure()
    {
        QFETCH(int, fault);
        Bad bad(m_server);
        QVERIFY(bad.isListening());
        bad.fault(IPP_OP_SEND_DOCUMENT, Bad::Fault(fault));
        const int before = lastJobId(heldQueue);
        CupsPrintingService cups(bad.server(), patientLimitMs);
        const QString title = QStringLiteral("Tindrel_Unanswered_%1").arg(fault);

        const PrintAnswer answer = printAndWait(cups, heldQueue, title, patientLimitMs + marginMs);
        QVERIFY(answer.came);
        QVERIFY(!answer.printed.ok());
        QVERIFY(PrintingService::isUnanswered(answer.printed.error()));
        QVERIFY(bad.received(IPP_OP_SEND_DOCUMENT).first().faulted);
        // No close went after a document never answered.
        QVERIFY(bad.received(IPP_OP_CLOSE_JOB).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!bad.received(IPP_OP_CANCEL_JOB).isEmpty(), marginMs);
        // The window heard that nothing printed only once the cancel was settled.
        QCOMPARE(PrintingService::mayStillPrint(answer.printed.error()), cups.jobsGivenUp() == 1);
        settled(cups);
        const CupsJobs::Job job = titled(jobsAfter(heldQueue, before), title);
        QVERIFY(job.id > 0);
        QCOMPARE(job.state, IPP_JSTATE_CANCELED);
    }

    // The cancel is answered "successful-ok" but never reaches the scheduler,
    // which holds the job with its whole document: the job's state, read
    // again, keeps it remembered. A later call that the scheduler answers, or
    // the close, cancels it.
    void aCancelAnsweredWhileTheJobStaysHeldIsRemembered_data()
    {
        QTest::addColumn<bool>("atTheClose");
        QTest::newRow("by a later call") << false;
        QTest::newRow("by the close") << true;
    }

    void aCancelAnsweredWhileTheJobStaysHeldIsRemembered()
    {
        QFETCH(bool, atTheClose);
        Bad bad(m_server);
        QVERIFY(bad.isListening());
        bad.fault(IPP_OP_SEND_DOCUMENT, Bad::Fault::Close);
        bad.fault(IPP_OP_CANCEL_JOB, Bad::Fault::AnswerOkUnheard, -1);
        const int before = lastJobId(heldQueue);
        CupsPrintingService cups(bad.server(), patientLimitMs);
        const QString title = QStringLiteral("Tindrel_Held_%1").arg(atTheClose);

        const PrintAnswer answer = printAndWait(cups, heldQueue, title, patientLimitMs + marginMs);
        QVERIFY(answer.came);
        QVERIFY(PrintingService::mayStillPrint(answer.printed.error()));
        QVERIFY(bad.received(IPP_OP_CANCEL_JOB).first().faulted);
        QVERIFY(!bad.received(IPP_OP_GET_JOB_ATTRIBUTES).isEmpty());
        const CupsJobs::Job held = titled(jobsAfter(heldQueue, before), title);
        QVERIFY(held.id > 0);
        QVERIFY(held.state < IPP_JSTATE_CANCELED);
        QCOMPARE(cups.jobsGivenUp(), 1);

        bad.answerWell();
        if (atTheClose) {
            QVERIFY(cups.settleAtClose());
        } else {
            const QString next = QStringLiteral("Tindrel_AfterHeld");
            const PrintAnswer nextAnswer = printAndWait(cups, heldQueue, next, patientLimitMs + marginMs);
            QVERIFY(nextAnswer.came);
            QVERIFY2(nextAnswer.printed.ok(), qPrintable(nextAnswer.printed.error()));
        }
        QCOMPARE(titled(jobsAfter(heldQueue, before), title).state, IPP_JSTATE_CANCELED);
        QCOMPARE(cups.jobsGivenUp(), 0);
    }
};

QTEST_MAIN(TestCupsBadAnswer)
#include "tst_cups_bad_answer.moc"
