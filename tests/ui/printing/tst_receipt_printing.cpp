// The receipt of the last sale: printed after a sale or again, offered in a
// dialog, and shared as a PDF file, against a recording printing service.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/printing/receipt_print_rules.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "documents/printing/receipt_job.h"
#include "documents/receipt/receipt_document.h"
#include "ui/l10n/app_localizations.h"
#include "ui/printing/receipt_actions.h"
#include "ui/printing/screen_job_hooks.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/sales/sale_checkout.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <utility>

namespace {

const QString lastSale = QStringLiteral(
    R"([{"invoice_no":"0000041","sales_date":"2024-05-01 13:45:10","item":"Tea","item_qty":2.0,"price":5.0,)"
    R"("tax_rate":15.0,"tax_inclusive":"true"},)"
    R"({"invoice_no":"0000041","sales_date":"2024-05-01 13:45:10","item":"Cake","item_qty":1.0,"price":9.5,)"
    R"("tax_rate":15.0,"tax_inclusive":"true"}])");

const QString notConnected = QStringLiteral("PRINTER NOT CONNECTED, PLEASE CHECK THE POWER AND USB CABLE");
const QString printFailed = QStringLiteral("COULD NOT PRINT THE RECEIPT");

// A small stand-in receipt: one 80 mm page naming the invoice of the lines it was given.
QByteArray standInPdf(const QList<ReceiptPrintModel> &lines)
{
    // Expects at least one line, since the invoice number drawn on the page is read from the
    // first.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(80, 120), QPageSize::Millimeter));
    QPainter painter(&writer);
    // Drawing the invoice number makes the bytes depend on the sale's lines, so documents built
    // from different sales differ.
    painter.drawText(QPointF(100, 200), lines.first().invoiceNo);
    // Ending the painter finishes the PDF in the buffer; the bytes returned before that would not
    // yet form a whole document.
    painter.end();
    return bytes;
}

// A PDF's bytes less the moments it was written at.
QByteArray withoutDates(QByteArray pdf)
{
    // Removes the PDF's date strings written as (D:...) and the text of XMP elements whose names
    // end in Date, together with the '<' that follows; static so the pattern is compiled once for
    // every call.
    static const QRegularExpression date(QStringLiteral("\\(D:[0-9+\\-Z']*\\)|<xmp:[A-Za-z]*Date>[^<]*<"));
    // Latin-1 maps each byte to one character and back, so the binary streams survive the round
    // trip byte for byte and only the matched dates are lost.
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}

} // namespace

