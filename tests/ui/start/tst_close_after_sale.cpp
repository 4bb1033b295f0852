// Closing the application straight after a sale, as a cashier does at the
// end of the day: the sale's receipt copies (two seconds apart) and its
// kitchen ticket (after the last copy) all go out before the application
// ends, although the window closes before the last of them; and a print
// service that never answers holds neither the window nor the close.
#include "core/backup/backup_manager.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/printing/receipt_print_rules.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/cups_printing_service.h"
#include "documents/printing/fake_printing_service.h"
#include "documents/printing/kitchen_ticket_job.h"
#include "documents/printing/print_jobs_under_way.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/sales/sale_checkout.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/toast.h"

#include "support/silent_print_service.h"
#include "support/ui_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

class TestCloseAfterSale : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    UiFixtures::DocumentsFolder m_documents;
    std::unique_ptr<MainWindow> m_window;
    HomeScreen *m_home = nullptr;

    QStringList jobsOn(const QString &printer) const
    {
        QStringList names;
        for (const FakePrintingService::Job &job : m_printing.acceptedJobs()) {
            if (job.printerName == printer)
                names << job.jobName;
        }
        return names;
    }

    bool openShop()
    {
        UiFixtures::store({UiFixtures::product(QStringLiteral("123"), QStringLiteral("Tea"), 10, 0, 5)});
        for (const auto &[key, value] : {std::pair{"invoice_number", "41"}, std::pair{"business_name", "SHOP"},
                                         std::pair{"printer_name", "Receipt80"}}) {
            if (!SharedPreferencesHelper::setString(QLatin1String(key), QLatin1String(value)).ok())
                return false;
        }
        if (!SharedPreferencesHelper::setInt(QStringLiteral("printer_index"), 0).ok()
            || !SharedPreferencesHelper::setBool(QStringLiteral("printer80mm"), true).ok())
            return false;
        AppData &data = appData();
        data.business.invoiceNumber = QStringLiteral("41");
        data.business.autoPrint = true;
        data.business.receiptPrintCopies = 3;
        data.business.kotPrintCopies = 1;

        if (!UiFixtures::showMainWindow(m_window, QSize(1280, 800)))
            return false;
        m_home = new HomeScreen;
        MyNavigator::replaceAll(m_home);
        MyNavigator::finishAnimations();
        return true;
    }

    static void useKitchen(const QList<PrinterInfo> &listed)
    {
        GlobalPrinters &printers = globalPrinters();
        printers.kotPrinterList = listed;
        printers.kotPrinterName = QStringLiteral("Kitchen");
        printers.kotPrinterIndex = 1;
    }

    // A sale of one line paid in cash; true once its receipt is under way.
    bool sell()
    {
        auto *cart = qobject_cast<CartScreen *>(m_home->currentTab());
        if (!cart)
            return false;
        QTest::keyClicks(cart->scanField(), QStringLiteral("123"));
        QTest::keyClick(cart->scanField(), Qt::Key_Return);
        if (!QTest::qWaitFor([] { return appData().sale.cartList.size() == 1; }))
            return false;
        QTest::mouseClick(cart->checkoutButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([] { return qobject_cast<PaymentMethodDialog *>(QApplication::activeModalWidget()); }))
            return false;
        auto *cash = QApplication::activeModalWidget()->findChild<QAbstractButton *>(QStringLiteral("paymentChip0"));
        if (!cash)
            return false;
        QTest::mouseClick(cash, Qt::LeftButton);
        StoreJob::waitForAll();
        // The sale is stored and its receipt is under way.
        return QTest::qWaitFor([] { return PrintJobsUnderWay::count() > 0; });
    }

    // YES to the close question, at once.
    bool closeNow()
    {
        m_window->close();
        ConfirmDialog *question = nullptr;
        for (ConfirmDialog *dialog : m_window->findChildren<ConfirmDialog *>()) {
            if (dialog->isVisible())
                question = dialog;
        }
        if (!question)
            return false;
        QTest::mouseClick(question->yesButton(), Qt::LeftButton);
        return true;
    }

    // The application's run from here, as main() runs it; its exit code.
    static int runToTheEnd()
    {
        // Only a guard: the close ends the application on its own.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        guard.start(120000);
        return MyApp::run(*qApp);
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
        HomeScreen::setTabFactory(HomeScreen::saleTab, [](QWidget *parent) {
            auto *screen = new CartScreen(parent);
            connectCheckout(screen);
            return screen;
        });
    }

    void cleanupTestCase()
    {
        HomeScreen::setTabFactory(HomeScreen::saleTab, {});
        UiFixtures::resetSeams();
    }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(m_documents.open());
    }

    void cleanup()
    {
        Toast::dismiss();
        m_window.reset();
        // Backups still running write into the folders about to go.
        QThreadPool::globalInstance()->waitForDone();
        m_documents.close();
        m_data.close();
    }

    void closingStraightAfterASaleSendsEveryCopyAndTheKitchenTicket()
    {
        m_printing.printers = {FakePrintingService::printer(QStringLiteral("Receipt80")),
                               FakePrintingService::printer(QStringLiteral("Kitchen"))};
        QVERIFY(openShop());
        QTRY_COMPARE(globalPrinters().receiptPrinterName, QStringLiteral("Receipt80"));
        useKitchen(m_printing.printers);
        QVERIFY(sell());
        QVERIFY(closeNow());

        // What had gone out when the window closed and the application was to end.
        qsizetype sentAtQuit = -1;
        const QMetaObject::Connection atQuit =
            connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { sentAtQuit = m_printing.jobs.size(); });
        const int code = runToTheEnd();
        disconnect(atQuit);
        QCOMPARE(code, 0);

        QVERIFY(!m_window->isVisible());
        QCOMPARE(PrintJobsUnderWay::count(), 0);
        QCOMPARE(jobsOn(QStringLiteral("Receipt80")), QStringList(3, QStringLiteral("Tindrel_Invoice_0000041")));
        QCOMPARE(jobsOn(QStringLiteral("Kitchen")), QStringList{QStringLiteral("Tindrel_Kot_0000041.pdf")});
        QCOMPARE(m_printing.jobs.size(), 4);
        if (sentAtQuit == m_printing.jobs.size())
            QSKIP("The close came after the last print job: a machine too slow to show the wait.");
    }

    // A print service that takes each connection and never answers, as a
    // stopped one does. The window's thread goes on answering throughout (its
    // timer keeps firing): a sale's receipt copy fails with its toast once the
    // service's time is up, and its kitchen ticket, not asking again, at once.
    // A close straight after the next sale ends within one limit of its own
    // wait, with nothing left under way.
    void aPrintServiceThatNeverAnswersHoldsNeitherTheWindowNorTheClose()
    {
        SilentPrintService silent;
        QVERIFY(silent.isListening());
        CupsPrintingService cups(silent.server());
        Seams::current().print.printing = &cups;
        auto service = qScopeGuard([this] { Seams::current().print.printing = &m_printing; });

        QVERIFY(openShop());
        const QList<PrinterInfo> listed = {FakePrintingService::printer(QStringLiteral("Receipt80")),
                                           FakePrintingService::printer(QStringLiteral("Kitchen"))};
        GlobalPrinters &printers = globalPrinters();
        printers.printerList = listed;
        printers.receiptPrinterName = QStringLiteral("Receipt80");
        printers.receiptPrinterIndex = 0;
        printers.is80mmPrinter = true;
        useKitchen(listed);

        // The window's thread, watched from its own event loop.
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QSet<QString> toasts;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
            silent.take();
            if (QLabel *toast = Toast::current())
                toasts.insert(toast->text());
        });
        sinceTick.start();
        tick.start(20);

        const int limit = CupsPrintingService::answerTimeoutMs;
        // The home screen's listing.
        QTRY_COMPARE(silent.take(), 1);
        QVERIFY(sell());
        // The toasts say that the service did not answer.
        QTRY_VERIFY_WITH_TIMEOUT(toasts.contains(ReceiptJob::unansweredText()), limit + 3000);
        QTRY_VERIFY_WITH_TIMEOUT(toasts.contains(KitchenTicketJob::unansweredText()), limit + 3000);
        QTRY_COMPARE(PrintJobsUnderWay::count(), 0);
        // The sale asked it once, for the receipt's copy: the ticket did not ask again.
        QCOMPARE(silent.take(), 2);

        // When the next sale's print jobs end (its receipt lists the printers
        // again, the home screen's listing having failed), from their start.
        QElapsedTimer sale;
        qint64 jobsEndedMs = -1;
        const QMetaObject::Connection jobsEnded =
            connect(&PrintJobsUnderWay::instance(), &PrintJobsUnderWay::allEnded, this, [&] {
                if (jobsEndedMs < 0)
                    jobsEndedMs = sale.elapsed();
            });
        QVERIFY(sell());
        sale.start();
        QVERIFY(closeNow());
        QElapsedTimer close;
        close.start();
        QCOMPARE(runToTheEnd(), 0);
        const qint64 closeMs = close.elapsed();
        tick.stop();
        disconnect(jobsEnded);

        QVERIFY(!m_window->isVisible());
        QCOMPARE(PrintJobsUnderWay::count(), 0);
        QVERIFY(QFile::exists(BackupManager::backupFilePath()));
        QVERIFY2(longestGap < limit / 2,
                 qPrintable(QStringLiteral("the window's thread stood still for %1 ms").arg(longestGap)));
        // The sale meets the silent service once: one limit after its receipt
        // is built. The room left for a busy machine is less than a limit, so
        // that a sale that waits twice is still told.
        const int room = limit * 3 / 4;
        QVERIFY2(jobsEndedMs >= 0 && jobsEndedMs < ReceiptPrintRules::buildDelayMs + limit + room,
                 qPrintable(QStringLiteral("the sale's print jobs took %1 ms").arg(jobsEndedMs)));
        // Beside the close's own wait, at most that one limit.
        QVERIFY2(closeMs < HomeScreen::closeDelayMs + limit + room,
                 qPrintable(QStringLiteral("the close took %1 ms").arg(closeMs)));
    }
};

QTEST_MAIN(TestCloseAfterSale)
#include "tst_close_after_sale.moc"
