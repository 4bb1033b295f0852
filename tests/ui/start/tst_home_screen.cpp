/*
 * Drives a real MainWindow through QTest to check the home screen. It covers how startup loads
 * stored preferences into the shared appData() and globalPrinters() state, tab switching through
 * the tab bar with swappable tab factories, keyboard focus and barcode scans, the close question
 * with its closing backup, and the settings dashboard and its translated texts. Before each test,
 * init() gives fresh temporary data and documents folders, resets the global state and opens a new
 * window. Afterwards, cleanup() destroys the window, waits for background backups and restores the
 * factories that initTestCase() captured once. The fake printing service is placed in the seams
 * once, so m_printing serves and counts every printer listing the screens ask for.
 */
#include "core/backup/backup_manager.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/purchase/purchase_screen.h"
#include "ui/sales/cart_screen.h"
#include "ui/settings/about_screen.h"
#include "ui/settings/business_settings.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/start/home_tab_item.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <memory>

namespace {

// Builds the fake service's printer entries in the given order. A test can set the listing the
// screen will receive and compare the result against a list built the same way.
QList<PrinterInfo> printersNamed(const QStringList &names)
{
    QList<PrinterInfo> printers;
    for (const QString &name : names)
        printers.append(FakePrintingService::printer(name));
    return printers;
}

// Collects only the visible confirm dialogs under the window and leaves out hidden ones. A count
// of one means exactly one question is on screen.
QList<ConfirmDialog *> openDialogs(QWidget *window)
{
    QList<ConfirmDialog *> shown;
    for (ConfirmDialog *dialog : window->findChildren<ConfirmDialog *>()) {
        if (dialog->isVisible())
            shown.append(dialog);
    }
    return shown;
}

// Tab bodies that count how often they were made.
int g_made[HomeScreen::tabCount] = {};
// Where each tab's body was last made.
QPointer<QWidget> g_madeIn[HomeScreen::tabCount];

// Returns a tab factory that records, per tab index, how many bodies it made and which parent each
// got. It names each body testTab<index> so a test can tell which factory built the current tab.
// init() resets the counters. The parent pointers are guarded and go null once that parent is
// deleted.
HomeScreen::TabFactory countingFactory(int index)
{
    return [index](QWidget *parent) {
        ++g_made[index];
        g_madeIn[index] = parent;
        auto *body = new QLabel(QStringLiteral("tab %1").arg(index), parent);
        body->setObjectName(QStringLiteral("testTab%1").arg(index));
        return body;
    };
}

} // namespace

// QTest runs the private slots as test cases in declaration order, each framed by init() and
// cleanup(). The private members hold what those two share.
class TestHomeScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void startPreparesTheSharedState();
    void failedPrinterListingKeepsTheListButTheSavedPrinterIsKnown();
    void switchingTabsRecreatesBodies();
    void otherScreensSwitchTabsThroughTheBar();
    void theTabsTakeTheKeysAndTheScanFieldTakesTheKeyboardAfterAChange();
    void noKeepsTheWindow();
    void yesClosesTheWindowAfterTheBackup();
    void failedClosingBackupClosesAtOnce();
    void removedHomeScreenStopsListening();
    void dashboardShowsOnlyPagesThatExist();
    void dashboardPushesItsPages();
    void dashboardCellsKeepTheirRatio();
    void textsFollowTheLanguage_data();
    void textsFollowTheLanguage();

private:
    HomeScreen *showHome();
    QWidget *tabItem(const char *name);

    // The fake service serves the whole run, while its printers, failListing and listings fields
    // are reset before each test.
    FakePrintingService m_printing;
    // AppPaths points at these temporary folders during a test. cleanup() deletes them only after
    // the override is cleared and background work has finished.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_documents;
    // The window the navigator shows screens in is reset before the folders go, so no screen
    // outlives them.
    std::unique_ptr<MainWindow> m_window;
    // These are the factories as they stood at start, kept so cleanup() can undo any replacement a
    // test made.
    HomeScreen::TabFactory m_settingsFactory;
    SettingsScreen::PageFactory m_pageFactories[SettingsScreen::pageCount];
};

