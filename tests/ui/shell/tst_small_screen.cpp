/*
 * Checks the main window's size rules on two offscreen screens. The first check is fittedSize's
 * arithmetic and the start minimum on the desktop. The second is that on the laptop, maximised and
 * at its least size, the window stays within the free area with the tab bar and CHECKOUT whole, in
 * English and in Arabic. main writes the screen configuration and names it in QT_QPA_PLATFORM
 * before QApplication is made, since the platform is read when QApplication is made. initTestCase
 * stops the run unless both screens are found. Each test makes its own window; cleanup destroys it
 * before the pool is waited on and the folders close.
 */
#include "core/global/global_values.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/sales/cart_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "app/routes.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QWindow>

#include <memory>

// The offscreen platform is given two screens (see main below): a desktop of
// 1920 x 1080 and, beside it, a laptop whose panel leaves 1366 x 720.
class TestSmallScreen : public QObject {
    Q_OBJECT

    UiFixtures::DataFolder m_data;
    UiFixtures::DocumentsFolder m_documents;
    FakePrintingService m_printing;
    // Made by each test and destroyed in cleanup.
    std::unique_ptr<MainWindow> m_window;

    // The first screen with that name, or nullptr when there is none.
    static QScreen *screenNamed(const QString &name)
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            if (screen->name() == name)
                return screen;
        }
        return nullptr;
    }

    // The whole of `widget` is shown: no parent cuts it off, and it lies on
    // the screen's free area.
    static bool fullyShown(QWidget *widget, const QRect &available)
    {
        if (!widget || !widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
            return false;
        for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            const QRect inParent(widget->mapTo(parent, QPoint(0, 0)), widget->size());
            if (!parent->rect().contains(inParent))
                return false;
        }
        return available.contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(screenNamed(QStringLiteral("laptop")) && screenNamed(QStringLiteral("desktop")),
                 "the offscreen platform did not take the screen configuration");
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
        // The routes are registered once, before any screen is shown.
        registerRoutes();
    }

    void init()
    {
        QVERIFY(m_data.open());
        QVERIFY(m_documents.open());
    }

    void cleanup()
    {
        Toast::dismiss();
        UiFixtures::closeModals();
        m_window.reset();
        QThreadPool::globalInstance()->waitForDone();
        m_documents.close();
        m_data.close();
        appData().resetToDefaults();
        // The Arabic row leaves Arabic loaded, so English is loaded again for the next test.
        AppLocalizations::load(QStringLiteral("en"));
    }

    void theStartSizeHoldsWhereTheScreenAllowsIt()
    {
        // The fitted size is the free area less the frame margins, capped at 1024 × 740. 1920 ×
        // 1080 less 2 and 31 leaves 1918 × 1049, which is capped to 1024 × 740. 1366 × 736 less 30
        // at the top leaves 706 in height. 800 × 568 less 4 each way gives 796 × 564, below the
        // cap in both directions.
        QCOMPARE(MainWindow::fittedSize(QRect(0, 0, 1920, 1080), QMargins(1, 30, 1, 1)), QSize(1024, 740));
        QCOMPARE(MainWindow::fittedSize(QRect(0, 0, 1366, 736), QMargins(0, 30, 0, 0)), QSize(1024, 706));
        QCOMPARE(MainWindow::fittedSize(QRect(0, 32, 800, 568), QMargins(2, 2, 2, 2)), QSize(796, 564));

        m_window = std::make_unique<MainWindow>();
        m_window->setScreen(screenNamed(QStringLiteral("desktop")));
        m_window->showAtStart();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QCOMPARE(m_window->minimumSize(), QSize(1024, 740));
        // The native window carries the same minimum as the widget.
        QCOMPARE(m_window->windowHandle()->minimumSize(), QSize(1024, 740));
        m_window->showNormal();
        // Asking for 600 × 400, below the minimum, still leaves the window at least 1024 × 740.
        m_window->resize(600, 400);
        QTRY_VERIFY(m_window->width() >= 1024 && m_window->height() >= 740);
    }

    void theWindowFitsALaptopScreen_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }

    // Maximised and at its least size, the window stays on the free area and
    // the tab bar and CHECKOUT are whole.
    void theWindowFitsALaptopScreen()
    {
        QFETCH(QString, language);
        // The language is loaded before the window is made, so its layout is built with those
        // texts.
        AppLocalizations::load(language);
        QScreen *laptop = screenNamed(QStringLiteral("laptop"));
        const QRect available = laptop->availableGeometry();
        QCOMPARE(available.size(), QSize(1366, 720));

        m_window = std::make_unique<MainWindow>();
        m_window->setScreen(laptop);
        QVERIFY(MyNavigator::replaceAll(new HomeScreen));
        m_window->showAtStart();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // showAtStart maximises the window on the laptop; the test waits for that to happen.
        QTRY_VERIFY(m_window->isMaximized());
        QCOMPARE(m_window->screen(), laptop);

        const QSize least = m_window->minimumSize();
        // The least size must itself fit within the laptop's free area of 1366 × 720.
        QVERIFY(least.width() <= available.width() && least.height() <= available.height());
        QTRY_VERIFY(available.contains(m_window->frameGeometry()));

        auto *home = qobject_cast<HomeScreen *>(MyNavigator::current());
        QVERIFY(home);
        // The sale tab must exist before its CHECKOUT button is looked up.
        QTRY_VERIFY(home->findChild<CartScreen *>());
        auto *checkout = home->findChild<QPushButton *>(QStringLiteral("checkoutButton"));
        QTRY_VERIFY(fullyShown(home->tabBar(), available));
        QTRY_VERIFY(fullyShown(checkout, available));

        // Restored to its least size, nothing is cut off either.
        m_window->showNormal();
        // Back to normal, the window is resized to its own least size, the smallest the laptop
        // layout allows.
        m_window->resize(least);
        QTRY_COMPARE(m_window->size(), least);
        QTRY_VERIFY(available.contains(m_window->frameGeometry()));
        QTRY_VERIFY(fullyShown(home->tabBar(), available));
        QTRY_VERIFY(fullyShown(checkout, available));
        // The layout asks for no more than that.
        QVERIFY(m_window->minimumSizeHint().height() <= least.height());

        // A screenshot is saved only when a folder is given.
        const QString folder = UiFixtures::screenshotFolder();
        if (!folder.isEmpty())
            QVERIFY(m_window->grab().save(folder + QStringLiteral("/laptop-least-size-%1.png").arg(language)));
    }
};

int main(int argc, char *argv[])
{
    // The temporary folder outlives the QApplication made below, so the configuration file is
    // still there when the platform reads it. main returns 1 if the folder or the file cannot be
    // made.
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // The two screens sit side by side: the laptop starts at x 1920, where the desktop ends. Both
    // have 96 dpi and a device pixel ratio of 1.
    file.write(R"({"screens": [
        {"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "laptop", "x": 1920, "y": 0, "width": 1366, "height": 720, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    file.close();
    // Set before QApplication is made, since the platform plugin and its configuration file are
    // chosen when QApplication is made.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.toLocal8Bit());

    QApplication app(argc, argv);
    TestSmallScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_small_screen.moc"
