// The CUPS service before the tests' own scheduler reached through a service
// that answers late (tests/support/late_print_service.h), as a scheduler
// stopped for a while and let go on: a print that failed when its time was up
// never comes out later, whether the scheduler answers just after the limit
// or long after it, and the call's thread ends a few seconds after the limit.
// A print answered in time is one job with its document. Without the
// scheduler the cases skip.
#include "documents/printing/cups_printing_service.h"

#include "support/cups_jobs.h"
#include "support/late_print_service.h"
#include "support/process_counts.h"

#include <QFileInfo>
#include <QTest>

namespace {

using CupsJobs::jobsAfter;
using CupsJobs::lastJobId;
using CupsJobs::standInPdf;

const QString lateQueue = QStringLiteral("Receipt80");
// Short, so that the cases are quick; the application's limit is answerTimeoutMs.
constexpr int lateLimitMs = 800;

struct LateAnswer {
    bool came = false;
    Status printed;
};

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
        if (!listed || findPrinterByName(*listed, lateQueue) < 0)
            QSKIP("the test scheduler has no receipt queue");
    }

    void aPrintAnsweredInTimeIsOneJobWithItsDocument()
    {
        LatePrintService late(m_server);
        QVERIFY(late.isListening());
        late.answerAfter(0);
        CupsPrintingService cups(late.server(), lateLimitMs * 4);
        const int before = lastJobId(lateQueue);
        const QString title = QStringLiteral("Tindrel_InTime");

        QObject context;
        LateAnswer answer;
        cups.printPdfAsync(lateQueue, standInPdf(title), title, QPageSize(QPageSize::A4), &context,
                           [&](const Status &printed) { answer = {true, printed}; });
        QTRY_VERIFY_WITH_TIMEOUT(answer.came, lateLimitMs * 4 + 2000);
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
        QObject context;
        LateAnswer answer;
        cups.printPdfAsync(lateQueue, standInPdf(title), title, QPageSize(QPageSize::A4), &context,
                           [&](const Status &printed) { answer = {true, printed}; });
        QTRY_VERIFY_WITH_TIMEOUT(answer.came, lateLimitMs + 2000);
        QVERIFY(!answer.printed.ok());
        QVERIFY(PrintingService::isUnanswered(answer.printed.error()));

        // The call's thread is gone a few seconds after the limit (the one
        // more is the late service's own).
        QTRY_VERIFY_WITH_TIMEOUT(ProcessCounts::threads() <= threadsBefore + 1, lateLimitMs + 3000);

        // Long after the scheduler answered, the queue holds nothing of it to print.
        QTest::qWait(qMax(0, answerAfterMs - lateLimitMs) + 2000);
        const QList<CupsJobs::Job> jobs = jobsAfter(lateQueue, before);
        QVERIFY2(printable(jobs, title).isEmpty(), qPrintable(QStringLiteral("%1 of %2 jobs would print")
                                                                  .arg(printable(jobs, title).size())
                                                                  .arg(jobs.size())));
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