void TestHomeScreen::initTestCase()
{
    PasswordHelper::useMinimumCostLimits();
    // From here on, every printing call made through the seams goes to m_printing.
    Seams::current().print.printing = &m_printing;
    // Only the settings tab's factory is kept. cleanup() restores it and clears every other tab's
    // factory.
    m_settingsFactory = HomeScreen::tabFactory(HomeScreen::settingsTab);
    for (int i = 0; i < SettingsScreen::pageCount; ++i)
        m_pageFactories[i] = SettingsScreen::pageFactory(i);
}

void TestHomeScreen::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_documents = std::make_unique<QTemporaryDir>();
    QVERIFY(m_data->isValid() && m_documents->isValid());
    // The folders are redirected before the loaded preferences are discarded, so the next load
    // reads an empty store in the new data folder.
    AppPaths::setDataFolderOverride(m_data->path());
    AppPaths::setDocumentsFolderOverride(m_documents->path());
    SharedPreferencesHelper::discardLoaded();
    // Resetting the globals means this test's startup sees no value left by an earlier test.
    appData().resetToDefaults();
    globalPrinters().resetToDefaults();
    m_printing.printers = {};
    m_printing.failListing = false;
    m_printing.listings = 0;
    // The per-tab build counters go back to zero. g_madeIn is not reset and is only read after a
    // factory has run in the same test.
    std::fill(std::begin(g_made), std::end(g_made), 0);
    // Every test starts in English, because textsFollowTheLanguage switches the language.
    AppLocalizations::load(QStringLiteral("en"));

    // Waiting for exposure makes clicks and focus checks act on a mapped window.
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestHomeScreen::cleanup()
{
    // The toast and the window go first, so no screen still uses the folders or factories reset
    // below.
    Toast::dismiss();
    m_window.reset();
    // Backups still running write into the folders about to go.
    QThreadPool::globalInstance()->waitForDone();
    for (int i = 0; i < HomeScreen::tabCount; ++i)
        HomeScreen::setTabFactory(i, i == HomeScreen::settingsTab ? m_settingsFactory : HomeScreen::TabFactory());
    for (int i = 0; i < SettingsScreen::pageCount; ++i)
        SettingsScreen::setPageFactory(i, m_pageFactories[i]);
    // Back to English, and loaded preferences are dropped before the overrides are cleared, so
    // nothing read later points into the folders being removed.
    AppLocalizations::load(QStringLiteral("en"));
    SharedPreferencesHelper::discardLoaded();
    AppPaths::setDataFolderOverride(QString());
    AppPaths::setDocumentsFolderOverride(QString());
    m_data.reset();
    m_documents.reset();
}

// Creates a home screen and makes it the navigator's only screen. Tests then inspect it through
// the returned pointer.
HomeScreen *TestHomeScreen::showHome()
{
    auto *home = new HomeScreen;
    MyNavigator::replaceAll(home);
    return home;
}

// Finds a tab item by object name anywhere under the window, and gives null when no widget has
// that name.
QWidget *TestHomeScreen::tabItem(const char *name)
{
    return m_window->findChild<QWidget *>(QString::fromLatin1(name));
}

