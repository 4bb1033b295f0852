// The A4 tax invoice of the last sale: printed on an A4 receipt printer or on
// a printer picked from the list, and shared as a PDF file, against a
// recording printing service.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/a4_invoice_job.h"
#include "documents/printing/fake_printing_service.h"
#include "documents/printing/receipt_job.h"
#include "ui/l10n/app_localizations.h"
#include "ui/printing/a4_printer_list_dialog.h"
#include "ui/printing/receipt_actions.h"
#include "ui/printing/screen_job_hooks.h"
#include "ui/theme/palette.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString lastSale = QStringLiteral(
    R"([{"invoice_no":"0000041","sales_date":"2024-05-01 13:45:10","item":"Tea","item_qty":2.0,"price":5.0,)"
    R"("tax_rate":15.0,"tax_inclusive":"true"},)"
    R"({"invoice_no":"0000041","sales_date":"2024-05-01 13:45:10","item":"Cake","item_qty":1.0,"price":9.5,)"
    R"("tax_rate":15.0,"tax_inclusive":"true"}])");

const QString notConnected = QStringLiteral("PRINTER NOT CONNECTED, PLEASE CHECK THE POWER AND USB CABLE");
const QString printFailed = QStringLiteral("COULD NOT PRINT THE INVOICE");
const QString noPrinterChosen = QStringLiteral("NO RECEIPT PRINTER CHOSEN: CHOOSE ONE IN SETTINGS, THEN PRINTER");

} // namespace

// Each case drives the A4 paths against the FakePrintingService in m_printing, which initTestCase
// installs in the print seam, and checks what the screen hooks, the fake service and the toast
// record.
class TestA4InvoicePrint : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // Opened in init before any preference is written and closed in cleanup, so each case starts
    // from its own stored data.
    UiFixtures::DataFolder m_data;
    // Parent of every job, dialog and toast in a case; it is recreated in init, so nothing a case
    // opens outlives it.
    std::unique_ptr<QWidget> m_screen;
    // m_busy and m_jobEnds are written only by the hooks below; since jobEnded also clears m_busy,
    // a case can check both that the job ended once and that busy ended false.
    bool m_busy = false;
    int m_jobEnds = 0;
    // Counts calls to the kitchen-ticket seam, which lets the cases prove that the A4 path never
    // reaches the kitchen tickets.
    int m_kitchenRuns = 0;
    // Every file name offered to the save chooser, in order; the share case expects exactly one
    // per share.
    QStringList m_saveAsked;
    // Empty means the save chooser answers with an empty path, which the share case treats as a
    // cancelled save.
    QString m_saveFolder;

    // Starts from the screen's own receipt hooks, so toasts still show, and replaces only setBusy
    // and jobEnded so the test can watch them.
    ReceiptScreenHooks hooks()
    {
        ReceiptScreenHooks h = ScreenJobHooks::receipt(m_screen.get());
        h.setBusy = [this](bool busy) { m_busy = busy; };
        h.jobEnded = [this] {
            m_busy = false;
            ++m_jobEnds;
        };
        return h;
    }

    // Office (default), A4 Laser, Back Room (not available).
    void installPrinters()
    {
        // Row order matters: the dialog cases click rows 1 and 2 and read row 0 as the default
        // printer.
        PrinterInfo office = FakePrintingService::printer(QStringLiteral("Office"));
        office.isDefault = true;
        office.url = QStringLiteral("ipp://office");
        office.location = QStringLiteral("First floor");
        PrinterInfo laser = FakePrintingService::printer(QStringLiteral("A4 Laser"));
        laser.url = QStringLiteral("ipp://laser");
        // The fake service and the application's cached list get the same three printers, so the
        // dialog and the print job agree on what exists; the false argument lists Back Room as not
        // available.
        m_printing.printers = {office, laser, FakePrintingService::printer(QStringLiteral("Back Room"), false)};
        globalPrinters().printerList = m_printing.printers;
    }

    // With is80mmPrinter false, the receipt path becomes the A4 invoice path. The index is looked
    // up by name, including the empty name used in the no-printer case.
    void useA4ReceiptPrinter(const QString &name)
    {
        globalPrinters().is80mmPrinter = false;
        globalPrinters().receiptPrinterName = name;
        globalPrinters().receiptPrinterIndex = findPrinterByName(globalPrinters().printerList, name);
    }

    // With no toast showing this returns an empty string, so "no toast" and "empty toast" compare
    // the same.
    static QString toastText()
    {
        QLabel *toast = Toast::current();
        return toast ? toast->text() : QString();
    }

