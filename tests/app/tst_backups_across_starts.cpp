// The backups of the real executable across starts: a shop's everyday starts
// never pile up dated copies, whether its store was set up by this version or
// before stores were marked, and a first run that finds a shop's copy in the
// Documents folder holds the set-up back (the offer) and leaves that copy as
// it was.

#include "support/app_launcher.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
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
QByteArray shopStore(bool marked)
{
    QByteArray store = R"({"tindrel.first_run_completed":true,"tindrel.business_name":"CORNER SHOP",)"
                       R"("tindrel.country_code":"966","tindrel.invoice_number":"7")";
    if (marked)
        store += R"(,"tindrel.store_history":"5d1c0ffee5d1c0ffee5d1c0ffee5d1c0")";
    return store + "}";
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
        }

        for (const Shop &shop : shops) {
            const QByteArray store = readFile(shop.home->storeFile());
            QVERIFY2(datedCopiesUnder(shop.home->path()).isEmpty(),
                     qPrintable(shop.name + QStringLiteral(": ")
                                + datedCopiesUnder(shop.home->path()).join(QLatin1Char(' '))));
            QCOMPARE(QDir(shop.home->dataFolder() + QStringLiteral("/backup")).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("tindrel_store_backup.json")});
            QCOMPARE(QDir(shop.home->path() + QStringLiteral("/Documents"))
                         .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("Tindrel")});
            QCOMPARE(readFile(shop.backupFile()), store);
            QCOMPARE(readFile(shop.documentsStore()), store);
        }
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
};

QTEST_GUILESS_MAIN(TestBackupsAcrossStarts)
#include "tst_backups_across_starts.moc"