void TestHomeScreen::startPreparesTheSharedState()
{
    // Stored values the start path must read: the prices flag, an unsorted customer list, and a
    // receipt printer saved both as index 0 and as the lower-case name "counter".
    QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("tax_inclusive_price"), false));
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"),
                                               QStringLiteral(R"([{"name":"b"},{"name":"A"}])")));
    QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("printer_index"), 0));
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("printer_name"), QStringLiteral("counter")));
    QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("printer80mm"), true));
    appData().business.countryCode = QStringLiteral("966");
    // The service lists Office, then Counter. The saved name matches position 1 even though the
    // saved index is 0 and the case differs, so the index expected below is 1.
    m_printing.printers = printersNamed({QStringLiteral("Office"), QStringLiteral("Counter")});
    // No backup exists yet, so the file found at the end was written by this start.
    QVERIFY(!QFile::exists(BackupManager::backupFilePath()));

    HomeScreen *home = showHome();

    // While a home screen listens, the window refuses a plain close.
    QVERIFY(m_window->preventClose());
    QVERIFY(appData().business.taxInclusivePrice);
    // The country code 966 set above is expected to give the currency SAR.
    QCOMPARE(appData().business.currency, QStringLiteral("SAR"));
    QCOMPARE(appData().lists.customers.size(), 2);
    // Customers come back ordered with "A" ahead of "b", and the filtered list starts out as the
    // full list.
    QCOMPARE(appData().lists.customers.first().name, QStringLiteral("A"));
    QCOMPARE(appData().lists.filteredCustomers, appData().lists.customers);
    // The printers come back from the service once the screen stands.
    QTRY_COMPARE(globalPrinters().printerList, m_printing.printers);
    QCOMPARE(globalPrinters().receiptPrinterIndex, 1);
    QVERIFY(globalPrinters().is80mmPrinter);
    // The shared bottomBarKey points at this screen's tab bar, which is how other screens reach
    // the bar.
    QCOMPARE(appData().bottomBarKey.data(), home->tabBar());

    // The Sale tab shows first, in its selected colours from the start.
    QCOMPARE(home->selectedIndex(), HomeScreen::saleTab);
    QCOMPARE(home->tabBar()->selectedIndex(), HomeScreen::saleTab);
    // selection() runs from 0.0 to 1.0, and the Sale item already sits at 1.0 without waiting for
    // an animation.
    QCOMPARE(home->tabBar()->item(HomeScreen::saleTab)->selection(), 1.0);
    QCOMPARE(home->tabBar()->item(HomeScreen::settingsTab)->selection(), 0.0);
    QVERIFY(home->currentTab());

    // The automatic backup ran on the stored file.
    QTRY_VERIFY(QFile::exists(BackupManager::backupFilePath()));
    QTRY_VERIFY(QFile::exists(m_documents->path() + QStringLiteral("/Tindrel/")
                              + QLatin1String(SharedPreferencesHelper::storeFileName)));
}

// A listing that fails leaves the printers listed before, but the saved
// receipt printer is known all the same (found by name in what is listed): a
// print meanwhile says that the service did not answer, never that no printer
// was chosen.
void TestHomeScreen::failedPrinterListingKeepsTheListButTheSavedPrinterIsKnown()
{
    QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("printer_index"), 0));
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("printer_name"), QStringLiteral("Counter")));
    QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("printer80mm"), true));
    // The listing will fail, while the global state holds an older list and an index of 3 that
    // does not fit that list.
    m_printing.failListing = true;
    globalPrinters().printerList = printersNamed({QStringLiteral("Old")});
    globalPrinters().receiptPrinterIndex = 3;

    showHome();
    // The service's answer, handed back in the next turn of the event loop.
    QCoreApplication::sendPostedEvents();

    // Start asks for exactly one listing.
    QCOMPARE(m_printing.listings, 1);
    QCOMPARE(globalPrinters().printerList, printersNamed({QStringLiteral("Old")}));
    QVERIFY(globalPrinters().listingFailed);
    QCOMPARE(globalPrinters().receiptPrinterName, QStringLiteral("Counter"));
    QVERIFY(globalPrinters().is80mmPrinter);
    // The index is cleared to -1, while the name and the 80 mm flag from the preferences are kept.
    QCOMPARE(globalPrinters().receiptPrinterIndex, -1);
}

