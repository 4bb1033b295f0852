// The real executable on an X server with a window manager (Xvfb and openbox,
// a laptop's 1366 x 768): the window starts maximised, stays maximised once
// the window manager has framed it, and asks for no least size beyond the
// screen. Without a window manager nothing would maximise it at all. A
// scanner typing into the window (real keys, 5 ms apart) over a line's
// CHANGE PRICE changes nothing, nor does one that stalls once after a click
// on a line's quantity, nor one whose repeated digits X marks as repeats
// while the program is busy, nor one whose run of one digit has a key late
// among it (an EAN-8 whose head is one digit among them). A slow scanner's
// product code into the purchase's Invoice# adds its line and leaves the
// field as typed. A key held down after a quick roll, the server's own
// repeats, is typed into the business settings. A question's title bar has a close button and no
// maximise, and the manager's close of the question or of the window beneath
// presses NO. At the login, the manager's close of the login or of the window
// beneath ends the program at once, changing nothing.

#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "ui/basket/basket_list.h"
#include "ui/basket/basket_row.h"
#include "ui/basket/basket_screen.h"
#include "ui/purchase/purchase_screen.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/settings/business_settings.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/my_app.h"
#include "ui/start/home_screen.h"
#include "ui/start/home_tab_bar.h"
#include "ui/start/home_tab_item.h"
#include "ui/theme/global_assets.h"
#include "ui/theme/palette.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include "support/app_launcher.h"
#include "support/ui_fixtures.h"
#include "support/x_display.h"
#include "support/x_key_times.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <xcb/xcb.h>

using AppLauncher::Home;
using AppLauncher::setUpStore;

namespace {

constexpr int screenWidth = 1366;
constexpr int screenHeight = 768;

const QList<ProductsModel> &shopCatalogue()
{
    static const QList<ProductsModel> records = {
        UiFixtures::product("123", "MILK 1L", 5, 2.0, 4.0),
        UiFixtures::product("6281000005180", "SUGAR 2KG", 8, 6.5, 13.0),
        UiFixtures::product("6281000000037", "FRESH MILK", 9, 3.0, 6.0),
        UiFixtures::product("6281000000000", "RICE 5KG", 4, 20.0, 31.0),
        UiFixtures::product("91111111", "TEA 8 BAGS", 6, 1.5, 3.0),
    };
    return records;
}

bool namesProduct(const QString &code)
{
    return std::any_of(shopCatalogue().cbegin(), shopCatalogue().cend(),
                       [&code](const ProductsModel &product) { return product.barcode == code; });
}

// How long a case waits for what the program shows or stores: a busy
// machine takes its time to draw.
constexpr int eventWaitMs = 30000;

// How often a case whose keys a busy machine kept from coming at a scanner's
// pace is run again: each time on a program of its own.
constexpr int keyTries = 3;

// Xvfb and openbox are up in well under a second, but once took longer than
// 15 s beside busy loops on every core: they may take most of the start's own
// limit (five minutes for a test function) before it says what they wrote.
constexpr int startLimitMs = 180000;

// The X server's own key repeat: its delay after a press, and the time between repeats.
constexpr int repeatDelayMs = 400;
constexpr int repeatIntervalMs = 25;

// Fonts, style and assets as the program sets them, over a data folder of
// the test's own; false when the folder could not be made.
bool layOutAsTheProgram(UiFixtures::DataFolder &data)
{
    if (!data.open())
        return false;
    GlobalAssets::ensureLoaded();
    GlobalAssets::loadFonts();
    MyApp::applyFont(*qApp);
    MyApp::applyTheme(*qApp);
    return true;
}

// Where `widget` stands within `top`.
QRect within(const QWidget *widget, const QWidget *top)
{
    return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

// As layOutAsTheProgram, with the shop's catalogue stored and loaded.
bool layOutTheShop(UiFixtures::DataFolder &data)
{
    if (!layOutAsTheProgram(data))
        return false;
    UiFixtures::store(shopCatalogue());
    appData().catalogue.products = toProductRefs(shopCatalogue());
    appData().catalogue.drawerProducts = appData().catalogue.products;
    return true;
}

// Where the home screen's tab bar shows tab `tab` in a window of `client` size.
QRect tabItemIn(QSize client, int tab)
{
    HomeTabBar bar;
    bar.resize(client.width(), HomeTabBar::barHeight);
    bar.show();
    if (!QTest::qWaitForWindowExposed(&bar))
        return {};
    return within(bar.item(tab), &bar).translated(0, client.height() - HomeTabBar::barHeight);
}

// `screen`, a basket tab in a window of `client` size (the home screen's tab
// bar lies under it), shown with a line of MILK; nullptr when it was not.
BasketRow *lineOfMilkOn(BasketScreen &screen, QSize client)
{
    screen.resize(client.width(), client.height() - HomeTabBar::barHeight);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen))
        return nullptr;
    screen.submitScan(QStringLiteral("123"));
    if (!QTest::qWaitFor([&screen] { return screen.basketList()->rowCount() == 1; }))
        return nullptr;
    QTest::qWait(50);
    return screen.basketList()->row(0);
}

// Where the first basket line and its price stand in a window of `client`
// size showing the Sale tab: laid out here, offscreen, as the program lays it
// out (its font, style and sizes). The tab fills the window from its top
// left corner; only the width moves a row's parts.
struct LineGeometry {
    QRect row;
    QRect name;
    QRect price;
    QRect quantity;
    QRect itemSearch;
    QRect checkout;
    QRect firstChip; // in the smart payment dialog
};

LineGeometry firstLineIn(QSize client)
{
    UiFixtures::DataFolder data;
    if (!layOutTheShop(data))
        return {};
    LineGeometry found;
    {
        CartScreen screen;
        BasketRow *row = lineOfMilkOn(screen, client);
        if (!row)
            return {};
        found.row = within(row, &screen);
        found.price = within(row->findChild<QLabel *>(QStringLiteral("rowPrice")), &screen);
        found.quantity = within(row->findChild<QLineEdit *>(QStringLiteral("rowQuantity")), &screen);
        found.itemSearch = within(screen.itemSearchField(), &screen);
        found.name = within(row->findChild<QLabel *>(QStringLiteral("rowName")), &screen);
        found.checkout = within(screen.checkoutButton(), &screen);
        PaymentMethodDialog payment(PaymentMethodDialog::Kind::Smart);
        payment.show();
        if (!QTest::qWaitForWindowExposed(&payment))
            return {};
        found.firstChip = within(payment.findChild<QWidget *>(QStringLiteral("paymentChip0")), &payment);
    }
    appData().resetToDefaults();
    data.close();
    return found;
}

