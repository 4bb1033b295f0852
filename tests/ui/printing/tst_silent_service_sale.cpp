// A sale's receipt and kitchen ticket before a print service that takes each
// connection and never answers, as a stopped one does: the sale asks it once
// (the receipt's listing, or its first copy), one toast names the receipt and
// the ticket, read from the screen for its whole time, and the next sale asks
// again. A failure of another kind before it is not replaced: the silence's
// toast waits for its turn, and comes although the cashier has left the
// screen meanwhile.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/printing/receipt_print_rules.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "documents/printing/cups_printing_service.h"
#include "documents/printing/fake_printing_service.h"
#include "documents/printing/kitchen_ticket_job.h"
#include "documents/printing/print_jobs_under_way.h"
#include "documents/printing/receipt_job.h"
#include "ui/l10n/app_localizations.h"
#include "ui/printing/print_toasts.h"
#include "ui/printing/screen_job_hooks.h"
#include "ui/widgets/toast.h"

#include "support/cups_jobs.h"
#include "support/silent_print_service.h"
#include "support/toast_watch.h"
#include "support/ui_fixtures.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// Drinks and Food: two tickets when they go per category.
const QString silentSale = QStringLiteral(
    R"([{"invoice_no":"0000051","sales_date":"2024-05-01 13:45:10","category":"Drinks","item":"Tea","item_qty":1.0,)"
    R"("price":5.0,"tax_rate":15.0,"tax_inclusive":"true"},)"
    R"({"invoice_no":"0000051","sales_date":"2024-05-01 13:45:10","category":"Food","item":"Rice","item_qty":1.0,)"
    R"("price":9.5,"tax_rate":15.0,"tax_inclusive":"true"}])");

// Long enough that two of them are told from one on a busy machine.
constexpr int silentLimitMs = 2000;

// The program's print service over a server that never answers, in the
// seams while it lives.
struct SilentCups {
    SilentPrintService silent;
    CupsPrintingService cups{silent.server(), silentLimitMs};

    SilentCups() { Seams::current().print.printing = &cups; }
    ~SilentCups() { Seams::current().print.printing = nullptr; }
    SilentCups(const SilentCups &) = delete;
    SilentCups &operator=(const SilentCups &) = delete;
};

} // namespace

class TestSilentServiceSale : public QObject {
    Q_OBJECT

    UiFixtures::DataFolder m_data;
    std::unique_ptr<QWidget> m_screen;

    static void usePrinters(bool listingFailed, bool perCategory, bool receiptPrinterThere = true)
    {
        QList<PrinterInfo> listed = {FakePrintingService::printer(QStringLiteral("Receipt80")),
                                     FakePrintingService::printer(QStringLiteral("Kitchen"))};
        listed[0].isAvailable = receiptPrinterThere;
        GlobalPrinters &printers = globalPrinters();
        printers.printerList = listed;
        printers.kotPrinterList = listed;
        printers.receiptPrinterName = QStringLiteral("Receipt80");
        printers.receiptPrinterIndex = 0;
        printers.is80mmPrinter = true;
        printers.kotPrinterName = QStringLiteral("Kitchen");
        printers.kotPrinterIndex = 1;
        printers.listingFailed = listingFailed;
        appData().business.receiptPrintCopies = 3;
        appData().business.kotPrintCopies = 2;
        appData().business.categorisedKotPrinting = perCategory;
    }

    // One sale's printing, from its start until its jobs have ended and every
    // toast they showed has gone: the toasts, as the screen showed them.
    QList<ToastWatch::Shown> printSale()
    {
        ToastWatch watch(m_screen.get());
        ReceiptJob *job = ReceiptJob::doReceiptPrint(m_screen.get(), ScreenJobHooks::receipt(m_screen.get()), false);
        if (!job)
            return {};
        if (!QTest::qWaitFor([&watch] { return PrintJobsUnderWay::count() == 0 && watch.allGone(); },
                             4 * silentLimitMs + 4 * Toast::lingeringErrorDurationMs + 10000))
            return {};
        return watch.shown();
    }

