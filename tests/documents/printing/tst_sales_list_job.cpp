// The documents of the sold-items list on the recording printing service:
// which printer, job name, paper and how many requests each makes, what a
// share is called, and the red toasts of its failures. The reprinted
// invoice's QR symbol is read back from the printed PDF.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/sales/tax_qr.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/atomic_file.h"
#include "documents/printing/fake_printing_service.h"
#include "documents/printing/print_seams.h"
#include "documents/printing/receipt_job.h"
#include "documents/printing/sales_list_job.h"

#include "support/pdf_text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

// Declaring Kind as a metatype lets it be a QTest data column and be read by QFETCH.
Q_DECLARE_METATYPE(SalesListJob::Kind)

namespace {

using Kind = SalesListJob::Kind;

// The toast expected when the receipt printer is listed but not available, as Back Room is in
// usePrinters.
const QString notConnected = QStringLiteral("PRINTER NOT CONNECTED, PLEASE CHECK THE POWER AND USB CABLE");

// A line of invoice 0000042 with quantity 2 and 15 % tax included. Each line adds 2 × price to the
// total.
SalesModel line(const QString &item, double price, const QString &biller = QStringLiteral("Admin"))
{
    SalesModel l;
    l.invoiceNo = QStringLiteral("0000042");
    l.salesId = QStringLiteral("SID42");
    l.salesDate = QStringLiteral("2024-05-01 13:45:10");
    l.billerName = biller;
    l.paymentMethod = QStringLiteral("CASH");
    l.item = item;
    l.price = price;
    l.itemQty = 2;
    l.taxRate = 15;
    l.taxInclusive = QStringLiteral("true");
    return l;
}

// Tea at 5 and Rice at 12.5, each twice: 2 × 5 + 2 × 12.5 = 35.00. The QR case checks this total.
QList<SalesModel> shownInvoice()
{
    return {line(QStringLiteral("Tea"), 5), line(QStringLiteral("Rice"), 12.5)};
}

} // namespace