void TestHomeScreen::switchingTabsRecreatesBodies()
{
    // Counting factories are set only for indices 1 to tabCount - 2. Index 0 keeps the settings
    // factory and the last index has none, which gives the empty body seen later.
    for (int i = 1; i < HomeScreen::tabCount - 1; ++i)
        HomeScreen::setTabFactory(i, countingFactory(i));
    HomeScreen *home = showHome();
    // Showing the home screen builds only the selected Sale body, once.
    QCOMPARE(g_made[HomeScreen::saleTab], 1);
    // A guarded pointer lets the test see the old body deleted after a switch.
    QPointer<QWidget> sale = home->currentTab();
    QCOMPARE(sale->objectName(), QStringLiteral("testTab2"));

    QTest::mouseClick(tabItem("productsTab"), Qt::LeftButton);
    QCOMPARE(home->selectedIndex(), HomeScreen::productsTab);
    QCOMPARE(g_made[HomeScreen::productsTab], 1);
    QCOMPARE(home->currentTab()->objectName(), QStringLiteral("testTab1"));
    QVERIFY(home->currentTab()->isVisible());
    // Made where it shows, so that it is styled once.
    QVERIFY(g_madeIn[HomeScreen::productsTab]);
    QCOMPARE(g_madeIn[HomeScreen::productsTab].data(), home->currentTab()->parentWidget());
    // The previous body may be deleted later, not at once, so the test waits for it.
    QTRY_VERIFY(sale.isNull());
    // The colours follow the selection over 200 ms.
    QTRY_COMPARE(home->tabBar()->item(HomeScreen::productsTab)->selection(), 1.0);
    QTRY_COMPARE(home->tabBar()->item(HomeScreen::saleTab)->selection(), 0.0);

    // The tab already shown is not made again.
    QPointer<QWidget> products = home->currentTab();
    // Clicking the tab already selected neither rebuilds nor replaces the body.
    QTest::mouseClick(tabItem("productsTab"), Qt::LeftButton);
    QCOMPARE(g_made[HomeScreen::productsTab], 1);
    QCOMPARE(home->currentTab(), products.data());

    QTest::mouseClick(tabItem("saleTab"), Qt::LeftButton);
    // Going back to Sale builds a second body, since bodies are not kept between switches.
    QCOMPARE(g_made[HomeScreen::saleTab], 2);
    QTRY_VERIFY(products.isNull());

    // A tab without a screen yet shows an empty body.
    QTest::mouseClick(tabItem("moreTab"), Qt::LeftButton);
    // The More tab has no factory here, so its body is a childless widget named emptyTab.
    QCOMPARE(home->currentTab()->objectName(), QStringLiteral("emptyTab"));
    QVERIFY(home->currentTab()->findChildren<QWidget *>().isEmpty());

    QTest::mouseClick(tabItem("settingsTab"), Qt::LeftButton);
    // The settings factory restored in initTestCase builds a real SettingsScreen.
    QVERIFY(qobject_cast<SettingsScreen *>(home->currentTab()));
}

void TestHomeScreen::otherScreensSwitchTabsThroughTheBar()
{
    HomeScreen::setTabFactory(HomeScreen::saleTab, countingFactory(HomeScreen::saleTab));
    HomeScreen *home = showHome();
    QTest::mouseClick(tabItem("moreTab"), Qt::LeftButton);
    QCOMPARE(home->selectedIndex(), HomeScreen::moreTab);

    // selectTab is invoked by name through the meta-object, as any screen holding only
    // bottomBarKey would call it. Index 2 is Sale, whose counting factory then runs for the second
    // time.
    QVERIFY(QMetaObject::invokeMethod(appData().bottomBarKey, "selectTab", Q_ARG(int, 2)));
    QCOMPARE(home->selectedIndex(), HomeScreen::saleTab);
    QCOMPARE(g_made[HomeScreen::saleTab], 2);

    // Out of range: nothing happens.
    QVERIFY(QMetaObject::invokeMethod(appData().bottomBarKey, "selectTab", Q_ARG(int, 5)));
    QCOMPARE(home->selectedIndex(), HomeScreen::saleTab);
}

