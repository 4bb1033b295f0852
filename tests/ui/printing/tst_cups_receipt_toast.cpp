// A receipt for a queue the real CUPS scheduler has disabled: the screen's
// toast, and nothing sent. The scheduler is the one the test fixture starts
// (tests/cups/start-cupsd.sh), reached through CUPS_SERVER; without it the
// case skips.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/printing/receipt_print_rules.h"
#include "core/settings/printer_lookup.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "documents/printing/cups_printing_service.h"
#include "documents/printing/kitchen_ticket_job.h"
#include "documents/printing/printer_listing.h"
#include "documents/printing/receipt_job.h"
#include "ui/l10n/app_localizations.h"
#include "ui/printing/screen_job_hooks.h"
#include "ui/theme/palette.h"
#include "ui/widgets/toast.h"

#include "support/cups_jobs.h"
#include "support/late_print_service.h"
#include "support/ui_fixtures.h"

#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cups/cups.h>

namespace {

using CupsJobs::jobsAfter;
using CupsJobs::lastJobId;
using CupsJobs::standInPdf;

// Queue names that the test scheduler may provide; each case skips when the queue it needs is not
// listed.
const QString disabledQueue = QStringLiteral("Disabled80");
const QString receiptQueue = QStringLiteral("Receipt80");
// Short, so that the cases are quick; the application's limit is answerTimeoutMs.
constexpr int toastLimitMs = 600;

} // namespace

// Each case runs against the real CUPS scheduler through CupsPrintingService and reads the
// scheduler's own job list to see what was queued.
class TestCupsReceiptToast : public QObject {
    Q_OBJECT