// Each case starts a SalesListJob with hooks that record into the fields below, then checks what
// the fake service received and what the screen was told.
class TestSalesListJob : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // A fresh screen for each case: init creates it as a child of the test, cleanup deletes it.
    QObject *m_screen = nullptr;
    // setBusy sets it and jobEnded clears it. runJob requires it to be true as soon as start
    // returns.
    bool m_busy = false;
    // Counts jobEnded calls. Every finished case expects exactly one.
    int m_ends = 0;
    // showProblem texts, plus "kitchen" if the kitchen-ticket seam is ever called.
    QStringList m_toasts;
    // The file names passed to share and shareFile, in order.
    QStringList m_shared;
    // Where a saved report is moved to, and where the reprint's PDF is written for scanning.
    QTemporaryDir m_dir;
    // Where a report is written before it is saved.
    QTemporaryDir m_data;
    // What the save dialog does with a written report: "save", "cancel" or "fail".
    QString m_save;

    // Hooks that only record. share always succeeds. shareFile acts on m_save.
    ReceiptScreenHooks hooks()
    {
        ReceiptScreenHooks h;
        h.setBusy = [this](bool busy) { m_busy = busy; };
        h.jobEnded = [this] {
            m_busy = false;
            ++m_ends;
        };
        h.showProblem = [this](const QString &text) { m_toasts << text; };
        // The in-memory share ignores the bytes and always reports success.
        h.share = [this](const QString &fileName, const QByteArray &, QObject *,
                         std::function<void(const Status &)> saved) {
            m_shared << fileName;
            saved(Status());
        };
        // With "fail" the hook reports failure without touching the file. With "cancel" it reports
        // success but leaves the file where it is. With "save" it moves the file into m_dir under
        // the shared name and reports the move's result.
        h.shareFile = [this](const QString &fileName, const QString &pdfPath, QObject *,
                             std::function<void(const Status &)> saved) {
            m_shared << fileName;
            if (m_save == QLatin1String("fail"))
                return saved(Status::failure(QStringLiteral("disk full")));
            saved(m_save == QLatin1String("cancel") ? Status() : moveFileAtomically(pdfPath, m_dir.filePath(fileName)));
        };
        return h;
    }

    // Office (A4), Receipt80 (the receipt printer, its paper as given), Back Room (not available).
    void usePrinters(bool roll, const QString &receiptPrinter = QStringLiteral("Receipt80"))
    {
        // Three printers: Office at index 0, Receipt80 at index 1, and Back Room, which the false
        // argument marks not available.
        m_printing.printers = {FakePrintingService::printer(QStringLiteral("Office")),
                               FakePrintingService::printer(QStringLiteral("Receipt80")),
                               FakePrintingService::printer(QStringLiteral("Back Room"), false)};
        globalPrinters().printerList = m_printing.printers;
        globalPrinters().receiptPrinterName = receiptPrinter;
        // The index is -1 when receiptPrinter is empty or not among the three printers.
        globalPrinters().receiptPrinterIndex = findPrinterByName(m_printing.printers, receiptPrinter);
        globalPrinters().is80mmPrinter = roll;
    }

    bool runJob(Kind kind, const QList<SalesModel> &lines, int printerIndex = -1)
    {
        // The job's ended signal is watched from the moment it is created, so an early end is not
        // missed.
        QSignalSpy ended(SalesListJob::start(m_screen, hooks(), kind, lines, printerIndex), &SalesListJob::ended);
        // Busy from the start of the job.
        if (!m_busy)
            return false;
        // wait only sees an emission that happens after it is called. The count check accepts a
        // job that ended before that, though the wait then runs out its 10 s first.
        return ended.wait(10000) || ended.count() == 1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_data.isValid());
        // Jobs write their temporary report files into m_data, where dataLeft looks for anything
        // left behind.
        AppPaths::setDataFolderOverride(m_data.path());
        PrintSeams::current().printing = &m_printing;
        // Were they called, the tickets would show here.
        PrintSeams::current().kitchenTickets = [this](QObject *, std::function<void()> done) {
            m_toasts << QStringLiteral("kitchen");
            done();
        };
    }

    void cleanupTestCase()
    {
        PrintSeams::current().reset();
        AppPaths::setDataFolderOverride(QString());
    }

    // What the data folder holds once the jobs are gone.
    QStringList dataLeft()
    {
        // Objects waiting on deleteLater are destroyed first, so anything they remove when
        // destroyed is gone before the folder is listed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QDir(m_data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    void init()
    {
        // Each case starts with no printers, no jobs and no print failure set.
        m_printing = FakePrintingService();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        appData().business.businessName = QStringLiteral("Harbour Grocer");
        appData().business.businessTaxNumber = QStringLiteral("300000000000003");
        appData().business.countryCode = QStringLiteral("966");
        // Three copies and the kitchen printer set, so the single job in printedDocuments shows
        // that the list's documents ignore both settings.
        appData().business.receiptPrintCopies = 3;
        appData().business.kotPrintCopies = 1;
        globalPrinters().kotPrinterName = QStringLiteral("Office");
        m_screen = new QObject(this);
        m_busy = false;
        m_ends = 0;
        m_toasts.clear();
        m_shared.clear();
        // By default the save dialog saves. reportFileLeavesNothingBehind sets other answers.
        m_save = QStringLiteral("save");
    }

    void cleanup() { delete m_screen; }

    void printedDocuments_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("roll");
        QTest::addColumn<int>("printerIndex");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("jobName");
        // rollPaper is true when the job's paper is expected to be anything but A4.
        QTest::addColumn<bool>("rollPaper");
        // One copy whatever the copies setting, and no kitchen ticket.
        QTest::newRow("80 mm reprint") << Kind::ReprintInvoice << true << -1 << "Receipt80"
                                       << "Tindrel" << true;
        // On the roll the reprint is named "Tindrel"; on A4 it is named after the invoice.
        QTest::newRow("reprint on an A4 receipt printer") << Kind::ReprintInvoice << false << -1 << "Receipt80"
                                                          << "Tindrel_Invoice_0000042" << false;
        // Index 0 picks Office, whatever the receipt printer is.
        QTest::newRow("A4 on a picked printer") << Kind::PrintA4InvoiceOn << true << 0 << "Office"
                                                << "Tindrel_Invoice_0000042" << false;
        // The slips go on the roll whatever paper the receipt printer takes.
        QTest::newRow("slip, 80 mm printer") << Kind::CollectionSlip << true << -1 << "Receipt80"
                                             << "Tindrel POS" << true;
        QTest::newRow("slip, A4 printer") << Kind::CollectionSlip << false << -1 << "Receipt80"
                                          << "Tindrel POS" << true;
        QTest::newRow("slips per user, A4 printer") << Kind::UserCollectionSlip << false << -1 << "Receipt80"
                                                    << "Tindrel POS" << true;
    }

    void printedDocuments()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, roll);
        QFETCH(int, printerIndex);
        QFETCH(QString, printer);
        QFETCH(QString, jobName);
        QFETCH(bool, rollPaper);
        usePrinters(roll);

        QVERIFY(runJob(kind, shownInvoice(), printerIndex));
        QCOMPARE(m_ends, 1);
        QVERIFY(!m_busy);
        QCOMPARE(m_toasts, QStringList());
        QCOMPARE(m_printing.jobs.size(), 1);
        const FakePrintingService::Job &job = m_printing.jobs.first();
        QCOMPARE(job.printerName, printer);
        QCOMPARE(job.jobName, jobName);
        // A4 paper is requested exactly when the document is not on the roll.
        QCOMPARE(job.pageSize.id() == QPageSize::A4, !rollPaper);
        QVERIFY(job.pdf.startsWith("%PDF"));
    }

    // The reprint's QR symbol carries the shown invoice: seller, date and its totals.
    void reprintedInvoiceCarriesItsQrCode()
    {
        // The QR code is read back by rendering the PDF and scanning the image, so both tools must
        // be installed.
        for (const char *tool : {"pdftoppm", "zbarimg"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("poppler-utils and zbar-tools are needed (scripts/install-deps.sh)");
        }
        usePrinters(true);
        QVERIFY(runJob(Kind::ReprintInvoice, shownInvoice()));
        QCOMPARE(m_printing.jobs.size(), 1);
        const QString path = m_dir.filePath(QStringLiteral("reprint.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(m_printing.jobs.first().pdf);
        file.close();
        const QString prefix = m_dir.filePath(QStringLiteral("reprint"));
        // Renders the PDF at 200 dpi into a single image, prefix + ".png", which zbarimg then
        // reads.
        QVERIFY(PdfText::run(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                              QStringLiteral("-singlefile"), path, prefix})
                    .ok);
        // --raw prints only the decoded payload, compared below after trimming.
        const PdfText::Tool scan =
            PdfText::run(QStringLiteral("zbarimg"),
                         {QStringLiteral("-q"), QStringLiteral("--raw"), prefix + QStringLiteral(".png")});
        QVERIFY(scan.ok);
        // 2 x 5 + 2 x 12.5 with 15 % inside: 35.00, of which 4.57 is tax.
        QCOMPARE(scan.out.trimmed(),
                 taxQrPayload(QStringLiteral("Harbour Grocer"), QStringLiteral("300000000000003"),
                              QStringLiteral("2024-05-01 13:45:10"), QStringLiteral("35.00"), QStringLiteral("4.57")));
    }

    void sharedDocuments_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("fileName");
        // The invoice files are named from the sale's date and number. The report file uses the
        // date with underscores.
        QTest::newRow("80 mm invoice") << Kind::Share80mmInvoice << "Sales_Invoice_2024-05-01_0000042.pdf";
        QTest::newRow("A4 invoice") << Kind::ShareA4Invoice << "Sales_Invoice_2024-05-01_0000042.pdf";
        QTest::newRow("A4 report") << Kind::SalesReport << "SALES-2024_05_01.pdf";
        QTest::newRow("A4 report per user") << Kind::UserSalesReport << "SALES REPORT - USER BASED.pdf";
    }

    // Shares need no printer and print nothing.
    void sharedDocuments()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, fileName);
        QVERIFY(runJob(kind, shownInvoice()));
        QCOMPARE(m_shared, QStringList{fileName});
        QVERIFY(m_printing.jobs.isEmpty());
        QCOMPARE(m_toasts, QStringList());
        QVERIFY(!m_busy);
    }

    // A long report is written away from the window's thread: its lines laid
    // out, then its pages, are counted to the screen in order, from none to
    // all, while the window's timers keep running, and it is shared as the
    // short one is.
    void longReportRunsAwayFromTheWindow()
    {
        // 1500 lines priced from 5 to 13 (5 + i % 9): enough for many line and page progress
        // reports.
        QList<SalesModel> lines;
        for (int i = 0; i < 1500; ++i)
            lines << line(QStringLiteral("Item %1").arg(i), 5 + i % 9);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> ticks;
        // A 5 ms timer on the test's thread records when it fires. If the report were written on
        // this thread, no tick would fall between its page reports.
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, this, [&] { ticks << clock.nsecsElapsed(); });
        ticker.start();
        QList<QPair<int, int>> told;
        QList<qint64> toldAt;
        QList<QPair<int, int>> laidOut;
        ReceiptScreenHooks h = hooks();
        h.showLineProgress = [&](int done, int count) {
            // Every line report must come before the first page report.
            QVERIFY(told.isEmpty());
            laidOut << qMakePair(done, count);
        };
        h.showProgress = [&](int done, int pages) {
            told << qMakePair(done, pages);
            toldAt << clock.nsecsElapsed();
        };
        QSignalSpy ended(SalesListJob::start(m_screen, h, Kind::SalesReport, lines), &SalesListJob::ended);
        QVERIFY(ended.wait(60000) || ended.count() == 1);
        QCOMPARE(ended.first().first().toBool(), true);

        QVERIFY2(laidOut.size() > 20, qPrintable(QString::number(laidOut.size())));
        QCOMPARE(laidOut.first(), qMakePair(0, 1500));
        QCOMPARE(laidOut.last(), qMakePair(1500, 1500));
        // The lines-done count rises strictly, from 0 to 1500, and the total stays 1500.
        for (int i = 1; i < laidOut.size(); ++i)
            QVERIFY(laidOut[i].first > laidOut[i - 1].first && laidOut[i].second == 1500);
        QVERIFY2(told.size() > 20, qPrintable(QString::number(told.size())));
        const int pages = told.last().second;
        // The k-th page report says k pages done out of the same total, so pages are reported in
        // order and none is skipped.
        for (int i = 0; i < told.size(); ++i)
            QCOMPARE(told[i], qMakePair(i, pages));
        // At least one tick falls between the first and last page report, so the window's timers
        // kept running.
        QVERIFY(std::any_of(ticks.cbegin(), ticks.cend(),
                            [&](qint64 t) { return t > toldAt.first() && t < toldAt.last(); }));
        QCOMPARE(m_shared, QStringList{QStringLiteral("SALES-2024_05_01.pdf")});
        QCOMPARE(m_toasts, QStringList());
        QVERIFY(!m_busy);
    }

    void reportFileLeavesNothingBehind_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QStringList>("toasts");
        // A file that cannot be saved shows the report's failed text, also for the per-user
        // report.
        const QStringList failed{SalesListJob::failedText(Kind::SalesReport)};
        QTest::newRow("saved") << Kind::SalesReport << "save" << QStringList();
        QTest::newRow("per user, saved") << Kind::UserSalesReport << "save" << QStringList();
        QTest::newRow("dialog cancelled") << Kind::SalesReport << "cancel" << QStringList();
        QTest::newRow("file not written") << Kind::UserSalesReport << "fail" << failed;
    }

    // A report goes to the saved file by way of a file of its own, never
    // whole in memory; whatever the save does, that file does not stay.
    void reportFileLeavesNothingBehind()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, save);
        QFETCH(QStringList, toasts);
        m_save = save;
        QVERIFY(runJob(kind, shownInvoice()));
        QCOMPARE(m_toasts, toasts);
        // Whether the report was saved, cancelled or failed, the data folder is empty afterwards.
        QCOMPARE(dataLeft(), QStringList());
        QVERIFY(!m_busy);
        QCOMPARE(m_ends, 1);
        QFile saved(m_dir.filePath(m_shared.value(0)));
        // The shared name exists in m_dir only when the dialog saved it.
        QCOMPARE(saved.exists(), save == QLatin1String("save"));
        if (saved.exists()) {
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QVERIFY(saved.readAll().startsWith("%PDF-"));
            // Removed, so the next row's check of the same name starts from no file.
            saved.remove();
        }
    }

    void failuresSayWhy_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("requests");
        const QString invoice = SalesListJob::failedText(Kind::ReprintInvoice);
        const QString slip = SalesListJob::failedText(Kind::CollectionSlip);
        // An unavailable printer shows the not-connected text and sends no request. A missing
        // receipt printer shows the document's failed text and sends none either. A refused print
        // sends exactly one request and then shows the failed text.
        QTest::newRow("reprint, printer not available") << Kind::ReprintInvoice << "unavailable" << notConnected << 0;
        QTest::newRow("reprint, no receipt printer") << Kind::ReprintInvoice << "none" << invoice << 0;
        QTest::newRow("reprint refused") << Kind::ReprintInvoice << "refused" << invoice << 1;
        QTest::newRow("slip, printer not available") << Kind::CollectionSlip << "unavailable" << notConnected << 0;
        QTest::newRow("slip, no receipt printer") << Kind::CollectionSlip << "none" << slip << 0;
        QTest::newRow("slip refused") << Kind::UserCollectionSlip << "refused" << slip << 1;
        // Index 7 is past the three printers, so no request is made.
        QTest::newRow("picked printer gone") << Kind::PrintA4InvoiceOn << "gone" << invoice << 0;
        // A report with no lines fails before anything is printed or shared.
        QTest::newRow("no lines") << Kind::SalesReport << "empty" << SalesListJob::failedText(Kind::SalesReport) << 0;
    }

    void failuresSayWhy()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, fault);
        QFETCH(QString, toast);
        QFETCH(int, requests);
        // unavailable picks Back Room, none leaves the receipt printer empty, and every other
        // fault uses Receipt80.
        usePrinters(true, fault == QLatin1String("unavailable") ? QStringLiteral("Back Room")
                          : fault == QLatin1String("none")      ? QString()
                                                                : QStringLiteral("Receipt80"));
        if (fault == QLatin1String("refused"))
            m_printing.failPrinting = QStringLiteral("out of paper");
        const QList<SalesModel> lines = fault == QLatin1String("empty") ? QList<SalesModel>() : shownInvoice();

        QVERIFY(runJob(kind, lines, fault == QLatin1String("gone") ? 7 : -1));
        QCOMPARE(m_toasts, QStringList{toast});
        // The number of requests that reached the fake before the failure was shown.
        QCOMPARE(m_printing.jobs.size(), requests);
        QCOMPARE(m_ends, 1);
        QVERIFY(!m_busy);
    }
};

QTEST_MAIN(TestSalesListJob)
#include "tst_sales_list_job.moc"
