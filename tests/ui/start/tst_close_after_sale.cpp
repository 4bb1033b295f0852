// Closing the application straight after a sale, as a cashier does at the
// end of the day: the sale's receipt copies (two seconds apart) and its
// kitchen ticket (after the last copy) all go out before the application
// ends, although the window closes before the last of them; and a print
// service that never answers, or answers the job's close a byte at a time,
// holds neither the till, the window, the close nor the process.
#include "core/backup/backup_manager.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/printing/receipt_print_rules.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"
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

#include "support/badly_answering_print_service.h"
#include "support/cups_jobs.h"
#include "support/silent_print_service.h"
#include "support/toast_watch.h"
#include "support/ui_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

// Set in the copy of this program that makes the sale: the stand-in's socket
// and the data folder the parent reads the lock of.
constexpr const char *trickleServerVariable = "TINDREL_TEST_TRICKLE_SERVER";
constexpr const char *trickleDataVariable = "TINDREL_TEST_TRICKLE_DATA";
// Room for a busy machine: only a bound for failing, never waited out.
constexpr int trickleMarginMs = 2500;

} // namespace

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
        // One toast says that the service did not answer, naming the receipt and the ticket.
        QTRY_VERIFY_WITH_TIMEOUT(toasts.contains(ReceiptJob::unansweredText(false, true)), limit + 3000);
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

    // A service that answers the job's close one byte every 0.2 s (a real
    // scheduler behind it takes the job). The sale and the close run in a copy
    // of this program, as main() runs them, holding the data folder's lock:
    // the copy checks that the toast comes within one limit and CHECKOUT is
    // free again, and this side that after YES the process is gone within the
    // close's wait and one limit, its lock given back, so that a new start
    // takes it, although the next sale's call was still under way at the
    // close; the jobs left open are cancelled.
    void aCloseAnsweredAByteAtATimeHoldsNeitherTheTillNorTheProcess()
    {
        if (qEnvironmentVariableIsSet(trickleServerVariable))
            return saleAndCloseAgainstATrickle();
        const QByteArray scheduler = qgetenv("CUPS_SERVER");
        if (scheduler.isEmpty() || !scheduler.startsWith('/') || !QFile::exists(QString::fromLocal8Bit(scheduler)))
            QSKIP("no test scheduler (CUPS_SERVER is not set to a running one)");
        BadlyAnsweringPrintService bad(scheduler);
        QVERIFY(bad.isListening());
        bad.fault(IPP_OP_CLOSE_JOB, BadlyAnsweringPrintService::Fault::Trickle, -1);
        QTemporaryDir data;
        QVERIFY(data.isValid());
        const int before = CupsJobs::lastJobId(QStringLiteral("Receipt80"));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(trickleServerVariable), QString::fromLocal8Bit(bad.server()));
        env.insert(QLatin1String(trickleDataVariable), data.path());
        QProcess copy;
        copy.setProcessEnvironment(env);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer sinceYes;
        QByteArray output;
        connect(&copy, &QProcess::readyRead, this, [&] {
            output += copy.readAll();
            if (!sinceYes.isValid() && output.contains("closing\n"))
                sinceYes.start();
        });
        copy.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("aCloseAnsweredAByteAtATimeHoldsNeitherTheTillNorTheProcess")});
        auto stop = qScopeGuard([&copy] {
            if (copy.state() != QProcess::NotRunning) {
                copy.kill();
                copy.waitForFinished();
            }
        });
        QVERIFY(copy.waitForStarted());
        qint64 goneMs = -1;
        connect(&copy, &QProcess::finished, this, [&] {
            output += copy.readAll();
            goneMs = sinceYes.isValid() ? sinceYes.elapsed() : -1;
        });
        // Only a guard: the copy ends on its own.
        QTRY_VERIFY_WITH_TIMEOUT(copy.state() == QProcess::NotRunning, 120000);
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, output.constData());
        QVERIFY2(goneMs >= 0, output.constData());
        QVERIFY2(goneMs < HomeScreen::closeDelayMs + CupsPrintingService::answerTimeoutMs + trickleMarginMs,
                 qPrintable(QStringLiteral("the process ended %1 ms after YES").arg(goneMs)));
        QVERIFY(!bad.received(IPP_OP_CLOSE_JOB).isEmpty());
        QVERIFY(bad.received(IPP_OP_CLOSE_JOB).first().faulted);

        // A new start takes the lock.
        const QString lockFile = data.filePath(QLatin1String(RunningCopyLock::fileName));
        QVERIFY(!QFile::exists(lockFile));
        AppPaths::setDataFolderOverride(data.path());
        auto dataFolder = qScopeGuard([] { AppPaths::setDataFolderOverride(QString()); });
        RunningCopyLock next;
        QCOMPARE(next.take(), RunningCopyLock::Outcome::Taken);
        next.release();

        // The job whose close went unanswered is cancelled.
        for (const CupsJobs::Job &job : CupsJobs::jobsAfter(QStringLiteral("Receipt80"), before))
            QVERIFY2(!job.wouldPrint(), qPrintable(job.title));
    }