// Where the way to the business settings' tax number and UPDATE stand in a
// window of `client` size, laid out here as the program lays them out: the
// Settings tab's item in the home screen's tab bar, the Business item on the
// Settings tab, and in Business Settings (which fills the window) the tax
// number, the form that scrolls, and UPDATE once the form is scrolled to its end.
struct SettingsGeometry {
    QRect settingsTab;
    QRect businessItem;
    QRect title;
    QRect taxNumber;
    QRect form;
    QRect update;
};

SettingsGeometry businessSettingsIn(QSize client)
{
    UiFixtures::DataFolder data;
    if (!layOutAsTheProgram(data))
        return {};
    SettingsGeometry found;
    found.settingsTab = tabItemIn(client, HomeScreen::settingsTab);
    {
        // The program gives every page of the Settings tab a factory.
        const SettingsScreen::PageFactory printers = SettingsScreen::pageFactory(SettingsScreen::printerPage);
        SettingsScreen::setPageFactory(SettingsScreen::printerPage,
                                       [](QWidget *parent) { return new QWidget(parent); });
        SettingsScreen settings;
        settings.resize(client.width(), client.height() - HomeTabBar::barHeight);
        settings.show();
        const bool shown = QTest::qWaitForWindowExposed(&settings);
        SettingsScreen::setPageFactory(SettingsScreen::printerPage, printers);
        if (!shown || !settings.itemButton(SettingsScreen::businessPage))
            return {};
        found.businessItem = within(settings.itemButton(SettingsScreen::businessPage), &settings);
        BusinessSettings business;
        business.resize(client);
        business.show();
        if (!QTest::qWaitForWindowExposed(&business))
            return {};
        auto *form = business.findChild<QScrollArea *>(QStringLiteral("formScroll"));
        found.title = within(business.findChild<QLabel *>(QStringLiteral("titleBar")), &business);
        found.taxNumber = within(business.findChild<QLineEdit *>(QStringLiteral("taxNumberField")), &business);
        found.form = within(form, &business);
        form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
        QTest::qWait(50);
        found.update = within(business.findChild<QPushButton *>(QStringLiteral("updateButton")), &business);
    }
    appData().resetToDefaults();
    data.close();
    return found;
}

// Where the Purchase tab's item in the home screen's tab bar, Date,
// Invoice#, the item search and the first basket line stand in a window of
// `client` size, laid out here as the program lays them out.
struct PurchaseGeometry {
    QRect purchaseTab;
    QRect date;
    QRect invoice;
    QRect itemSearch;
    QRect row;
};

PurchaseGeometry purchaseTabIn(QSize client)
{
    UiFixtures::DataFolder data;
    if (!layOutTheShop(data))
        return {};
    PurchaseGeometry found;
    found.purchaseTab = tabItemIn(client, HomeScreen::purchaseTab);
    {
        PurchaseScreen screen;
        BasketRow *row = lineOfMilkOn(screen, client);
        if (!row)
            return {};
        found.date = within(screen.findChild<QLineEdit *>(QStringLiteral("dateField")), &screen);
        found.invoice = within(screen.findChild<QLineEdit *>(QStringLiteral("invoiceField")), &screen);
        found.itemSearch = within(screen.itemSearchField(), &screen);
        found.row = within(row, &screen);
    }
    appData().resetToDefaults();
    data.close();
    return found;
}

struct ClientWindow {
    QString id;
    QString allowedActions;
    bool maximised = false;
    int width = 0;
    int height = 0;
    int leastWidth = 0;
    int leastHeight = 0;
};

// A set-up shop started on the display, the cashier logged in on the Sale
// tab; stopped when it goes.
struct OpenShop {
    Home home;
    QProcess app;
    ClientWindow window;

