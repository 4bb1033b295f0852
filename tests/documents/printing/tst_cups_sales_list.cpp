// The sold-items list's printed documents on the tests' own CUPS scheduler
// (tests/cups/start-cupsd.sh, reached through CUPS_SERVER): the jobs are read
// back from the scheduler. Without a scheduler the cases skip.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "documents/printing/cups_printing_service.h"
#include "documents/printing/print_seams.h"
#include "documents/printing/sales_list_job.h"

#include "support/cups_jobs.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

// Declaring Kind as a metatype lets it be a QTest data column and be read by QFETCH.
Q_DECLARE_METATYPE(SalesListJob::Kind)

namespace {

using CupsJobs::jobsAfter;
using CupsJobs::lastJobId;

// The only queue used, and initTestCase requires it. It also serves as the kitchen printer.
const QString receiptQueue = QStringLiteral("Receipt80");

// CUPS, with the paper each request asked for noted on the way.
class RecordingCups final : public PrintingService {
public:
    // The real CUPS service. Every call is passed on to it unchanged.
    CupsPrintingService cups;
    // The paper asked for by each print request, in order. init clears it before each case.
    QList<QPageSize> pageSizes;

    // Listing passes straight through; only printing is recorded.
    Result<QList<PrinterInfo>> listPrinters() override { return cups.listPrinters(); }
    Status printPdf(const QString &printerName, const QByteArray &pdf, const QString &jobName,
                    const QPageSize &pageSize) override
    {
        // The size is recorded before the request is forwarded, so a request CUPS refuses is still
        // counted.
        pageSizes << pageSize;
        return cups.printPdf(printerName, pdf, jobName, pageSize);
    }
};

// One line of invoice 0000042: price 5, quantity 1, 15 % tax included. Only the item and the
// biller vary, so the two lines below belong to two different users.
SalesModel line(const QString &item, const QString &biller)
{
    SalesModel l;
    l.invoiceNo = QStringLiteral("0000042");
    l.salesId = QStringLiteral("SID42");
    l.salesDate = QStringLiteral("2024-05-01 13:45:10");
    l.billerName = biller;
    l.paymentMethod = QStringLiteral("CASH");
    l.item = item;
    l.price = 5;
    l.itemQty = 1;
    l.taxRate = 15;
    l.taxInclusive = QStringLiteral("true");
    return l;
}

} // namespace

// A recording service wraps real CUPS, so each case checks both the scheduler's jobs and the paper
// each request asked for.
class TestCupsSalesList : public QObject {
    Q_OBJECT

    RecordingCups m_printing;
    QList<PrinterInfo> m_printers;

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray server = qgetenv("CUPS_SERVER");
        // The cases skip when CUPS_SERVER is unset or names a socket path that does not exist.
        if (server.isEmpty() || (server.startsWith('/') && !QFileInfo::exists(QString::fromLocal8Bit(server))))
            QSKIP("no test scheduler (CUPS_SERVER is not set to a running one)");
        auto listed = m_printing.listPrinters();
        if (!listed || findPrinterByName(*listed, receiptQueue) < 0)
            QSKIP("the test scheduler has no receipt queue");
        m_printers = *listed;
        // The seam sends the list's documents through the recording service.
        PrintSeams::current().printing = &m_printing;
    }

    void cleanupTestCase() { PrintSeams::current().reset(); }

    void init()
    {
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        globalPrinters().printerList = m_printers;
        globalPrinters().receiptPrinterName = receiptQueue;
        // Both the name and the index are set. The index comes from the listing taken in
        // initTestCase.
        globalPrinters().receiptPrinterIndex = findPrinterByName(m_printers, receiptQueue);
        // Copies and kitchen tickets set up: the list's documents use neither.
        appData().business.receiptPrintCopies = 3;
        // Three receipt copies and kitchen copies on the same queue. A single job per case shows
        // that none of these settings were used.
        appData().business.kotPrintCopies = 2;
        globalPrinters().kotPrinterName = receiptQueue;
        // m_printing lives across cases, so its record is cleared here.
        m_printing.pageSizes.clear();
    }

    void oneJobOnTheReceiptQueue_data()
    {
        QTest::addColumn<SalesListJob::Kind>("kind");
        QTest::addColumn<bool>("roll");
        QTest::addColumn<QString>("title");
        // The roll column sets is80mmPrinter; the title is what the scheduler is expected to show
        // for the job.
        QTest::newRow("invoice reprint, 3 copies set") << SalesListJob::Kind::ReprintInvoice << true << "Tindrel";
        QTest::newRow("slip on an A4 receipt printer") << SalesListJob::Kind::CollectionSlip << false << "Tindrel POS";
        QTest::newRow("slips per user on an A4 receipt printer")
            << SalesListJob::Kind::UserCollectionSlip << false << "Tindrel POS";
    }

    void oneJobOnTheReceiptQueue()
    {
        QFETCH(SalesListJob::Kind, kind);
        QFETCH(bool, roll);
        QFETCH(QString, title);
        globalPrinters().is80mmPrinter = roll;
        const int before = lastJobId(receiptQueue);

        QObject screen;
        // Two lines with different billers, so the per-user slip has more than one user to group.
        QSignalSpy ended(SalesListJob::start(&screen, {}, kind, {line("Tea", "Admin"), line("Rice", "sara")}),
                         &SalesListJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 10000);
        QCOMPARE(ended.first().first().toBool(), true);

        const QList<CupsJobs::Job> jobs = jobsAfter(receiptQueue, before);
        // One job, even though three receipt copies are set.
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().title, title);
        // On the roll: no standard paper asked for, so the page's own size holds.
        QCOMPARE(m_printing.pageSizes.size(), 1);
        // Every row expects a custom 80 mm page, including the rows with an A4 receipt printer:
        // the reprint here is on a roll printer, and the slips go on the roll whatever the printer
        // takes.
        QCOMPARE(m_printing.pageSizes.first().id(), QPageSize::Custom);
        QCOMPARE(m_printing.pageSizes.first().size(QPageSize::Millimeter).width(), 80.0);
    }
};

QTEST_MAIN(TestCupsSalesList)
#include "tst_cups_sales_list.moc"