void TestHomeScreen::theTabsTakeTheKeysAndTheScanFieldTakesTheKeyboardAfterAChange()
{
    // Real cart and purchase screens replace the factories so that their scan fields can take
    // input.
    HomeScreen::setTabFactory(HomeScreen::saleTab, [](QWidget *parent) { return new CartScreen(parent); });
    HomeScreen::setTabFactory(HomeScreen::purchaseTab, [](QWidget *parent) { return new PurchaseScreen(parent); });
    // One stored product with code 123 makes each scan of that code add one to the current
    // quantity, as the checks below trace.
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"),
                                               ProductsModel::listToText({UiFixtures::product(
                                                   QStringLiteral("123"), QStringLiteral("MILK"), 5, 2, 4)}))
                .ok());
    // The window must be active for focus to land on a scan field.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    HomeScreen *home = showHome();
    auto *sale = qobject_cast<CartScreen *>(home->currentTab());
    QVERIFY(sale);
    QTRY_VERIFY(sale->scanField()->hasFocus());
    UiFixtures::scanIntoFocus(QStringLiteral("123"));
    // The scan reached the cart, so the sale quantity goes from 0 to 1.
    QTRY_COMPARE(appData().sale.globalSalesQuantity, 1.0);

    // Tab comes round to the tabs, in their order, each framed.
    QVERIFY(UiFixtures::tabTo(tabItem("settingsTab")));
    QVERIFY(UiFixtures::showsFocusFrame(tabItem("settingsTab")));
    // From Settings, each Tab press moves to the next item in index order: Products, Sale, then
    // Purchase.
    for (const char *name : {"productsTab", "saleTab", "purchaseTab"}) {
        UiFixtures::pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tabItem(name));
    }

    // Space on Purchase: its scan field has the keyboard, and a scan lands there.
    UiFixtures::pressKey(Qt::Key_Space);
    auto *purchase = qobject_cast<PurchaseScreen *>(home->currentTab());
    QVERIFY(purchase);
    QTRY_VERIFY(purchase->scanField()->hasFocus());
    UiFixtures::scanIntoFocus(QStringLiteral("123"));
    QTRY_COMPARE(appData().purchase.globalPurchaseQuantity, 1.0);

    // Return on Sale, the same.
    QVERIFY(UiFixtures::tabTo(tabItem("saleTab")));
    UiFixtures::pressKey(Qt::Key_Return);
    sale = qobject_cast<CartScreen *>(home->currentTab());
    QVERIFY(sale);
    QTRY_VERIFY(sale->scanField()->hasFocus());
    UiFixtures::scanIntoFocus(QStringLiteral("123"));
    // Return builds a new cart body, yet the count goes on to 2, because the quantity lives in
    // appData and not in the body.
    QTRY_COMPARE(appData().sale.globalSalesQuantity, 2.0);

    // A click on a tab leaves the keyboard with the new tab's scan field too.
    QTest::mouseClick(tabItem("purchaseTab"), Qt::LeftButton);
    purchase = qobject_cast<PurchaseScreen *>(home->currentTab());
    QVERIFY(purchase);
    UiFixtures::scanIntoFocus(QStringLiteral("123"));
    QTRY_COMPARE(appData().purchase.globalPurchaseQuantity, 2.0);
    // Focus is checked after the scan, so the click alone must have left the new scan field
    // focused.
    QVERIFY(purchase->scanField()->hasFocus());

    // A scan typed while a tab has the focus goes to the scan field and presses no tab.
    QVERIFY(UiFixtures::tabTo(tabItem("moreTab")));
    UiFixtures::scanIntoFocus(QStringLiteral("123"));
    QTRY_COMPARE(appData().purchase.globalPurchaseQuantity, 3.0);
    QVERIFY(purchase->scanField()->hasFocus());
    // Purchase stays selected, so the typed scan did not activate the focused More item.
    QCOMPARE(home->selectedIndex(), HomeScreen::purchaseTab);
}

