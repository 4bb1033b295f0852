#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/utilities/password_helper.h"
#include "ui/l10n/app_localizations.h"
#include "ui/purchase/purchase_checkout_dialog.h"
#include "ui/purchase/purchase_report.h"
#include "ui/purchase/purchase_return.h"
#include "ui/purchase/purchase_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/start/more_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/data_table_header.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/period_chips.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/totals_strip.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

using UiFixtures::modal;

QString stored(const char *key)
{
    const auto text = SharedPreferencesHelper::getString(QString::fromLatin1(key));
    return text && text->has_value() ? **text : QString();
}

QList<PurchaseModel> storedLines(const char *key)
{
    return PurchaseModel::listFromText(stored(key)).value();
}

double storedStock(const QString &barcode)
{
    const QList<ProductsModel> products = ProductsModel::listFromText(stored("products")).value();
    for (const ProductsModel &p : products) {
        if (p.barcode == barcode)
            return p.itemQty;
    }
    return qQNaN();
}

void loadShop()
{
    const QList<ProductsModel> records{UiFixtures::product(QStringLiteral("123"), QStringLiteral("MILK 1L"), 5, 10, 20),
                                       UiFixtures::product(QStringLiteral("456"), QStringLiteral("BREAD"), 10, 4, 8)};
    UiFixtures::store(records);
    AppData &data = appData();
    data.catalogue.products = toProductRefs(records);
    data.catalogue.filteredProducts = data.catalogue.products;
    SupplierListModel s;
    s.supplierId = QStringLiteral("0000000000000001");
    s.name = QStringLiteral("Ali Traders");
    s.contactNo = QStringLiteral("0551234");
    s.taxNo = QStringLiteral("300111");
    data.lists.suppliers = {s};
    data.lists.filteredSuppliers = data.lists.suppliers;
}

void answer(bool yes)
{
    QTRY_VERIFY(modal<ConfirmDialog>());
    ConfirmDialog *dialog = modal<ConfirmDialog>();
    QTest::mouseClick(yes ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);
    // A return is written off the window's thread: its result is waited for.
    StoreJob::waitForAll();
    QTRY_VERIFY(!modal<ConfirmDialog>());
}

// A tap on a row header, as a finger lets go at once.
void tapRowHeader(DataTable *table, int row)
{
    QWidget *viewport = table->rowHeaders()->viewport();
    const QPoint at(viewport->width() / 2, table->rowHeaders()->sectionViewportPosition(row) + 10);
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at, 20);
}

} // namespace

class TestPurchaseReport : public QObject {
    Q_OBJECT

    UiFixtures::DataFolder m_data;
    std::unique_ptr<MainWindow> m_window;

    // Records a purchase of one MILK and two BREAD, paid cash, dated today.
    void recordPurchase(HomeScreen *home)
    {
        home->tabBar()->selectTab(HomeScreen::purchaseTab);
        auto *screen = qobject_cast<PurchaseScreen *>(home->currentTab());
        QVERIFY(screen);
        SuggestionField *supplier = screen->supplierField();
        QTest::mouseClick(supplier, Qt::LeftButton);
        QTest::qWait(20);
        QTest::keyClicks(supplier, QStringLiteral("0551"));
        QTRY_VERIFY(supplier->isPopupVisible());
        supplier->chooseSuggestion(0);
        QTest::mouseClick(screen->dateField(), Qt::LeftButton);
        QTRY_VERIFY(QApplication::activeModalWidget());
        QTest::mouseClick(QApplication::activeModalWidget()->findChild<QPushButton *>(QStringLiteral("okButton")),
                          Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTest::keyClicks(screen->invoiceField(), QStringLiteral("77"));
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
        QTRY_COMPARE(storedLines("purchase").size(), 2);
        QTest::qWait(PurchaseScreen::clearAfterSaveMs + 50);
    }

    PurchaseReport *openReport(HomeScreen *home)
    {
        home->tabBar()->selectTab(HomeScreen::moreTab);
        auto *more = qobject_cast<MoreScreen *>(home->currentTab());
        if (!more)
            return nullptr;
        QTest::mouseClick(more->itemButton(MoreScreen::purchasePage), Qt::LeftButton);
        MyNavigator::finishAnimations();
        auto *report = qobject_cast<PurchaseReport *>(MyNavigator::current());
        if (report && !QTest::qWaitFor([report] { return !report->isBusy(); }, 5000))
            return nullptr;
        return report;
    }

    PurchaseReturn *openReturns()
    {
        MyNavigator::pop();
        MyNavigator::finishAnimations();
        auto *home = qobject_cast<HomeScreen *>(MyNavigator::current());
        if (!home)
            return nullptr;
        auto *more = qobject_cast<MoreScreen *>(home->currentTab());
        if (!more)
            return nullptr;
        QTest::mouseClick(more->itemButton(MoreScreen::purchaseReturnPage), Qt::LeftButton);
        MyNavigator::finishAnimations();
        return qobject_cast<PurchaseReturn *>(MyNavigator::current());
    }

    HomeScreen *showHome()
    {
        HomeScreen::setTabFactory(HomeScreen::purchaseTab, [] { return new PurchaseScreen; });
        HomeScreen::setTabFactory(HomeScreen::moreTab, [] { return new MoreScreen; });
        MoreScreen::setPageFactory(MoreScreen::purchasePage, [] { return new PurchaseReport; });
        MoreScreen::setPageFactory(MoreScreen::purchaseReturnPage, [] { return new PurchaseReturn; });
        auto *home = new HomeScreen;
        MyNavigator::replaceAll(home);
        MyNavigator::finishAnimations();
        return home;
    }

private Q_SLOTS:
    void initTestCase() { PasswordHelper::useMinimumCostLimits(); }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
        loadShop();
    }