    OpenShop() = default;
    OpenShop(const OpenShop &) = delete;
    OpenShop &operator=(const OpenShop &) = delete;
    ~OpenShop() { AppLauncher::stop(app); }
};

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

    QProcess m_server;
    QProcess m_manager;
    QString m_display;

    QString ask(const QString &program, const QStringList &arguments) const
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        tool.setProcessEnvironment(env);
        tool.start(program, arguments);
        if (!tool.waitForFinished(5000))
            return {};
        return QString::fromLocal8Bit(tool.readAllStandardOutput());
    }

    bool managerIsUp() const
    {
        return ask(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
            .contains(QLatin1String("window id"));
    }

    // How the X server and the window manager stand and what they wrote: why
    // the display or its manager never came.
    QString whatTheStartSaid()
    {
        const auto said = [](QProcess &process, const QString &name) {
            const QString state = process.state() != QProcess::NotRunning ? QStringLiteral("still running")
                                  : process.exitStatus() == QProcess::CrashExit
                                      ? QStringLiteral("crashed")
                                      : QStringLiteral("ended with %1").arg(process.exitCode());
            return QStringLiteral("%1 (%2%3) wrote:\n%4%5")
                .arg(name, state,
                     process.error() == QProcess::UnknownError ? QString()
                                                               : QStringLiteral(", ") + process.errorString(),
                     QString::fromLocal8Bit(process.readAllStandardOutput()),
                     QString::fromLocal8Bit(process.readAllStandardError()));
        };
        return said(m_server, QStringLiteral("Xvfb")) + QLatin1Char('\n') + said(m_manager, QStringLiteral("openbox"));
    }

    // The main window of the process `pid` (the normal one, not a dialog over it).
    ClientWindow mainWindowOf(qint64 pid) const { return clientWindowOf(pid, "_NET_WM_WINDOW_TYPE_NORMAL"); }

    // A window of the process `pid` that the window manager framed, of `type`.
    ClientWindow clientWindowOf(qint64 pid, const char *type) const
    {
        const QString list =
            ask(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
        static const QRegularExpression ids(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = ids.globalMatch(list.section(QLatin1Char('#'), 1)); it.hasNext();) {
            const QString id = it.next().captured();
            const QString props = ask(QStringLiteral("xprop"),
                                      {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_PID"),
                                       QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("_NET_WM_STATE"),
                                       QStringLiteral("WM_NORMAL_HINTS"), QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
            if (!props.contains(QStringLiteral("_NET_WM_PID(CARDINAL) = %1\n").arg(pid))
                || !props.contains(QLatin1String(type)))
                continue;
            ClientWindow window;
            window.id = id;
            window.allowedActions =
                props.section(QLatin1String("_NET_WM_ALLOWED_ACTIONS(ATOM) = "), 1).section(QLatin1Char('\n'), 0, 0);
            window.maximised = props.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT"))
                               && props.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
            static const QRegularExpression least(QStringLiteral("minimum size: (\\d+) by (\\d+)"));
            if (const QRegularExpressionMatch m = least.match(props); m.hasMatch()) {
                window.leastWidth = m.captured(1).toInt();
                window.leastHeight = m.captured(2).toInt();
            }
            const QString info = ask(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
            static const QRegularExpression width(QStringLiteral("Width: (\\d+)"));
            static const QRegularExpression height(QStringLiteral("Height: (\\d+)"));
            window.width = width.match(info).captured(1).toInt();
            window.height = height.match(info).captured(1).toInt();
            return window;
        }
        return {};
    }

    // The windows of process `pid` whose window type names `type`.
    QStringList windowsOf(qint64 pid, const char *type) const
    {
        QStringList found;
        const QString list =
            ask(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
        static const QRegularExpression ids(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = ids.globalMatch(list.section(QLatin1Char('#'), 1)); it.hasNext();) {
            const QString id = it.next().captured();
            const QString props =
                ask(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_PID"), QStringLiteral("_NET_WM_WINDOW_TYPE")});
            if (props.contains(QStringLiteral("_NET_WM_PID(CARDINAL) = %1\n").arg(pid))
                && props.contains(QLatin1String(type)))
                found << id;
        }
        return found;
    }

    // Whether the X server gives the keyboard to window `id`: what is typed now goes there.
    bool hasKeyboard(const QString &id) const
    {
        bool ok = false;
        const uint focused = ask(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed().toUInt(&ok);
        return ok && focused == id.toUInt(nullptr, 16);
    }

    // Real keys and clicks, through the X server's test extension.
    void xdotool(const QStringList &arguments) const { ask(QStringLiteral("xdotool"), arguments); }

    // A click of the pointer's first button at `at` in `window`.
    void clickIn(const QString &window, const QPoint &at) const
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                 QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    // xdotool's arguments for the characters of `code` and Return, `delayMs` apart.
    static QStringList codeKeys(const QString &code, int delayMs)
    {
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)};
        for (const QChar c : code)
            keys << QString(c);
        keys << QStringLiteral("Return");
        return keys;
    }

    // The characters of `code` and Return, `delayMs` apart, as one run of keys.
    void typeCode(const QString &code, int delayMs) const { xdotool(codeKeys(code, delayMs)); }

    // Sends the keys of xdotool's `arguments` to window `id`, which has the
    // keyboard, and reads when the `count` presses among them reached it.
    QList<XDisplay::ArrivedKey> sendKeys(const QString &id, const QStringList &arguments, qsizetype count) const
    {
        XDisplay::KeyArrivals arrivals(m_display, id.toUInt(nullptr, 16));
        if (!arrivals.isOpen())
            return {};
        xdotool(arguments);
        return arrivals.waitFor(count, 10000);
    }

    // Runs `attempt` until the keys it sent reached the program as it meant
    // them, keyTries times at most, each on a program of its own. `attempt`
    // checks the outcome when they did, and otherwise says how they came.
    void untilKeysComeAsMeant(const std::function<void(QString &notAsMeant)> &attempt)
    {
        QStringList arrived;
        for (int i = 0; i < keyTries; ++i) {
            QString notAsMeant;
            attempt(notAsMeant);
            if (QTest::currentTestFailed() || notAsMeant.isEmpty())
                return;
            qWarning("The keys did not reach the program as sent, ms apart: %s", qPrintable(notAsMeant));
            arrived << notAsMeant;
        }
        QFAIL(qPrintable(QStringLiteral("The keys never reached the program as sent in %1 tries, ms apart: %2")
                             .arg(keyTries)
                             .arg(arrived.join(QLatin1String("; ")))));
    }

    // Logs in by keyboard and waits on the Sale tab; the main window.
    ClientWindow logIn(qint64 pid) const
    {
        // The login, by keyboard: its username has the focus; Return moves to
        // the password; Tab, Tab reaches NEW SHIFT and Space presses it.
        if (!QTest::qWaitFor([&] { return !windowsOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG").isEmpty(); }, 20000))
            return {};
        const QString login = windowsOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG").value(0);
        if (!QTest::qWaitFor([&] { return hasKeyboard(login); }, 10000))
            return {};
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("amy")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("pw")});
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("Tab"),
                 QStringLiteral("Tab"), QStringLiteral("space")});
        if (!QTest::qWaitFor([&] { return windowsOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG").isEmpty(); }, 10000))
            return {};
        const ClientWindow window = mainWindowOf(pid);
        // The Sale tab with its scan field focused; the home screen's backup runs meanwhile.
        if (window.id.isEmpty() || !QTest::qWaitFor([&] { return hasKeyboard(window.id); }, 10000))
            return {};
        return window;
    }

    // A set-up shop with the catalogue, started on the display.
    bool startShop(Home &home, QProcess &app) const
    {
        QJsonObject extra;
        extra.insert(QStringLiteral("tindrel.products"), ProductsModel::listToText(shopCatalogue()));
        if (!home.open() || !AppLauncher::writeFile(home.storeFile(), setUpStore(extra)))
            return false;
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        home.start(app, env);
        return app.waitForStarted();
    }

    // The shop started and the cashier logged in; false when either failed.
    bool open(OpenShop &shop) const
    {
        if (!startShop(shop.home, shop.app))
            return false;
        shop.window = logIn(shop.app.processId());
        return !shop.window.id.isEmpty();
    }

    // How much of an image is the red of an error message.
    static qsizetype redPixels(const QImage &image)
    {
        qsizetype count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == Theme::Colour::error.rgb() ? 1 : 0;
        }
        return count;
    }

    // What window `id` shows now.
    QImage grab(const QString &id) const
    {
        xcb_connection_t *c = xcb_connect(m_display.toLocal8Bit().constData(), nullptr);
        QImage image;
        const xcb_window_t window = id.toUInt(nullptr, 16);
        if (xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
            xcb_get_image_reply_t *reply = xcb_get_image_reply(
                c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, g->width, g->height, ~0u), nullptr);
            if (reply && reply->depth == 24) {
                image = QImage(xcb_get_image_data(reply), g->width, g->height, QImage::Format_RGB32).copy();
            }
            std::free(reply);
            std::free(g);
        }
        xcb_disconnect(c);
        return image;
    }

    // The cashier clicks a line's price; the next scan lands in CHANGE PRICE.
    // What is meant: a scan of the whole code, by when its keys arrived.
    void scanOverALinesPrice(QString &notAsMeant)
    {
        OpenShop shop;
        QVERIFY(open(shop));
        auto &[home, app, window] = shop;
        const qint64 pid = app.processId();
        const LineGeometry line = firstLineIn(QSize(window.width, window.height));
        QVERIFY(line.price.isValid());
        const QImage noLine = grab(window.id).copy(line.row);
        QVERIFY(!noLine.isNull());

        // A line of MILK, scanned into the scan field, is drawn once the scan had its turn.
        typeCode(QStringLiteral("123"), 5);
        QTRY_VERIFY_WITH_TIMEOUT(grab(window.id).copy(line.row) != noLine, eventWaitMs);
        const QImage rowBefore = grab(window.id).copy(line.row);

        // A click on the price opens CHANGE PRICE with the price selected.
        const QPoint at = line.price.center();
        clickIn(window.id, at);
        QTRY_VERIFY_WITH_TIMEOUT(windowsOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG").size() == 1, eventWaitMs);
        const QString dialog = windowsOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG").value(0);
        QTRY_VERIFY_WITH_TIMEOUT(hasKeyboard(dialog), eventWaitMs);
        const QByteArray stored = AppLauncher::readFile(home.storeFile());
        const qsizetype redBefore = redPixels(grab(dialog));

        const QString code = QStringLiteral("6281000005180");
        const QList<XDisplay::ArrivedKey> keys = sendKeys(dialog, codeKeys(code, 5), code.size() + 1);
        QCOMPARE(keys.size(), code.size() + 1);
        if (XDisplay::scanReading(keys, namesProduct).code != code) {
            notAsMeant = XDisplay::gapsOf(keys);
            return;
        }
        // The message is a red toast over the dialog.
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(grab(dialog)) > redBefore + 500, eventWaitMs);
        QCOMPARE(windowsOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG"), QStringList{dialog});
        QTest::qWait(BasketScreen::scanDelayMs + 200);
        QCOMPARE(AppLauncher::readFile(home.storeFile()), stored);

        // Closed with Escape (CANCEL), the line shows what it showed before.
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY_WITH_TIMEOUT(windowsOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG").isEmpty(), eventWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(grab(window.id).copy(line.row), rowBefore, Toast::errorDurationMs + 5000);
        QCOMPARE(AppLauncher::readFile(home.storeFile()), stored);
        QCOMPARE(app.state(), QProcess::Running);
        AppLauncher::stop(app);
    }

    // The cashier clicks a line's quantity; the scanner stalls once, 45 ms
    // after the eighth digit of a code no product has. The keys are a scan
    // all the same: the quantity stays, the code is looked up whole (the
    // item search shows it as a clean scan of it does, and the red "can't
    // find" message comes), and nothing is stored. What is meant, by when
    // the keys arrived: the ninth digit late for a scanner, and the code
    // whole a scan all the same.
    void scanThatStallsOverALinesQuantity(QString &notAsMeant)
    {
        OpenShop shop;
        QVERIFY(open(shop));
        auto &[home, app, window] = shop;
        const LineGeometry line = firstLineIn(QSize(window.width, window.height));
        QVERIFY(line.quantity.isValid() && line.itemSearch.isValid());
        const QString code = QStringLiteral("6281000002368");
        const auto shown = [&](const QRect &area) { return grab(window.id).copy(area); };

        // A line of MILK; what a clean scan of the code shows in the item
        // search, once its "can't find" message tells it was handled; then
        // MILK again, which the item search shows instead.
        const QImage noLine = shown(line.row);
        typeCode(QStringLiteral("123"), 5);
        QTRY_VERIFY_WITH_TIMEOUT(shown(line.row) != noLine, eventWaitMs);
        const qsizetype redBefore = redPixels(grab(window.id));
        typeCode(code, 5);
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(grab(window.id)) > redBefore + 500, eventWaitMs);
        const QImage codeShown = shown(line.itemSearch);
        QVERIFY(!codeShown.isNull());
        typeCode(QStringLiteral("123"), 5);
        QTRY_VERIFY_WITH_TIMEOUT(shown(line.itemSearch) != codeShown, eventWaitMs);
        // Whatever the scans' messages showed has gone.
        QTRY_VERIFY_WITH_TIMEOUT(redPixels(grab(window.id)) <= redBefore, Toast::errorDurationMs + 5000);
        const QImage rowBefore = shown(line.row);
        const QByteArray stored = AppLauncher::readFile(home.storeFile());

        const QPoint at = line.quantity.center();
        clickIn(window.id, at);
        QTest::qWait(300);
        // Eight digits 5 ms apart, a stall, the rest and Return: one run of xdotool.
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("5")};
        for (const QChar c : code.left(8))
            keys << QString(c);
        keys << QStringLiteral("sleep") << QStringLiteral("0.045") << QStringLiteral("key") << QStringLiteral("--delay")
             << QStringLiteral("5");
        for (const QChar c : code.mid(8))
            keys << QString(c);
        keys << QStringLiteral("Return");
        const QList<XDisplay::ArrivedKey> arrived = sendKeys(window.id, keys, code.size() + 1);
        QCOMPARE(arrived.size(), code.size() + 1);
        if (arrived.at(8).at - arrived.at(7).at <= ScanRhythm::scannerGapMs
            || XDisplay::scanReading(arrived, namesProduct).code != code) {
            notAsMeant = XDisplay::gapsOf(arrived);
            return;
        }

        QTRY_VERIFY_WITH_TIMEOUT(redPixels(grab(window.id)) > redBefore + 500, eventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(shown(line.itemSearch) == codeShown, eventWaitMs);
        QTest::qWait(Toast::briefErrorDurationMs + 300);
        QCOMPARE(shown(line.row), rowBefore);
        QCOMPARE(AppLauncher::readFile(home.storeFile()), stored);
        QCOMPARE(app.state(), QProcess::Running);
        AppLauncher::stop(app);
    }

    void repeatedDigitsWhileBusy(QString &notAsMeant)
    {
        OpenShop shop;
        QVERIFY(open(shop));
        auto &[home, app, window] = shop;
        const qint64 pid = app.processId();
        const LineGeometry line = firstLineIn(QSize(window.width, window.height));
        QVERIFY(line.name.isValid() && line.checkout.isValid() && line.firstChip.isValid());
        const QString code = QStringLiteral("6281000000037");
        const auto shown = [&](const QRect &area) { return grab(window.id).copy(area); };
        const auto click = [&](const QRect &area) { clickIn(window.id, area.center()); };
        const auto dialogs = [&] { return windowsOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG"); };
        // The code and Return typed into window `id` while the program cannot
        // read them; false when they did not arrive as a scan of the code.
        const auto scanWhileBusy = [&](const QString &id) {
            if (::kill(pid_t(pid), SIGSTOP) != 0)
                return false;
            const QList<XDisplay::ArrivedKey> keys = sendKeys(id, codeKeys(code, 1), code.size() + 1);
            ::kill(pid_t(pid), SIGCONT);
            if (XDisplay::scanReading(keys, namesProduct).code == code)
                return true;
            notAsMeant = XDisplay::gapsOf(keys);
            return false;
        };

        const QImage noLine = shown(line.row);
        typeCode(QStringLiteral("123"), 5);
        QTRY_VERIFY_WITH_TIMEOUT(shown(line.row) != noLine, eventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(hasKeyboard(window.id), eventWaitMs);
        const QImage rowBefore = shown(line.row);

        // Three times, as the marks fall differently each time.
        for (int round = 0; round < 3; ++round) {
            click(line.name);
            QTRY_VERIFY_WITH_TIMEOUT(dialogs().size() == 1, eventWaitMs);
            const QString dialog = dialogs().value(0);
            QTRY_VERIFY_WITH_TIMEOUT(hasKeyboard(dialog), eventWaitMs);
            const qsizetype redBefore = redPixels(grab(dialog));
            if (!scanWhileBusy(dialog))
                return AppLauncher::stop(app);
            QTRY_VERIFY_WITH_TIMEOUT(redPixels(grab(dialog)) > redBefore + 500, eventWaitMs);
            QCOMPARE(dialogs(), QStringList{dialog});
            // DONE takes the name the field holds: the line's own.
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
            QTRY_VERIFY_WITH_TIMEOUT(dialogs().isEmpty(), eventWaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(shown(line.row), rowBefore, Toast::errorDurationMs + 5000);
            QTRY_VERIFY_WITH_TIMEOUT(hasKeyboard(window.id), eventWaitMs);
        }

        // In the scan field the code adds FRESH MILK: the basket's total moves.
        const QImage checkoutBefore = shown(line.checkout.united(line.itemSearch));
        if (!scanWhileBusy(window.id))
            return AppLauncher::stop(app);
        QTRY_VERIFY_WITH_TIMEOUT(shown(line.checkout.united(line.itemSearch)) != checkoutBefore, eventWaitMs);

        // CHECKOUT, then the first method in the smart payment dialog.
        click(line.checkout);
        QTRY_VERIFY_WITH_TIMEOUT(dialogs().size() == 1, eventWaitMs);
        const QString payment = dialogs().value(0);
        QTRY_VERIFY_WITH_TIMEOUT(hasKeyboard(payment), eventWaitMs);
        clickIn(payment, line.firstChip.center());
        const auto storedItems = [&] {
            const QString store = QString::fromUtf8(AppLauncher::readFile(home.storeFile())).remove(QLatin1Char('\\'));
            const QString sales =
                store.section(QStringLiteral("\"tindrel.sales\""), 1).section(QStringLiteral("]\""), 0, 0);
            QStringList items;
            static const QRegularExpression item(QStringLiteral("\"item\":\"([^\"]*)\""));
            for (auto it = item.globalMatch(sales); it.hasNext();)
                items << it.next().captured(1);
            items.sort();
            return items;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!storedItems().isEmpty(), eventWaitMs);
        QCOMPARE(storedItems(), (QStringList{QStringLiteral("FRESH MILK"), QStringLiteral("MILK 1L")}));
        QCOMPARE(app.state(), QProcess::Running);
        AppLauncher::stop(app);
    }

    // xdotool's arguments for the characters of `code` `paceMs` apart, but
    // for the one at `late`, which waits `lateSeconds` more, and Return.
    static QStringList codeKeysWithOneLate(const QString &code, int paceMs, qsizetype late, const char *lateSeconds)
    {
        const QString pace = QString::number(paceMs);
        QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), pace};
        for (const QChar c : code.left(late))
            keys << QString(c);
        keys << QStringLiteral("sleep") << QLatin1String(lateSeconds) << QStringLiteral("key")
             << QStringLiteral("--delay") << pace;
        for (const QChar c : code.mid(late))
            keys << QString(c);
        keys << QStringLiteral("Return");
        return keys;
    }

    // The cashier clicks a line's name; a product's code comes `paceMs` a
    // key but for its key `late`, `lateSeconds` late. PRODUCT NAME refuses
    // the code whole (the red message) and DONE keeps the line's own name.
    // What is meant, by when the keys arrived: that key late for a scanner,
    // and the keys a scan of the code.
    void lateKeyOverALinesName(QString &notAsMeant, const QString &code, int paceMs, qsizetype late,
                               const char *lateSeconds)
    {
        OpenShop shop;
        QVERIFY(open(shop));
        auto &[home, app, window] = shop;
        const qint64 pid = app.processId();
        const LineGeometry line = firstLineIn(QSize(window.width, window.height));
        QVERIFY(line.name.isValid());
        const auto shown = [&](const QRect &area) { return grab(window.id).copy(area); };
        const auto dialogs = [&] { return windowsOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG"); };

        const QImage noLine = shown(line.row);
        typeCode(QStringLiteral("123"), 5);
        QTRY_VERIFY_WITH_TIMEOUT(shown(line.row) != noLine, eventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(hasKeyboard(window.id), eventWaitMs);
        const QImage rowBefore = shown(line.row);

        clickIn(window.id, line.name.center());
        QTRY_VERIFY_WITH_TIMEOUT(dialogs().size() == 1, eventWaitMs);
        const QString dialog = dialogs().value(0);
        QTRY_VERIFY_WITH_TIMEOUT(hasKeyboard(dialog), eventWaitMs);
        const qsizetype redBefore = redPixels(grab(dialog));

        const QList<XDisplay::ArrivedKey> arrived =
            sendKeys(dialog, codeKeysWithOneLate(code, paceMs, late, lateSeconds), code.size() + 1);
        QCOMPARE(arrived.size(), code.size() + 1);
        if (arrived.at(late).at - arrived.at(late - 1).at <= ScanRhythm::scannerGapMs
            || XDisplay::scanReading(arrived, namesProduct).code != code) {
            notAsMeant = XDisplay::gapsOf(arrived);
            return;
        }

        QTRY_VERIFY_WITH_TIMEOUT(redPixels(grab(dialog)) > redBefore + 500, eventWaitMs);
        QCOMPARE(dialogs(), QStringList{dialog});
        // DONE takes the name the field holds: the line's own.
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_VERIFY_WITH_TIMEOUT(dialogs().isEmpty(), eventWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(shown(line.row), rowBefore, Toast::errorDurationMs + 5000);
        QCOMPARE(app.state(), QProcess::Running);
    }

    // How much of a field is ink: pixels darker than mid grey inside its
    // frame, which turns dark with the focus.
    static qsizetype inkIn(const QImage &field)
    {
        const QImage inside = field.copy(field.rect().adjusted(4, 4, -4, -4));
        qsizetype count = 0;
        for (int y = 0; y < inside.height(); ++y) {
            for (int x = 0; x < inside.width(); ++x)
                count += qGray(inside.pixel(x, y)) < 128 ? 1 : 0;
        }
        return count;
    }

    // On the Purchase tab the clerk types an invoice number, 2024, into
    // Invoice#; a slow scanner then sends a product's code there, 25 ms a
    // key, with the key after its first 0 late. The code adds its product's
    // line and Invoice# keeps 2024: less ink than the item search's 13 digits
    // of the code, more than the empty Date beside it. What is meant, by when
    // the keys arrived: keys a keyboard could have typed as a key held down
    // (time cannot tell them), and by what the keys say a scan of the code.
    void slowScanIntoTheInvoiceNumber(QString &notAsMeant)
    {
        OpenShop shop;
        QVERIFY(open(shop));
        auto &[home, app, window] = shop;
        const PurchaseGeometry at = purchaseTabIn(QSize(window.width, window.height));
        QVERIFY(at.purchaseTab.isValid() && at.date.isValid() && at.invoice.isValid() && at.itemSearch.isValid()
                && at.row.isValid());
        const auto shown = [&](const QRect &area) { return grab(window.id).copy(area); };
        const QString code = QStringLiteral("6281000000000");

        const QImage invoiceOnSale = shown(at.invoice);
        clickIn(window.id, at.purchaseTab.center());
        QTRY_VERIFY_WITH_TIMEOUT(shown(at.invoice) != invoiceOnSale, eventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(hasKeyboard(window.id), eventWaitMs);
        const QImage noLine = shown(at.row);
        clickIn(window.id, at.invoice.center());
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("150"), QStringLiteral("2024")});
        QTRY_VERIFY_WITH_TIMEOUT(inkIn(shown(at.invoice)) > inkIn(shown(at.date)) + 20, eventWaitMs);

        const QList<XDisplay::ArrivedKey> arrived =
            sendKeys(window.id, codeKeysWithOneLate(code, 25, 5, "0.12"), code.size() + 1);
        QCOMPARE(arrived.size(), code.size() + 1);
        QList<ScanRhythm::Key> keys;
        for (qsizetype i = 0; i + 1 < arrived.size(); ++i)
            keys.append({arrived.at(i).at, arrived.at(i).text});
        if (!ScanRhythm::mayBeKeyHeld(keys) || XDisplay::scanReading(arrived, namesProduct).code != code) {
            notAsMeant = XDisplay::gapsOf(arrived);
            return;
        }

        // RICE 5KG's line, the code in the item search, and Invoice# as the
        // clerk left it.
        QTRY_VERIFY_WITH_TIMEOUT(shown(at.row) != noLine, eventWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(inkIn(shown(at.itemSearch)) > inkIn(shown(at.invoice)), eventWaitMs);
        QVERIFY(inkIn(shown(at.invoice)) > inkIn(shown(at.date)) + 20);
        QCOMPARE(app.state(), QProcess::Running);
    }

    // On the business settings, "12" rolled into a 3 held down: the X
    // server's own repeats, at its delay and rate, then Return and UPDATE.
    // The tax number is stored as typed. What is meant, by when the keys
    // arrived: 1, 2 and 3 rolled within a scanner's pace, the 3 held (its
    // delay, then its repeats at their rate, fewer than the field's 20 digits
    // in all), the digits' times alone a code's rhythm, and the keys a held
    // key by what a keyboard does.
    void keyHeldAfterARollOnTheTaxNumber(QString &notAsMeant)
    {
        OpenShop shop;
        QVERIFY(open(shop));
        auto &[home, app, window] = shop;
        const SettingsGeometry at = businessSettingsIn(QSize(window.width, window.height));
        QVERIFY(at.settingsTab.isValid() && at.businessItem.isValid() && at.title.isValid() && at.taxNumber.isValid()
                && at.update.isValid());
        const auto click = [&](const QRect &area) { clickIn(window.id, area.center()); };
        const auto shown = [&](const QRect &area) { return grab(window.id).copy(area); };
        // The Settings tab, then Business: each changes what the window shows there.
        const QImage business = shown(at.businessItem);
        click(at.settingsTab);
        QTRY_VERIFY_WITH_TIMEOUT(shown(at.businessItem) != business, eventWaitMs);
        // Business Settings slides in from the right: its title's left end
        // is the last to come.
        const QRect titleStart(at.title.topLeft(), QSize(2, at.title.height()));
        const QImage underTitle = shown(titleStart);
        click(at.businessItem);
        // A click that came while the busy program was still putting the tab
        // up went nowhere: a person clicks again. On the page, the second
        // lands on the form and changes nothing.
        if (!QTest::qWaitFor([&] { return shown(titleStart) != underTitle; }, 5000))
            click(at.businessItem);
        QTRY_VERIFY_WITH_TIMEOUT(shown(titleStart) != underTitle, eventWaitMs);
        click(at.taxNumber);

        XDisplay::KeyArrivals arrivals(m_display, window.id.toUInt(nullptr, 16));
        QVERIFY(arrivals.isOpen());
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("1"),
                 QStringLiteral("2"), QStringLiteral("keydown"), QStringLiteral("3"), QStringLiteral("sleep"),
                 QStringLiteral("0.7"), QStringLiteral("keyup"), QStringLiteral("3"), QStringLiteral("key"),
                 QStringLiteral("Return")});
        const QList<XDisplay::ArrivedKey> arrived = arrivals.waitFor(64, 1000);
        QVERIFY(!arrived.isEmpty() && arrived.last().text == QLatin1String("\r"));
        QString typed;
        QList<quint64> times;
        for (qsizetype i = 0; i + 1 < arrived.size(); ++i) {
            typed += arrived.at(i).text;
            times << arrived.at(i).at;
        }
        static const QRegularExpression rolledThenHeld(
            QStringLiteral("^123{%1,18}$").arg(ScanRhythm::heldKeyCharacters));
        if (!rolledThenHeld.match(typed).hasMatch() || times.at(1) - times.at(0) > ScanRhythm::scannerGapMs
            || times.at(2) - times.at(1) > ScanRhythm::scannerGapMs
            || ScanRhythm::burstStart(times, arrived.last().at) < 0
            || !XDisplay::scanReading(arrived, namesProduct).code.isEmpty()) {
            notAsMeant = typed + QStringLiteral(": ") + XDisplay::gapsOf(arrived);
            return;
        }

        // UPDATE, at the end of the form.
        for (int wheel = 0; wheel < 4; ++wheel) {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window.id,
                     QString::number(at.form.center().x()), QString::number(at.form.center().y()),
                     QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("20"), QStringLiteral("5")});
        }
        const auto updateShown = [&] {
            const QImage area = shown(at.update.adjusted(8, 8, -8, -8));
            qsizetype green = 0;
            for (int y = 0; y < area.height(); ++y) {
                for (int x = 0; x < area.width(); ++x)
                    green += area.pixel(x, y) == Theme::Colour::success.rgb() ? 1 : 0;
            }
            return green > area.width() * area.height() / 2;
        };
        QTRY_VERIFY_WITH_TIMEOUT(updateShown(), eventWaitMs);
        click(at.update);
        const auto storedTaxNumber = [&] {
            const QJsonObject store = QJsonDocument::fromJson(AppLauncher::readFile(home.storeFile())).object();
            return store.value(QStringLiteral("tindrel.business_tax_number")).toString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(storedTaxNumber(), typed, eventWaitMs);
        QCOMPARE(app.state(), QProcess::Running);
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"Xvfb", "openbox", "xprop", "xwininfo", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing: scripts/install-deps.sh installs it").arg(tool)));
        }
        // Xvfb picks a free display and writes its number once it takes clients.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-ardelay"),
                        QString::number(repeatDelayMs), QStringLiteral("-arinterval"),
                        QString::number(repeatIntervalMs)});
        // Each wait ends early once the program has ended: it will not come.
        const auto serverUpOrGone = [this] {
            return m_server.canReadLine() || m_server.state() == QProcess::NotRunning;
        };
        if (!m_server.waitForStarted(startLimitMs) || !QTest::qWaitFor(serverUpOrGone, startLimitMs)
            || !m_server.canReadLine())
            QFAIL(qPrintable(whatTheStartSaid()));
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_manager.setProcessEnvironment(env);
        m_manager.start(QStringLiteral("openbox"), {});
        const auto managerUpOrGone = [this] { return managerIsUp() || m_manager.state() == QProcess::NotRunning; };
        if (!m_manager.waitForStarted(startLimitMs) || !QTest::qWaitFor(managerUpOrGone, startLimitMs)
            || !managerIsUp())
            QFAIL(qPrintable(whatTheStartSaid()));
    }

    void cleanupTestCase()
    {
        AppLauncher::stop(m_manager);
        AppLauncher::stop(m_server);
    }

    void theWindowStartsMaximisedAndStaysSo()
    {
        Home home;
        QVERIFY(home.open());
        QVERIFY(AppLauncher::writeFile(home.storeFile(), setUpStore()));
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        QProcess app;
        home.start(app, env);
        QVERIFY(app.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(mainWindowOf(app.processId()).maximised, 20000);
        // The window once dropped out of its maximised state a moment after
        // the window manager had framed it: look again well after that.
        QTest::qWait(2000);
        const ClientWindow window = mainWindowOf(app.processId());
        QVERIFY2(window.maximised, qPrintable(window.id));
        QCOMPARE(window.width, screenWidth);
        // The whole height less the title bar.
        QVERIFY2(window.height > screenHeight - 60 && window.height <= screenHeight,
                 qPrintable(QString::number(window.height)));
        QCOMPARE(window.leastWidth, 1024);
        QVERIFY(window.leastHeight > 0 && window.leastHeight <= window.height);
        QCOMPARE(app.state(), QProcess::Running);
        AppLauncher::stop(app);
    }

    void aScanOverALinesPriceChangesNothing()
    {
        untilKeysComeAsMeant([this](QString &notAsMeant) { scanOverALinesPrice(notAsMeant); });
    }

    void aScanThatStallsOverALinesQuantityChangesNothing()
    {
        untilKeysComeAsMeant([this](QString &notAsMeant) { scanThatStallsOverALinesQuantity(notAsMeant); });
    }

    // The program is busy (stopped here) while a scanner sends a code with
    // seven 0s at 1 ms a key: X marks most of them as repeats when the
    // program reads them all at once. Over PRODUCT NAME the code is refused
    // whole (the red message) and the name stays the line's; in the scan
    // field it adds its product. The stored sale holds the two products'
    // names, none of digits.
    void aScannersRepeatedDigitsStayOneCodeWhileTheProgramIsBusy()
    {
        untilKeysComeAsMeant([this](QString &notAsMeant) { repeatedDigitsWhileBusy(notAsMeant); });
    }

    // A product's code ending in nine 0s, one key among them late, over
    // PRODUCT NAME: refused whole, the line's name kept. So is an EAN-8
    // whose head is one digit, at 1 ms a key but for the run's second key
    // 100 ms late: no keyboard repeats that fast, however short the head.
    void aLateKeyAmongACodesRunOfOneDigitKeepsItOneCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<int>("late");
        QTest::addColumn<QByteArray>("lateSeconds");
        QTest::newRow("nine 0s at 5 ms, the seventh key 140 ms late")
            << QStringLiteral("6281000000000") << 5 << 6 << QByteArray("0.14");
        QTest::newRow("91111111 at 1 ms, the run's second key 100 ms late")
            << QStringLiteral("91111111") << 1 << 2 << QByteArray("0.1");
    }
    void aLateKeyAmongACodesRunOfOneDigitKeepsItOneCode()
    {
        QFETCH(QString, code);
        QFETCH(int, paceMs);
        QFETCH(int, late);
        QFETCH(QByteArray, lateSeconds);
        untilKeysComeAsMeant([&](QString &notAsMeant) {
            lateKeyOverALinesName(notAsMeant, code, paceMs, late, lateSeconds.constData());
        });
    }

    // A slow scanner's product code into Invoice#, its run of 0s with a key
    // late: the line is added and the invoice number kept.
    void aSlowScannersCodeIsAScanWhereItsKeysSaySo()
    {
        untilKeysComeAsMeant([this](QString &notAsMeant) { slowScanIntoTheInvoiceNumber(notAsMeant); });
    }

    // A key held down with the server's own repeats after a quick roll of
    // digits, on the business settings: typing, stored whole at UPDATE.
    void aKeyHeldAfterARollIsTyped()
    {
        untilKeysComeAsMeant([this](QString &notAsMeant) { keyHeldAfterARollOnTheTaxNumber(notAsMeant); });
    }

    // The offer that a store which cannot be read brings, a question like
    // every other: the manager shows its close button and no maximise, and
    // its close, or that of the window beneath, presses NO, which ends the
    // application without touching the store.
    void theRestoreOfferIsClosedAsNo_data()
    {
        QTest::addColumn<bool>("theWindow");
        QTest::newRow("the offer's close button") << false;
        QTest::newRow("the window's close button") << true;
    }
    void theRestoreOfferIsClosedAsNo()
    {
        QFETCH(bool, theWindow);
        Home home;
        QVERIFY(home.open());
        QVERIFY(AppLauncher::writeFile(home.storeFile(), "not json"));
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        QProcess app;
        home.start(app, env);
        QVERIFY(app.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(!clientWindowOf(app.processId(), "_NET_WM_WINDOW_TYPE_DIALOG").id.isEmpty(), 20000);
        // The manager sets what it allows once it has framed the offer.
        QTRY_VERIFY(!clientWindowOf(app.processId(), "_NET_WM_WINDOW_TYPE_DIALOG").allowedActions.isEmpty());
        const ClientWindow offer = clientWindowOf(app.processId(), "_NET_WM_WINDOW_TYPE_DIALOG");
        QVERIFY2(offer.allowedActions.contains(QLatin1String("_NET_WM_ACTION_CLOSE")),
                 qPrintable(offer.allowedActions));
        // openbox keeps minimise whatever a program asks (it then minimises
        // the window beneath with the question); maximise it drops for a
        // window that cannot be resized.
        for (const char *action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
            QVERIFY2(!offer.allowedActions.contains(QLatin1String(action)), qPrintable(offer.allowedActions));
        const ClientWindow window = mainWindowOf(app.processId());
        QVERIFY(!window.id.isEmpty());

        XDisplay::Client client(m_display);
        QVERIFY(client.isOpen());
        client.closeThroughManager((theWindow ? window : offer).id.toUInt(nullptr, 16));
        QVERIFY2(app.waitForFinished(15000), "the close was not heard");
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(AppLauncher::readFile(home.storeFile()), QByteArray("not json"));
    }

    // At the login of a start, the manager's close of the login (its title
    // bar button, or Alt+F4), or of the window beneath it, ends the
    // application at once: no question, no backup, nothing stored, the
    // running-copy lock given back.
    void closingAtTheLoginEndsTheApplication_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("the login's close button") << "login";
        QTest::newRow("Alt+F4 on the login") << "alt+F4";
        QTest::newRow("the window's close button") << "window";
    }
    void closingAtTheLoginEndsTheApplication()
    {
        QFETCH(QString, close);
        Home home;
        QVERIFY(home.open());
        QVERIFY(AppLauncher::writeFile(home.storeFile(), setUpStore()));
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        QProcess app;
        home.start(app, env);
        QVERIFY(app.waitForStarted());
        const qint64 pid = app.processId();

        // The manager sets what it allows once it has framed the login.
        QTRY_VERIFY_WITH_TIMEOUT(!clientWindowOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG").allowedActions.isEmpty(), 20000);
        const ClientWindow login = clientWindowOf(pid, "_NET_WM_WINDOW_TYPE_DIALOG");
        const ClientWindow window = mainWindowOf(pid);
        QVERIFY(!window.id.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(hasKeyboard(login.id), eventWaitMs);
        const QByteArray stored = AppLauncher::readFile(home.storeFile());
        QCOMPARE(home.lockHolder(), pid);

        QElapsedTimer sinceClose;
        sinceClose.start();
        if (close == QLatin1String("alt+F4")) {
            xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
        } else {
            XDisplay::Client client(m_display);
            QVERIFY(client.isOpen());
            client.closeThroughManager((close == QLatin1String("window") ? window : login).id.toUInt(nullptr, 16));
        }
        QVERIFY2(app.waitForFinished(15000), "the close was not heard");
        // At once, not after the wait of a close from the home screen.
        QVERIFY2(sinceClose.elapsed() < HomeScreen::closeDelayMs, qPrintable(QString::number(sinceClose.elapsed())));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(AppLauncher::readFile(home.storeFile()), stored);
        // No backup in the data folder or the Documents folder, and no lock left.
        QCOMPARE(QDir(home.dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QFileInfo(home.storeFile()).fileName()});
        QVERIFY(!QFileInfo::exists(home.documentsCopy()));
    }
};

QTEST_MAIN(TestWindowManager)
#include "tst_window_manager.moc"
