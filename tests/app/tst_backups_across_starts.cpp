// The backups of the real executable across starts: a shop's everyday starts
// never pile up dated copies, whether its store was set up by this version or
// before stores were marked (whose first start keeps its unmarked copies aside
// once), no start loses another shop's copies, and a first run that finds a
// shop's copy in the Documents folder holds the set-up back (the offer) and
// leaves that copy as it was. A restore answered on the screen leaves a
// marked store before the home screen's backup.

#include "support/app_launcher.h"
#include "support/x_display.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <memory>
#include <sys/stat.h>
#include <vector>

using AppLauncher::Home;
using AppLauncher::readFile;

namespace {

constexpr int everydayStarts = 10;

// The inode of a file, which every atomic write of it changes; 0 when absent.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// What lies under root that a backup kept aside.
QStringList datedCopiesUnder(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName().contains(QLatin1String(".replaced-")))
            found.append(QDir(root).relativeFilePath(path));
    }
    return found;
}

// A shop set up without users: each start goes home, whose start backs up.
QByteArray shopStore(bool marked, const QByteArray &name = "CORNER SHOP",
                     const QByteArray &mark = "5d1c0ffee5d1c0ffee5d1c0ffee5d1c0")
{
    QByteArray store = "{\"tindrel.first_run_completed\":true,\"tindrel.business_name\":\"" + name
                       + "\",\"tindrel.country_code\":\"966\",\"tindrel.invoice_number\":\"7\"";
    if (marked)
        store += ",\"tindrel.store_history\":\"" + mark + "\"";
    return store + "}";
}

// Whether some file under root holds `bytes` exactly.
bool heldWholeUnder(const QString &root, const QByteArray &bytes)
{
    for (QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        if (readFile(it.next()) == bytes)
            return true;
    }
    return false;
}

// What `program` prints when asked `arguments`.
QString askTool(const QString &program, const QStringList &arguments, const QString &display)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// The dialog that process `pid` shows on `display`, as X names it; empty while there is none.
QString dialogOf(const XDisplay::Client &x, qint64 pid, const QString &display)
{
    for (const xcb_window_t window : x.shownWindowsOf(pid)) {
        const QString id = QString::number(window);
        if (askTool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_TYPE")},
                    display)
                .contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")))
            return id;
    }
    return {};
}

struct Shop {
    QString name;
    std::unique_ptr<Home> home;
    std::unique_ptr<QProcess> process;
    ino_t lastCopy = 0;

    QString documentsStore() const { return home->documentsCopy() + QStringLiteral("/tindrel_store.json"); }
    QString backupFile() const { return home->dataFolder() + QStringLiteral("/backup/tindrel_store_backup.json"); }
    bool backedUp() const { return inodeOf(documentsStore()) != 0 && inodeOf(documentsStore()) != lastCopy; }
};

} // namespace