void TestHomeScreen::noKeepsTheWindow()
{
    showHome();
    // The close is intercepted: the window stays up and a single confirm dialog asks.
    m_window->close();
    QVERIFY(m_window->isVisible());
    QList<ConfirmDialog *> dialogs = openDialogs(m_window.get());
    QCOMPARE(dialogs.size(), 1);
    ConfirmDialog *dialog = dialogs.first();
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("CLOSE"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
             QStringLiteral("Are you sure you want to close the Tindrel?"));

    // A second request while the question is open asks nothing more.
    m_window->close();
    QCOMPARE(openDialogs(m_window.get()).size(), 1);

    QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
    QTRY_VERIFY(openDialogs(m_window.get()).isEmpty());
    // Waiting past the dialog's fade makes sure no delayed close follows the No.
    QTest::qWait(300);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->preventClose());
    // No toast appears, because only Yes starts the closing sequence.
    QVERIFY(!Toast::current());

    // The next request asks again.
    m_window->close();
    QCOMPARE(openDialogs(m_window.get()).size(), 1);
    // Answering No leaves no dialog open, so cleanup destroys a window that is not closing.
    QTest::mouseClick(openDialogs(m_window.get()).first()->noButton(), Qt::LeftButton);
}

void TestHomeScreen::yesClosesTheWindowAfterTheBackup()
{
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_name"), QStringLiteral("SHOP")));
    showHome();
    // Letting the start backup finish and then removing its file means the file found after Yes
    // comes from the closing backup.
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(QFile::remove(BackupManager::backupFilePath()));

    m_window->close();
    QCOMPARE(openDialogs(m_window.get()).size(), 1);
    // The clock starts just before Yes and measures the time until the window hides.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(openDialogs(m_window.get()).first()->yesButton(), Qt::LeftButton);

    // The toast shows at once on Yes, before the backup ends.
    QVERIFY(Toast::current());
    QCOMPARE(Toast::current()->text(), QStringLiteral("CLOSING TINDREL POS, PLEASE WAIT..."));
    QTRY_VERIFY(QFile::exists(BackupManager::backupFilePath()));

    // Closing is under way: another request asks nothing.
    m_window->close();
    QVERIFY(openDialogs(m_window.get()).isEmpty());

    // After 4 s the window is still shown. It may hide only once HomeScreen::closeDelayMs has
    // passed since Yes, and it is given up to 8 s more.
    QTest::qWait(4000);
    QVERIFY(m_window->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 8000);
    QVERIFY2(clock.elapsed() >= HomeScreen::closeDelayMs, qPrintable(QString::number(clock.elapsed())));
    // Once the close has gone through, preventClose is off, so the window really closes.
    QVERIFY(!m_window->preventClose());
}

