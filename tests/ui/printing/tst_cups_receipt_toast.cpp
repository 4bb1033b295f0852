// A receipt for a queue the real CUPS scheduler has disabled: the screen's
// toast, and nothing sent. The scheduler is the one the test fixture starts
// (tests/cups/start-cupsd.sh), reached through CUPS_SERVER; without it the
// case skips.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/printing/receipt_print_rules.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "documents/printing/cups_printing_service.h"
#include "documents/printing/receipt_job.h"
#include "ui/l10n/app_localizations.h"
#include "ui/printing/screen_job_hooks.h"
#include "ui/theme/palette.h"
#include "ui/widgets/toast.h"

#include "support/cups_jobs.h"
#include "support/ui_fixtures.h"

#include <QFileInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <cups/cups.h>

namespace {

using CupsJobs::jobsAfter;
using CupsJobs::lastJobId;
using CupsJobs::standInPdf;

const QString disabledQueue = QStringLiteral("Disabled80");
const QString receiptQueue = QStringLiteral("Receipt80");

} // namespace

class TestCupsReceiptToast : public QObject {
    Q_OBJECT

    CupsPrintingService m_cups;
    QList<PrinterInfo> m_printers;
    UiFixtures::DataFolder m_data;

private Q_SLOTS:
    void initTestCase()
    {
        const QByteArray server = qgetenv("CUPS_SERVER");
        if (server.isEmpty() || (server.startsWith('/') && !QFileInfo::exists(QString::fromLocal8Bit(server))))
            QSKIP("no test scheduler (CUPS_SERVER is not set to a running one)");
        auto listed = m_cups.listPrinters();
        if (!listed || findPrinterByName(*listed, disabledQueue) < 0)
            QSKIP("the test scheduler has no disabled queue");
        m_printers = *listed;
        Seams::current().print.printing = &m_cups;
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

    void cleanup() { m_data.close(); }

    void disabledQueueShowsTheToast()
    {
        QVERIFY(SharedPreferencesHelper::setString(
                    QStringLiteral("last_print"),
                    QStringLiteral(R"([{"invoice_no":"0000042","sales_date":"2024-05-01 13:45:10","item":"Tea",)"
                                   R"("item_qty":1.0,"price":5.0,"tax_rate":15.0,"tax_inclusive":"true"}])"))
                    .ok());
        globalPrinters().printerList = m_printers;
        globalPrinters().receiptPrinterName = disabledQueue;
        globalPrinters().is80mmPrinter = true;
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
        globalPrinters().kotPrinterIndex = findPrinterByName(m_printers, receiptQueue);
        appData().business.kotPrintCopies = 1;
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
        QCOMPARE(Toast::current()->text(), ReceiptPrintRules::noPrinterChosenText());
        QCOMPARE(Toast::current()->palette().color(QPalette::Window), Theme::Colour::error);
        const QList<CupsJobs::Job> jobs = jobsAfter(receiptQueue, before);
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.first().title, QStringLiteral("Tindrel_Kot_0000043.pdf"));
    }
};

QTEST_MAIN(TestCupsReceiptToast)
#include "tst_cups_receipt_toast.moc"
