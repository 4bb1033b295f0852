/*
 * Checks the main window against the offscreen platform's small screen: its least size, starting
 * maximised, and not losing the maximised state to a growing least size. Also covered are the
 * central stacked widget that serves as MyNavigator's screen area, choosing a language from
 * preferred locales, turning close into a request, and loading the bundled fonts. Each test builds
 * its own MainWindow. Least sizes are compared with MainWindow::fittedSize of the screen's
 * available area and frame allowance. Several tests switch the global language and layout
 * direction, so cleanup loads English after each one.
 */
#include "core/l10n/catalogue.h"
#include "ui/l10n/app_localizations.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_app.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/global_assets.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function, restoring English and left-to-right layout for the next.
    void cleanup();

    void windowCannotBeSmallerThanItsStartSize();
    void startsMaximisedEvenOnASmallScreen();
    void aMaximisedWindowIsNeverResizedToItsLeastSize();
    void screenAreaIsTheNavigatorsStack();

    void languageFollowsThePreferredLanguages_data();
    void languageFollowsThePreferredLanguages();
    void languageVariableIsAskedFirst();
    void unsupportedLanguageIsRefused();
    void supportedLocalesInOrder();

    void preventCloseTurnsTheCloseButtonIntoARequest();
    void bundledFontsLoad();
};

void TestMainWindow::cleanup()
{
    AppLocalizations::load(QStringLiteral("en"));
}

void TestMainWindow::windowCannotBeSmallerThanItsStartSize()
{
    MainWindow window;
    // The offscreen platform's screen (800 x 600) is smaller than the start
    // size: the least size is what its free area holds, never more.
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(available.width() < 1024);
    QCOMPARE(window.minimumSize(), MainWindow::fittedSize(available, MainWindow::frameAllowance));
    // Unshown, the window keeps its 1024 x 740 start size even though the screen is narrower.
    QCOMPARE(window.size(), QSize(1024, 740));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize least = window.minimumSize();
    QVERIFY(least.width() <= available.width() && least.height() <= available.height());
    // The lower bounds show the least size follows the free area rather than shrinking to a token
    // size.
    QVERIFY(least.width() > 700 && least.height() > 500);
    // The platform window carries the limit too, so the window manager enforces it.
    QCOMPARE(window.windowHandle()->minimumSize(), least);

    // Asking for less than the least size is clamped up to it.
    window.resize(600, 400);
    QCOMPARE(window.size(), least);
    window.setGeometry(10, 10, 700, 500);
    QVERIFY(window.width() >= least.width());
    QVERIFY(window.height() >= least.height());
}

void TestMainWindow::startsMaximisedEvenOnASmallScreen()
{
    MainWindow window;
    // The offscreen platform's screen is smaller than the window's start size.
    window.showAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.isMaximized());
    // showAtStart leaves closing allowed.
    QVERIFY(!window.preventClose());

    window.showNormal();
    QTRY_VERIFY(!window.isMaximized());
    QTRY_VERIFY(window.width() >= window.minimumWidth() && window.height() >= window.minimumHeight());
    // Restored, it still fits the screen's free area.
    const QRect available = window.screen()->availableGeometry();
    QVERIFY(window.width() <= available.width() && window.height() <= available.height());
}

// A window manager frames a window before it sizes it maximised; a least
// size that grew meanwhile would resize the window to it, out of its
// maximised state. The least size is set before the window is maximised, and
// grows only once it is restored.
void TestMainWindow::aMaximisedWindowIsNeverResizedToItsLeastSize()
{
    MainWindow window;
    const QRect available = window.screen()->availableGeometry();
    QList<QSize> leastWhenMaximised;
    // Records the least size at each state change while maximised, and returns false so every
    // event still reaches the window.
    struct StateSpy : QObject {
        MainWindow *window;
        QList<QSize> *seen;
        StateSpy(MainWindow *w, QList<QSize> *s) : window(w), seen(s) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::WindowStateChange && window->isMaximized())
                seen->append(window->minimumSize());
            return false;
        }
    } spy(&window, &leastWhenMaximised);
    window.installEventFilter(&spy);

    window.showAtStart();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.isMaximized());
    QVERIFY(!leastWhenMaximised.isEmpty());
    // The first recorded least size is already the fitted one, so it was set before the window
    // became maximised.
    QCOMPARE(leastWhenMaximised.first(), MainWindow::fittedSize(available, MainWindow::frameAllowance));

    // Maximised but not yet sized by the window manager (here: not shown
    // yet), with a least size that would grow: it waits.
    MainWindow waiting;
    waiting.setMinimumSize(300, 200);
    waiting.resize(400, 300);
    waiting.setWindowState(Qt::WindowMaximized);
    QVERIFY(waiting.isMaximized());
    QTest::qWait(20);
    // After the wait, size and least size are both unchanged: a maximised window not yet sized by
    // the window manager is left alone.
    QCOMPARE(waiting.size(), QSize(400, 300));
    QCOMPARE(waiting.minimumSize(), QSize(300, 200));
    QVERIFY(waiting.isMaximized());

    // Restored, it takes the least size the screen allows.
    waiting.setWindowState(Qt::WindowNoState);
    // Polled, since the least size may grow on a later event once the window is restored.
    QTRY_COMPARE(waiting.minimumSize(), MainWindow::fittedSize(available, MainWindow::frameAllowance));
    QVERIFY(waiting.width() >= waiting.minimumWidth() && waiting.height() >= waiting.minimumHeight());
}