class TestBackupsAcrossStarts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everydayStartsLeaveOneBackupAndOneDocumentsCopy()
    {
        std::vector<Shop> shops;
        for (const bool marked : {true, false}) {
            Shop shop{marked ? QStringLiteral("set up by this version") : QStringLiteral("set up before marks"),
                      std::make_unique<Home>(), nullptr};
            QVERIFY(shop.home->open());
            QVERIFY(AppLauncher::writeFile(shop.home->storeFile(), shopStore(marked)));
            if (!marked) {
                // Its copies, made before marks.
                QVERIFY(AppLauncher::writeFile(shop.backupFile(), shopStore(false)));
                QVERIFY(AppLauncher::writeFile(shop.documentsStore(), shopStore(false)));
                QVERIFY(AppLauncher::writeFile(shop.home->documentsCopy()
                                                   + QStringLiteral("/backup/tindrel_store_backup.json"),
                                               shopStore(false)));
            }
            shops.push_back(std::move(shop));
        }

        // The first start marks the store set up before marks, and keeps its
        // unmarked copies aside once: the one dated copy of the marking.
        QStringList markingCopies;
        for (int start = 0; start < everydayStarts; ++start) {
            for (Shop &shop : shops) {
                shop.lastCopy = inodeOf(shop.documentsStore());
                shop.process = std::make_unique<QProcess>();
                shop.home->start(*shop.process);
            }
            const bool allBackedUp = QTest::qWaitFor(
                [&shops] {
                    return std::all_of(shops.begin(), shops.end(), [](const Shop &s) { return s.backedUp(); });
                },
                30000);
            for (Shop &shop : shops)
                AppLauncher::stop(*shop.process);
            for (const Shop &shop : shops)
                QVERIFY2(allBackedUp || shop.backedUp(),
                         qPrintable(shop.name + QStringLiteral(": start %1 made no backup").arg(start)));
            if (start == 0)
                markingCopies = datedCopiesUnder(shops[1].home->path());
        }
        QCOMPARE(markingCopies.size(), 3);

        for (const Shop &shop : shops) {
            const bool wasMarked = &shop == &shops[0];
            const QByteArray store = readFile(shop.home->storeFile());
            QVERIFY(store.contains("tindrel.store_history"));
            const QStringList dated = datedCopiesUnder(shop.home->path());
            QVERIFY2(dated == (wasMarked ? QStringList() : markingCopies),
                     qPrintable(shop.name + QStringLiteral(": ") + dated.join(QLatin1Char(' '))));
            for (const QString &copy : dated) {
                const QString path = shop.home->path() + QLatin1Char('/') + copy;
                QCOMPARE(readFile(QFileInfo(path).isDir() ? path + QStringLiteral("/tindrel_store.json") : path),
                         shopStore(false));
            }
            // Beside them, nothing but the dated copies above.
            const auto undated = [](const QString &folder) {
                QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
                names.removeIf([](const QString &name) { return name.contains(QLatin1String(".replaced-")); });
                return names;
            };
            QCOMPARE(undated(shop.home->dataFolder() + QStringLiteral("/backup")),
                     QStringList{QStringLiteral("tindrel_store_backup.json")});
            QCOMPARE(undated(shop.home->path() + QStringLiteral("/Documents")), QStringList{QStringLiteral("Tindrel")});
            QCOMPARE(readFile(shop.backupFile()), store);
            QCOMPARE(readFile(shop.documentsStore()), store);
        }
    }

    void noStartLosesAnotherShopsCopies_data()
    {
        QTest::addColumn<QByteArray>("store");
        QTest::addColumn<QByteArray>("otherShop");
        QTest::addColumn<bool>("danglingLinks");
        QTest::newRow("two shops from before marks") << shopStore(false) << shopStore(false, "OTHER SHOP") << false;
        QTest::newRow("links that lead nowhere at the dated names")
            << shopStore(true) << shopStore(true, "OTHER SHOP", "0123456789abcdef0123456789abcdef") << true;
    }

    void noStartLosesAnotherShopsCopies()
    {
        QFETCH(QByteArray, store);
        QFETCH(QByteArray, otherShop);
        QFETCH(bool, danglingLinks);
        Shop shop{QString(), std::make_unique<Home>(), std::make_unique<QProcess>()};
        QVERIFY(shop.home->open());
        QVERIFY(AppLauncher::writeFile(shop.home->storeFile(), store));
        const QString documentsBackup =
            shop.home->documentsCopy() + QStringLiteral("/backup/tindrel_store_backup.json");
        for (const QString &copy : {shop.backupFile(), shop.documentsStore(), documentsBackup})
            QVERIFY(AppLauncher::writeFile(copy, otherShop));
        if (danglingLinks) {
            // Whatever second the backup moves the copies aside in.
            const QDateTime now = QDateTime::currentDateTime();
            for (int second = -5; second < 120; ++second) {
                const QString stamp =
                    QStringLiteral(".replaced-") + now.addSecs(second).toString(QStringLiteral("yyyyMMdd-HHmmss"));
                for (const QString &copy : {shop.backupFile(), shop.home->documentsCopy()})
                    QVERIFY(QFile::link(shop.home->path() + QStringLiteral("/nowhere"), copy + stamp));
            }
        }

        shop.lastCopy = inodeOf(shop.documentsStore());
        shop.home->start(*shop.process);
        const bool backedUp = QTest::qWaitFor([&shop] { return shop.backedUp(); }, 30000);
        AppLauncher::stop(*shop.process);
        QVERIFY2(backedUp, "the start made no backup");

        // The other shop whole, in each of its copies' places.
        QCOMPARE(readFile(shop.backupFile()), readFile(shop.home->storeFile()));
        QVERIFY(readFile(shop.home->storeFile()).contains("CORNER SHOP"));
        QVERIFY(heldWholeUnder(shop.home->path(), otherShop));
        const QStringList dated = datedCopiesUnder(shop.home->path());
        int kept = 0;
        for (const QString &copy : dated) {
            const QString path = shop.home->path() + QLatin1Char('/') + copy;
            if (QFileInfo(path).isSymLink())
                continue;
            ++kept;
            const QString file = QFileInfo(path).isDir() ? path + QStringLiteral("/tindrel_store.json") : path;
            QCOMPARE(readFile(file), otherShop);
            if (QFileInfo(path).isDir())
                QCOMPARE(readFile(path + QStringLiteral("/backup/tindrel_store_backup.json")), otherShop);
        }
        // The backup file's and the Documents copy's, and the first beside the mirrored backup folder.
        QCOMPARE(kept, 3);
    }

    void aFirstRunThatFindsAShopsCopyHoldsTheSetUpBack_data()
    {
        QTest::addColumn<bool>("copyBroughtOver");
        QTest::newRow("a new machine with the Documents copy brought over") << true;
        QTest::newRow("a new machine") << false;
    }

    void aFirstRunThatFindsAShopsCopyHoldsTheSetUpBack()
    {
        QFETCH(bool, copyBroughtOver);
        Home home;
        QVERIFY(home.open());
        const QString copiedStore = home.documentsCopy() + QStringLiteral("/tindrel_store.json");
        const QByteArray oldShop = shopStore(false);
        if (copyBroughtOver)
            QVERIFY(AppLauncher::writeFile(copiedStore, oldShop));

        QProcess process;
        home.start(process);
        QVERIFY(process.waitForStarted());
        // Business settings store the default second footer as they open, 2 s after the start.
        const bool setUpOpened =
            QTest::qWaitFor([&home] { return readFile(home.storeFile()).contains("tindrel.footer_text2"); }, 8000);
        const bool running = process.state() == QProcess::Running;
        AppLauncher::stop(process);
        QVERIFY(running);
        QCOMPARE(setUpOpened, !copyBroughtOver);
        if (copyBroughtOver) {
            QCOMPARE(readFile(copiedStore), oldShop);
            QVERIFY(datedCopiesUnder(home.path()).isEmpty());
        }
    }

    // The damaged store's offer answered YES: the copy it puts in place, from
    // before marks, is marked before the home screen's backup, which then
    // takes the other unmarked shop's Documents copy for no copy of its own.
    void aStoreRestoredOnTheScreenIsMarkedBeforeTheBackup()
    {
        for (const char *tool : {"xprop", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is missing: scripts/install-deps.sh installs it").arg(tool)));
        }
        XDisplay::Server display;
        if (!display.start())
            QSKIP("Xvfb is needed to answer the offer");
        const XDisplay::Client x(display.name());
        QVERIFY(x.isOpen());
        Shop shop{QString(), std::make_unique<Home>(), std::make_unique<QProcess>()};
        QVERIFY(shop.home->open());
        shop.home->showOn(display.name());
        const QByteArray damaged = "{\"tindrel.business_name\":\"CORN";
        const QByteArray firstShop = shopStore(false);
        const QByteArray secondShop = shopStore(false, "SECOND SHOP");
        QVERIFY(AppLauncher::writeFile(shop.home->storeFile(), damaged));
        QVERIFY(AppLauncher::writeFile(shop.backupFile(), firstShop));
        QVERIFY(AppLauncher::writeFile(shop.documentsStore(), secondShop));
        QVERIFY(AppLauncher::writeFile(shop.home->documentsCopy() + QStringLiteral("/backup/tindrel_store_backup.json"),
                                       secondShop));

        shop.lastCopy = inodeOf(shop.documentsStore());
        shop.home->start(*shop.process);
        const auto stop = qScopeGuard([&shop] { AppLauncher::stop(*shop.process); });
        QVERIFY(shop.process->waitForStarted());
        const qint64 pid = shop.process->processId();
        QString offer;
        QVERIFY(QTest::qWaitFor([&] { return !(offer = dialogOf(x, pid, display.name())).isEmpty(); }, 20000));
        // NO has the keyboard as the offer opens: Shift+Tab reaches YES, Space presses it.
        askTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), offer},
                display.name());
        askTool(QStringLiteral("xdotool"),
                {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("shift+Tab"),
                 QStringLiteral("space")},
                display.name());
        QVERIFY2(QTest::qWaitFor([&shop] { return shop.backedUp(); }, 30000), "the restore made no backup");
        AppLauncher::stop(*shop.process);

        const QByteArray store = readFile(shop.home->storeFile());
        QVERIFY2(store.startsWith("{\"tindrel.store_history\":\""), store.constData());
        QVERIFY(store.contains("CORNER SHOP"));
        QCOMPARE(readFile(shop.backupFile()), store);
        QCOMPARE(readFile(shop.documentsStore()), store);
        // The damaged store, the restored copy as it was and the other shop, each whole somewhere.
        for (const QByteArray &old : {damaged, firstShop, secondShop})
            QVERIFY2(heldWholeUnder(shop.home->path(), old), old.constData());
    }
};

QTEST_GUILESS_MAIN(TestBackupsAcrossStarts)
#include "tst_backups_across_starts.moc"