    CupsPrintingService m_cups;
    // The scheduler's listing, taken once in initTestCase and copied into the global printer lists
    // by each case.
    QList<PrinterInfo> m_printers;
    UiFixtures::DataFolder m_data;

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray server = qgetenv("CUPS_SERVER");
        // CUPS_SERVER may name a host or a socket path; a path that does not exist counts as no
        // scheduler, and the whole run skips.
        if (server.isEmpty() || (server.startsWith('/') && !QFileInfo::exists(QString::fromLocal8Bit(server))))
            QSKIP("no test scheduler (CUPS_SERVER is not set to a running one)");
        auto listed = m_cups.listPrinters();
        // A failed listing, or one without the disabled queue, also skips the run.
        if (!listed || findPrinterByName(*listed, disabledQueue) < 0)
            QSKIP("the test scheduler has no disabled queue");
        m_printers = *listed;
        Seams::current().print.printing = &m_cups;
        // Receipt PDFs come from CupsJobs::standInPdf keyed by the first line's invoice number;
        // every case stores at least one line, as first() needs.
        Seams::current().print.receiptPdf = [](const QList<ReceiptPrintModel> &lines, ReceiptJob::Kind) {
            return Result<QByteArray>(standInPdf(lines.first().invoiceNo));
        };
    }

    void cleanupTestCase() { UiFixtures::resetSeams(); }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        Toast::dismiss();
    }

    void cleanup()
    {
        // The silent-service case points the seam at a local service that goes out of scope, so
        // the seam is put back here.
        Seams::current().print.printing = &m_cups;
        m_data.close();
    }

    void disabledQueueShowsTheToast()
    {
        QVERIFY(SharedPreferencesHelper::setString(
                    QStringLiteral("last_print"),
                    QStringLiteral(R"([{"invoice_no":"0000042","sales_date":"2024-05-01 13:45:10","item":"Tea",)"
                                   R"("item_qty":1.0,"price":5.0,"tax_rate":15.0,"tax_inclusive":"true"}])"))
                    .ok());
        globalPrinters().printerList = m_printers;
        globalPrinters().receiptPrinterName = disabledQueue;
        // An 80 mm receipt printer, so the receipt path rather than the A4 invoice is taken.
        globalPrinters().is80mmPrinter = true;
        // The last job id before the print; jobsAfter then lists only the jobs this case queued.
        const int before = lastJobId(disabledQueue);

        QWidget screen;
        screen.resize(600, 400);
        screen.show();
        QSignalSpy ended(ReceiptJob::doReceiptPrint(&screen, ScreenJobHooks::receipt(&screen), false),
                         &ReceiptJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 5000);
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(),
                 QStringLiteral("PRINTER NOT CONNECTED, PLEASE CHECK THE POWER AND USB CABLE"));
        // The disabled queue received nothing.
        QVERIFY(jobsAfter(disabledQueue, before).isEmpty());
    }

    // Before anyone has chosen a receipt printer (its paper reads as A4), a
    // sale's kitchen ticket still prints, and the missing receipt printer is
    // said in red.
    void kitchenTicketWithoutAReceiptPrinter()
    {
        if (findPrinterByName(m_printers, receiptQueue) < 0)
            QSKIP("the test scheduler has no receipt queue");
        QVERIFY(SharedPreferencesHelper::setString(
                    QStringLiteral("last_print"),
                    QStringLiteral(R"([{"invoice_no":"0000043","sales_date":"2024-05-01 13:45:10","item":"Tea",)"
                                   R"("item_qty":1.0,"price":5.0,"tax_rate":15.0,"tax_inclusive":"true"}])"))
                    .ok());
        globalPrinters().printerList = m_printers;
        globalPrinters().kotPrinterList = m_printers;
        globalPrinters().kotPrinterName = receiptQueue;
        // The kitchen printer is looked up by name in the same listing.
        globalPrinters().kotPrinterIndex = findPrinterByName(m_printers, receiptQueue);
        appData().business.kotPrintCopies = 1;
        // The untouched defaults that this case relies on: no receipt printer index and not an 80
        // mm roll.
        QVERIFY(!globalPrinters().is80mmPrinter);
        QCOMPARE(globalPrinters().receiptPrinterIndex, -1);
        const int before = lastJobId(receiptQueue);

        QWidget screen;
        screen.resize(600, 400);
        screen.show();
        QSignalSpy ended(ReceiptJob::doReceiptPrint(&screen, ScreenJobHooks::receipt(&screen), false),
                         &ReceiptJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 8000);
        QVERIFY(Toast::current());
        // The expected text comes from ReceiptPrintRules, not from a literal.
        QCOMPARE(Toast::current()->text(), ReceiptPrintRules::noPrinterChosenText());
        QCOMPARE(Toast::current()->palette().color(QPalette::Window), Theme::Colour::error);
        const QList<CupsJobs::Job> jobs = jobsAfter(receiptQueue, before);
        // Exactly one job reached the queue, the kitchen ticket, titled with the invoice number.
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().title, QStringLiteral("Tindrel_Kot_0000043.pdf"));
    }

    // A session whose start met a print service that did not answer: the
    // receipt and kitchen printers are chosen and stored, but nothing could be
    // listed. Once the service answers, the sale's receipt and its kitchen
    // ticket print; while it still does not, the toasts say so (never that no
    // receipt printer was chosen) and nothing comes out later.
    void aStartThatMetASilentService_data()
    {
        QTest::addColumn<bool>("answersBeforeTheSale");
        QTest::newRow("answers before the sale") << true;
        QTest::newRow("still silent at the sale") << false;
    }

    void aStartThatMetASilentService()
    {
        QFETCH(bool, answersBeforeTheSale);
        if (findPrinterByName(m_printers, receiptQueue) < 0)
            QSKIP("the test scheduler has no receipt queue");
        // LatePrintService sits between the service and the real scheduler and stays silent until
        // answerAfter is called.
        LatePrintService late(qgetenv("CUPS_SERVER"));
        QVERIFY(late.isListening());
        // The service talks to the silent proxy with toastLimitMs as its answer limit.
        CupsPrintingService cups(late.server(), toastLimitMs);
        Seams::current().print.printing = &cups;
        QVERIFY(SharedPreferencesHelper::setString(
                    QStringLiteral("last_print"),
                    QStringLiteral(R"([{"invoice_no":"0000044","sales_date":"2024-05-01 13:45:10","item":"Tea",)"
                                   R"("item_qty":1.0,"price":5.0,"tax_rate":15.0,"tax_inclusive":"true"}])"))
                    .ok());
        // Written as stored choices, the way an earlier session would leave them.
        QVERIFY(StoreKeys::printerIndex.write(1).ok());
        QVERIFY(StoreKeys::printerName.write(receiptQueue).ok());
        QVERIFY(StoreKeys::printer80mm.write(true).ok());
        QVERIFY(StoreKeys::selectedKotPrinterName.write(receiptQueue).ok());
        globalPrinters().kotPrinterName = receiptQueue;
        appData().business.kotPrintCopies = 1;
        appData().business.receiptPrintCopies = 1;
        const int before = lastJobId(receiptQueue);

        // The start, as the splash and the home screen make it.
        QVERIFY(PrinterLookup::setPrinterIndex().ok());
        bool startListed = false;
        PrinterListing::list(qApp, [&](const Result<QList<PrinterInfo>> &) { startListed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(startListed, toastLimitMs + 3000);
        QVERIFY(globalPrinters().listingFailed);
        // answerAfter(0) lets the proxy answer straight away, before the sale.
        if (answersBeforeTheSale)
            late.answerAfter(0);

        QWidget screen;
        screen.resize(600, 400);
        screen.show();
        // Toasts may replace one another, so every text seen while polling is kept.
        QSet<QString> toasts;
        QSignalSpy ended(ReceiptJob::doReceiptPrint(&screen, ScreenJobHooks::receipt(&screen), false),
                         &ReceiptJob::ended);
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (QLabel *toast = Toast::current())
                    toasts.insert(toast->text());
                return ended.count() == 1;
            },
            4 * toastLimitMs + 8000));
        if (answersBeforeTheSale) {
            // On failure the message lists the toasts seen, joined with '|'.
            QVERIFY2(toasts.isEmpty(), qPrintable(QStringList(toasts.values()).join(QLatin1Char('|'))));
            QCOMPARE(ended.first().first().toBool(), true);
            QStringList titles;
            for (const CupsJobs::Job &job : jobsAfter(receiptQueue, before))
                titles << job.title;
            // The receipt is queued first, then the kitchen ticket.
            QCOMPARE(titles, (QStringList{QStringLiteral("Tindrel_Invoice_0000044"),
                                          QStringLiteral("Tindrel_Kot_0000044.pdf")}));
            return;
        }
        QVERIFY(!toasts.contains(ReceiptPrintRules::noPrinterChosenText()));
        // One silence, one toast naming both; the listing sent nothing.
        QVERIFY(toasts.contains(ReceiptJob::unansweredText(false, true)));
        // Let go now, the service prints nothing of what was reported as failed.
        late.answerAfter(0);
        // Two seconds after the proxy is released, every job that reached the queue since the sale
        // must be one that would not print.
        QTest::qWait(2000);
        for (const CupsJobs::Job &job : jobsAfter(receiptQueue, before))
            QVERIFY2(!job.wouldPrint(), qPrintable(job.title));
    }
};

QTEST_MAIN(TestCupsReceiptToast)
#include "tst_cups_receipt_toast.moc"
