// The CUPS service before a scheduler that takes each call and never answers:
// its asynchronous listing and printing fail once their time is up, answer on
// the thread that asked and never before the call has returned, and say
// nothing to a caller that has gone meanwhile.
#include "documents/printing/cups_printing_service.h"

#include "support/process_counts.h"
#include "support/silent_print_service.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

// Short, so that the cases are quick; the application's limit is answerTimeoutMs.
constexpr int cupsTestLimitMs = 400;

struct CupsAnswer {
    bool came = false;
    bool failed = false;
    bool onAskingThread = false;
    qint64 afterMs = 0;
};

} // namespace

class TestCupsUnanswered : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aCallLeftUnansweredFailsWhenItsTimeIsUp_data()
    {
        QTest::addColumn<bool>("listing");
        QTest::newRow("the printers listed") << true;
        QTest::newRow("a receipt printed") << false;
    }

    void aCallLeftUnansweredFailsWhenItsTimeIsUp()
    {
        QFETCH(bool, listing);
        SilentPrintService silent;
        QVERIFY(silent.isListening());
        CupsPrintingService cups(silent.server(), cupsTestLimitMs);

        QObject context;
        CupsAnswer answer;
        QElapsedTimer asked;
        asked.start();
        auto take = [&](bool ok) { answer = {true, !ok, QThread::currentThread() == thread(), asked.elapsed()}; };
        if (listing) {
            cups.listPrintersAsync(&context, [&](const Result<QList<PrinterInfo>> &listed) { take(listed.ok()); });
        } else {
            cups.printPdfAsync(QStringLiteral("Receipt80"), QByteArrayLiteral("%PDF-1.4 never read"),
                               QStringLiteral("Tindrel_Invoice_0000001"), QPageSize(QPageSize::A4), &context,
                               [&](const Status &printed) { take(printed.ok()); });
        }
        QVERIFY(!answer.came);
        QTRY_VERIFY_WITH_TIMEOUT(answer.came, cupsTestLimitMs + 5000);
        QVERIFY(answer.failed);
        QVERIFY(answer.onAskingThread);
        QVERIFY(answer.afterMs >= cupsTestLimitMs - 50);
        QVERIFY(silent.take() > 0);
    }

    // While the service stays silent, the sales' calls leave no thread and no
    // connection behind: each ends a few seconds after its limit, whatever
    // libcups would still try on its default connection (the same silent
    // service here, as on a shop's machine).
    void callsToASilentServiceLeaveNoThreadOrConnectionBehind()
    {
        SilentPrintService silent;
        QVERIFY(silent.isListening());
        const qsizetype threadsBefore = ProcessCounts::threads();
        const qsizetype descriptorsBefore = ProcessCounts::descriptors();
        CupsPrintingService cups(silent.server(), cupsTestLimitMs);

        QObject context;
        int answers = 0;
        constexpr int calls = 6;
        for (int i = 0; i < calls; ++i) {
            cups.printPdfAsync(QStringLiteral("Receipt80"), QByteArrayLiteral("%PDF-1.4 never read"),
                               QStringLiteral("Tindrel_Kot_%1").arg(i), QPageSize(QPageSize::A4), &context,
                               [&](const Status &) { ++answers; });
            cups.listPrintersAsync(&context, [&](const Result<QList<PrinterInfo>> &) { ++answers; });
        }
        QTRY_COMPARE_WITH_TIMEOUT(answers, 2 * calls, cupsTestLimitMs + 5000);
        QTRY_VERIFY_WITH_TIMEOUT(ProcessCounts::threads() <= threadsBefore, 4000);
        QTRY_VERIFY_WITH_TIMEOUT(ProcessCounts::descriptors() <= descriptorsBefore, 2000);
    }

    void aCallerGoneMeanwhileHearsNothing()
    {
        SilentPrintService silent;
        QVERIFY(silent.isListening());
        CupsPrintingService cups(silent.server(), cupsTestLimitMs);
        QObject stays;
        bool staysHeard = false;
        bool goneHeard = false;
        {
            QObject gone;
            cups.listPrintersAsync(&gone, [&](const Result<QList<PrinterInfo>> &) { goneHeard = true; });
        }
        cups.listPrintersAsync(&stays, [&](const Result<QList<PrinterInfo>> &) { staysHeard = true; });
        QTRY_VERIFY_WITH_TIMEOUT(staysHeard, cupsTestLimitMs + 5000);
        QVERIFY(!goneHeard);
    }
};

QTEST_GUILESS_MAIN(TestCupsUnanswered)
#include "tst_cups_unanswered.moc"
