/*
 * UI tests of the purchase report, driven through the home screen the way a user would. One test
 * buys MILK and BREAD on the purchase screen, opens the report from the More tab, checks today's
 * lines and totals, then returns the BREAD line from the report. The other test stores an old
 * purchase and clears it while a blocking job holds the store's thread. Before each test, init
 * opens a data folder and the main window and calls loadShop to seed products and one supplier.
 * Each test calls showHome to install the tab and page factories and build the home screen, and
 * cleanup closes everything again.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "ui/l10n/app_localizations.h"
#include "ui/purchase/purchase_checkout_dialog.h"
#include "ui/purchase/purchase_report.h"
#include "ui/purchase/purchase_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/start/more_screen.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/period_chips.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/totals_strip.h"

#include "support/record_list_fixtures.h"
#include "support/ui_fixtures.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

using RecordListFixtures::answer;
using RecordListFixtures::storedStock;
using RecordListFixtures::tapRowHeader;
using UiFixtures::modal;

// Parses the text stored under key into purchase lines; value() assumes the stored text parses.
QList<PurchaseModel> storedLines(const char *key)
{
    return PurchaseModel::listFromText(RecordListFixtures::stored(key)).value();
}

// Seeds two products and one supplier, both stored and in the in-memory lists; the filtered lists
// equal the full ones, so searches see everything.
void loadShop()
{
    const QList<ProductsModel> records{UiFixtures::product(QStringLiteral("123"), QStringLiteral("MILK 1L"), 5, 10, 20),
                                       UiFixtures::product(QStringLiteral("456"), QStringLiteral("BREAD"), 10, 4, 8)};
    UiFixtures::store(records);
    AppData &data = appData();
    data.catalogue.products = toProductRefs(records);
    data.catalogue.filteredProducts = data.catalogue.products;
    SupplierListModel s;
    // The contact number begins with 0551, which is what recordPurchase types to find this
    // supplier.
    s.supplierId = QStringLiteral("0000000000000001");
    s.name = QStringLiteral("Ali Traders");
    s.contactNo = QStringLiteral("0551234");
    s.taxNo = QStringLiteral("300111");
    data.lists.suppliers = {s};
    data.lists.filteredSuppliers = data.lists.suppliers;
}

} // namespace

class TestPurchaseReport : public QObject {
    Q_OBJECT

    UiFixtures::DataFolder m_data;
    // Created by showMainWindow in init and released by closeEverything in cleanup.
    std::unique_ptr<MainWindow> m_window;

    // Records a purchase of one MILK and two BREAD, paid cash, dated today.
    void recordPurchase(HomeScreen *home)
    {
        home->tabBar()->selectTab(HomeScreen::purchaseTab);
        auto *screen = qobject_cast<PurchaseScreen *>(home->currentTab());
        QVERIFY(screen);
        SuggestionField *supplier = screen->supplierField();
        // Typing "0551" matches the supplier by contact number, and the first suggestion is
        // chosen.
        QTest::mouseClick(supplier, Qt::LeftButton);
        // The tap empties the field once the event is over; a user types after that.
        QCoreApplication::processEvents();
        QTest::keyClicks(supplier, QStringLiteral("0551"));
        QVERIFY(UiFixtures::suggestionsOnScreen(supplier));
        supplier->chooseSuggestion(0);
        // The date field opens a modal picker; pressing its okButton accepts the date it shows, so
        // the purchase is dated today.
        QTest::mouseClick(screen->dateField(), Qt::LeftButton);
        QTRY_VERIFY(QApplication::activeModalWidget());
        QWidget *picker = QApplication::activeModalWidget();
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(UiFixtures::keyboardInAWindow());
        QTest::keyClicks(screen->invoiceField(), QStringLiteral("77"));
        // One MILK scan and two BREAD scans make two lines, with BREAD at quantity 2. Each scan
        // waits until the running quantity rises, so the next scan never overlaps the last.
        for (const char *code : {"123", "456", "456"}) {
            const double before = appData().purchase.globalPurchaseQuantity;
            QTest::keyClicks(screen->scanField(), QString::fromLatin1(code));
            QTest::keyClick(screen->scanField(), Qt::Key_Return);
            QTRY_VERIFY(appData().purchase.globalPurchaseQuantity > before);
        }
        QTest::mouseClick(screen->addPurchaseButton(), Qt::LeftButton);
        QTRY_VERIFY(modal<PurchaseCheckoutDialog>());
        QTest::mouseClick(modal<PurchaseCheckoutDialog>()->cashButton(), Qt::LeftButton);
        QTRY_VERIFY(!modal<PurchaseCheckoutDialog>());
        // Two stored lines, MILK and BREAD; waiting for every store job means stock reads
        // afterwards see the purchase.
        QTRY_COMPARE(storedLines("purchase").size(), 2);
        StoreJob::waitForAll();
    }

    HomeScreen *showHome()
    {
        // The factories are set before the home screen is built, so its purchase tab, More tab and
        // the More screen's purchase page are these screens.
        HomeScreen::setTabFactory(HomeScreen::purchaseTab, [](QWidget *parent) { return new PurchaseScreen(parent); });
        HomeScreen::setTabFactory(HomeScreen::moreTab, [](QWidget *parent) { return new MoreScreen(parent); });
        MoreScreen::setPageFactory(MoreScreen::purchasePage,
                                   [](QWidget *parent) { return new PurchaseReport({}, parent); });
        auto *home = new HomeScreen;
        // The home screen becomes the navigator's only page; finishing the animations makes it
        // current at once.
        MyNavigator::replaceAll(home);
        MyNavigator::finishAnimations();
        return home;
    }

private Q_SLOTS:
    void init()
    {
        // English strings are loaded so that texts such as CLEAR and RETURN compare as written.
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
        loadShop();
    }

    void cleanup() { RecordListFixtures::closeEverything(m_window, m_data); }

    void aRecordedPurchaseIsFoundInTheReportAndReturned()
    {
        HomeScreen *home = showHome();
        recordPurchase(home);
        // BREAD stock after buying two; the return below brings it back to 10.
        QCOMPARE(storedStock(QStringLiteral("456")), 12.0);

        home->tabBar()->selectTab(HomeScreen::moreTab);
        QTest::mouseClick(qobject_cast<MoreScreen *>(home->currentTab())->itemButton(MoreScreen::purchasePage),
                          Qt::LeftButton);
        MyNavigator::finishAnimations();
        // After the More screen's purchase button and the finished animations, the report is the
        // navigator's current page.
        auto *report = qobject_cast<PurchaseReport *>(MyNavigator::current());
        QVERIFY(report);
        // For a second the spinner stands where the table goes.
        QVERIFY(report->isBusy());
        QCOMPARE(report->findChild<QWidget *>(QStringLiteral("spinnerPage"))->isVisible(), true);
        QTRY_VERIFY_WITH_TIMEOUT(!report->isBusy(), 5000);
        QVERIFY(report->table()->isVisible());
        // Today's chip: both lines of the purchase, totalled.
        QCOMPARE(report->searchField()->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(report->table()->model()->rowCount(), 2);
        QCOMPARE(report->totalsStrip()->value(0)->text(), QStringLiteral("2"));
        // 1 x 11.50 + 2 x 4.60, all cash.
        QCOMPARE(report->totalsStrip()->value(1)->text(), QStringLiteral("20.70"));
        QCOMPARE(report->totalsStrip()->value(3)->text(), QStringLiteral("20.70"));
        QCOMPARE(report->actionButton()->text(), QStringLiteral("CLEAR"));
        QVERIFY(!report->actionButton()->isEnabled());

        // The invoice cell opens the purchase; a row header picks BREAD, and
        // RETURN sends it back.
        report->tapInvoiceCell(0);
        QCOMPARE(report->searchField()->text(), QStringLiteral("0000000077"));
        // The row order is not assumed, so the BREAD row is found by its barcode.
        int bread = -1;
        for (int row = 0; row < 2; ++row) {
            if (report->history().shownLine(row).barcode == QLatin1String("456"))
                bread = row;
        }
        QVERIFY(bread >= 0);
        tapRowHeader(report->table(), bread);
        QVERIFY(report->history().isRowSelected(bread));
        QCOMPARE(report->actionButton()->text(), QStringLiteral("RETURN"));
        QTest::mouseClick(report->actionButton(), Qt::LeftButton);
        // Confirms the return prompt.
        answer(true);
        // The purchase store keeps only the MILK line, and the BREAD line moves to the return
        // store.
        QCOMPARE(storedLines("purchase").size(), 1);
        QCOMPARE(storedLines("purchase_return").size(), 1);
        QCOMPARE(storedStock(QStringLiteral("456")), 10.0);
        // The period comes back, the strip totals every remaining purchase.
        QCOMPARE(report->searchField()->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(report->table()->model()->rowCount(), 1);
        // Only the MILK line is left, so the totals drop to its 11.50.
        QCOMPARE(report->totalsStrip()->value(3)->text(), QStringLiteral("11.50"));
        QCOMPARE(report->actionButton()->text(), QStringLiteral("CLEAR"));
    }

    // CLEAR is written off the window's thread: the action stays off until it
    // is stored, and the lines go only then.
    void clearingKeepsTheActionOffUntilStored()
    {
        // The line is dated long ago, so today's default period hides it and only the wider
        // periodChip6 shows it.
        PurchaseModel line;
        line.purchaseId = QStringLiteral("P1");
        line.invoiceNo = QStringLiteral("0000000001");
        line.purchaseDate = QStringLiteral("2020-01-01");
        line.itemQty = 1;
        // Stored before the report opens, so the report's first load reads it.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText({line})).ok());
        HomeScreen *home = showHome();
        home->tabBar()->selectTab(HomeScreen::moreTab);
        QTest::mouseClick(qobject_cast<MoreScreen *>(home->currentTab())->itemButton(MoreScreen::purchasePage),
                          Qt::LeftButton);
        MyNavigator::finishAnimations();
        auto *report = qobject_cast<PurchaseReport *>(MyNavigator::current());
        QVERIFY(report);
        QTRY_VERIFY_WITH_TIMEOUT(!report->isBusy(), 5000);
        QTest::mouseClick(report->periodChips()->findChild<QPushButton *>(QStringLiteral("periodChip6")),
                          Qt::LeftButton);
        QCOMPARE(report->table()->model()->rowCount(), 1);
        QVERIFY(report->actionButton()->isEnabled());

        // A job started first holds the store's thread: the clearing waits behind it.
        QSemaphore gate;
        // This job blocks the store's thread on the gate, so the clearing queued after it cannot
        // run until the gate is released.
        StoreJob::start([&gate] { gate.acquire(); }, [] {});
        // At scope exit, even after a failed check, the gate is released and all jobs are awaited,
        // so no worker stays blocked past the test.
        const auto releaseGate = qScopeGuard([&gate] {
            gate.release();
            StoreJob::waitForAll();
        });
        // actionEnded fires once the clearing has been stored.
        QSignalSpy ended(report, &PurchaseReport::actionEnded);
        QTest::mouseClick(report->actionButton(), Qt::LeftButton);
        QTRY_VERIFY(modal<ConfirmDialog>());
        QTest::mouseClick(modal<ConfirmDialog>()->yesButton(), Qt::LeftButton);
        QTRY_VERIFY(modal<PasswordPrompt>());
        // No users stored: the empty entry is the admin's.
        QTest::keyClick(modal<PasswordPrompt>()->field(), Qt::Key_Return);
        QTRY_VERIFY(!modal<PasswordPrompt>());

        // While the clearing waits behind the gate, the button is off: a second click opens no
        // confirm dialog, and the table and the store still hold the line.
        QVERIFY(!report->actionButton()->isEnabled());
        QTest::mouseClick(report->actionButton(), Qt::LeftButton);
        QVERIFY(!modal<ConfirmDialog>());
        QCOMPARE(ended.count(), 0);
        QCOMPARE(report->table()->model()->rowCount(), 1);
        QCOMPARE(storedLines("purchase").size(), 1);

        // Letting the gate go runs the queued clearing, after which the signal fires, the stored
        // text is empty and the table has no rows.
        gate.release();
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 10000);
        QCOMPARE(RecordListFixtures::stored("purchase"), QString());
        QCOMPARE(report->table()->model()->rowCount(), 0);
        QVERIFY(!report->actionButton()->isEnabled());
    }
};

// Generates main, which creates the application and runs every private slot as a test.
QTEST_MAIN(TestPurchaseReport)
#include "tst_purchase_report.moc"