void TestHomeScreen::failedClosingBackupClosesAtOnce()
{
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_name"), QStringLiteral("SHOP")));
    // A file where the backup folder belongs: every backup fails.
    QFile blocker(m_data->path() + QStringLiteral("/backup"));
    // An empty file named backup is created inside the data folder.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    showHome();

    m_window->close();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(openDialogs(m_window.get()).first()->yesButton(), Qt::LeftButton);
    // With the backup failing, the window goes within 3 s rather than waiting out a delay that the
    // previous test showed is longer than 4 s.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->isVisible(), 3000);
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

void TestHomeScreen::removedHomeScreenStopsListening()
{
    QPointer<HomeScreen> home = showHome();
    auto *splash = new QWidget;
    // Replacing the navigator's screens deletes the home screen, and with it bottomBarKey goes
    // null.
    MyNavigator::replaceAll(splash);
    QTRY_VERIFY(home.isNull());
    QVERIFY(appData().bottomBarKey.isNull());

    // The close button stays dead until a home screen listens again.
    QVERIFY(m_window->preventClose());
    m_window->close();
    // A short wait gives any queued dialog time to appear.
    QTest::qWait(100);
    QVERIFY(m_window->isVisible());
    QVERIFY(openDialogs(m_window.get()).isEmpty());

    // A new home screen brings the close question back.
    showHome();
    m_window->close();
    QCOMPARE(openDialogs(m_window.get()).size(), 1);
    QTest::mouseClick(openDialogs(m_window.get()).first()->noButton(), Qt::LeftButton);
}

void TestHomeScreen::dashboardShowsOnlyPagesThatExist()
{
    showHome();
    QTest::mouseClick(tabItem("settingsTab"), Qt::LeftButton);
    // The tab body is a SettingsScreen under the navigator's current screen, and as a tab it hides
    // its back arrow.
    auto *settings = qobject_cast<SettingsScreen *>(MyNavigator::current()->findChild<SettingsScreen *>());
    QVERIFY(settings);
    QVERIFY(!settings->appBar()->backArrow()->isVisibleTo(settings));
    QCOMPARE(settings->findChild<QLabel *>(QStringLiteral("settingsTitle"))->text(), QStringLiteral("Settings"));

    // With only the factories captured at start, Users, Business and About get buttons and Printer
    // gets none.
    QVERIFY(settings->itemButton(SettingsScreen::usersPage));
    QVERIFY(!settings->itemButton(SettingsScreen::printerPage));
    QCOMPARE(settings->findChild<QLabel *>(QStringLiteral("usersButtonLabel"))->text(), QStringLiteral("Users"));
    QVERIFY(settings->itemButton(SettingsScreen::businessPage));
    QVERIFY(settings->itemButton(SettingsScreen::aboutPage));
    QCOMPARE(settings->findChild<QLabel *>(QStringLiteral("businessButtonLabel"))->text(), QStringLiteral("Business"));
    QCOMPARE(settings->findChild<QLabel *>(QStringLiteral("aboutButtonLabel"))->text(), QStringLiteral("About"));
    // Item buttons have a fixed 70 by 70 size.
    QCOMPARE(settings->itemButton(SettingsScreen::aboutPage)->size(), QSize(70, 70));

    // Pages that come later take their place in index order.
    SettingsScreen::setPageFactory(SettingsScreen::usersPage, [](QWidget *parent) { return new QWidget(parent); });
    SettingsScreen::setPageFactory(SettingsScreen::printerPage, [](QWidget *parent) { return new QWidget(parent); });
    // A SettingsScreen built after the new factories reads them when it is constructed, so every
    // one of the pageCount buttons now exists.
    SettingsScreen later;
    later.resize(1000, 600);
    later.show();
    QVERIFY(QTest::qWaitForWindowExposed(&later));
    QList<int> xs;
    for (int i = 0; i < SettingsScreen::pageCount; ++i) {
        QPushButton *button = later.itemButton(i);
        QVERIFY(button);
        xs << button->mapTo(&later, QPoint(0, 0)).x();
    }
    // In English the buttons run left to right in page index order, so their x positions strictly
    // increase.
    QVERIFY2(xs[0] < xs[1] && xs[1] < xs[2] && xs[2] < xs[3],
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(xs[0]).arg(xs[1]).arg(xs[2]).arg(xs[3])));
}

void TestHomeScreen::dashboardPushesItsPages()
{
    showHome();
    QTest::mouseClick(tabItem("settingsTab"), Qt::LeftButton);
    // The tab body lives inside the home screen, so the navigator's stack holds a single screen.
    QCOMPARE(MyNavigator::depth(), 1);

    auto *settings = MyNavigator::current()->findChild<SettingsScreen *>();
    QTest::mouseClick(settings->itemButton(SettingsScreen::aboutPage), Qt::LeftButton);
    // Tapping About pushes a separate screen with an animation, which finishAnimations()
    // completes.
    QCOMPARE(MyNavigator::depth(), 2);
    QPointer<AboutScreen> about = qobject_cast<AboutScreen *>(MyNavigator::current());
    QVERIFY(about);
    QVERIFY(MyNavigator::isAnimating());
    MyNavigator::finishAnimations();

    QTest::mouseClick(about->appBar()->backArrow(), Qt::LeftButton);
    QCOMPARE(MyNavigator::depth(), 1);
    MyNavigator::finishAnimations();
    // The popped page may be deleted later, hence the waiting check.
    QTRY_VERIFY(about.isNull());

    // Each tap makes the page anew.
    QTest::mouseClick(settings->itemButton(SettingsScreen::aboutPage), Qt::LeftButton);
    QVERIFY(qobject_cast<AboutScreen *>(MyNavigator::current()));
    MyNavigator::finishAnimations();
    // This time the page is popped through the navigator instead of the back arrow.
    MyNavigator::pop();
    MyNavigator::finishAnimations();

    QTest::mouseClick(settings->itemButton(SettingsScreen::businessPage), Qt::LeftButton);
    QCOMPARE(MyNavigator::depth(), 2);
    QVERIFY(qobject_cast<BusinessSettings *>(MyNavigator::current()));
    MyNavigator::finishAnimations();

    // With a page over it, the home screen still answers the close button.
    m_window->close();
    QCOMPARE(openDialogs(m_window.get()).size(), 1);
    QTest::mouseClick(openDialogs(m_window.get()).first()->noButton(), Qt::LeftButton);
    QTRY_VERIFY(openDialogs(m_window.get()).isEmpty());
    QVERIFY(m_window->isVisible());
}

