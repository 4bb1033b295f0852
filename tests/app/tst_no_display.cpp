// The real executable started where it cannot open a display (a server, a
// terminal over SSH): it says so in the toolkit's words and the README's, and
// leaves with a failure status, not an abort, before it reads or writes any
// data.

#include "support/app_launcher.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using AppLauncher::Home;

class TestNoDisplay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aStartWithoutADisplaySaysWhatToDo_data()
    {
        QTest::addColumn<QString>("platform"); // empty: the toolkit's own choice
        QTest::newRow("the X platform asked for") << QStringLiteral("xcb");
        QTest::newRow("no platform asked for") << QString();
    }
    void aStartWithoutADisplaySaysWhatToDo()
    {
        QFETCH(QString, platform);
        Home home;
        QVERIFY(home.open());
        const QByteArray store = AppLauncher::setUpStore();
        QVERIFY(AppLauncher::writeFile(home.storeFile(), store));

        QProcessEnvironment env = home.environment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        QProcess app;
        home.start(app, env);
        QVERIFY(app.waitForStarted());
        QVERIFY2(app.waitForFinished(30000), "it waited for a display");

        const QString said = QString::fromLocal8Bit(app.readAllStandardError());
        QCOMPARE(app.exitStatus(), QProcess::NormalExit); // an abort is a crash to QProcess
        QVERIFY2(app.exitCode() != 0, qPrintable(said));
        // The toolkit's reason, then what to do about it.
        QVERIFY2(said.contains(QLatin1String("could not connect to display")), qPrintable(said));
        QVERIFY2(said.contains(QLatin1String("xvfb-run ")), qPrintable(said));
        QVERIFY2(said.indexOf(QLatin1String("could not connect")) < said.indexOf(QLatin1String("xvfb-run")),
                 qPrintable(said));

        QCOMPARE(AppLauncher::readFile(home.storeFile()), store);
        QVERIFY(!QFile::exists(home.lockFile()));
    }
};

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_no_display.moc"