private:
    // The copy's side: a sale, whose receipt copy meets the trickle, and the
    // close straight after it, as main() runs the application.
    void saleAndCloseAgainstATrickle()
    {
        AppPaths::setDataFolderOverride(qEnvironmentVariable(trickleDataVariable));
        SharedPreferencesHelper::discardLoaded();
        RunningCopyLock lock;
        QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
        CupsPrintingService cups(qgetenv(trickleServerVariable));
        Seams::current().print.printing = &cups;
        auto service = qScopeGuard([this] { Seams::current().print.printing = &m_printing; });

        QVERIFY(openShop());
        const int limit = CupsPrintingService::answerTimeoutMs;
        // The home screen's listing, answered by the scheduler behind.
        const QString receiptQueue = QStringLiteral("Receipt80");
        QTRY_VERIFY_WITH_TIMEOUT(findPrinterByName(globalPrinters().printerList, receiptQueue) >= 0
                                     && globalPrinters().receiptPrinterName == receiptQueue,
                                 limit + trickleMarginMs);
        const QList<PrinterInfo> &listed = globalPrinters().printerList;
        useKitchen({listed.at(findPrinterByName(listed, receiptQueue)),
                    FakePrintingService::printer(QStringLiteral("Kitchen"))});

        ToastWatch watch(m_window.get());
        QVERIFY(sell());
        const qint64 soldMs = watch.elapsed();
        auto *cart = qobject_cast<CartScreen *>(m_home->currentTab());
        QVERIFY(cart);
        // CHECKOUT is free again once the sale's print jobs have ended: one
        // limit after the receipt is built.
        const qint64 bound = ReceiptPrintRules::buildDelayMs + limit + trickleMarginMs;
        QTRY_VERIFY_WITH_TIMEOUT(PrintJobsUnderWay::count() == 0, bound);
        QVERIFY(!cart->checkoutButton()->property("busy").toBool());
        QVERIFY2(watch.elapsed() - soldMs < bound, qPrintable(QString::number(watch.elapsed() - soldMs)));
        // Its one toast: the document went whole, so the receipt may still
        // print, unless the call's own cancel got there first and the service
        // said the job had ended.
        QCOMPARE(watch.shown().size(), 1);
        QVERIFY2(watch.shown().first().text == ReceiptJob::unansweredText(true, true)
                     || watch.shown().first().text == ReceiptJob::unansweredText(false, true),
                 qPrintable(watch.shown().first().text));
        QVERIFY2(watch.shown().first().shownMs - soldMs < bound,
                 qPrintable(QString::number(watch.shown().first().shownMs)));

        // The next sale meets the trickle too, and the close comes straight
        // after it, while its receipt's call is under way.
        QVERIFY(sell());
        QVERIFY(closeNow());
        std::fputs("closing\n", stdout);
        std::fflush(stdout);
        const int code = runToTheEnd();
        MyApp::endIfPrintingStuck(lock, code);
        QCOMPARE(code, 0);
    }
};

QTEST_MAIN(TestCloseAfterSale)
#include "tst_close_after_sale.moc"
