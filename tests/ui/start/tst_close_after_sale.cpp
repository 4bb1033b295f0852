// Closing the application straight after a sale, as a cashier does at the
// end of the day: the sale's receipt copies (two seconds apart) and its
// kitchen ticket (after the last copy) all go out before the application
// ends, although the window closes before the last of them.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "documents/printing/print_jobs_under_way.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/sales/sale_checkout.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/widgets/confirm_dialog.h"

#include "support/ui_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <memory>

class TestCloseAfterSale : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    UiFixtures::DocumentsFolder m_documents;
    std::unique_ptr<MainWindow> m_window;

    QStringList jobsOn(const QString &printer) const
    {
        QStringList names;
        for (const FakePrintingService::Job &job : m_printing.acceptedJobs()) {
            if (job.printerName == printer)
                names << job.jobName;
        }
        return names;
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
        UiFixtures::store({UiFixtures::product(QStringLiteral("123"), QStringLiteral("Tea"), 10, 0, 5)});
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("41")).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_name"), QStringLiteral("SHOP")).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("printer_name"), QStringLiteral("Receipt80")).ok());
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("printer_index"), 0).ok());
        QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("printer80mm"), true).ok());
        m_printing.printers = {FakePrintingService::printer(QStringLiteral("Receipt80")),
                               FakePrintingService::printer(QStringLiteral("Kitchen"))};
        AppData &data = appData();
        data.business.invoiceNumber = QStringLiteral("41");
        data.business.autoPrint = true;
        data.business.receiptPrintCopies = 3;
        data.business.kotPrintCopies = 1;

        QVERIFY(UiFixtures::showMainWindow(m_window, QSize(1280, 800)));
        auto *home = new HomeScreen;
        MyNavigator::replaceAll(home);
        MyNavigator::finishAnimations();
        GlobalPrinters &printers = globalPrinters();
        QCOMPARE(printers.receiptPrinterName, QStringLiteral("Receipt80"));
        printers.kotPrinterList = m_printing.printers;
        printers.kotPrinterName = QStringLiteral("Kitchen");
        printers.kotPrinterIndex = 1;

        auto *cart = qobject_cast<CartScreen *>(home->currentTab());
        QVERIFY(cart);
        QTest::keyClicks(cart->scanField(), QStringLiteral("123"));
        QTest::keyClick(cart->scanField(), Qt::Key_Return);
        QTRY_COMPARE(appData().sale.cartList.size(), 1);
        QTest::mouseClick(cart->checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PaymentMethodDialog *>(QApplication::activeModalWidget()));
        auto *cash = QApplication::activeModalWidget()->findChild<QAbstractButton *>(QStringLiteral("paymentChip0"));
        QVERIFY(cash);
        QTest::mouseClick(cash, Qt::LeftButton);
        StoreJob::waitForAll();
        // The sale is stored and its receipt is under way.
        QTRY_VERIFY(PrintJobsUnderWay::count() > 0);

        // YES to the close question straight away.
        m_window->close();
        ConfirmDialog *question = nullptr;
        for (ConfirmDialog *dialog : m_window->findChildren<ConfirmDialog *>()) {
            if (dialog->isVisible())
                question = dialog;
        }
        QVERIFY(question);
        QTest::mouseClick(question->yesButton(), Qt::LeftButton);

        // What had gone out when the window closed and the application was to end.
        qsizetype sentAtQuit = -1;
        connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { sentAtQuit = m_printing.jobs.size(); });
        // Only a guard: the close ends the application on its own.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        guard.start(120000);
        const int code = MyApp::run(*qApp);
        guard.stop();

        QCOMPARE(code, 0);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(PrintJobsUnderWay::count(), 0);
        QCOMPARE(jobsOn(QStringLiteral("Receipt80")), QStringList(3, QStringLiteral("Tindrel_Invoice_0000041")));
        QCOMPARE(jobsOn(QStringLiteral("Kitchen")), QStringList{QStringLiteral("Tindrel_Kot_0000041.pdf")});
        QCOMPARE(m_printing.jobs.size(), 4);
        if (sentAtQuit == m_printing.jobs.size())
            QSKIP("The close came after the last print job: a machine too slow to show the wait.");
    }
};

QTEST_MAIN(TestCloseAfterSale)
#include "tst_close_after_sale.moc"