void TestHomeScreen::dashboardCellsKeepTheirRatio()
{
    SettingsScreen settings;
    for (int width : {800, 1200, 1600}) {
        settings.resize(width, 700);
        settings.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settings));
        QWidget *grid = settings.findChild<QWidget *>(QStringLiteral("settingsGrid"));
        QWidget *cell = settings.findChild<QWidget *>(QStringLiteral("aboutButtonItem"));
        // Each cell takes an equal share of the grid width, and integer division drops any
        // remainder.
        QTRY_COMPARE(cell->width(), grid->width() / SettingsScreen::columns);
        // Height is width times 13 over 15 in integer arithmetic. A 150-wide cell is 130 tall, and
        // a 151-wide one is also 130, since 1963 / 15 rounds down.
        QCOMPARE(cell->height(), cell->width() * 13 / 15);
    }
}

void TestHomeScreen::textsFollowTheLanguage_data()
{
    // Each row holds one language with the expected tab labels in index order, the settings title,
    // and the About description and version.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("version");

    QTest::newRow("English") << "en" << QStringList{"Settings", "Products", "Sale", "Purchase", "More"} << "Settings"
                             << "Simplified Billing App"
                             << "Version: 1.3.7";
    QTest::newRow("Arabic") << "ar" << QStringList{"إعدادات", "منتجات", "يبيع", "شراء", "أكثر"} << "إعدادات"
                            << "تطبيق فوترة مبسط"
                            << "إصدار: 1.3.7";
}

void TestHomeScreen::textsFollowTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(QStringList, tabs);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, version);
    // The texts are read from widgets built after the language is loaded.
    QVERIFY(AppLocalizations::load(language));

    HomeScreen *home = showHome();
    QStringList labels;
    for (int i = 0; i < HomeScreen::tabCount; ++i)
        labels << home->tabBar()->item(i)->text();
    QCOMPARE(labels, tabs);

    SettingsScreen settings;
    QCOMPARE(settings.findChild<QLabel *>(QStringLiteral("settingsTitle"))->text(), title);

    AboutScreen about;
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("aboutDescription"))->text(), description);
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("aboutVersion"))->text(), version);
    // Unlike the settings tab, the About screen shows its back arrow even when not pushed.
    QVERIFY(about.appBar()->backArrow()->isVisibleTo(&about));
    const QLabel *logo = about.findChild<QLabel *>(QStringLiteral("aboutLogo"));
    QVERIFY(!logo->pixmap().isNull());
    // Dividing the pixmap height by its device pixel ratio gives the logical height, so the check
    // also holds on high-DPI screens.
    QCOMPARE(qRound(logo->pixmap().height() / logo->pixmap().devicePixelRatio()), AboutScreen::logoHeight);
    // Exactly one credit label is expected.
    QCOMPARE(about.findChildren<QLabel *>(QStringLiteral("aboutCredit")).size(), 1);
}

// QTEST_MAIN supplies main() and the QApplication these widget tests need. The moc include
// compiles the Q_OBJECT test class defined here.
QTEST_MAIN(TestHomeScreen)
#include "tst_home_screen.moc"