private Q_SLOTS:
    // The seams are set once for the whole run; they keep pointing at m_printing because init
    // assigns into it rather than replacing the member.
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
        // The kitchen seam only counts its calls and calls done at once, so a receipt job that
        // does reach it can still run to its end.
        Seams::current().print.kitchenTickets = [this](QObject *, std::function<void()> done) {
            ++m_kitchenRuns;
            done();
        };
        // The chooser records the offered name and answers with that name inside m_saveFolder, or
        // with an empty path when no folder is set.
        Seams::current().saveFileChooser = [this](QWidget *, const QString &fileName,
                                                  std::function<void(const QString &)> chosen) {
            m_saveAsked.append(fileName);
            chosen(m_saveFolder.isEmpty() ? QString() : m_saveFolder + QLatin1Char('/') + fileName);
        };
    }

    void cleanupTestCase() { UiFixtures::resetSeams(); }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        // Assigning a fresh service clears the recorded jobs and any failure left by the last
        // case, while the seam keeps the same address.
        m_printing = FakePrintingService();
        m_busy = false;
        m_jobEnds = 0;
        m_kitchenRuns = 0;
        m_saveAsked.clear();
        m_saveFolder.clear();
        Toast::dismiss();
        // The two-line sale above becomes the last sale that every path reads.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("last_print"), lastSale).ok());
        appData().business.businessName = QStringLiteral("Harbour Grocer");
        // Kitchen tickets are set up: an A4 invoice still never leads to them.
        appData().business.kotPrintCopies = 2;
        // Two copies and a named kitchen printer, so that a zero m_kitchenRuns means the A4 path
        // skipped the tickets and not that there was nothing to print.
        globalPrinters().kotPrinterName = QStringLiteral("Kitchen");
        installPrinters();
        m_screen = std::make_unique<QWidget>();
        m_screen->resize(800, 600);
        m_screen->show();
        // Jobs, toasts and dialogs are parented to this widget, so it has to be on screen before a
        // case starts.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    void cleanup()
    {
        // The screen goes first, taking its child dialogs and jobs with it, before the toast is
        // dismissed and the data folder is closed.
        m_screen.reset();
        Toast::dismiss();
        m_data.close();
    }

    void a4ReceiptPrinterGetsOneInvoice_data()
    {
        QTest::addColumn<bool>("reprint");
        QTest::newRow("after a sale") << false;
        QTest::newRow("reprint") << true;
    }

    // The same single A4 job is expected after a sale and on a reprint.
    void a4ReceiptPrinterGetsOneInvoice()
    {
        QFETCH(bool, reprint);
        // Three copies are set to show that the receipt copy count does not multiply the A4
        // invoice: one job is still expected.
        appData().business.receiptPrintCopies = 3; // copies are the 80 mm receipt's
        useA4ReceiptPrinter(QStringLiteral("A4 Laser"));
        // On the A4 path doReceiptPrint hands back no ReceiptJob object, so the outcome is seen
        // only through the hooks.
        QCOMPARE(ReceiptJob::doReceiptPrint(m_screen.get(), hooks(), reprint), nullptr);
        QTRY_VERIFY(m_busy);
        // Built after its 250 ms, not at once.
        QCOMPARE(m_printing.jobs.size(), 0);
        QTRY_COMPARE(m_jobEnds, 1);
        QVERIFY(!m_busy);
        // After jobEnded there is exactly one job, which shows it was sent during the delay that
        // the zero count above had not yet passed.
        QCOMPARE(m_printing.jobs.size(), 1);
        const FakePrintingService::Job &job = m_printing.jobs.first();
        QCOMPARE(job.printerName, QStringLiteral("A4 Laser"));
        // The job name carries the invoice number of the stored sale.
        QCOMPARE(job.jobName, QStringLiteral("Invoice_0000041"));
        QCOMPARE(job.pageSize.id(), QPageSize::A4);
        // The bytes sent begin with the PDF header.
        QVERIFY(job.pdf.startsWith("%PDF"));
        // A short wait gives any late kitchen step time to run before the zero is checked.
        QTest::qWait(100);
        QCOMPARE(m_kitchenRuns, 0);
        QVERIFY(toastText().isEmpty());
    }

    // Whatever goes wrong, the screen is told once and its flags are cleared.
    void failuresShowARedToast_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<int>("kitchen");
        // Columns: the fault to set up, the expected toast, the jobs sent to the service and the
        // kitchen seam calls. In the refused row one job is sent but none is accepted.
        QTest::newRow("printer not available") << "unavailable" << notConnected << 0 << 0;
        // None chosen yet is no A4 printer: the receipt's way says so, and the
        // kitchen still gets its tickets.
        QTest::newRow("no receipt printer") << "noPrinter" << noPrinterChosen << 0 << 1;
        QTest::newRow("job refused") << "refused" << printFailed << 1 << 0;
        QTest::newRow("no last sale") << "noSale" << printFailed << 0 << 0;
        QTest::newRow("empty last sale") << "emptySale" << printFailed << 0 << 0;
    }

    void failuresShowARedToast()
    {
        QFETCH(QString, fault);
        QFETCH(QString, toast);
        QFETCH(int, jobs);
        QFETCH(int, kitchen);
        // Maps each fault to a receipt printer: the unavailable Back Room, no name at all, or the
        // available A4 Laser.
        useA4ReceiptPrinter(fault == QLatin1String("unavailable") ? QStringLiteral("Back Room")
                            : fault == QLatin1String("noPrinter") ? QString()
                                                                  : QStringLiteral("A4 Laser"));
        if (fault == QLatin1String("refused"))
            m_printing.failPrinting = QStringLiteral("out of paper");
        if (fault == QLatin1String("noSale"))
            QVERIFY(SharedPreferencesHelper::remove(QStringLiteral("last_print")).ok());
        if (fault == QLatin1String("emptySale"))
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("last_print"), QStringLiteral("[]")).ok());

        // The return value is not needed here; the end is observed through m_jobEnds.
        ReceiptJob::doReceiptPrint(m_screen.get(), hooks(), false);
        QTRY_COMPARE(m_jobEnds, 1);
        QVERIFY(!m_busy);
        QCOMPARE(m_printing.jobs.size(), jobs);
        // No row may leave an accepted job, including the refused row, where one job was still
        // handed to the service.
        QCOMPARE(m_printing.acceptedJobs().size(), 0);
        QCOMPARE(toastText(), toast);
        // Each failure toast uses the theme's error colour as its background.
        QCOMPARE(Toast::current()->palette().color(QPalette::Window), Theme::Colour::error);
        QCOMPARE(m_kitchenRuns, kitchen);
    }

    void shareSavesThePdf()
    {
        QTemporaryDir folder;
        m_saveFolder = folder.path();
        // The spy is attached before the event loop runs, so an ended signal from the job cannot
        // be missed.
        QSignalSpy ended(A4InvoiceJob::share(m_screen.get(), hooks()), &A4InvoiceJob::ended);
        // Busy is already set when share returns, before any event is processed.
        QVERIFY(m_busy);
        QTRY_COMPARE(ended.size(), 1);
        // The first argument of ended is the job's success flag.
        QCOMPARE(ended.first().first().toBool(), true);
        // The offered name is built from the sale's date and invoice number, and it is offered
        // only once.
        QCOMPARE(m_saveAsked, QStringList{QStringLiteral("Sales_Invoice_2024-05-01_0000041.pdf")});
        QFile saved(folder.filePath(m_saveAsked.first()));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().startsWith("%PDF"));
        QVERIFY(!m_busy);
        // Sharing writes a file and never goes through the printing service.
        QCOMPARE(m_printing.jobs.size(), 0);

        // A cancelled save is no failure: no file, no toast.
        m_saveFolder.clear();
        // With the folder cleared the chooser answers with an empty path; the job still ends with
        // true and shows no toast.
        QSignalSpy cancelled(A4InvoiceJob::share(m_screen.get(), hooks()), &A4InvoiceJob::ended);
        QTRY_COMPARE(cancelled.size(), 1);
        QCOMPARE(cancelled.first().first().toBool(), true);
        QVERIFY(toastText().isEmpty());
        // Both shares called jobEnded, so the count is two.
        QCOMPARE(m_jobEnds, 2);
    }

    void printerListShowsEveryPrinter()
    {
        // Only the list is opened here; nothing is picked.
        A4PrinterListDialog *dialog = printerListDialog(m_screen.get(), hooks());
        QTRY_VERIFY(dialog->isVisible());
        QListWidget *list = dialog->findChild<QListWidget *>(QStringLiteral("printerList"));
        QVERIFY(list);
        // One row for each installed printer, including the one that is not available.
        QCOMPARE(list->count(), 3);
        QStringList titles;
        QList<QImage> badges;
        for (int i = 0; i < list->count(); ++i) {
            QWidget *entry = list->itemWidget(list->item(i));
            titles << entry->findChild<QLabel *>(QStringLiteral("printerTitle"))->text();
            badges << entry->findChild<QLabel *>(QStringLiteral("printerBadge"))->pixmap().toImage();
        }
        // Titles are numbered from 1 and show each name in upper case.
        QCOMPARE(titles, (QStringList{QStringLiteral("1 - OFFICE"), QStringLiteral("2 - A4 LASER"),
                                      QStringLiteral("3 - BACK ROOM")}));
        // The subtitle puts the printer's URL and its location on separate lines.
        QCOMPARE(list->itemWidget(list->item(0))->findChild<QLabel *>(QStringLiteral("printerSubtitle"))->text(),
                 QStringLiteral("ipp://office\nFirst floor"));
        // The badge: primary when available, accent when not; the default printer's icon amber.
        auto amberPixels = [](const QImage &badge) {
            int n = 0;
            for (int y = 0; y < badge.height(); ++y)
                for (int x = 0; x < badge.width(); ++x)
                    n += QColor(badge.pixel(x, y)) == Theme::Colour::warning;
            return n;
        };
        // The same sample point is read in the available and the unavailable row to compare the
        // badge colours.
        QCOMPARE(QColor(badges[1].pixel(4, 25)), Theme::Colour::primary);
        QCOMPARE(QColor(badges[2].pixel(4, 25)), Theme::Colour::accent);
        // Only the default printer, Office in row 0, has amber in its badge.
        QVERIFY(amberPixels(badges[0]) > 20);
        QCOMPARE(amberPixels(badges[1]), 0);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
        // Once no popup or modal is left, the 400 ms wait gives any delayed job time to show;
        // Cancel neither prints nor ends a job through the hooks.
        QTRY_VERIFY(!QApplication::activePopupWidget() && !QApplication::activeModalWidget());
        QTest::qWait(400);
        QCOMPARE(m_printing.jobs.size(), 0);
        QCOMPARE(m_jobEnds, 0);
    }

    // The printer picked gets this one invoice, even where the receipt printer is an 80 mm roll.
    void pickedPrinterPrintsTheInvoice_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("available") << 1 << "A4 Laser" << QString();
        QTest::newRow("not available") << 2 << QString() << notConnected;
    }

    // Row 1 is the available A4 Laser; row 2 is Back Room, which gives the not-connected toast and
    // no accepted job.
    void pickedPrinterPrintsTheInvoice()
    {
        QFETCH(int, row);
        QFETCH(QString, printer);
        QFETCH(QString, toast);
        // The receipt printer is an 80 mm roll on Office, which the pick must leave unchanged.
        globalPrinters().is80mmPrinter = true;
        globalPrinters().receiptPrinterName = QStringLiteral("Office");
        globalPrinters().receiptPrinterIndex = 0;

        A4PrinterListDialog *dialog = printerListDialog(m_screen.get(), hooks());
        QTRY_VERIFY(dialog->isVisible());
        QListWidget *list = dialog->list();
        // A real click at the centre of the row inside the viewport, as a user would choose it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(m_jobEnds, 1);
        QVERIFY(!m_busy);
        // The unavailable row leaves no accepted job.
        QCOMPARE(m_printing.acceptedJobs().size(), printer.isEmpty() ? 0 : 1);
        if (!printer.isEmpty()) {
            QCOMPARE(m_printing.jobs.first().printerName, printer);
            QCOMPARE(m_printing.jobs.first().jobName, QStringLiteral("Invoice_0000041"));
        }
        QCOMPARE(toastText(), toast);
        // Used for this print only.
        QCOMPARE(globalPrinters().receiptPrinterName, QStringLiteral("Office"));
        QCOMPARE(globalPrinters().receiptPrinterIndex, 0);
        QVERIFY(globalPrinters().is80mmPrinter);
        // Printing from the list does not lead to the kitchen tickets either.
        QCOMPARE(m_kitchenRuns, 0);
    }

    // The receipt dialogs lead to the printer choice: the reprint flag is
    // cleared as soon as the list opens, and the printer picked prints the
    // A4 invoice while the receipt printer stays an 80 mm roll.
    void receiptDialogsOpenThePrinterChoice_data()
    {
        QTest::addColumn<bool>("reprint");
        QTest::newRow("after a sale") << false;
        QTest::newRow("reprint") << true;
    }

    // Goes through ReceiptActions and its dialogs rather than calling the jobs directly.
    void receiptDialogsOpenThePrinterChoice()
    {
        QFETCH(bool, reprint);
        globalPrinters().is80mmPrinter = true;
        globalPrinters().receiptPrinterName = QStringLiteral("Office");
        globalPrinters().receiptPrinterIndex = 0;
        appData().sale.lastPrintAvailable = true;
        // A local busy flag, read and written by the actions through the two lambdas.
        bool busy = false;
        auto *actions = new ReceiptActions(
            m_screen.get(), [&busy] { return busy; }, [&busy](bool on) { busy = on; });
        actions->refresh();
        if (reprint) {
            actions->reprintButton()->click();
            QVERIFY(actions->reprinting());
        } else {
            // autoPrint is turned off, so storing the sale leads to the dialog that this case
            // needs.
            appData().business.autoPrint = false;
            actions->afterSaleStored();
        }
        QTRY_VERIFY(actions->currentDialog() && actions->currentDialog()->isVisible());
        auto *a4 = actions->currentDialog()->findChild<QPushButton *>(QStringLiteral("selectA4PrinterButton"));
        QVERIFY(a4);
        a4->click();
        A4PrinterListDialog *list = nullptr;
        // The list dialog is found as a child of the screen; the assignment inside the wait keeps
        // it for the lines that follow.
        QTRY_VERIFY((list = m_screen->findChild<A4PrinterListDialog *>()) && list->isVisible());
        QVERIFY(!actions->reprinting());
        QListWidget *entries = list->list();
        // Row 1 is the A4 Laser.
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, entries->visualItemRect(entries->item(1)).center());
        // Waits until the fake service accepts the one invoice job.
        QTRY_COMPARE(m_printing.acceptedJobs().size(), 1);
        QCOMPARE(m_printing.jobs.first().printerName, QStringLiteral("A4 Laser"));
        QCOMPARE(m_printing.jobs.first().jobName, QStringLiteral("Invoice_0000041"));
        QTRY_VERIFY(!busy);
        QVERIFY(globalPrinters().is80mmPrinter);
        QCOMPARE(globalPrinters().receiptPrinterName, QStringLiteral("Office"));
    }

    void screenshots()
    {
        const QString dir = UiFixtures::screenshotFolder();
        // The case runs only when the screenshot folder is configured.
        if (dir.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        A4PrinterListDialog *dialog = printerListDialog(m_screen.get(), hooks());
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(dialog->grab().save(dir + QStringLiteral("/a4-printer-choice.png")));
        // Closes the list without a pick, so nothing is printed.
        dialog->reject();
    }
};

QTEST_MAIN(TestA4InvoicePrint)
#include "tst_a4_invoice_print.moc"