    void cleanup()
    {
        Toast::dismiss();
        UiFixtures::closeModals();
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i < MoreScreen::pageCount; ++i)
            MoreScreen::setPageFactory(i, {});
        HomeScreen::setTabFactory(HomeScreen::purchaseTab, {});
        HomeScreen::setTabFactory(HomeScreen::moreTab, {});
        m_data.close();
        appData().resetToDefaults();
        AppLocalizations::load(QStringLiteral("en"));
    }

    void aPurchaseIsFoundReturnedAndListedAsReturned()
    {
        HomeScreen *home = showHome();
        recordPurchase(home);
        QCOMPARE(storedStock(QStringLiteral("456")), 12.0);

        home->tabBar()->selectTab(HomeScreen::moreTab);
        QTest::mouseClick(qobject_cast<MoreScreen *>(home->currentTab())->itemButton(MoreScreen::purchasePage),
                          Qt::LeftButton);
        MyNavigator::finishAnimations();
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

        // The invoice cell opens the purchase; a row header picks BREAD.
        report->tapInvoiceCell(0);
        QCOMPARE(report->searchField()->text(), QStringLiteral("0000000077"));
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
        // A second press while the confirmation is open does nothing.
        QVERIFY(!report->actionButton()->isEnabled());
        QTRY_VERIFY(modal<ConfirmDialog>());
        QTest::mouseClick(modal<ConfirmDialog>()->yesButton(), Qt::LeftButton);
        // Until the write is back the action stays off and a press does nothing.
        QCOMPARE(StoreJob::pending(), 1);
        QVERIFY(!report->actionButton()->isEnabled());
        QTest::mouseClick(report->actionButton(), Qt::LeftButton);
        QVERIFY(!modal<ConfirmDialog>());
        StoreJob::waitForAll();
        QCOMPARE(storedLines("purchase").size(), 1);
        QCOMPARE(storedLines("purchase_return").size(), 1);
        QCOMPARE(storedStock(QStringLiteral("456")), 10.0);
        QCOMPARE(UiFixtures::stockOf(QStringLiteral("456")), 10.0);
        // The period comes back, the strip totals every remaining purchase.
        QCOMPARE(report->searchField()->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(report->table()->model()->rowCount(), 1);
        QCOMPARE(report->totalsStrip()->value(3)->text(), QStringLiteral("11.50"));
        QCOMPARE(report->actionButton()->text(), QStringLiteral("CLEAR"));

        PurchaseReturn *returns = openReturns();
        QVERIFY(returns);
        QCOMPARE(returns->table()->model()->rowCount(), 1);
        QCOMPARE(returns->table()->model()->index(0, 3).data().toString(), QStringLiteral("BREAD"));
        QCOMPARE(returns->totalsStrip()->value(4)->text(), QStringLiteral("9.20"));

        // A search narrows the table, never the totals; the cancel icon brings every line back.
        QTest::keyClicks(returns->searchField(), QStringLiteral("nothing"));
        QCOMPARE(returns->table()->model()->rowCount(), 0);
        QCOMPARE(returns->totalsStrip()->value(0)->text(), QStringLiteral("1"));
        QVERIFY(returns->clearButton()->isEnabled());
        returns->cancelAction()->trigger();
        QCOMPARE(returns->table()->model()->rowCount(), 1);
        QTRY_COMPARE(returns->searchField()->text(), QString());

        // CLEAR: the confirmation, then the password prompt (no users: the empty entry).
        QTest::mouseClick(returns->clearButton(), Qt::LeftButton);
        answer(true);
        QTRY_VERIFY(modal<PasswordPrompt>());
        PasswordPrompt *prompt = modal<PasswordPrompt>();
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        QTRY_VERIFY(!modal<PasswordPrompt>());
        QCOMPARE(stored("purchase_return"), QString());
        QCOMPARE(returns->table()->model()->rowCount(), 0);
        QVERIFY(!returns->clearButton()->isEnabled());
        QCOMPARE(storedStock(QStringLiteral("456")), 10.0);
    }

    void aUsersPasswordClearsNothing()
    {
        UserListModel cashier;
        cashier.username = QStringLiteral("cat");
        cashier.password = PasswordHelper::hashPassword(QStringLiteral("pw")).value();
        cashier.role = QStringLiteral("User");
        cashier.status = QStringLiteral("Active");
        appData().session.currentUserRole = cashier.role;
        appData().session.currentUserPassword = cashier.password;
        PurchaseModel line;
        line.purchaseId = QStringLiteral("P1");
        line.invoiceNo = QStringLiteral("0000000001");
        line.purchaseDate = QStringLiteral("2020-01-01");
        line.itemQty = 1;
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText({line})).ok());

        HomeScreen *home = showHome();
        PurchaseReport *report = openReport(home);
        QVERIFY(report);
        QCOMPARE(report->table()->model()->rowCount(), 0);
        QTest::mouseClick(report->periodChips()->findChild<QPushButton *>(QStringLiteral("periodChip6")),
                          Qt::LeftButton);
        QCOMPARE(report->table()->model()->rowCount(), 1);
        QVERIFY(report->actionButton()->isEnabled());
        QTest::mouseClick(report->actionButton(), Qt::LeftButton);
        answer(true);
        QTRY_VERIFY(modal<PasswordPrompt>());
        PasswordPrompt *prompt = modal<PasswordPrompt>();
        QTest::keyClicks(prompt->field(), QStringLiteral("pw"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        QCOMPARE(prompt->errorLine()->text(), QStringLiteral("Enter valid password"));
        prompt->reject();
        QTRY_VERIFY(!modal<PasswordPrompt>());
        QCOMPARE(storedLines("purchase").size(), 1);
        QVERIFY(report->actionButton()->isEnabled());
    }

    void screenshots_data() { UiFixtures::screenshotLanguages(); }
    // Set TINDREL_SCREENSHOT_DIR to keep the pictures.
    void screenshots()
    {
        QFETCH(QString, language);
        const QString folder = UiFixtures::screenshotFolder();
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        QVERIFY(AppLocalizations::load(language));
        m_window.reset();
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 760}));
        loadShop();
        HomeScreen *home = showHome();
        recordPurchase(home);
        PurchaseReport *report = openReport(home);
        QVERIFY(report);
        report->tapInvoiceCell(0);
        tapRowHeader(report->table(), 0);
        QTest::qWait(100);
        Toast::dismiss();
        const QPixmap reportShot = m_window->grab();
        QTest::mouseClick(report->actionButton(), Qt::LeftButton);
        answer(true);
        PurchaseReturn *returns = openReturns();
        QVERIFY(returns);
        QTest::qWait(100);
        Toast::dismiss();
        const QPixmap returnShot = m_window->grab();
        QDir().mkpath(folder);
        QVERIFY(reportShot.save(folder + QStringLiteral("/purchase-report-") + language + QStringLiteral(".png")));
        QVERIFY(returnShot.save(folder + QStringLiteral("/purchase-return-") + language + QStringLiteral(".png")));
    }
};

QTEST_MAIN(TestPurchaseReport)
#include "tst_purchase_report.moc"