class TestReceiptPrinting : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    std::unique_ptr<QWidget> m_screen;
    // Mirrors the busy flag that the hooks and ReceiptActions set; m_busyChanges keeps each change
    // in order, so a test can require exactly one true followed by one false.
    bool m_busy = false;
    QList<bool> m_busyChanges;
    // Counts calls of the jobEnded hook; failureEndsTheJob requires exactly one, wherever the job
    // stopped.
    int m_jobEnds = 0;
    // The kind of document the builder seam was asked for, one entry per build, so a job that
    // builds once and prints many copies leaves a single entry.
    QList<ReceiptJob::Kind> m_built;
    QStringList m_saveAsked;
    // The folder the save chooser answers with; left empty, the chooser answers with an empty
    // path, as a cancelled dialog would.
    QString m_saveAnswer;
    int m_kitchenRuns = 0;

    // Starts from the screen's own hooks and overrides only setBusy and jobEnded to record them.
    // jobEnded also clears m_busy and appends false, so a job's end always leaves the test not
    // busy.
    ReceiptScreenHooks hooks()
    {
        ReceiptScreenHooks h = ScreenJobHooks::receipt(m_screen.get());
        h.setBusy = [this](bool busy) {
            m_busy = busy;
            m_busyChanges.append(busy);
        };
        h.jobEnded = [this] {
            m_busy = false;
            m_busyChanges.append(false);
            ++m_jobEnds;
        };
        return h;
    }

    ReceiptActions *actions()
    {
        // The getter and setter share m_busy with the hooks, so the actions and any job they start
        // see the same flag.
        return new ReceiptActions(
            m_screen.get(), [this] { return m_busy; }, [this](bool busy) { m_busy = busy; });
    }

    // Lists two printers with the receipt printer second, matching receiptPrinterIndex 1; with
    // available false it stays listed but is marked unavailable. copies of 0 is passed through
    // unchanged; the job still prints one.
    void useReceiptPrinter(bool available, qint64 copies)
    {
        m_printing.printers = {FakePrintingService::printer(QStringLiteral("Front")),
                               FakePrintingService::printer(QStringLiteral("Receipt80"), available)};
        globalPrinters().printerList = m_printing.printers;
        globalPrinters().receiptPrinterName = QStringLiteral("Receipt80");
        globalPrinters().receiptPrinterIndex = 1;
        globalPrinters().is80mmPrinter = true;
        appData().business.receiptPrintCopies = copies;
    }

    // Setting a kitchen printer and one kitchen copy makes the job run its kitchen tickets, which
    // the seam counts instead of printing.
    void setUpKitchen()
    {
        appData().business.kotPrintCopies = 1;
        globalPrinters().kotPrinterName = QStringLiteral("Kitchen");
    }

    static QString toastText()
    {
        // Empty when no toast is on show, so a test can assert that nothing was told.
        QLabel *toast = Toast::current();
        return toast ? toast->text() : QString();
    }

    template <typename T>
    T *modal(const char *name)
    {
        // Returns the dialog only when the active modal widget carries that object name and is a
        // T, otherwise null, so QTRY_VERIFY can poll until the expected dialog opens.
        QWidget *w = QApplication::activeModalWidget();
        return w && w->objectName() == QLatin1String(name) ? qobject_cast<T *>(w) : nullptr;
    }

    void click(QWidget *root, const char *name)
    {
        auto *button = root->findChild<QAbstractButton *>(QLatin1String(name));
        // A missing button fails the test, but QVERIFY2 returns only from this helper; the caller
        // goes on to its next step.
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        // Seams are installed once for the whole run; the lambdas capture this, so cleanupTestCase
        // resets them before the test object goes.
        Seams::current().print.printing = &m_printing;
        Seams::current().print.receiptPdf = [this](const QList<ReceiptPrintModel> &lines, ReceiptJob::Kind kind) {
            m_built.append(kind);
            return Result<QByteArray>(standInPdf(lines));
        };
        Seams::current().print.kitchenTickets = [this](QObject *, std::function<void()> done) {
            ++m_kitchenRuns;
            // Calls done at once, so the job goes on as soon as the kitchen tickets are asked for.
            done();
        };
        Seams::current().saveFileChooser = [this](QWidget *, const QString &fileName,
                                                  std::function<void(const QString &)> chosen) {
            m_saveAsked.append(fileName);
            // Joins the answer folder and the offered file name; an empty answer gives an empty
            // path, which the job must take as a cancelled save.
            chosen(m_saveAnswer.isEmpty() ? QString() : m_saveAnswer + QLatin1Char('/') + fileName);
        };
    }

    void cleanupTestCase() { UiFixtures::resetSeams(); }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        // The fake is replaced whole, clearing its recorded jobs, failure settings and gone queues
        // from the test before.
        m_printing = FakePrintingService();
        m_busy = false;
        m_busyChanges.clear();
        m_jobEnds = 0;
        m_built.clear();
        m_saveAsked.clear();
        m_saveAnswer.clear();
        m_kitchenRuns = 0;
        Toast::dismiss();
        // The sale the receipt jobs load; lastPrintAvailable lets the reprint and share buttons
        // show.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("last_print"), lastSale).ok());
        appData().sale.lastPrintAvailable = true;
        m_screen = std::make_unique<QWidget>();
        m_screen->resize(800, 600);
        m_screen->show();
        // The screen is shown and exposed before any job, dialog or toast uses it as a parent.
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    void cleanup()
    {
        // The screen goes first, then any toast left over it, then the data folder the stored
        // preferences were written to.
        m_screen.reset();
        Toast::dismiss();
        m_data.close();
    }

    // Every copy is the one document built once, each followed by its 2 s.
    void copiesTwoSecondsApart_data()
    {
        QTest::addColumn<qint64>("copies");
        QTest::addColumn<int>("jobs");
        // A copies setting of 0 still prints one receipt; 2 prints two, with one 2 s gap between
        // them.
        QTest::newRow("copies 0 print one") << qint64(0) << 1;
        QTest::newRow("copies 2") << qint64(2) << 2;
    }

    void copiesTwoSecondsApart()
    {
        QFETCH(qint64, copies);
        QFETCH(int, jobs);
        useReceiptPrinter(true, copies);
        setUpKitchen();

        // false marks a print after a sale rather than a reprint, which is what lets the kitchen
        // tickets run.
        ReceiptJob *job = ReceiptJob::doReceiptPrint(m_screen.get(), hooks(), false);
        QVERIFY(job);
        QSignalSpy ended(job, &ReceiptJob::ended);
        // Polled, since the job may set busy after it was created.
        QTRY_VERIFY(m_busy);
        // The document waits its 250 ms; nothing goes out at once.
        QVERIFY(m_printing.jobs.isEmpty());
        // 3000 ms per copy plus 2000 ms, e.g. 8000 ms for two copies: room for each 2 s gap and
        // the build wait.
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 3000 * jobs + 2000);
        // The ended signal's single argument is true for a job that succeeded.
        QCOMPARE(ended.first().first().toBool(), true);

        QCOMPARE(m_printing.jobs.size(), jobs);
        // One build for all copies: each copy resends the same document.
        QCOMPARE(m_built.size(), 1);
        for (const FakePrintingService::Job &printed : m_printing.jobs) {
            QCOMPARE(printed.printerName, QStringLiteral("Receipt80"));
            QCOMPARE(printed.jobName, QStringLiteral("Tindrel_Invoice_0000041"));
            QCOMPARE(printed.pdf, m_printing.jobs.first().pdf);
            QCOMPARE(qRound(printed.pageSize.size(QPageSize::Millimeter).width()), 80);
        }
        // Each gap is at least 1990 ms, 10 ms under the 2 s, to allow for timer and clock slack
        // between recorded times.
        for (int i = 1; i < jobs; ++i)
            QVERIFY(m_printing.jobs.at(i - 1).time.msecsTo(m_printing.jobs.at(i).time) >= 1990);
        QCOMPARE(m_kitchenRuns, 1);
        // Busy goes on once and off once: it does not flicker off between copies.
        QCOMPARE(m_busyChanges, (QList<bool>{true, false}));
        // The two stored lines of the sale, loaded by the job.
        QCOMPARE(appData().sale.lastPrint.size(), 2);
        QVERIFY(toastText().isEmpty());
    }

    void reprintHasNoKitchenTickets()
    {
        useReceiptPrinter(true, 1);
        setUpKitchen();
        // true marks a reprint: the receipt prints again, the kitchen gets nothing.
        QSignalSpy ended(ReceiptJob::doReceiptPrint(m_screen.get(), hooks(), true), &ReceiptJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 5000);
        QCOMPARE(m_printing.jobs.size(), 1);
        QCOMPARE(m_kitchenRuns, 0);
    }

    // A printer listed as not available gets nothing; the kitchen still gets its tickets.
    void unavailablePrinterShowsTheToast()
    {
        useReceiptPrinter(false, 2);
        setUpKitchen();
        QSignalSpy ended(ReceiptJob::doReceiptPrint(m_screen.get(), hooks(), false), &ReceiptJob::ended);
        // The toast comes while the job runs, before or as it ends, so it is polled first.
        QTRY_COMPARE(toastText(), notConnected);
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(m_printing.jobs.isEmpty());
        QCOMPARE(m_kitchenRuns, 1);
        QVERIFY(!m_busy);
    }

    // A copy that fails ends the copies, not the job: the kitchen still gets
    // its tickets, whether the queue went before the sale or between copies.
    void failureEndsTheJob_data()
    {
        // Index of the copy the fake refuses; -1 for none.
        QTest::addColumn<int>("failAt");
        // Copies printed before the receipt queue goes: 0 means gone before the sale, -1 never.
        QTest::addColumn<int>("goneAfter");
        QTest::addColumn<bool>("storedSale");
        QTest::addColumn<bool>("chosen");
        // Requests the fake records, refused ones included: "second copy refused" records 2 and
        // the third is never asked for.
        QTest::addColumn<int>("requests");
        // Kitchen runs expected: only the missing last sale stops them.
        QTest::addColumn<int>("kitchen");
        QTest::addColumn<bool>("unbuilt"); // the receipt's document cannot be built
        QTest::newRow("first copy refused") << 0 << -1 << true << true << 1 << 1 << false;
        QTest::newRow("second copy refused") << 1 << -1 << true << true << 2 << 1 << false;
        QTest::newRow("receipt queue gone before the sale") << -1 << 0 << true << true << 1 << 1 << false;
        QTest::newRow("receipt queue gone after the first of three copies")
            << -1 << 1 << true << true << 2 << 1 << false;
        QTest::newRow("the receipt cannot be built") << -1 << -1 << true << true << 0 << 1 << true;
        QTest::newRow("no last sale") << -1 << -1 << false << true << 0 << 0 << false;
        // Only the receipt printer is missing: the kitchen tickets still go.
        QTest::newRow("no receipt printer") << -1 << -1 << true << false << 0 << 1 << false;
    }

    void failureEndsTheJob()
    {
        QFETCH(int, failAt);
        QFETCH(int, goneAfter);
        QFETCH(bool, storedSale);
        QFETCH(bool, chosen);
        QFETCH(int, requests);
        QFETCH(int, kitchen);
        QFETCH(bool, unbuilt);
        useReceiptPrinter(true, 3);
        setUpKitchen();
        const auto builder = Seams::current().print.receiptPdf;
        const auto restoreBuilder = qScopeGuard([&builder] { Seams::current().print.receiptPdf = builder; });
        if (unbuilt) {
            Seams::current().print.receiptPdf = [](const QList<ReceiptPrintModel> &, ReceiptJob::Kind) {
                return Result<QByteArray>::failure(QStringLiteral("no room on the page"));
            };
        }
        m_printing.failJobAt = failAt;
        if (goneAfter == 0)
            m_printing.goneQueues = QStringList{QStringLiteral("Receipt80")};
        // Without a stored last sale the job has nothing to print, so neither a receipt nor a
        // kitchen ticket goes.
        if (!storedSale)
            QVERIFY(SharedPreferencesHelper::remove(QStringLiteral("last_print")).ok());
        if (!chosen) {
            // An empty name with index -1 stands for no receipt printer chosen.
            globalPrinters().receiptPrinterName.clear();
            globalPrinters().receiptPrinterIndex = -1;
        }

        QSignalSpy ended(ReceiptJob::doReceiptPrint(m_screen.get(), hooks(), false), &ReceiptJob::ended);
        // Waits until that many copies were recorded, then removes the queue, so the next copy
        // after the 2 s gap meets it gone: goneAfter 1 gives 2 recorded requests.
        if (goneAfter > 0) {
            // Removed in the gap after that copy, as a printer re-installed meanwhile is.
            QTRY_COMPARE(m_printing.jobs.size(), goneAfter);
            m_printing.goneQueues = QStringList{QStringLiteral("Receipt80")};
        }
        // 8000 ms covers three copies with their two 2 s gaps and the build wait.
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 8000);
        // Where nothing was chosen, the toast says where to choose a printer.
        QCOMPARE(toastText(), chosen ? printFailed : ReceiptPrintRules::noPrinterChosenText());
        QCOMPARE(m_printing.jobs.size(), requests);
        QCOMPARE(m_kitchenRuns, kitchen);
        QVERIFY(!m_busy);
        // The job ends exactly once, wherever it stopped.
        QCOMPARE(m_jobEnds, 1);
    }

    // A copy the service left unanswered: the toast says what is known of
    // the receipt, and names the kitchen ticket that the silence kept back.
    void aSilenceToldAsItIs_data()
    {
        // Index of the copy the service leaves unanswered.
        QTest::addColumn<int>("silentAt");
        QTest::addColumn<bool>("mayStillPrint");
        QTest::addColumn<QString>("told");
        QTest::newRow("the first copy")
            << 0 << false
            << "THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT AND THE KITCHEN ORDER TICKET WERE NOT PRINTED";
        QTest::newRow("the second copy, the first printed")
            << 1 << false
            << "THE PRINT SERVICE DID NOT ANSWER: NOT EVERY COPY OF THE RECEIPT WAS PRINTED, THE KITCHEN ORDER "
               "TICKET WAS NOT PRINTED";
        QTest::newRow("the second copy, whole when the silence came")
            << 1 << true
            << "THE PRINT SERVICE DID NOT ANSWER: THE RECEIPT MAY STILL PRINT, THE KITCHEN ORDER TICKET WAS NOT "
               "PRINTED";
    }

    void aSilenceToldAsItIs()
    {
        QFETCH(int, silentAt);
        QFETCH(bool, mayStillPrint);
        QFETCH(QString, told);
        useReceiptPrinter(true, 3);
        setUpKitchen();
        m_printing.failJobAt = silentAt;
        // Chooses which unanswered error the fake gives: whether the receipt may still print
        // changes the words told.
        m_printing.failJobAtWith =
            mayStillPrint ? PrintingService::unansweredMayPrintError() : PrintingService::unansweredError();

        QSignalSpy ended(ReceiptJob::doReceiptPrint(m_screen.get(), hooks(), false), &ReceiptJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 8000);
        QCOMPARE(toastText(), told);
        // The copies after the silence are not asked for.
        QCOMPARE(m_printing.jobs.size(), silentAt + 1);
    }

    void afterSale_data()
    {
        QTest::addColumn<bool>("autoPrint");
        QTest::newRow("automatic printing") << true;
        QTest::newRow("asked first") << false;
    }

    void afterSale()
    {
        QFETCH(bool, autoPrint);
        useReceiptPrinter(true, 1);
        appData().business.autoPrint = autoPrint;
        ReceiptActions *receipts = actions();
        QSignalSpy ended(receipts, &ReceiptActions::jobEnded);

        receipts->afterSaleStored();
        if (!autoPrint) {
            // Asked first: the print dialog opens instead of a job.
            auto *dialog = modal<QDialog>("printReceiptDialog");
            QVERIFY(dialog);
            // Nothing prints until the print icon is pressed.
            QTest::qWait(400);
            QVERIFY(m_printing.jobs.isEmpty());
            click(dialog, "printButton");
            QTRY_VERIFY(!QApplication::activeModalWidget());
        } else {
            // With automatic printing no dialog opens at all.
            QVERIFY(!QApplication::activeModalWidget());
        }
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 5000);
        QCOMPARE(m_printing.jobs.size(), 1);
        QVERIFY(!m_busy);
    }

    void closingTheFirstPrintDialogPrintsNothing()
    {
        useReceiptPrinter(true, 1);
        appData().business.autoPrint = false;
        ReceiptActions *receipts = actions();
        receipts->afterSaleStored();
        auto *dialog = modal<QDialog>("printReceiptDialog");
        QVERIFY(dialog);
        click(dialog, "closeButton");
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // 600 ms, past the build wait, so a job started by closing would have reached the service.
        QTest::qWait(600);
        QVERIFY(m_printing.jobs.isEmpty());
    }

    // "Print last invoice" stays inactive from its press until the reprint ends.
    void reprintButtonHoldsUntilTheJobEnds()
    {
        useReceiptPrinter(true, 1);
        ReceiptActions *receipts = actions();
        QToolButton *reprint = m_screen->findChild<QToolButton *>(QStringLiteral("reprintButton"));
        QVERIFY(reprint);
        QVERIFY(reprint->isVisible());
        QCOMPARE(reprint->toolTip(), QStringLiteral("Print last invoice"));

        QTest::mouseClick(reprint, Qt::LeftButton);
        // Held from the press itself, while the dialog is still open.
        QVERIFY(receipts->reprinting());
        QVERIFY(!reprint->isEnabled());
        auto *dialog = modal<QDialog>("printReceiptDialog");
        QVERIFY(dialog);
        click(dialog, "closeButton");
        // Closing the dialog releases the button at once, with no job to wait for.
        QVERIFY(!receipts->reprinting());
        QVERIFY(reprint->isEnabled());

        QTest::mouseClick(reprint, Qt::LeftButton);
        dialog = modal<QDialog>("printReceiptDialog");
        QVERIFY(dialog);
        QSignalSpy ended(receipts, &ReceiptActions::jobEnded);
        click(dialog, "printButton");
        // After printing is pressed the button stays held until jobEnded.
        QVERIFY(receipts->reprinting());
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 5000);
        QVERIFY(!receipts->reprinting());
        QVERIFY(reprint->isEnabled());
        QCOMPARE(m_printing.jobs.size(), 1);
    }

    void buttonsNeedALastSale()
    {
        appData().sale.lastPrintAvailable = false;
        ReceiptActions *receipts = actions();
        for (const char *name : {"reprintButton", "shareButton"}) {
            auto *button = m_screen->findChild<QToolButton *>(QLatin1String(name));
            QVERIFY2(button, name);
            // With no last sale both buttons are hidden.
            QVERIFY2(!button->isVisible(), name);
        }
        // No printer listed: the reprint button asks to reconnect, and still works the same.
        appData().sale.lastPrintAvailable = true;
        // refresh picks up the sale that is now available; the tooltip then tells whether a
        // printer is listed.
        receipts->refresh();
        QCOMPARE(m_screen->findChild<QToolButton *>(QStringLiteral("reprintButton"))->toolTip(),
                 QStringLiteral("Reconnect the printer"));
        // The printers listed once the screen stands (the service answers later): it prints again.
        globalPrinters().printerList = {FakePrintingService::printer(QStringLiteral("Receipt80"))};
        // Telling the printers changed updates the tooltip without another refresh.
        globalPrinters().notifyChanged();
        QCOMPARE(m_screen->findChild<QToolButton *>(QStringLiteral("reprintButton"))->toolTip(),
                 QStringLiteral("Print last invoice"));
        // Clears the list this test set, so later tests do not find this printer.
        globalPrinters().printerList.clear();
    }

    void paperSizeDialogTicks()
    {
        actions();
        QTest::mouseClick(m_screen->findChild<QToolButton *>(QStringLiteral("shareButton")), Qt::LeftButton);
        auto *dialog = modal<QDialog>("paperSizeDialog");
        QVERIFY(dialog);
        auto *a4 = dialog->findChild<QCheckBox *>(QStringLiteral("a4PaperBox"));
        auto *roll = dialog->findChild<QCheckBox *>(QStringLiteral("rollPaperBox"));
        auto *done = dialog->findChild<QAbstractButton *>(QStringLiteral("doneButton"));
        QVERIFY(a4 && roll && done);
        // Nothing ticked at first, and Done stays inactive until a size is.
        QVERIFY(!a4->isChecked() && !roll->isChecked() && !done->isEnabled());

        QTest::mouseClick(a4, Qt::LeftButton);
        QVERIFY(a4->isChecked() && done->isEnabled());
        QTest::mouseClick(roll, Qt::LeftButton);
        // The two boxes exclude each other: ticking roll clears A4.
        QVERIFY(roll->isChecked() && !a4->isChecked() && done->isEnabled());
        QTest::mouseClick(roll, Qt::LeftButton);
        // A ticked box can be unticked, leaving none and Done inactive again.
        QVERIFY(!roll->isChecked() && !a4->isChecked() && !done->isEnabled());

        click(dialog, "cancelButton");
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::qWait(400);
        // Cancelling asks for no file and never touches the busy flag.
        QVERIFY(m_saveAsked.isEmpty());
        QVERIFY(m_busyChanges.isEmpty());
    }

    void shareWritesTheFile_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("save cancelled") << false;
    }

    void shareWritesTheFile()
    {
        QFETCH(bool, saved);
        QTemporaryDir target;
        // Unsaved rows leave the answer empty, which the chooser turns into a cancel.
        if (saved)
            m_saveAnswer = target.path();
        // Sharing needs no printer and never leads to kitchen tickets.
        setUpKitchen();
        ReceiptActions *receipts = actions();
        QSignalSpy ended(receipts, &ReceiptActions::jobEnded);
        QTest::mouseClick(m_screen->findChild<QToolButton *>(QStringLiteral("shareButton")), Qt::LeftButton);
        auto *dialog = modal<QDialog>("paperSizeDialog");
        QVERIFY(dialog);
        // Roll paper leads to the Share80mm document kind checked below.
        QTest::mouseClick(dialog->findChild<QCheckBox *>(QStringLiteral("rollPaperBox")), Qt::LeftButton);
        click(dialog, "doneButton");
        // Busy is set as Done is pressed, before the job ends.
        QVERIFY(m_busy);
        QTRY_COMPARE(ended.count(), 1);

        // The offered name is made from the sale's date and invoice number.
        QCOMPARE(m_saveAsked, QStringList{QStringLiteral("Sales_Invoice_2024-05-01_0000041.pdf")});
        QCOMPARE(m_built, QList<ReceiptJob::Kind>{ReceiptJob::Kind::Share80mm});
        QFile file(target.filePath(QStringLiteral("Sales_Invoice_2024-05-01_0000041.pdf")));
        // A cancelled save writes no file, yet the job still ends without a toast.
        QCOMPARE(file.exists(), saved);
        if (saved) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.readAll().startsWith("%PDF"));
        }
        QVERIFY(m_printing.jobs.isEmpty());
        QCOMPARE(m_kitchenRuns, 0);
        QVERIFY(!m_busy);
        QVERIFY(toastText().isEmpty());
    }

    // Without a test's builder the receipt is laid out away from the window's
    // thread: the job still prints or shares the document the window's own
    // build makes, once, and ends, even when the screen went meanwhile.
    void theRealReceiptIsBuiltAway_data()
    {
        QTest::addColumn<bool>("share");
        QTest::addColumn<bool>("screenGoes");
        QTest::newRow("printed") << false << false;
        QTest::newRow("printed, the screen gone meanwhile") << false << true;
        QTest::newRow("shared") << true << false;
    }

    void theRealReceiptIsBuiltAway()
    {
        QFETCH(bool, share);
        QFETCH(bool, screenGoes);
        const auto builder = std::exchange(Seams::current().print.receiptPdf, {});
        const auto restore = qScopeGuard([&builder] { Seams::current().print.receiptPdf = builder; });
        useReceiptPrinter(true, 1);
        QTemporaryDir target;
        m_saveAnswer = target.path();

        ReceiptJob *job = share ? ReceiptJob::share80mm(m_screen.get(), hooks())
                                : ReceiptJob::doReceiptPrint(m_screen.get(), hooks(), false);
        QSignalSpy ended(job, &ReceiptJob::ended);
        if (screenGoes) {
            // Just past the build wait, so the screen is destroyed after the build was due to
            // start, while it may still be under way.
            QTest::qWait(ReceiptPrintRules::buildDelayMs + 5);
            m_screen.reset();
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        QCOMPARE(ended.first().first().toBool(), true);

        // The expected document is built here from the same stored lines and the same context the
        // job uses.
        const auto lines = ReceiptPrintRules::loadLastPrint();
        QVERIFY(lines.ok());
        ReceiptContext context = ReceiptContext::fromAppData();
        if (share)
            context.page = ReceiptPageSettings::forShare();
        const Result<QByteArray> expected = buildReceiptPdf(*lines, context);
        QVERIFY(expected.ok());
        QByteArray got;
        if (share) {
            QFile file(target.filePath(QStringLiteral("Sales_Invoice_2024-05-01_0000041.pdf")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            got = file.readAll();
            QVERIFY(m_printing.jobs.isEmpty());
        } else {
            QCOMPARE(m_printing.jobs.size(), 1);
            got = m_printing.jobs.first().pdf;
        }
        QVERIFY(got.startsWith("%PDF"));
        // The two builds run at different moments, so only their dates may differ.
        QCOMPARE(withoutDates(got), withoutDates(*expected));
    }

    // The whole way from CHECKOUT: only a stored sale gets its receipt, printed or offered.
    void checkoutPrintsTheStoredSale_data()
    {
        QTest::addColumn<bool>("autoPrint");
        QTest::addColumn<bool>("numbered");
        QTest::newRow("automatic printing") << true << true;
        QTest::newRow("asked first") << false << true;
        QTest::newRow("sale refused") << true << false;
    }

    void checkoutPrintsTheStoredSale()
    {
        QFETCH(bool, autoPrint);
        QFETCH(bool, numbered);
        // No screen and no stored last sale: only the checkout below can create the receipt.
        m_screen.reset();
        QVERIFY(SharedPreferencesHelper::remove(QStringLiteral("last_print")).ok());
        useReceiptPrinter(true, 1);
        ProductsModel milk;
        milk.barcode = QStringLiteral("123");
        milk.item = QStringLiteral("MILK 1L");
        milk.itemQty = 5;
        milk.price = 4.0;
        milk.taxRate = 15;
        // One product with barcode 123 and a stock of 5, for the scan to find.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText({milk})).ok());
        // Without a stored invoice number the sale is refused.
        if (numbered)
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("41")).ok());
        AppData &data = appData();
        data.catalogue.products = toProductRefs({milk});
        data.catalogue.filteredProducts = data.catalogue.products;
        data.catalogue.drawerProducts = data.catalogue.products;
        data.business.invoiceNumber = QStringLiteral("41");
        // The reprint button must start hidden and appear only once the sale is stored.
        data.sale.lastPrintAvailable = false;
        data.business.autoPrint = autoPrint;

        MainWindow window;
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *screen = new CartScreen;
        connectCheckout(screen);
        MyNavigator::replaceAll(screen);
        MyNavigator::finishAnimations();
        QVERIFY(!screen->findChild<QToolButton *>(QStringLiteral("reprintButton"))->isVisible());

        QTest::keyClicks(screen->scanField(), QStringLiteral("123"));
        QTest::keyClick(screen->scanField(), Qt::Key_Return);
        QTRY_COMPARE(appData().sale.cartList.size(), 1);
        QTest::mouseClick(screen->checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(modal<QDialog>("smartPaymentMethodDialog"));
        // Pays with the first payment method offered.
        click(QApplication::activeModalWidget(), "paymentChip0");

        if (!numbered) {
            // A refused sale is told in a toast: no dialog opens and nothing prints.
            QTRY_VERIFY(Toast::current());
            QTest::qWait(800);
            QVERIFY(!QApplication::activeModalWidget());
            QVERIFY(m_printing.jobs.isEmpty());
            return;
        }
        if (!autoPrint) {
            QTRY_VERIFY(modal<QDialog>("printReceiptDialog"));
            click(QApplication::activeModalWidget(), "printButton");
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_printing.jobs.size(), 1, 5000);
        QCOMPARE(m_printing.jobs.first().jobName, QStringLiteral("Tindrel_Invoice_0000041"));
        // The screen's busy flag clears once the job ends; the buttons then show for the stored
        // sale.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->busy(), 5000);
        QVERIFY(screen->findChild<QToolButton *>(QStringLiteral("reprintButton"))->isVisible());
        QVERIFY(screen->findChild<QToolButton *>(QStringLiteral("shareButton"))->isVisible());
    }
};

QTEST_MAIN(TestReceiptPrinting)
#include "tst_receipt_printing.moc"
