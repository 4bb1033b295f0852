/*
 * Checks the More screen. A grid item appears only for pages with a registered factory, and items
 * run in page order four to a row from the reading edge in both English and Arabic. Each tap
 * pushes a newly built page through the navigator, and openSalesReport switches a live home screen
 * to the Sale tab. The page factories are static and shared, so init() and cleanup() clear every
 * one, and cleanup() also clears the More tab's factory. The data and documents folders are
 * UiFixtures helpers opened in init() and closed in cleanup(), after the window is gone and
 * background work is done.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/start/more_screen.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <memory>

namespace {

// Where the last page was made.
QPointer<QWidget> g_madeIn;

// A page that tells one opening from the next.
MoreScreen::PageFactory namedPage(int index)
{
    // Records the parent the page was built in and names the page testPage<index>. The index is
    // the test's choice and need not match the page slot.
    return [index](QWidget *parent) {
        g_madeIn = parent;
        auto *page = new QLabel(QStringLiteral("page %1").arg(index), parent);
        page->setObjectName(QStringLiteral("testPage%1").arg(index));
        return page;
    };
}

} // namespace

// These members sit before the slots, so only the functions under private Q_SLOTS run as tests,
// and registerAll stays a plain helper.
class TestMoreScreen : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    UiFixtures::DocumentsFolder m_documents;
    std::unique_ptr<MainWindow> m_window;

    void registerAll()
    {
        // Registers a page for every slot, each named by its own index.
        for (int i = 0; i < MoreScreen::pageCount; ++i)
            MoreScreen::setPageFactory(i, namedPage(i));
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        // All printing through the seams goes to m_printing.
        Seams::current().print.printing = &m_printing;
    }

    void init()
    {
        QVERIFY(m_data.open());
        QVERIFY(m_documents.open());
        AppLocalizations::load(QStringLiteral("en"));
        // Every page factory is cleared so each test registers only what it needs.
        for (int i = 0; i < MoreScreen::pageCount; ++i)
            MoreScreen::setPageFactory(i, {});
        QVERIFY(UiFixtures::showMainWindow(m_window));
    }

    void cleanup()
    {
        Toast::dismiss();
        // The window goes before the folders are closed, so no screen still refers to them.
        m_window.reset();
        // Backups still running write into the folders about to go.
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i < MoreScreen::pageCount; ++i)
            MoreScreen::setPageFactory(i, {});
        // openSalesReportShowsTheSaleTab sets a More tab factory, and clearing it keeps later
        // tests from building MoreScreen bodies.
        HomeScreen::setTabFactory(HomeScreen::moreTab, {});
        m_data.close();
        m_documents.close();
    }

    void onlyPagesWithAFactoryGetAnItem()
    {
        {
            // This block scope destroys the empty screen before any factory is registered below.
            MoreScreen empty;
            QVERIFY(empty.shownPages().isEmpty());
            for (int i = 0; i < MoreScreen::pageCount; ++i)
                QVERIFY(!empty.itemButton(i));
            QCOMPARE(empty.findChild<QLabel *>(QStringLiteral("moreTitle"))->text(), QStringLiteral("More"));
            QVERIFY(!empty.appBar()->backArrow()->isVisibleTo(&empty));
        }

        MoreScreen::setPageFactory(MoreScreen::customersPage, namedPage(4));
        MoreScreen::setPageFactory(MoreScreen::salesPage, namedPage(0));
        MoreScreen::setPageFactory(MoreScreen::pageCount, namedPage(9)); // out of range: ignored
        MoreScreen more;
        // shownPages lists page indices in ascending order whatever the registration order was, so
        // salesPage comes before customersPage.
        QCOMPARE(more.shownPages(), (QList<int>{0, 4}));
        QVERIFY(more.itemButton(MoreScreen::salesPage));
        QVERIFY(more.itemButton(MoreScreen::customersPage));
        QVERIFY(!more.itemButton(MoreScreen::purchasePage));
        QCOMPARE(more.itemButton(MoreScreen::salesPage)->size(), QSize(70, 70));
    }

    void itemsKeepTheirOrderInRowsOfFour_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("English") << "en" << QStringList{"Sales",      "Purchase",  "Sales RTN",
                                                        "Purch. RTN", "Customers", "Suppliers"};
        QTest::newRow("Arabic") << "ar"
                                << QStringList{"مبيعات", "شراء", "عائد المبيعات", "عائد شراء", "عملاء", "الموردين"};
    }

    void itemsKeepTheirOrderInRowsOfFour()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, labels);
        QVERIFY(AppLocalizations::load(language));
        registerAll();
        MoreScreen more;
        more.resize(1000, 700);
        more.show();
        QVERIFY(QTest::qWaitForWindowExposed(&more));
        QCOMPARE(more.shownPages(), (QList<int>{0, 1, 2, 3, 4, 5}));

        const char *names[] = {"salesButton",          "purchaseButton",  "salesReturnButton",
                               "purchaseReturnButton", "customersButton", "suppliersButton"};
        QStringList shown;
        QList<QPoint> places;
        for (int i = 0; i < MoreScreen::pageCount; ++i) {
            // Each label is found by the button's object name with Label appended.
            shown << more.findChild<QLabel *>(QString::fromLatin1(names[i]) + QStringLiteral("Label"))->text();
            places << more.itemButton(i)->mapTo(&more, QPoint(0, 0));
        }
        QCOMPARE(shown, labels);
        QCOMPARE(more.findChild<QLabel *>(QStringLiteral("moreTitle"))->text(),
                 language == QLatin1String("ar") ? QStringLiteral("أكثر") : QStringLiteral("More"));

        // Four in the first row, two in the second, from the start edge.
        const bool rtl = language == QLatin1String("ar");
        // Arabic lays out right to left, so x falls along the first row instead of rising.
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(places[i].y(), places[0].y());
            QVERIFY(rtl ? places[i].x() < places[i - 1].x() : places[i].x() > places[i - 1].x());
        }
        QVERIFY(places[4].y() > places[0].y());
        QCOMPARE(places[5].y(), places[4].y());
        // The second row starts under the first column, at the same start edge.
        QCOMPARE(places[4].x(), places[0].x());
        QCOMPARE(places[5].x(), places[1].x());

        QWidget *grid = more.findChild<QWidget *>(QStringLiteral("moreGrid"));
        QWidget *cell = more.findChild<QWidget *>(QStringLiteral("salesButtonItem"));
        QCOMPARE(cell->width(), grid->width() / MoreScreen::columns);
        // This is the same integer ratio as the settings grid: a 150-wide cell is 130 tall.
        QCOMPARE(cell->height(), cell->width() * 13 / 15);
    }

    void eachTapPushesAFreshPage()
    {
        MoreScreen::setPageFactory(MoreScreen::suppliersPage, namedPage(5));
        auto *more = new MoreScreen;
        MyNavigator::replaceAll(more);
        QTest::mouseClick(more->itemButton(MoreScreen::suppliersPage), Qt::LeftButton);
        MyNavigator::finishAnimations();
        QCOMPARE(MyNavigator::depth(), 2);
        QPointer<QWidget> first = MyNavigator::current();
        QCOMPARE(first->objectName(), QStringLiteral("testPage5"));
        // Made where it shows, so that it is styled once.
        QVERIFY(g_madeIn);
        // The page is built with the navigator's screen area as its parent.
        QCOMPARE(g_madeIn.data(), static_cast<QWidget *>(MyNavigator::screenArea()));

        MyNavigator::pop();
        MyNavigator::finishAnimations();
        QCOMPARE(MyNavigator::current(), more);
        // The popped page may be deleted later, hence the waiting check.
        QTRY_VERIFY(!first);

        QTest::mouseClick(more->itemButton(MoreScreen::suppliersPage), Qt::LeftButton);
        MyNavigator::finishAnimations();
        QCOMPARE(MyNavigator::depth(), 2);
        // The second tap gives a new page object, not the one that was popped.
        QVERIFY(MyNavigator::current() != more);
        QCOMPARE(MyNavigator::current()->objectName(), QStringLiteral("testPage5"));
    }

    void openSalesReportShowsTheSaleTab()
    {
        // Without a home screen it does nothing.
        QVERIFY(!appData().bottomBarKey);
        // With no bottomBarKey set, the call returns without effect.
        MoreScreen::openSalesReport();

        HomeScreen::setTabFactory(HomeScreen::moreTab, [](QWidget *parent) { return new MoreScreen(parent); });
        auto *home = new HomeScreen;
        MyNavigator::replaceAll(home);
        // Starting on More makes the switch to Sale visible.
        home->tabBar()->selectTab(HomeScreen::moreTab);
        QVERIFY(qobject_cast<MoreScreen *>(home->currentTab()));

        // The call reaches the home screen through bottomBarKey, and the screen's own selection
        // follows the bar's.
        MoreScreen::openSalesReport();
        QCOMPARE(home->selectedIndex(), HomeScreen::saleTab);
        QCOMPARE(home->tabBar()->selectedIndex(), HomeScreen::saleTab);
    }
};

// QTEST_MAIN supplies main() and the QApplication, and the moc include compiles this file's
// Q_OBJECT test class.
QTEST_MAIN(TestMoreScreen)
#include "tst_more_screen.moc"
