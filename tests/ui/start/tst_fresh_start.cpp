/*
 * Drives the program's whole start against a temporary home folder and checks what becomes of
 * earlier copies of a shop's store. Each test plants files with lose() or writeAll(), then calls
 * start() to build the main window, begin the store load and show the splash. It waits for the
 * found-copy offer with offerOver() and answers it; declineThenSetUp() carries a NO through
 * business settings to the home screen. end() drops everything one start held, so a second start
 * in the same test sees only what is on disk. Checks read files back byte for byte and look for
 * the dated ".replaced-*" copies beside each path and the toast that names them.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/start/first_run.h"
#include "core/start/store_load.h"
#include "core/utilities/app_paths.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/settings/business_settings.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/home_screen.h"
#include "ui/start/splash_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

// A start that finds no store, or one without data, while a copy of a shop's
// data lies in the Documents folder or the backup folder: the whole start as
// the program runs it (the store's load, the splash, the set-up, the home
// screen and its backup) on a home folder of its own. Whatever is answered,
// the old shop's store survives byte for byte somewhere.
namespace {

// Extra milliseconds added to every wait on the start, on top of the program's own delays.
constexpr int startSlack = 3000;

// A shop as an earlier version kept it: set up, with a product, no users.
const QByteArray oldShopStore =
    "{\"tindrel.first_run_completed\":true,\"tindrel.business_name\":\"OLD SHOP\",\"tindrel.country_code\":\"966\","
    "\"tindrel.invoice_number\":\"41\",\"tindrel.products\":\"[{\\\"barcode\\\":\\\"6281000000073\\\"}]\"}";
// The same shop's automatic copy, one sale older.
const QByteArray oldShopBackup = R"({"tindrel.first_run_completed":true,"tindrel.business_name":"OLD SHOP",)"
                                 R"("tindrel.country_code":"966","tindrel.invoice_number":"40"})";

// The mark of the old shop's history, and its copies bearing it.
const QByteArray oldShopMark = "01d5h0901d5h0901d5h0901d5h09aaaa";
// Puts a store_history pair holding oldShopMark first in a store's JSON. It needs the store to
// begin with "{" and hold at least one key, because mid(1) drops only that brace and the new pair
// ends in a comma: {"a":1} becomes {"tindrel.store_history":"<mark>","a":1}.
QByteArray marked(const QByteArray &store)
{
    return "{\"tindrel.store_history\":\"" + oldShopMark + "\"," + store.mid(1);
}

// Which of the old shop's files a test leaves behind; lose() turns each value into files on disk.
enum class Lost {
    NewMachine,   // a new data folder, the Documents folder brought over
    StoreDeleted, // the backup folder left
    StoreEmptied, // to 0 bytes
    // No Documents copy at all; only the backup file in the data folder.
    OnlyTheBackupCopy,
};

// Gives "<missing>" instead of an empty array when the file cannot be opened, so a missing file
// never compares equal to one emptied to 0 bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Parent folders are made first. QVERIFY and QCOMPARE return only from this helper, so a failed
// write records the failure while the caller goes on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestFreshStart : public QObject {
    Q_OBJECT

private:
    // Made afresh in init() and removed in cleanup(), so each data row starts on an empty disk.
    std::unique_ptr<QTemporaryDir> m_home;
    // Owned here and reset in end(), so a second start() in one test builds a new window.
    std::unique_ptr<MainWindow> m_window;
    // Handed to the seams in initTestCase(); init() gives it a single printer.
    FakePrintingService m_printing;

    // The data folder sits under share/ in the temporary home; init() points the program at it.
    QString data() const { return m_home->filePath(QStringLiteral("share/Kestrune Enterprises/Tindrel")); }
    QString documents() const { return m_home->filePath(QStringLiteral("Documents")); }
    // The program's own folder inside Documents, where its copy of the store and backup lives.
    QString documentsCopy() const { return documents() + QStringLiteral("/Tindrel"); }
    QString storeFile() const { return data() + QStringLiteral("/tindrel_store.json"); }
    QString backupFile() const { return data() + QStringLiteral("/backup/tindrel_store_backup.json"); }

    // NewMachine writes only the Documents copy (store, its backup and a product picture).
    // StoreDeleted also writes the data-folder backup, and StoreEmptied adds a 0-byte store.
    // OnlyTheBackupCopy writes the data-folder backup alone. The data folder is made in every
    // case, so on a new machine it exists but is empty.
    void lose(Lost lost)
    {
        if (lost != Lost::OnlyTheBackupCopy) {
            writeAll(documentsCopy() + QStringLiteral("/tindrel_store.json"), oldShopStore);
            writeAll(documentsCopy() + QStringLiteral("/backup/tindrel_store_backup.json"), oldShopBackup);
            writeAll(documentsCopy() + QStringLiteral("/product_images/milk.jpg"), "milk picture");
        }
        if (lost != Lost::NewMachine)
            writeAll(backupFile(), oldShopBackup);
        if (lost == Lost::StoreEmptied)
            writeAll(storeFile(), QByteArray());
        QVERIFY(QDir().mkpath(data()));
    }

    // One start of the program: the store loads beside the splash.
    SplashScreen *start()
    {
        // The window exists before the splash is handed to the navigator. Callers keep the
        // returned splash as a raw pointer or a QPointer, because a restart can destroy it.
        m_window = std::make_unique<MainWindow>();
        StoreLoad::start();
        auto *splash = new SplashScreen;
        MyNavigator::replaceAll(splash);
        m_window->show();
        return splash;
    }

    // The window closed: what runs ends, and nothing the process held stays.
    void end()
    {
        // Store jobs and pool tasks are waited on before the window is destroyed and the loaded
        // preferences dropped. First-run state and app data are then reset, so the next start()
        // reads only the files.
        StoreJob::waitForAll();
        QThreadPool::globalInstance()->waitForDone();
        Toast::dismiss();
        m_window.reset();
        SharedPreferencesHelper::discardLoaded();
        FirstRun::resetForTests();
        appData().resetToDefaults();
    }

    // Polls until the splash has a visible child named foundCopyOffer, for up to the splash's
    // first-run delay plus slack. It returns null on timeout or for a null splash, so callers
    // QVERIFY the result; qWaitFor's own result is ignored because visibility is checked again.
    static ConfirmDialog *offerOver(QWidget *splash)
    {
        ConfirmDialog *offer = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                offer = splash ? splash->findChild<ConfirmDialog *>(QStringLiteral("foundCopyOffer")) : nullptr;
                return offer && offer->isVisible();
            },
            SplashScreen::firstRunDelayMs + startSlack);
        return offer && offer->isVisible() ? offer : nullptr;
    }

    // Business settings filled in and saved; the home screen follows.
    static void setUp(BusinessSettings *settings)
    {
        // Each line field is focused and fully selected before typing, so any text it was opened
        // with is replaced; a missing field fails only inside the lambda.
        auto type = [settings](const char *name, const QString &text) {
            auto *field = settings->findChild<QLineEdit *>(QString::fromLatin1(name));
            QVERIFY(field);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, text);
        };
        type("businessNameField", QStringLiteral("new shop"));
        type("businessTypeField", QStringLiteral("Grocery"));
        // The address field gets no selectAll, so the typed text goes where the cursor stands.
        auto *address = settings->findChild<QPlainTextEdit *>(QStringLiteral("businessAddressField"));
        QVERIFY(address);
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("1 New Street"));
        type("contactNumberField", QStringLiteral("0501234567"));
        type("businessEmailField", QStringLiteral("new@example.com"));
        // The update button saves the settings; the caller waits for the home screen that follows.
        QTest::mouseClick(settings->findChild<QPushButton *>(QStringLiteral("updateButton")), Qt::LeftButton);
    }

    // From the offer's NO to the home screen's first backup.
    void declineThenSetUp(ConfirmDialog *offer, const QString &answer)
    {
        // "Escape" presses the key, "close" sends a close to the main window, "offer's close"
        // sends it to the offer, and any other answer clicks NO.
        if (answer == QLatin1String("Escape"))
            QTest::keyClick(offer, Qt::Key_Escape);
        else if (answer == QLatin1String("close") || answer == QLatin1String("offer's close")) {
            // What the window system sends when a title bar's close button is pressed.
            QCloseEvent request;
            // Marked spontaneous so the close arrives as one from the window system would, not as
            // a call to close().
            QSpontaneKeyEvent::setSpontaneous(&request);
            qApp->notify(answer == QLatin1String("close") ? static_cast<QWidget *>(m_window.get()) : offer, &request);
        } else
            QTest::mouseClick(offer->noButton(), Qt::LeftButton);
        // Whichever way NO was given, business settings must open and the main window must still
        // be visible, so even the window's close counts as NO.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<BusinessSettings *>(MyNavigator::current()), startSlack);
        QVERIFY(m_window->isVisible());
        // Animations are finished before typing, so the fields found are those of the settled
        // screen.
        MyNavigator::finishAnimations();
        setUp(qobject_cast<BusinessSettings *>(MyNavigator::current()));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomeScreen *>(MyNavigator::current()), 2000 + startSlack);
        // Draining the pool lets the home screen's first backup finish writing before the caller
        // reads files.
        QThreadPool::globalInstance()->waitForDone();
    }

    // Whether some file under the home folder holds `bytes` exactly.
    bool heldWholeSomewhere(const QByteArray &bytes) const
    {
        // Walks every file, hidden ones too, in all subfolders of the home; the first exact match
        // returns true.
        for (QDirIterator it(m_home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            if (readAll(it.next()) == bytes)
                return true;
        }
        return false;
    }

    // The dated copies kept beside `path`.
    static QStringList keptBeside(const QString &path)
    {
        // Matches files or folders named after the path plus ".replaced-" and anything. For
        // backupFile() these are files, while for documentsCopy() they are whole folders. Full
        // paths are returned.
        const QFileInfo info(path);
        QStringList kept;
        for (const QString &name :
             QDir(info.absolutePath())
                 .entryList({info.fileName() + QStringLiteral(".replaced-*")}, QDir::AllEntries | QDir::Hidden))
            kept.append(info.absolutePath() + QLatin1Char('/') + name);
        return kept;
    }

private Q_SLOTS:
    void initTestCase() { Seams::current().print.printing = &m_printing; }
    void cleanupTestCase() { Seams::current().print.printing = nullptr; }

    void init()
    {
        // Runs before every test function and data row, so no start can see another row's files.
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QVERIFY(QDir().mkpath(documents()));
        // Both folders point into the temporary home before any start reads them.
        AppPaths::setDataFolderOverride(data());
        AppPaths::setDocumentsFolderOverride(documents());
        m_printing.printers = {FakePrintingService::printer(QStringLiteral("Kitchen"))};
        globalPrinters().resetToDefaults();
        SharedPreferencesHelper::discardLoaded();
        FirstRun::resetForTests();
        appData().resetToDefaults();
        // Going home builds a new HomeScreen; cleanup() takes the route away again.
        MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::homeRoute), [] { return new HomeScreen; });
    }

    void cleanup()
    {
        end();
        MyNavigator::unregisterRoute(QString::fromLatin1(MyNavigator::homeRoute));
        AppPaths::setDataFolderOverride(QString());
        AppPaths::setDocumentsFolderOverride(QString());
        m_home.reset();
    }

    void noKeepsTheOldShopWholeUnderItsDatedName_data()
    {
        QTest::addColumn<Lost>("lost");
        QTest::addColumn<QString>("answer");
        // Each row pairs what was lost with the way NO is given.
        QTest::newRow("a new machine with the Documents copy brought over") << Lost::NewMachine << "NO";
        QTest::newRow("the store deleted, the backup folder left") << Lost::StoreDeleted << "NO";
        QTest::newRow("the store emptied to 0 bytes, answered with Escape") << Lost::StoreEmptied << "Escape";
        QTest::newRow("only the backup copy left, answered with the window's close")
            << Lost::OnlyTheBackupCopy << "close";
        QTest::newRow("a new machine, answered with the offer's close") << Lost::NewMachine << "offer's close";
    }

    void noKeepsTheOldShopWholeUnderItsDatedName()
    {
        QFETCH(Lost, lost);
        QFETCH(QString, answer);
        lose(lost);
        // Follows from lose(): only OnlyTheBackupCopy writes no Documents copy, and only
        // NewMachine leaves no data-folder backup.
        const bool hadDocumentsCopy = lost != Lost::OnlyTheBackupCopy;
        const bool hadBackupFile = lost != Lost::NewMachine;

        SplashScreen *splash = start();
        ConfirmDialog *offer = offerOver(splash);
        QVERIFY(offer);
        // It names where the copy lies, and a stray Return or scan answers NO.
        const QString found = hadDocumentsCopy ? documentsCopy() : backupFile();
        QVERIFY2(offer->findChildren<QLabel *>().size() > 0, "the offer has no text");
        bool named = false;
        // Any label on the offer may carry the path, in the platform's separators.
        for (const QLabel *label : offer->findChildren<QLabel *>())
            named = named || label->text().contains(QDir::toNativeSeparators(found));
        QVERIFY2(named, qPrintable(found));
        // Focus on NO with neither button as default means Return answers NO. Business settings
        // must not open before the offer is answered.
        QTRY_COMPARE(QApplication::focusWidget(), offer->noButton());
        QVERIFY(!offer->yesButton()->isDefault() && !offer->noButton()->isDefault());
        QVERIFY(!qobject_cast<BusinessSettings *>(MyNavigator::current()));

        declineThenSetUp(offer, answer);

        // The first backup made the new shop's copies and kept the old ones whole.
        const QByteArray newStore = readAll(storeFile());
        QVERIFY(newStore.contains("NEW SHOP"));
        QCOMPARE(readAll(backupFile()), newStore);
        QCOMPARE(readAll(documentsCopy() + QStringLiteral("/tindrel_store.json")), newStore);
        // Every kept path goes into said, and the toast must name all of them.
        QStringList said;
        if (hadBackupFile) {
            const QStringList kept = keptBeside(backupFile());
            // One dated copy, not several, holding the old backup unchanged.
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readAll(kept.first()), oldShopBackup);
            said.append(kept.first());
        }
        if (hadDocumentsCopy) {
            const QStringList kept = keptBeside(documentsCopy());
            QCOMPARE(kept.size(), 1);
            // The whole Documents folder was kept, the product picture included.
            QCOMPARE(readAll(kept.first() + QStringLiteral("/tindrel_store.json")), oldShopStore);
            QCOMPARE(readAll(kept.first() + QStringLiteral("/backup/tindrel_store_backup.json")), oldShopBackup);
            QCOMPARE(readAll(kept.first() + QStringLiteral("/product_images/milk.jpg")), QByteArray("milk picture"));
            said.append(kept.first());
        } else {
            QVERIFY(keptBeside(documentsCopy()).isEmpty());
        }
        const auto toastNamesThem = [&said] {
            if (!Toast::current())
                return false;
            for (const QString &place : said) {
                if (!Toast::current()->text().contains(QDir::toNativeSeparators(place)))
                    return false;
            }
            return true;
        };
        // The kept paths go into the failure message, to show what the toast left out.
        QTRY_VERIFY2(toastNamesThem(), qPrintable(said.join(QLatin1Char(' '))));

        // The next start is no first run, and its backup moves nothing more.
        end();
        QVERIFY(qobject_cast<SplashScreen *>(start()));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomeScreen *>(MyNavigator::current()), 3000 + startSlack);
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(keptBeside(documentsCopy()).size(), hadDocumentsCopy ? 1 : 0);
        QCOMPARE(keptBeside(backupFile()).size(), hadBackupFile ? 1 : 0);
    }

    void yesBringsTheOldShopBack_data()
    {
        QTest::addColumn<Lost>("lost");
        QTest::addColumn<QByteArray>("restored");
        QTest::newRow("a new machine with the Documents copy brought over") << Lost::NewMachine << oldShopStore;
        QTest::newRow("the store emptied to 0 bytes") << Lost::StoreEmptied << oldShopStore;
        QTest::newRow("only the backup copy left") << Lost::OnlyTheBackupCopy << oldShopBackup;
    }

    void yesBringsTheOldShopBack()
    {
        QFETCH(Lost, lost);
        QFETCH(QByteArray, restored);
        lose(lost);
        QPointer<SplashScreen> splash = start();
        ConfirmDialog *offer = offerOver(splash);
        QVERIFY(offer);
        QTest::mouseClick(offer->yesButton(), Qt::LeftButton);

        // As after a restore: the toast, then a new start on the restored
        // store, which bore no mark and was given one first in the file.
        const auto withoutTheMark = [](const QByteArray &store) -> QByteArray {
            return "{" + store.mid(store.indexOf(',') + 1);
        };
        // The restored store is the Documents copy's store when one exists, and the data-folder
        // backup otherwise.
        QTRY_COMPARE_WITH_TIMEOUT(withoutTheMark(readAll(storeFile())), restored, startSlack);
        QVERIFY(readAll(storeFile()).startsWith("{\"tindrel.store_history\":\""));
        QTRY_VERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), QStringLiteral("Restore is complete!"));
        // The QPointer turns null once the restart after restartDelayMs destroys the splash.
        QTRY_VERIFY_WITH_TIMEOUT(!splash, SplashScreen::restartDelayMs + startSlack);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomeScreen *>(MyNavigator::current()), 3000 + startSlack);
        // The app data now holds the old shop's name, read from the restored store.
        QCOMPARE(appData().business.businessName, QStringLiteral("OLD SHOP"));
        QThreadPool::globalInstance()->waitForDone();

        // The home screen's backup keeps the unmarked copies aside once, as
        // earlier backups.
        const QByteArray store = readAll(storeFile());
        QCOMPARE(withoutTheMark(store), restored);
        QCOMPARE(readAll(backupFile()), store);
        QCOMPARE(readAll(documentsCopy() + QStringLiteral("/tindrel_store.json")), store);
        // The old unmarked backup is kept aside once, as earlier backups are.
        QCOMPARE(keptBeside(backupFile()).size(), 1);
        QCOMPARE(readAll(keptBeside(backupFile()).constFirst()), oldShopBackup);
        QTRY_VERIFY(Toast::current()
                    && Toast::current()->text().startsWith(QStringLiteral("An earlier backup was kept whole at:")));
        // What the restore replaced is kept as the restore keeps it (an empty
        // store file too, nothing when there was nothing), beside the Documents
        // copy kept as an earlier backup.
        QCOMPARE(keptBeside(storeFile()).size(), 0);
        // No Documents copy gives 0 and a new machine gives 1, the Documents copy kept as an
        // earlier backup. An emptied store gives 2, the second being what the restore replaced.
        QCOMPARE(keptBeside(documentsCopy()).size(),
                 lost == Lost::OnlyTheBackupCopy ? 0 : (lost == Lost::StoreEmptied ? 2 : 1));
    }

    void aFirstRunLeftHalfwayKeepsTheOldCopiesForTheNextStart()
    {
        // NO is given, but the window closes while business settings are open.
        lose(Lost::StoreDeleted);
        SplashScreen *splash = start();
        ConfirmDialog *offer = offerOver(splash);
        QVERIFY(offer);
        QTest::mouseClick(offer->noButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<BusinessSettings *>(MyNavigator::current()), startSlack);
        // The window is closed before the set-up is saved.
        end();
        // Stopping halfway moved nothing aside; both old copies are still where they were.
        QCOMPARE(readAll(documentsCopy() + QStringLiteral("/tindrel_store.json")), oldShopStore);
        QCOMPARE(readAll(backupFile()), oldShopBackup);

        // The store holds what business settings wrote as they opened, and
        // still no shop: the next start offers the copy again.
        QVERIFY(QFileInfo::exists(storeFile()));
        // The store file exists, but it holds no shop, so the offer shows again.
        offer = offerOver(start());
        QVERIFY(offer);
        declineThenSetUp(offer, QStringLiteral("NO"));
        // Finishing the set-up this time keeps each old copy aside exactly once.
        QCOMPARE(keptBeside(documentsCopy()).size(), 1);
        QCOMPARE(readAll(keptBeside(documentsCopy()).first() + QStringLiteral("/tindrel_store.json")), oldShopStore);
        QCOMPARE(keptBeside(backupFile()).size(), 1);
        QCOMPARE(readAll(keptBeside(backupFile()).first()), oldShopBackup);
    }

    void aStoreWithoutAShopNeverCostsTheCopiesTheirShop_data()
    {
        QTest::addColumn<QByteArray>("store");
        // NO goes on to the set-up (a first run), or home.
        QTest::addColumn<bool>("setUp");
        // Rows with the first-run flag go home after NO; the mark-only row has no flag, so NO
        // leads to the set-up.
        QTest::newRow("a store emptied to its first-run flag")
            << QByteArray(R"({"tindrel.first_run_completed":true})") << false;
        QTest::newRow("a store emptied to its flag and its shop's mark")
            << QByteArray("{\"tindrel.first_run_completed\":true,\"tindrel.store_history\":\"" + oldShopMark + "\"}")
            << false;
        QTest::newRow("a store emptied to its shop's mark")
            << QByteArray("{\"tindrel.store_history\":\"" + oldShopMark + "\"}") << true;
    }

    void aStoreWithoutAShopNeverCostsTheCopiesTheirShop()
    {
        QFETCH(QByteArray, store);
        QFETCH(bool, setUp);
        // Both copies carry the old shop's mark, and the data-folder backup is the same bytes as
        // the Documents backup.
        const QByteArray copies[] = {marked(oldShopStore), marked(oldShopBackup)};
        writeAll(documentsCopy() + QStringLiteral("/tindrel_store.json"), copies[0]);
        writeAll(documentsCopy() + QStringLiteral("/backup/tindrel_store_backup.json"), copies[1]);
        writeAll(backupFile(), copies[1]);
        writeAll(storeFile(), store);

        ConfirmDialog *offer = offerOver(start());
        QVERIFY(offer);
        if (setUp) {
            declineThenSetUp(offer, QStringLiteral("NO"));
            // A new shop is a new history.
            QVERIFY(!readAll(storeFile()).contains(oldShopMark));
        } else {
            QTest::mouseClick(offer->noButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomeScreen *>(MyNavigator::current()), 3000 + startSlack);
            QThreadPool::globalInstance()->waitForDone();
        }
        // The toast must name the dated copy kept beside the data-folder backup.
        QTRY_VERIFY(Toast::current()
                    && Toast::current()->text().contains(QDir::toNativeSeparators(keptBeside(backupFile()).value(0))));
        // Each marked copy must still exist, byte for byte, under some name in the home folder.
        for (const QByteArray &shop : copies)
            QVERIFY2(heldWholeSomewhere(shop), shop.constData());
        QCOMPARE(keptBeside(backupFile()).size(), 1);
        QCOMPARE(keptBeside(documentsCopy()).size(), 1);

        // Later starts keep nothing more aside.
        end();
        const QPointer<SplashScreen> next = start();
        // An offer would hold the start on the splash.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<HomeScreen *>(MyNavigator::current())
                                     || (next && next->findChild<ConfirmDialog *>(QStringLiteral("foundCopyOffer"))),
                                 3000 + startSlack);
        QVERIFY(qobject_cast<HomeScreen *>(MyNavigator::current()));
        QThreadPool::globalInstance()->waitForDone();
        end();
        // After a further start, the copies are still whole and the counts of kept copies are
        // still one each.
        for (const QByteArray &shop : copies)
            QVERIFY2(heldWholeSomewhere(shop), shop.constData());
        QCOMPARE(keptBeside(backupFile()).size(), 1);
        QCOMPARE(keptBeside(documentsCopy()).size(), 1);
    }

    void aStartWithAShopOffersNothing_data()
    {
        QTest::addColumn<QByteArray>("store");
        // A store naming a shop, set up or not, must be taken as a shop.
        QTest::newRow("a shop set up") << QByteArray(
            R"({"tindrel.first_run_completed":true,"tindrel.business_name":"NEW"})");
        // mid(0) gives a non-const copy, so replace() can change it without touching the constant;
        // its one "true" becomes "false".
        QTest::newRow("a shop not set up, with products") << oldShopStore.mid(0).replace("true", "false");
    }

    void aStartWithAShopOffersNothing()
    {
        QFETCH(QByteArray, store);
        lose(Lost::StoreDeleted);
        writeAll(storeFile(), store);
        SplashScreen *splash = start();
        // Waits past the first-run delay, by which an offer would have shown, then checks that
        // none exists.
        QTest::qWait(SplashScreen::firstRunDelayMs + 500);
        QVERIFY(!splash->findChild<ConfirmDialog *>(QStringLiteral("foundCopyOffer")));
    }
};

// Lets addColumn and QFETCH carry Lost values.
Q_DECLARE_METATYPE(Lost)

QTEST_MAIN(TestFreshStart)
#include "tst_fresh_start.moc"
