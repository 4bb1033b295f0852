// The kitchen order tickets of the last sale on the kitchen printer: plain
// and per category, after the receipt and from "Print last KOT", against a
// recording printing service.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "documents/printing/kitchen_ticket_job.h"
#include "documents/printing/printer_listing.h"
#include "documents/printing/receipt_job.h"
#include "ui/l10n/app_localizations.h"
#include "ui/printing/receipt_actions.h"
#include "ui/printing/screen_job_hooks.h"
#include "ui/sales/cart_screen.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Drinks, Food, Drinks: two tickets per category, Drinks first.
const QString lastSale = QStringLiteral(
    R"([{"invoice_no":"0000041","sales_date":"2024-05-01 13:45:10","category":"Drinks","item":"Tea","item_qty":2.0,)"
    R"("price":5.0,"tax_rate":15.0,"tax_inclusive":"true","payment_method":"CASH","sales_token_number":3},)"
    R"({"invoice_no":"0000041","sales_date":"2024-05-01 13:45:10","category":"Food","item":"Rice","item_qty":1.0,)"
    R"("price":9.5,"tax_rate":15.0,"tax_inclusive":"true","payment_method":"CASH","sales_token_number":3},)"
    R"({"invoice_no":"0000041","sales_date":"2024-05-01 13:45:10","category":"Drinks","item":"Juice","item_qty":1.0,)"
    R"("price":4.0,"tax_rate":15.0,"tax_inclusive":"true","payment_method":"CASH","sales_token_number":3}])");

// Expected toasts and job names; the plain ticket is named by invoice number and the per-category
// ones by category.
const QString notConnected = QStringLiteral("PRINTER NOT CONNECTED, PLEASE CHECK THE POWER AND USB CABLE");
const QString ticketFailed = QStringLiteral("COULD NOT PRINT THE KITCHEN ORDER TICKET");
const QString plainJob = QStringLiteral("Tindrel_Kot_0000041.pdf");
const QString drinksJob = QStringLiteral("Tindrel_Kot_Drinks.pdf");
const QString foodJob = QStringLiteral("Tindrel_Kot_Food.pdf");

} // namespace