void TestMainWindow::screenAreaIsTheNavigatorsStack()
{
    auto window = std::make_unique<MainWindow>();
    QStackedWidget *area = window->findChild<QStackedWidget *>(QStringLiteral("screenArea"));
    QVERIFY(area);
    QCOMPARE(window->centralWidget(), area);
    QCOMPARE(MyNavigator::screenArea(), area);
    // Empty: building the window pushes no screen.
    QCOMPARE(area->count(), 0);

    window.reset();
    // Destroying the window clears the navigator's area, so nothing points at the deleted widget.
    QCOMPARE(MyNavigator::screenArea(), nullptr);
}

void TestMainWindow::languageFollowsThePreferredLanguages_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("language");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QString>("title");

    const QString arTitle = QStringLiteral("التندرل");
    const QString enTitle = QStringLiteral("Tindrel");
    QTest::newRow("ar") << QStringList{"ar"} << "ar" << Qt::RightToLeft << arTitle;
    // Region codes with _ or -, and an encoding suffix, all reduce to ar.
    QTest::newRow("Arabic of Egypt") << QStringList{"ar_EG"} << "ar" << Qt::RightToLeft << arTitle;
    QTest::newRow("Arabic of Saudi Arabia") << QStringList{"ar-SA"} << "ar" << Qt::RightToLeft << arTitle;
    QTest::newRow("with encoding") << QStringList{"ar_SA.UTF-8"} << "ar" << Qt::RightToLeft << arTitle;
    QTest::newRow("French") << QStringList{"fr_FR"} << "en" << Qt::LeftToRight << enTitle;
    QTest::newRow("nothing") << QStringList{} << "en" << Qt::LeftToRight << enTitle;
    QTest::newRow("C locale") << QStringList{"C"} << "en" << Qt::LeftToRight << enTitle;
    // Mapudungun's code starts with "ar" but is another language.
    QTest::newRow("arn is not ar") << QStringList{"arn_CL"} << "en" << Qt::LeftToRight << enTitle;
    // The list is read in order and unsupported entries are skipped, so the first supported one
    // decides.
    QTest::newRow("first supported wins")
        << QStringList{"fr_FR", "ar_EG", "en_US"} << "ar" << Qt::RightToLeft << arTitle;
    QTest::newRow("English before Arabic")
        << QStringList{"de_DE", "en_GB", "ar_EG"} << "en" << Qt::LeftToRight << enTitle;
}

void TestMainWindow::languageFollowsThePreferredLanguages()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, language);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QString, title);

    // Start from the other language, so that a load that does nothing shows.
    AppLocalizations::load(language == QLatin1String("ar") ? QStringLiteral("en") : QStringLiteral("ar"));

    const QString resolved = L10n::resolve(preferred);
    QCOMPARE(resolved, language);
    QVERIFY(AppLocalizations::load(resolved));
    QCOMPARE(AppLocalizations::localeName(), language);
    QCOMPARE(QGuiApplication::layoutDirection(), direction);

    MainWindow window;
    // Title and direction come from the language loaded before the window is built.
    QCOMPARE(window.windowTitle(), title);
    QCOMPARE(window.layoutDirection(), direction);
    QCOMPARE(Catalogue::installedLanguage(), language);
}

void TestMainWindow::languageVariableIsAskedFirst()
{
    // The variable is restored before any check, since a failing QVERIFY returns at once and would
    // otherwise leave it changed.
    const QByteArray saved = qgetenv("LANGUAGE");
    // A colon-separated list; its first two entries must come back first and in order.
    qputenv("LANGUAGE", "ar_EG:en_US");
    const QStringList preferred = L10n::systemPreferredLanguages();
    if (saved.isNull())
        qunsetenv("LANGUAGE");
    else
        qputenv("LANGUAGE", saved);

    // At least two, since entries from other sources may follow the variable's.
    QVERIFY(preferred.size() >= 2);
    QCOMPARE(preferred.at(0), QStringLiteral("ar_EG"));
    QCOMPARE(preferred.at(1), QStringLiteral("en_US"));
    QCOMPARE(L10n::resolve(preferred), QStringLiteral("ar"));
}

void TestMainWindow::unsupportedLanguageIsRefused()
{
    QVERIFY(AppLocalizations::load(QStringLiteral("ar")));
    // A refused load returns false and leaves the Arabic language and right-to-left direction in
    // place.
    QVERIFY(!AppLocalizations::load(QStringLiteral("fr")));
    QVERIFY(AppLocalizations::isArabic());
    QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(AppLocalizations::localeName(), QStringLiteral("ar"));
}

void TestMainWindow::supportedLocalesInOrder()
{
    QCOMPARE(L10n::all(), (QStringList{"en", "ar"}));
}

void TestMainWindow::preventCloseTurnsTheCloseButtonIntoARequest()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy requests(&window, &MainWindow::closeRequested);

    window.setPreventClose(true);
    // While closing is prevented, close() fails, the window stays visible and one closeRequested
    // is emitted instead.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(requests.count(), 1);

    window.setPreventClose(false);
    // Once allowed, close() succeeds without another request, so the count stays at 1.
    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    QCOMPARE(requests.count(), 1);
}

void TestMainWindow::bundledFontsLoad()
{
    // loadFonts returns how many bundled fonts were loaded; applyFont then sets the application
    // font with the two families in fallback order.
    QCOMPARE(GlobalAssets::loadFonts(), 4);
    MyApp::applyFont(*qApp);
    QCOMPARE(QApplication::font().families(), (QStringList{"Noto Sans", "Noto Sans Arabic UI"}));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