    // The receipt printer's toast, then the kitchen ticket's silence after
    // it, each for its whole time.
    static void ticketWaitedItsTurn(const QList<ToastWatch::Shown> &shown)
    {
        QVERIFY2(shown.size() == 2, qPrintable(ToastWatch::described(shown)));
        QCOMPARE(shown.at(0).text, ReceiptPrintRules::printerNotConnectedText());
        QCOMPARE(shown.at(1).text, KitchenTicketJob::unansweredText());
        QVERIFY2(shown.at(1).shownMs >= shown.at(0).goneMs, qPrintable(ToastWatch::described(shown)));
        for (const ToastWatch::Shown &toast : shown)
            QVERIFY2(toast.forMs() >= Toast::lingeringErrorDurationMs - 1, qPrintable(ToastWatch::described(shown)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        Seams::current().print.receiptPdf = [](const QList<ReceiptPrintModel> &, ReceiptJob::Kind) {
            return Result<QByteArray>(CupsJobs::standInPdf(QStringLiteral("0000051")));
        };
    }

    void cleanupTestCase() { UiFixtures::resetSeams(); }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("last_print"), silentSale).ok());
        m_screen = std::make_unique<QWidget>();
        m_screen->resize(800, 600);
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
        Toast::dismiss();
    }

    void cleanup()
    {
        PrintToasts::clear();
        m_screen.reset();
        Toast::dismiss();
        m_data.close();
    }

    void aSaleMeetsASilentServiceOnce_data()
    {
        QTest::addColumn<bool>("listingFailed");
        QTest::addColumn<bool>("perCategory");
        QTest::newRow("the receipt lists the printers") << true << false;
        QTest::newRow("the receipt's first copy") << false << false;
        QTest::newRow("tickets per category") << false << true;
    }

    void aSaleMeetsASilentServiceOnce()
    {
        QFETCH(bool, listingFailed);
        QFETCH(bool, perCategory);
        SilentCups service;
        SilentPrintService &silent = service.silent;
        QVERIFY(silent.isListening());
        usePrinters(listingFailed, perCategory);

        // The sale's, and then the next sale's, which asks again.
        for (const char *sale : {"the sale", "the next sale"}) {
            const qsizetype asked = silent.take();
            const QList<ToastWatch::Shown> shown = printSale();
            QCOMPARE(PrintJobsUnderWay::count(), 0);
            QVERIFY2(shown.size() == 1,
                     qPrintable(QLatin1String(sale) + QStringLiteral(": ") + ToastWatch::described(shown)));
            // Nothing of either was sent whole: neither can print.
            QCOMPARE(shown.at(0).text, ReceiptJob::unansweredText(false, true));
            // Read for its whole time, never replaced.
            QVERIFY2(shown.at(0).forMs() >= Toast::lingeringErrorDurationMs - 1,
                     qPrintable(ToastWatch::described(shown)));
            // One limit after the receipt is built, with room for a busy
            // machine, yet short of a second limit.
            const qint64 bound = ReceiptPrintRules::buildDelayMs + silentLimitMs + silentLimitMs * 3 / 4;
            QVERIFY2(shown.at(0).shownMs < bound,
                     qPrintable(QLatin1String(sale) + QStringLiteral(": ") + ToastWatch::described(shown)));
            QVERIFY2(
                silent.take() - asked == 1,
                qPrintable(QStringLiteral("%1: %2 connections").arg(QLatin1String(sale)).arg(silent.take() - asked)));
        }
    }

    // The receipt printer is listed as not connected (its toast at once), and
    // the kitchen ticket meets the silence one limit later, while that toast
    // still shows: the ticket's waits, and each is read for its whole time.
    void aFailureOfAnotherKindIsNotReplaced()
    {
        SilentCups service;
        QVERIFY(service.silent.isListening());
        usePrinters(false, false, false);

        const QList<ToastWatch::Shown> shown = printSale();
        ticketWaitedItsTurn(shown);
    }

    // The same, on a Sale screen in a window of two screens: while the first
    // toast shows, before the silence, the cashier opens the other screen (the
    // sold-items list, for a return). The ticket's toast still comes, over the
    // window, after the first, for its whole time.
    void aWaitingToastReachesTheCashierOnAnotherScreen()
    {
        SilentCups service;
        QVERIFY(service.silent.isListening());
        usePrinters(false, false, false);
        QWidget window;
        window.resize(800, 600);
        auto *stack = new QStackedWidget(&window);
        stack->resize(window.size());
        auto *sale = new QWidget;
        auto *other = new QWidget;
        stack->addWidget(sale);
        stack->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ToastWatch watch(&window);
        QVERIFY(ReceiptJob::doReceiptPrint(sale, ScreenJobHooks::receipt(sale), false));
        QTRY_COMPARE(watch.shown().size(), 1);
        stack->setCurrentWidget(other);

        QVERIFY(QTest::qWaitFor([&watch] { return PrintJobsUnderWay::count() == 0 && watch.allGone(); },
                                2 * silentLimitMs + 3 * Toast::lingeringErrorDurationMs + 10000));
        const QList<ToastWatch::Shown> &shown = watch.shown();
        ticketWaitedItsTurn(shown);
    }
};

QTEST_MAIN(TestSilentServiceSale)
#include "tst_silent_service_sale.moc"
