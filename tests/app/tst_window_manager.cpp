// The real executable on an X server with a window manager (Xvfb and openbox,
// a laptop's 1366 x 768): the window starts maximised, stays maximised once
// the window manager has framed it, and asks for no least size beyond the
// screen. Without a window manager nothing would maximise it at all. A
// question's title bar has a close button and no maximise, and the manager's
// close of the question or of the window beneath presses NO.

#include "support/app_launcher.h"
#include "support/x_display.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using AppLauncher::Home;
using AppLauncher::setUpStore;

namespace {

constexpr int screenWidth = 1366;
constexpr int screenHeight = 768;

struct ClientWindow {
    QString id;
    QString allowedActions;
    bool maximised = false;
    int width = 0;
    int height = 0;
    int leastWidth = 0;
    int leastHeight = 0;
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

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *tool : {"Xvfb", "openbox", "xprop", "xwininfo"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing: scripts/install-deps.sh installs it").arg(tool)));
        }
        // Xvfb picks a free display and writes its number once it takes clients.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(m_server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine(), 15000);
        m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine().trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_manager.setProcessEnvironment(env);
        m_manager.start(QStringLiteral("openbox"), {});
        QVERIFY(m_manager.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(managerIsUp(), 15000);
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
};

QTEST_GUILESS_MAIN(TestWindowManager)
#include "tst_window_manager.moc"
