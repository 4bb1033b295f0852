// Receipts printed through a real CUPS scheduler: the one the test fixture
// starts (tests/cups/start-cupsd.sh), reached through CUPS_SERVER. The jobs
// are read back from the scheduler. Without a scheduler the cases skip. The
// toast of a disabled queue is the screen's: tests/ui/printing/tst_cups_receipt_toast.cpp.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/l10n/catalogue.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "documents/printing/cups_printing_service.h"
#include "documents/printing/print_seams.h"
#include "documents/printing/receipt_job.h"

#include "support/cups_jobs.h"
#include "support/store_fixture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

#include <memory>

namespace {

using CupsJobs::jobsAfter;
using CupsJobs::lastJobId;
using CupsJobs::standInPdf;

// The scheduler must hold this queue, or every case skips; listsTheQueues also expects it to be
// available and located at "Counter".
const QString receiptQueue = QStringLiteral("Receipt80");
// This queue is listed but not available. initTestCase does not require it, and only
// listsTheQueues checks it.
const QString disabledQueue = QStringLiteral("Disabled80");

} // namespace

// All cases share one service, m_cups, and the listing that initTestCase takes once.
class TestCupsPrinting : public QObject {
    Q_OBJECT

    CupsPrintingService m_cups;
    // The listing from initTestCase; storedSaleWithTwoCopies hands it to globalPrinters() so the
    // sale finds its receipt queue.
    QList<PrinterInfo> m_printers;
    // init opens it for each case and cleanup removes it, so each case starts from an empty data
    // folder.
    StoreFixture::TempStore m_data;

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray server = qgetenv("CUPS_SERVER");
        // The cases skip when CUPS_SERVER is unset, or when it is a socket path that does not
        // exist. A value without a leading '/' is passed on as it stands and tried by the listing.
        if (server.isEmpty() || (server.startsWith('/') && !QFileInfo::exists(QString::fromLocal8Bit(server))))
            QSKIP("no test scheduler (CUPS_SERVER is not set to a running one)");
        // A failed listing, or one without the receipt queue, skips every case rather than failing
        // them.
        auto listed = m_cups.listPrinters();
        if (!listed || findPrinterByName(*listed, receiptQueue) < 0)
            QSKIP("the test scheduler has no receipt queue");
        m_printers = *listed;
        // Receipt jobs go through the seam, so pointing it at m_cups makes them reach the real
        // scheduler.
        PrintSeams::current().printing = &m_cups;
        PrintSeams::current().receiptPdf = [](const QList<ReceiptPrintModel> &lines, ReceiptJob::Kind) {
            return Result<QByteArray>(standInPdf(lines.first().invoiceNo));
        };
    }

    void cleanupTestCase() { PrintSeams::current().reset(); }

    void init()
    {
        // English texts, so that compared texts do not depend on the machine's language.
        Catalogue::install(QStringLiteral("en"));
        QVERIFY(m_data.open());
        // Shared settings are reset, so the copies and printers one case sets do not carry into
        // the next.
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
    }

    void cleanup()
    {
        // The loaded preferences are dropped before the folder override is cleared and the data
        // removed, so no later case reads this case's values.
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        m_data.remove();
    }

    void listsTheQueues()
    {
        const int receipt = findPrinterByName(m_printers, receiptQueue);
        const int disabled = findPrinterByName(m_printers, disabledQueue);
        QVERIFY(receipt >= 0 && disabled >= 0);
        QVERIFY(m_printers.at(receipt).isAvailable);
        QVERIFY(!m_printers.at(disabled).isAvailable);
        QCOMPARE(m_printers.at(receipt).location, QStringLiteral("Counter"));
    }

    void printPdfIsOneJobUnderItsName()
    {
        const int before = lastJobId(receiptQueue);
        // The "../" in the job name is removed from the scheduler's title: "Tindrel_Invoice_../7"
        // comes back as "Tindrel_Invoice_7".
        const Status printed = m_cups.printPdf(receiptQueue, standInPdf(QStringLiteral("1")),
                                               QStringLiteral("Tindrel_Invoice_../7"), QPageSize(QPageSize::A4));
        QVERIFY2(printed.ok(), qPrintable(printed.error()));
        const QList<CupsJobs::Job> jobs = jobsAfter(receiptQueue, before);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().title, QStringLiteral("Tindrel_Invoice_7"));
    }

    void printPdfFailures()
    {
        const QByteArray pdf = standInPdf(QStringLiteral("1"));
        // An unknown queue and an empty PDF must each fail and not produce a job.
        QVERIFY(!m_cups.printPdf(QStringLiteral("NoSuchQueue"), pdf, QStringLiteral("x"), QPageSize()).ok());
        QVERIFY(!m_cups.printPdf(receiptQueue, QByteArray(), QStringLiteral("x"), QPageSize()).ok());
    }

    // The sale as the sales screen prints it: receipt copies 2, read back from CUPS.
    void storedSaleWithTwoCopies()
    {
        // One stored sale line, invoice 0000041, which doReceiptPrint reads back as the last
        // print.
        QVERIFY(SharedPreferencesHelper::setString(
                    QStringLiteral("last_print"),
                    QStringLiteral(R"([{"invoice_no":"0000041","sales_date":"2024-05-01 13:45:10","item":"Tea",)"
                                   R"("item_qty":1.0,"price":5.0,"tax_rate":15.0,"tax_inclusive":"true"}])"))
                    .ok());
        globalPrinters().printerList = m_printers;
        globalPrinters().receiptPrinterName = receiptQueue;
        globalPrinters().is80mmPrinter = true;
        // Two copies give two separate jobs with the same title, as checked below.
        appData().business.receiptPrintCopies = 2;
        const int before = lastJobId(receiptQueue);

        QObject screen;
        // The job runs with empty screen hooks. Its ended signal carries whether it succeeded.
        QSignalSpy ended(ReceiptJob::doReceiptPrint(&screen, {}, false), &ReceiptJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 10000);
        QCOMPARE(ended.first().first().toBool(), true);

        const QList<CupsJobs::Job> jobs = jobsAfter(receiptQueue, before);
        QCOMPARE(jobs.size(), 2);
        for (const CupsJobs::Job &job : jobs)
            QCOMPARE(job.title, QStringLiteral("Tindrel_Invoice_0000041"));
        // The scheduler keeps whole seconds: 2 s apart is at least 2 on its clock.
        QVERIFY(jobs.at(1).created - jobs.at(0).created >= 2);
    }
};

QTEST_MAIN(TestCupsPrinting)
#include "tst_cups_printing.moc"