// Each case drives the kitchen jobs against the FakePrintingService installed in the print seam
// and reads the jobs it recorded, together with the busy and kitchen-flag calls made through the
// hooks.
class TestKitchenPrint : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    std::unique_ptr<QWidget> m_screen;
    bool m_busy = false;
    // Every setBusy and setReprintingKot call in order, so the cases can check when each flag was
    // set and cleared.
    QList<bool> m_busyChanges;
    QList<bool> m_kotChanges;

    // Starts from the screen's kitchen hooks, so toasts still show, and records only the two flag
    // setters.
    KitchenScreenHooks hooks()
    {
        KitchenScreenHooks h = ScreenJobHooks::kitchen(m_screen.get());
        h.setBusy = [this](bool busy) {
            m_busy = busy;
            m_busyChanges.append(busy);
        };
        h.setReprintingKot = [this](bool on) { m_kotChanges.append(on); };
        return h;
    }

    // The busy getter and setter share m_busy and m_busyChanges with the hooks above; the actions
    // belong to m_screen and go with it.
    ReceiptActions *actions()
    {
        return new ReceiptActions(
            m_screen.get(), [this] { return m_busy; },
            [this](bool busy) {
                m_busy = busy;
                m_busyChanges.append(busy);
            });
    }

    // "Receipt80" for receipts; "Kitchen" (second in the kitchen listing) for tickets.
    void usePrinters(bool kitchenAvailable, qint64 copies, bool perCategory)
    {
        // Receipt80 is row 0 and Kitchen is row 1 of both lists; kitchenAvailable decides whether
        // Kitchen is listed as available.
        m_printing.printers = {FakePrintingService::printer(QStringLiteral("Receipt80")),
                               FakePrintingService::printer(QStringLiteral("Kitchen"), kitchenAvailable)};
        GlobalPrinters &printers = globalPrinters();
        printers.printerList = m_printing.printers;
        printers.kotPrinterList = m_printing.printers;
        printers.receiptPrinterName = QStringLiteral("Receipt80");
        printers.receiptPrinterIndex = 0;
        printers.is80mmPrinter = true;
        printers.kotPrinterName = QStringLiteral("Kitchen");
        printers.kotPrinterIndex = 1;
        appData().business.kotPrintCopies = copies;
        appData().business.categorisedKotPrinting = perCategory;
    }

    // Names of the jobs sent to one printer, in the order they were sent.
    QStringList jobNames(const QString &printer) const
    {
        QStringList names;
        for (const FakePrintingService::Job &job : m_printing.jobs)
            if (job.printerName == printer)
                names << job.jobName;
        return names;
    }

    static QString toastText()
    {
        QLabel *toast = Toast::current();
        return toast ? toast->text() : QString();
    }

    // Returns the active modal only when its object name matches, and null otherwise or when it is
    // not a QDialog.
    static QDialog *modal(const char *name)
    {
        QWidget *w = QApplication::activeModalWidget();
        return w && w->objectName() == QLatin1String(name) ? qobject_cast<QDialog *>(w) : nullptr;
    }

    static void click(QWidget *root, const char *name)
    {
        auto *button = root->findChild<QAbstractButton *>(QLatin1String(name));
        // A missing button fails the case with its name as the message; the early return leaves
        // only this helper.
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Found by object name anywhere under the screen, wherever the actions placed it.
    QToolButton *kotButton() const { return m_screen->findChild<QToolButton *>(QStringLiteral("reprintKotButton")); }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
    }

    void cleanupTestCase() { UiFixtures::resetSeams(); }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        m_printing = FakePrintingService();
        m_busy = false;
        m_busyChanges.clear();
        m_kotChanges.clear();
        Toast::dismiss();
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("last_print"), lastSale).ok());
        // Marks a last sale as present, which the kitchen button needs in order to show.
        appData().sale.lastPrintAvailable = true;
        m_screen = std::make_unique<QWidget>();
        m_screen->resize(800, 600);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    }

    void cleanup()
    {
        m_screen.reset();
        Toast::dismiss();
        m_data.close();
    }

    // One ticket, built once, sent as often as the copies say, 100 ms apart, after 250 ms.
    void plainTicketCopies_data()
    {
        QTest::addColumn<qint64>("copies");
        QTest::addColumn<int>("requests");
        QTest::newRow("one copy") << qint64(1) << 1;
        QTest::newRow("three copies") << qint64(3) << 3;
        // Zero copies still sends one ticket.
        QTest::newRow("started at 0 prints one") << qint64(0) << 1;
    }

    void plainTicketCopies()
    {
        QFETCH(qint64, copies);
        QFETCH(int, requests);
        usePrinters(true, copies, false);
        // Timing is measured in UTC from just before the start.
        const QDateTime started = QDateTime::currentDateTimeUtc();
        QSignalSpy ended(KitchenTicketJob::_printKot(m_screen.get(), hooks()), &KitchenTicketJob::ended);
        QTRY_VERIFY(m_busy);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 5000);
        QVERIFY(ended.first().first().toBool());

        QCOMPARE(jobNames(QStringLiteral("Kitchen")), QStringList(requests, plainJob));
        QCOMPARE(m_printing.jobs.size(), requests);
        // The first send comes at least 245 ms after the start, which allows a small margin on the
        // 250 ms wait; later copies are at least 95 ms apart.
        QVERIFY(started.msecsTo(m_printing.jobs.first().time) >= 245);
        for (int i = 1; i < requests; ++i) {
            // Every copy carries the same bytes, since the ticket is built only once.
            QCOMPARE(m_printing.jobs.at(i).pdf, m_printing.jobs.first().pdf);
            QVERIFY(m_printing.jobs.at(i - 1).time.msecsTo(m_printing.jobs.at(i).time) >= 95);
        }
        // The ticket page is 80 mm wide once rounded to whole millimetres.
        QCOMPARE(qRound(m_printing.jobs.first().pageSize.size(QPageSize::Millimeter).width()), 80);
        QVERIFY(m_printing.jobs.first().pdf.startsWith("%PDF"));
        // Busy for the whole job; the kitchen flag is cleared at the start and at the end.
        QCOMPARE(m_busyChanges, (QList<bool>{true, false}));
        QCOMPARE(m_kotChanges, (QList<bool>{false, false}));
        // After the job the last sale is loaded with all three lines.
        QCOMPARE(appData().sale.lastPrint.size(), 3);
        QVERIFY(toastText().isEmpty());
    }

    // Drinks, Food, Drinks: the Drinks ticket first, each category with its copies.
    void oneTicketPerCategory()
    {
        usePrinters(true, 2, true);
        // Two copies per category: the four sends come grouped by category.
        QSignalSpy ended(KitchenTicketJob::_categorisedKot(m_screen.get(), hooks()), &KitchenTicketJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 5000);
        QVERIFY(ended.first().first().toBool());

        QCOMPARE(jobNames(QStringLiteral("Kitchen")), (QStringList{drinksJob, drinksJob, foodJob, foodJob}));
        // Copies within a category are identical, and the categories differ from each other.
        QVERIFY(m_printing.jobs.at(0).pdf == m_printing.jobs.at(1).pdf);
        QVERIFY(m_printing.jobs.at(1).pdf != m_printing.jobs.at(2).pdf);
        QVERIFY(m_printing.jobs.at(1).time.msecsTo(m_printing.jobs.at(2).time) >= 195); // copy gap + category wait
        // Both flags set before each category and cleared after it.
        QCOMPARE(m_busyChanges, (QList<bool>{true, false, true, false}));
        QCOMPARE(m_kotChanges, (QList<bool>{true, false, true, false}));
    }

    // A kitchen printer listed as not available: the toast, nothing sent, and the job goes on to its end.
    void unavailableKitchenPrinter_data()
    {
        QTest::addColumn<bool>("perCategory");
        QTest::newRow("plain") << false;
        QTest::newRow("per category") << true;
    }

    void unavailableKitchenPrinter()
    {
        QFETCH(bool, perCategory);
        usePrinters(false, 1, perCategory);
        // start picks the plain or the per-category job from the setting; the job still ends with
        // true even though nothing was sent.
        QSignalSpy ended(KitchenTicketJob::start(m_screen.get(), hooks()), &KitchenTicketJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 5000);
        QVERIFY(ended.first().first().toBool());
        QCOMPARE(toastText(), notConnected);
        QVERIFY(m_printing.jobs.isEmpty());
        // Busy is set and cleared once per ticket run: once for the plain ticket and twice for the
        // two categories.
        QCOMPARE(m_busyChanges.size(), perCategory ? 4 : 2);
        QVERIFY(!m_busy);
    }

    // Any other failure ends the job with a red toast; nothing after it is tried.
    void failureEndsTheJob_data()
    {
        QTest::addColumn<bool>("perCategory");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("no last sale") << false << QStringLiteral("no sale") << QStringList();
        QTest::newRow("unreadable last sale") << true << QStringLiteral("bad sale") << QStringList();
        QTest::newRow("kitchen printer not installed") << false << QStringLiteral("no printer") << QStringList();
        QTest::newRow("second copy refused") << false << QStringLiteral("refuse 1") << QStringList{plainJob, plainJob};
        QTest::newRow("first category refused") << true << QStringLiteral("refuse 0") << QStringList{drinksJob};
    }

    void failureEndsTheJob()
    {
        QFETCH(bool, perCategory);
        QFETCH(QString, fault);
        QFETCH(QStringList, requests);
        usePrinters(true, 3, perCategory);
        if (fault == QLatin1String("no sale"))
            QVERIFY(SharedPreferencesHelper::remove(QStringLiteral("last_print")).ok());
        else if (fault == QLatin1String("bad sale"))
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("last_print"),
                                                       QStringLiteral(R"([{"item_qty":"2"}])"))
                        .ok());
        else if (fault == QLatin1String("no printer"))
            globalPrinters().kotPrinterIndex = -1;
        else
            m_printing.failJobAt = fault.section(QLatin1Char(' '), 1).toInt();

        QSignalSpy ended(KitchenTicketJob::start(m_screen.get(), hooks()), &KitchenTicketJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 5000);
        // A false success flag, with the failure toast and nothing sent after the refused job.
        QVERIFY(!ended.first().first().toBool());
        QCOMPARE(toastText(), ticketFailed);
        QCOMPARE(jobNames(QStringLiteral("Kitchen")), requests);
        QVERIFY(!m_busy);
        QVERIFY(!m_kotChanges.isEmpty());
        // However the job fails, the kitchen flag ends cleared.
        QCOMPARE(m_kotChanges.last(), false);
    }

    // A start whose listing of the printers failed left no kitchen printers: a
    // ticket due lists them again and prints once the service answers, after
    // a sale as from "Print last KOT"; while the service still fails, the
    // ticket fails with its toast.
    void aStartWhoseListingFailedStillPrintsTheTickets_data()
    {
        QTest::addColumn<bool>("afterASale");
        QTest::addColumn<bool>("answersNow");
        QTest::newRow("after a sale") << true << true;
        QTest::newRow("print last KOT") << false << true;
        QTest::newRow("the service still fails") << false << false;
    }

    void aStartWhoseListingFailedStillPrintsTheTickets()
    {
        QFETCH(bool, afterASale);
        QFETCH(bool, answersNow);
        usePrinters(true, 1, false);
        appData().business.receiptPrintCopies = 1;
        GlobalPrinters &printers = globalPrinters();
        // The start left empty lists and no indices, as after a failed listing.
        printers.printerList.clear();
        printers.kotPrinterList.clear();
        printers.receiptPrinterIndex = -1;
        printers.kotPrinterIndex = -1;
        m_printing.failListing = true;
        bool startListed = false;
        // This listing fails while failListing is set, which marks listingFailed and leaves the
        // kitchen list empty.
        PrinterListing::list(m_screen.get(), [&](const Result<QList<PrinterInfo>> &) { startListed = true; });
        QTRY_VERIFY(startListed);
        QVERIFY(printers.listingFailed);
        QVERIFY(printers.kotPrinterList.isEmpty());

        // From here on the listing fails again only in the row where the service still fails.
        m_printing.failListing = !answersNow;
        // Either the receipt job, which goes on to the tickets, or the kitchen job alone.
        QObject *job = afterASale ? static_cast<QObject *>(ReceiptJob::doReceiptPrint(
                                        m_screen.get(), ScreenJobHooks::receipt(m_screen.get()), false))
                                  : KitchenTicketJob::start(m_screen.get(), hooks());
        // The string form of SIGNAL is used because the two job types share the ended(bool) signal
        // but not a class.
        QSignalSpy ended(job, SIGNAL(ended(bool)));
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 6000);
        if (!answersNow) {
            QCOMPARE(toastText(), ticketFailed);
            QVERIFY(m_printing.jobs.isEmpty());
            return;
        }
        QCOMPARE(jobNames(QStringLiteral("Kitchen")), QStringList{plainJob});
        if (afterASale)
            QCOMPARE(jobNames(QStringLiteral("Receipt80")), QStringList{QStringLiteral("Tindrel_Invoice_0000041")});
        // Listing again cleared the failure flag and found Kitchen by name at index 1.
        QVERIFY(!printers.listingFailed);
        QCOMPARE(printers.kotPrinterIndex, 1);
    }

    // After a sale the receipt is followed by the tickets, even when only the
    // receipt printer is missing; a reprint prints the receipt alone.
    void afterTheReceipt_data()
    {
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<bool>("receiptPrinter");
        QTest::addColumn<QStringList>("receipts");
        QTest::addColumn<QStringList>("tickets");
        const QString receipt = QStringLiteral("Tindrel_Invoice_0000041");
        QTest::newRow("after a sale") << false << true << QStringList{receipt} << QStringList{plainJob};
        QTest::newRow("reprint") << true << true << QStringList{receipt} << QStringList();
        QTest::newRow("no receipt printer") << false << false << QStringList() << QStringList{plainJob};
    }

    void afterTheReceipt()
    {
        QFETCH(bool, reprint);
        QFETCH(bool, receiptPrinter);
        QFETCH(QStringList, receipts);
        QFETCH(QStringList, tickets);
        usePrinters(true, 1, false);
        appData().business.receiptPrintCopies = 1;
        // Removes the receipt printer by name and by index, so the receipt cannot be printed but
        // the tickets still can.
        if (!receiptPrinter) {
            globalPrinters().receiptPrinterName.clear();
            globalPrinters().receiptPrinterIndex = -1;
        }
        QSignalSpy ended(ReceiptJob::doReceiptPrint(m_screen.get(), ScreenJobHooks::receipt(m_screen.get()), reprint),
                         &ReceiptJob::ended);
        QTRY_VERIFY_WITH_TIMEOUT(ended.count() == 1, 6000);
        QCOMPARE(jobNames(QStringLiteral("Receipt80")), receipts);
        QCOMPARE(jobNames(QStringLiteral("Kitchen")), tickets);
    }

    // "Print last KOT" exists only with a last sale and kitchen tickets set up.
    void kotButtonNeedsTicketsSetUp_data()
    {
        QTest::addColumn<bool>("lastSale");
        QTest::addColumn<qint64>("copies");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("set up") << true << qint64(1) << QStringLiteral("Kitchen") << true;
        QTest::newRow("no copies") << true << qint64(0) << QStringLiteral("Kitchen") << false;
        QTest::newRow("no kitchen printer") << true << qint64(2) << QString() << false;
        QTest::newRow("no last sale") << false << qint64(1) << QStringLiteral("Kitchen") << false;
    }

    void kotButtonNeedsTicketsSetUp()
    {
        QFETCH(bool, lastSale);
        QFETCH(qint64, copies);
        QFETCH(QString, printer);
        QFETCH(bool, shown);
        usePrinters(true, copies, false);
        globalPrinters().kotPrinterName = printer;
        appData().sale.lastPrintAvailable = lastSale;
        ReceiptActions *receipts = actions();
        // The button exists in every row; only its visibility changes.
        QVERIFY(kotButton());
        QCOMPARE(kotButton()->isVisible(), shown);
        QCOMPARE(kotButton()->toolTip(), QStringLiteral("Print last KOT"));
        // No printer listed: it asks to reconnect, and works the same.
        globalPrinters().printerList.clear();
        receipts->refresh();
        QCOMPARE(kotButton()->toolTip(), QStringLiteral("Reconnect the printer"));
    }

    // The dialog's print sends the tickets only; its Close sends nothing.
    void reprintKotDialog()
    {
        // Per category with one copy, so the print sends one Drinks ticket and one Food ticket.
        usePrinters(true, 1, true);
        ReceiptActions *receipts = actions();
        QTest::mouseClick(kotButton(), Qt::LeftButton);
        // The button sets no flag; the dialog's print does.
        QVERIFY(!receipts->reprintingKot());
        QDialog *dialog = modal("printKotDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("PRINT THE LAST KOT AGAIN?"));
        click(dialog, "closeButton");
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // A wait after closing gives any delayed job time to show, so the empty list proves that
        // Close sends nothing.
        QTest::qWait(400);
        QVERIFY(m_printing.jobs.isEmpty());

        QTest::mouseClick(kotButton(), Qt::LeftButton);
        dialog = modal("printKotDialog");
        QVERIFY(dialog);
        click(dialog, "printButton");
        // The dialog is gone as soon as Print is clicked.
        QVERIFY(!QApplication::activeModalWidget());
        // Held while a category prints: a press does nothing then.
        QVERIFY(receipts->reprintingKot());
        QVERIFY(!kotButton()->isEnabled());
        QTRY_VERIFY(m_busy);
        // While the kitchen flag is held the button is disabled, so this press opens no dialog.
        QTest::mouseClick(kotButton(), Qt::LeftButton);
        QVERIFY(!modal("printKotDialog"));

        // Waits for both tickets and for the kitchen flag to clear.
        QTRY_VERIFY_WITH_TIMEOUT(jobNames(QStringLiteral("Kitchen")).size() == 2 && !receipts->reprintingKot(), 5000);
        QCOMPARE(jobNames(QStringLiteral("Kitchen")), (QStringList{drinksJob, foodJob}));
        // The receipt printer gets nothing from this dialog.
        QVERIFY(jobNames(QStringLiteral("Receipt80")).isEmpty());
        QVERIFY(kotButton()->isEnabled());
        QVERIFY(!m_busy);
    }

    // Settings changed while the dialog was open: nothing to print, the button comes back.
    void reprintKotWhenNoLongerSetUp()
    {
        usePrinters(true, 1, false);
        ReceiptActions *receipts = actions();
        QTest::mouseClick(kotButton(), Qt::LeftButton);
        QDialog *dialog = modal("printKotDialog");
        QVERIFY(dialog);
        // Zero copies set while the dialog is open means nothing is set up by the time Print is
        // clicked.
        appData().business.kotPrintCopies = 0;
        click(dialog, "printButton");
        // The flag is never held and nothing is sent, even after the wait.
        QVERIFY(!receipts->reprintingKot());
        QTest::qWait(400);
        QVERIFY(m_printing.jobs.isEmpty());
    }

    // A screen that does not place the kitchen button gets it beside the reprint button.
    void kotButtonJoinsTheBar()
    {
        usePrinters(true, 1, false);
        // A bar holding the share and reprint buttons and a third button, but no kitchen button.
        auto *bar = new AppBar(false, m_screen.get());
        ReceiptActions *receipts = actions();
        bar->addAction(receipts->shareButton());
        bar->addAction(receipts->reprintButton());
        auto *clear = new QToolButton;
        bar->addAction(clear);
        // refresh places the kitchen button in the bar.
        receipts->refresh();
        QCOMPARE(kotButton()->parentWidget(), bar);
        QHBoxLayout *row = nullptr;
        // The row that holds the third button is searched for among all of the bar's horizontal
        // layouts.
        for (QHBoxLayout *candidate : bar->findChildren<QHBoxLayout *>())
            if (candidate->indexOf(clear) >= 0)
                row = candidate;
        QVERIFY(row);
        // The kitchen button sits right after the reprint button and right before the third
        // button.
        QCOMPARE(row->indexOf(kotButton()), row->indexOf(receipts->reprintButton()) + 1);
        QCOMPARE(row->indexOf(clear), row->indexOf(kotButton()) + 1);
    }

    // The sales screen's bar carries the button with the other document buttons.
    void salesScreenBarHasTheButton()
    {
        usePrinters(true, 1, false);
        // The real sales screen, sized and shown so that its bar is laid out.
        CartScreen screen;
        screen.resize(1024, 740);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *button = screen.findChild<QToolButton *>(QStringLiteral("reprintKotButton"));
        QVERIFY(button);
        QVERIFY(qobject_cast<AppBar *>(button->parentWidget()));
        // The button becomes visible once the screen's actions refresh with the kitchen tickets
        // set up.
        QTRY_VERIFY(button->isVisible());
    }
};

QTEST_MAIN(TestKitchenPrint)
#include "tst_kitchen_print.moc"
