/*
 * Drives the splash screen's start-up paths end to end, against a real main window, a store file
 * in a fresh temporary data folder for each case, and a fake printing service reached through the
 * seams. Each case writes a store file and sometimes a backup, opens a splash through MyNavigator,
 * and waits for what it expects to follow: business settings, the home stub, the login or a
 * restore question. FirstMoment checks the timing of each step against the splash's delay
 * constants. A semaphore can hold the store's background load, so cases can see the splash while
 * the store is still loading. cleanup must let any held load go and wait for store writes before
 * the folder is removed.
 */
#include "core/backup/backup_manager.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/start/first_run.h"
#include "core/start/store_load.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/settings/business_settings.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/login_dialog.h"
#include "ui/start/splash_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSemaphore>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// How long a case waits, beyond a fixed delay, for what comes after it: only
// a bound, since a busy machine delivers timers late. What a case checks of
// the delays themselves it reads from FirstMoment.
constexpr int slack = 4000;

// The splash's delays are coarse timers, which may fire up to 5 % early.
constexpr qint64 dueAt(int delayMs)
{
    // Lower bound for a timer set to `delayMs`: 2000 gives 2000 - 100 = 1900, and 3000 gives 2850,
    // with integer division.
    return delayMs - delayMs / 20;
}

// The moment something first holds, in milliseconds on `clock`, found by
// asking at every event the application delivers: it began to hold during an
// event delivered at `lastNot` or later (the last time it did not hold; the
// splash's timer, which delivers no earlier than it is due), and was first
// seen at `seen`. A busy machine only delays both.
class FirstMoment : public QObject {
public:
    // The filter goes on the application object, so every event delivered to any object calls
    // eventFilter. The clock is kept by reference and must outlive this object.
    FirstMoment(const QElapsedTimer &clock, std::function<bool()> holds) : m_clock(clock), m_holds(std::move(holds))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // True once the condition has been seen to hold at some event.
    bool happened() const { return seen >= 0; }

    // Both stay -1 until set. lastNot stays -1 when the condition already held at the first event
    // seen.
    qint64 lastNot = -1;
    qint64 seen = -1;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        // Once `seen` is set the condition is no longer asked, so `seen` keeps the first moment
        // and later events cost nothing.
        if (seen < 0) {
            // Each event before the condition holds overwrites lastNot, so it ends as the last
            // time the condition was checked and found false.
            const qint64 now = m_clock.elapsed();
            (m_holds() ? seen : lastNot) = now;
        }
        // Returning false lets every event go on to its target unchanged.
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    std::function<bool()> m_holds;
};

// True when the current screen is the stub that init registers for the home route.
bool showsHome()
{
    return MyNavigator::current() && MyNavigator::current()->objectName() == QLatin1String("homeStub");
}

// Builds an admin record whose display name is the upper-cased username, so "amy" becomes "AMY",
// which the login test reads back as currentUserName. The status defaults to "Active", and the
// login users pass "BLOCKED" for one of them.
UserListModel user(const QString &username, const QString &password, const QString &joinedOn,
                   const QString &status = QStringLiteral("Active"))
{
    UserListModel u;
    u.name = username.toUpper();
    u.username = username;
    u.password = password;
    u.role = QStringLiteral("Admin");
    u.status = status;
    u.joinedOn = joinedOn;
    return u;
}

// A file that cannot be opened reads as "<missing>", so it never compares equal to expected
// contents, not even to an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// Parent folders are created first. A failed QVERIFY here records the failure and returns from
// this helper only.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Parses the whole store file and looks the key up with the store's prefix added. A missing or
// unparsable file gives an undefined value, whose toString() is empty.
QJsonValue onDisk(const QString &key)
{
    const QJsonObject file = QJsonDocument::fromJson(readFile(SharedPreferencesHelper::storeFilePath())).object();
    return file.value(QLatin1String(SharedPreferencesHelper::keyPrefix) + key);
}

// The store a restore of a copy without a mark left: the copy, and the mark
// it was given at once, first in the file.
QByteArray restoredAndMarked(const QByteArray &copy)
{
    // A file that does not start with the history key, or whose text after the first comma differs
    // from the copy without its opening brace, is returned as is, so the caller's QCOMPARE shows
    // the real file. For a copy {"a":1}, a file {"<history key>":"…","a":1} leaves "a":1} after
    // the first comma, which equals copy.mid(1).
    const QByteArray store = readFile(SharedPreferencesHelper::storeFilePath());
    if (!store.startsWith("{\"tindrel.store_history\":\"") || store.mid(store.indexOf(',') + 1) != copy.mid(1))
        return store;
    return copy;
}

// A store file as a set up installation has it, with the given users.
QByteArray setUpStore(const QList<UserListModel> &users)
{
    // The keys are written with their full prefix. The users key is added only for a non-empty
    // list, so setUpStore({}) gives a set-up store with no users. The output is compact JSON,
    // which restoredAndMarked compares byte for byte.
    QJsonObject file;
    file.insert(QStringLiteral("tindrel.first_run_completed"), true);
    file.insert(QStringLiteral("tindrel.business_name"), QStringLiteral("CORNER SHOP"));
    if (!users.isEmpty())
        file.insert(QStringLiteral("tindrel.users"), UserListModel::listToText(users));
    return QJsonDocument(file).toJson(QJsonDocument::Compact);
}

// Counts the events of one type that reach an object.
class EventCounter : public QObject {
public:
    // The counter is the caller's int, written through a pointer, so it must outlive this filter.
    EventCounter(QObject *watched, QEvent::Type type, int *count) : m_type(type), m_count(count)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++*m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int *m_count;
};

// Returns the first visible child of type T with the given name, skipping hidden dialogs left
// behind. A null owner, such as a QPointer whose splash has been deleted, gives nullptr. An empty
// name matches every object name.
template <typename T>
T *openDialog(QWidget *owner, const QString &name)
{
    if (!owner)
        return nullptr;
    for (T *dialog : owner->findChildren<T *>(name)) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

} // namespace

// Each slot is one case. init and cleanup give every case its own data folder, window and
// navigator state, and initTestCase installs the fake printing service and a quit hook that only
// counts.
class TestSplash : public QObject {
    Q_OBJECT

private:
    // Recreated in every init and removed last in cleanup, after everything that could still write
    // into it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    FakePrintingService m_printing;
    // Number of calls to the quit seam, reset to 0 in init.
    int m_quits = 0;
    // Holds the background load until the case lets it go.
    QSemaphore m_loadGate;

    // The store's load on the thread pool, as main() starts it, held back.
    void startHeldLoad()
    {
        // The load's function blocks on the semaphore on its pool thread until releaseLoad gives
        // it a permit, and only then reads the store.
        StoreLoad::start([this] {
            m_loadGate.acquire();
            return SharedPreferencesHelper::initialize();
        });
        QVERIFY(StoreLoad::isRunning());
    }

    void releaseLoad()
    {
        // A permit is given only while a load is running. A spare permit would stay in the
        // semaphore and let the next case's held load through at once.
        if (StoreLoad::isRunning())
            m_loadGate.release();
        StoreLoad::waitForEnd();
    }

    QString storePath() const { return SharedPreferencesHelper::storeFilePath(); }

    // Dropping what was loaded makes the next load read these bytes rather than an earlier store.
    void useStoreFile(const QByteArray &bytes)
    {
        writeFile(storePath(), bytes);
        SharedPreferencesHelper::discardLoaded();
    }

    // replaceAll leaves the splash as the only screen, so depth 1 means the splash alone.
    SplashScreen *startSplash()
    {
        auto *splash = new SplashScreen;
        MyNavigator::replaceAll(splash);
        return splash;
    }

    // The users of the login tests: a hashed admin, a blocked user and a plain-text one.
    void storeLoginUsers()
    {
        // Three users are written: an active hashed admin, a blocked hashed admin and a plain-text
        // password. Hashing goes through PasswordHelper, whose cost limits initTestCase sets.
        useStoreFile(setUpStore({
            user(QStringLiteral("amy"), PasswordHelper::hashPassword(QStringLiteral("amy-pw")).value(),
                 QStringLiteral("2024/03/05 11:00:00 AM")),
            user(QStringLiteral("bea"), PasswordHelper::hashPassword(QStringLiteral("bea-pw")).value(),
                 QStringLiteral("2024/03/05 01:00:00 PM"), QStringLiteral("BLOCKED")),
            user(QStringLiteral("cy"), QStringLiteral("plain-pw"), QStringLiteral("2024/03/04 09:00:00 AM")),
        }));
    }

    // The login dialog once it shows; nullptr when it does not come in time.
    static LoginDialog *waitForLogin(SplashScreen *splash)
    {
        // Waits as long as the longest start-up delay in these cases plus slack. nullptr lets the
        // caller's QVERIFY fail at its own line.
        if (!QTest::qWaitFor([splash] { return splash->loginDialog() && splash->loginDialog()->isVisible(); },
                             3000 + slack))
            return nullptr;
        return splash->loginDialog();
    }

    static void typeInto(QLineEdit *field, const QString &text)
    {
        // Clearing first makes the typed text replace the field's contents rather than add to
        // them.
        field->clear();
        QTest::keyClicks(field, text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the run, before any case hashes a password.
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
        // Quitting only counts, so a case that ends the application keeps the test process
        // running. noEndsTheApplication clears this hook in one row and sets it again.
        Seams::current().quit = [this] { ++m_quits; };
    }

    void cleanupTestCase()
    {
        // Cleared so nothing keeps pointers into this test object after the run.
        Seams::current().quit = {};
        Seams::current().print.printing = nullptr;
    }

    void init()
    {
        // Each case starts with no store file and no backup in a new folder. Loaded data,
        // first-run state, app data and printers are reset before the window opens.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        AppPaths::setDataFolderOverride(m_dir->path());
        SharedPreferencesHelper::discardLoaded();
        FirstRun::resetForTests();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        // A single printer, which the first-run case expects the splash to copy into the KOT
        // printer list.
        m_printing.printers = {FakePrintingService::printer(QStringLiteral("Kitchen"))};
        m_printing.failListing = false;
        m_quits = 0;
        // The home route builds a bare widget named "homeStub", which showsHome and the login
        // cases use to recognise the home screen.
        MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::homeRoute), [] {
            auto *home = new QWidget;
            home->setObjectName(QStringLiteral("homeStub"));
            return home;
        });
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        // The window is exposed before any splash opens, so window activation and close events
        // reach a real window.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // A held load would never end, and the waitForEnd below would block forever, so it is
        // released first.
        releaseLoad();
        // A load or a store write still running would read or write the next
        // test's folder.
        StoreLoad::waitForEnd();
        StoreJob::waitForAll();
        Toast::dismiss();
        // The window goes before the home route is removed and the folder override is cleared.
        m_window.reset();
        MyNavigator::unregisterRoute(QString::fromLatin1(MyNavigator::homeRoute));
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        m_dir.reset();
    }

    void firstRunOpensBusinessSettingsAfterTwoSeconds()
    {
        // With no store file the splash takes the first-run path: it lists the fake printers and,
        // after firstRunDelayMs, pushes the business settings.
        QElapsedTimer opened;
        opened.start();
        SplashScreen *splash = startSplash();
        FirstMoment settingsShown(opened, [] { return qobject_cast<BusinessSettings *>(MyNavigator::current()); });
        QTRY_COMPARE(globalPrinters().kotPrinterList.size(), 1);
        QCOMPARE(globalPrinters().kotPrinterList.at(0).name, QStringLiteral("Kitchen"));

        QTRY_VERIFY_WITH_TIMEOUT(settingsShown.happened(), SplashScreen::firstRunDelayMs + slack);
        // The settings were still absent at an event at or after the earliest moment the delay can
        // fire, so they did not come early. On failure the message gives lastNot.
        QVERIFY2(settingsShown.lastNot >= dueAt(SplashScreen::firstRunDelayMs),
                 qPrintable(QString::number(settingsShown.lastNot)));
        QVERIFY(qobject_cast<BusinessSettings *>(MyNavigator::current()));
        QVERIFY(appData().session.firstRun);
        // The splash stays beneath; nothing was loaded and no login is asked.
        QCOMPARE(MyNavigator::depth(), 2);
        QCOMPARE(appData().business.businessName, QString());
        // Waits past any later step to show that no login is ever opened on this path.
        QTest::qWait(1500);
        QVERIFY(!splash->loginDialog());
    }

    void noUsersGoHomeAfterThreeSecondsWithTheSettingsLoaded()
    {
        // A set-up store with no users. A failing printer listing and a preset printer list show
        // that the listing's failure changes nothing.
        useStoreFile(setUpStore({}));
        m_printing.failListing = true;
        globalPrinters().kotPrinterList = {FakePrintingService::printer(QStringLiteral("Before"))};
        QElapsedTimer opened;
        opened.start();
        startSplash();
        FirstMoment homeShown(opened, showsHome);

        QTRY_VERIFY_WITH_TIMEOUT(homeShown.happened(),
                                 SplashScreen::loadDelayMs + SplashScreen::decisionDelayMs + slack);
        // Home comes only after both the load delay and the decision delay.
        QVERIFY2(homeShown.lastNot >= dueAt(SplashScreen::loadDelayMs + SplashScreen::decisionDelayMs),
                 qPrintable(QString::number(homeShown.lastNot)));
        QVERIFY(!appData().session.firstRun);
        QCOMPARE(appData().business.businessName, QStringLiteral("CORNER SHOP"));
        // Neither the country code nor the invoice number is in the store file, so these check
        // values the start-up fills in and writes to disk.
        QCOMPARE(appData().business.countryCode, QStringLiteral("966"));
        QCOMPARE(onDisk(QStringLiteral("invoice_number")).toString(), QStringLiteral("1"));
        QCOMPARE(appData().session.currentUserRole, QStringLiteral("Admin"));
        // A failed listing leaves the printers as they were.
        QCOMPARE(globalPrinters().kotPrinterList.at(0).name, QStringLiteral("Before"));
    }

    void usersAreAskedToLogInEvenBeforeTheSetupWasSaved_data()
    {
        QTest::addColumn<bool>("setUp");
        QTest::newRow("set up") << true;
        QTest::newRow("never set up") << false;
    }
    void usersAreAskedToLogInEvenBeforeTheSetupWasSaved()
    {
        QFETCH(bool, setUp);
        const QList<UserListModel> users = {user(QStringLiteral("amy"), QStringLiteral("pw"), QString())};
        if (setUp) {
            useStoreFile(setUpStore(users));
        } else {
            QJsonObject file;
            file.insert(QStringLiteral("tindrel.users"), UserListModel::listToText(users));
            useStoreFile(QJsonDocument(file).toJson());
        }
        QElapsedTimer opened;
        opened.start();
        SplashScreen *splash = startSplash();
        FirstMoment loginShown(opened, [splash] { return splash->loginDialog() != nullptr; });
        LoginDialog *dialog = waitForLogin(splash);
        QVERIFY(dialog);
        // The login, like the home screen, waits for the load and decision delays.
        QVERIFY2(loginShown.lastNot >= dueAt(SplashScreen::loadDelayMs + SplashScreen::decisionDelayMs),
                 qPrintable(QString::number(loginShown.lastNot)));
        // The login opens over the splash, which stays the current screen.
        QCOMPARE(MyNavigator::current(), splash);
        QVERIFY(!appData().session.firstRun);
        // No way out but a login: Escape and a close request are refused.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        QVERIFY(dialog->isVisible());
    }

    void loginThroughTheWidgets()
    {
        storeLoginUsers();
        SplashScreen *splash = startSplash();
        LoginDialog *dialog = waitForLogin(splash);
        QVERIFY(dialog);
        QVERIFY(dialog->errorLine()->text().isEmpty());
        QPushButton *newShift = dialog->newShiftButton();

        // Too short: each field shows its own label, nothing is looked up.
        typeInto(dialog->usernameField(), QStringLiteral("a"));
        typeInto(dialog->passwordField(), QStringLiteral("amy-pw"));
        QTest::mouseClick(newShift, Qt::LeftButton);
        QCOMPARE(dialog->usernameError()->text(), QStringLiteral("Username"));
        QCOMPARE(dialog->passwordError()->text(), QString());
        QCOMPARE(dialog->errorLine()->text(), QString());

        typeInto(dialog->usernameField(), QStringLiteral("amy"));
        typeInto(dialog->passwordField(), QStringLiteral("x"));
        QTest::mouseClick(newShift, Qt::LeftButton);
        QCOMPARE(dialog->usernameError()->text(), QString());
        QCOMPARE(dialog->passwordError()->text(), QStringLiteral("Password"));

        // Snapshot used to prove that the refused attempts below write nothing to the store.
        const QByteArray before = readFile(storePath());
        typeInto(dialog->passwordField(), QStringLiteral("wrong-pw"));
        QTest::mouseClick(newShift, Qt::LeftButton);
        QCOMPARE(dialog->errorLine()->text(), QStringLiteral("Enter valid password"));
        // A refused field check keeps the error line as it was.
        typeInto(dialog->passwordField(), QStringLiteral("x"));
        QTest::mouseClick(dialog->continueLastShiftButton(), Qt::LeftButton);
        QCOMPARE(dialog->errorLine()->text(), QStringLiteral("Enter valid password"));

        typeInto(dialog->usernameField(), QStringLiteral("bea"));
        typeInto(dialog->passwordField(), QStringLiteral("bea-pw"));
        QTest::mouseClick(newShift, Qt::LeftButton);
        QCOMPARE(dialog->errorLine()->text(), QStringLiteral("User blocked!"));
        QCOMPARE(readFile(storePath()), before);
        QVERIFY(dialog->isVisible());

        // Enter in the username moves on; Enter in the password does not log in.
        typeInto(dialog->usernameField(), QStringLiteral("amy"));
        // The dialog is activated and focused so the Return key event goes to the username field.
        dialog->activateWindow();
        dialog->usernameField()->setFocus();
        QTest::keyClick(dialog->usernameField(), Qt::Key_Return);
        QTRY_COMPARE(dialog->focusWidget(), dialog->passwordField());
        typeInto(dialog->passwordField(), QStringLiteral("amy-pw"));
        QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
        // Enter on the dialog itself does not log in either.
        QTest::keyClick(dialog, Qt::Key_Enter);
        QVERIFY(dialog->isVisible());
        QCOMPARE(readFile(storePath()), before);

        // The dialog may be deleted once the login leads home, so it is watched through a
        // QPointer.
        QPointer<LoginDialog> guard = dialog;
        QTest::mouseClick(newShift, Qt::LeftButton);
        QTRY_COMPARE(MyNavigator::current()->objectName(), QStringLiteral("homeStub"));
        QVERIFY(!guard || !guard->isVisible());
        QCOMPARE(appData().session.currentUsername, QStringLiteral("amy"));
        QCOMPARE(appData().session.currentUserName, QStringLiteral("AMY"));
        // A new shift gets a 16-character id, which is also written to the store.
        QCOMPARE(appData().session.shiftId.size(), 16);
        QCOMPARE(onDisk(QStringLiteral("shift_id")).toString(), appData().session.shiftId);
        // The users list read back from disk. The checks expect amy at index 2, with a last login
        // set and the same password that the session holds.
        const QList<UserListModel> stored =
            UserListModel::listFromText(onDisk(QStringLiteral("users")).toString()).value();
        QCOMPARE(stored.at(2).username, QStringLiteral("amy"));
        QVERIFY(!stored.at(2).lastLogin.isEmpty());
        QCOMPARE(appData().session.currentUserPassword, stored.at(2).password);
    }

    void continueLastShiftKeepsTheStoredShift()
    {
        storeLoginUsers();
        // The stored shift that "continue last shift" is expected to keep unchanged.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("shift_id"), QStringLiteral("00000000000000aa")));
        SplashScreen *splash = startSplash();
        LoginDialog *dialog = waitForLogin(splash);
        QVERIFY(dialog);
        typeInto(dialog->usernameField(), QStringLiteral("cy"));
        typeInto(dialog->passwordField(), QStringLiteral("plain-pw"));
        QTest::mouseClick(dialog->continueLastShiftButton(), Qt::LeftButton);
        QTRY_COMPARE(MyNavigator::current()->objectName(), QStringLiteral("homeStub"));
        QCOMPARE(appData().session.shiftId, QStringLiteral("00000000000000aa"));
        QCOMPARE(onDisk(QStringLiteral("shift_id")).toString(), QStringLiteral("00000000000000aa"));
        // The plain password was replaced by its hash, which the password prompt checks against.
        QVERIFY(PasswordHelper::isHashed(appData().session.currentUserPassword));
        QVERIFY(PasswordHelper::verifyPassword(QStringLiteral("plain-pw"), appData().session.currentUserPassword));
    }

    void failedStoreWriteKeepsTheLoginOpen()
    {
        storeLoginUsers();
        SplashScreen *splash = startSplash();
        LoginDialog *dialog = waitForLogin(splash);
        QVERIFY(dialog);
        // A folder where the store file stands: no write can replace it.
        QVERIFY(QFile::remove(storePath()));
        QVERIFY(QDir().mkpath(storePath()));

        typeInto(dialog->usernameField(), QStringLiteral("amy"));
        typeInto(dialog->passwordField(), QStringLiteral("amy-pw"));
        QTest::mouseClick(dialog->newShiftButton(), Qt::LeftButton);
        // A failed write shows a toast and leaves the login open, with no shift or password in the
        // session.
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), QStringLiteral("Something went wrong with the file system"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(MyNavigator::current(), splash);
        QCOMPARE(appData().session.shiftId, QString());
        QCOMPARE(appData().session.currentUserPassword, QString());
    }

    void unreadableStoreOffersTheRestoreAndYesRestarts()
    {
        // Unparsable bytes make the splash offer a restore. The backup holds one user, so the
        // restarted splash must ask for a login.
        useStoreFile("not json");
        const QByteArray backup = setUpStore({user(QStringLiteral("amy"), QStringLiteral("pw"), QString())});
        writeFile(BackupManager::backupFilePath(), backup);
        QElapsedTimer opened;
        opened.start();
        QPointer<SplashScreen> splash = startSplash();
        FirstMoment offered(opened, [&] { return openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer")); });

        QTRY_VERIFY_WITH_TIMEOUT(offered.happened(), SplashScreen::restoreOfferDelayMs + slack);
        // The offer comes no earlier than restoreOfferDelayMs after the splash opened.
        QVERIFY2(offered.lastNot >= dueAt(SplashScreen::restoreOfferDelayMs),
                 qPrintable(QString::number(offered.lastNot)));
        ConfirmDialog *offer = openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer"));
        QCOMPARE(offer->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Restore"));
        QCOMPARE(offer->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
                 QStringLiteral("Tindrel encountered some data corruption due to a system error. "
                                "Would you like to restore the data from the last backup?"));

        QElapsedTimer sinceYes;
        sinceYes.start();
        // Timed from the YES click, to check the restart delay on its own.
        FirstMoment leftTheSplash(sinceYes, [&] { return MyNavigator::current() != splash.data(); });
        QTest::mouseClick(offer->yesButton(), Qt::LeftButton);
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), QStringLiteral("Restore is complete!"));
        // After YES the store holds the backup, apart from the mark the restore puts first in the
        // file.
        QCOMPARE(restoredAndMarked(backup), backup);
        // The replaced file is expected directly in the data folder, named after the store file
        // with ".replaced-" and a suffix. The suffix is read from the one matching entry, and its
        // contents must still be the broken bytes.
        QCOMPARE(
            readFile(storePath() + QStringLiteral(".replaced-")
                     + QFileInfo(QDir(m_dir->path()).entryList({QStringLiteral("*.replaced-*")}, QDir::Files).value(0))
                           .fileName()
                           .section(QStringLiteral(".replaced-"), 1)),
            QByteArray("not json"));

        // After restartDelayMs a new splash replaces the old one as the only screen, and the old
        // splash is deleted, which the QPointer shows.
        QTRY_VERIFY_WITH_TIMEOUT(leftTheSplash.happened(), SplashScreen::restartDelayMs + slack);
        QVERIFY2(leftTheSplash.lastNot >= dueAt(SplashScreen::restartDelayMs),
                 qPrintable(QString::number(leftTheSplash.lastNot)));
        auto *restarted = qobject_cast<SplashScreen *>(MyNavigator::current());
        QVERIFY(restarted);
        QCOMPARE(MyNavigator::depth(), 1);
        QTRY_VERIFY(!splash);
        // The new splash reads the restored store: its user has to log in.
        QVERIFY(waitForLogin(restarted));
    }

    // Each kind of damage ends where the rules say; where the restore replaces
    // the file, the file is kept byte for byte beside the restored one.
    void hostileStoreFilesEndWhereTheRulesSay_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("end");
        const QByteArray good = setUpStore({user(QStringLiteral("amy"), QStringLiteral("pw"), QString())});
        // A good store without its closing brace, so a row can append ",key:value}" and stay
        // otherwise valid.
        const QByteArray open = good.left(good.size() - 1);
        // 100000 nested empty arrays: 200000 bytes of brackets.
        const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
        QTest::newRow("not an object") << QByteArray("[1,2,3]") << false << "restore";
        QTest::newRow("number out of range") << open + ",\"tindrel.margin_left\":1e500}" << false << "restore";
        QTest::newRow("out of range without the prefix") << open + ",\"other\":[1e500]}" << false << "restore";
        QTest::newRow("nested 100000 levels") << open + ",\"tindrel.deep\":" + deep + "}" << false << "restore";
        QTest::newRow("nested 100000 levels without the prefix")
            << open + ",\"other\":" + deep + "}" << false << "restore";
        QTest::newRow("cut short") << good.left(good.size() / 2) << false << "restore";
        QTest::newRow("invalid UTF-8") << open + ",\"tindrel.business_name\":\"caf\xe9\"}" << false << "restore";
        // No bytes for this row: the case puts a folder at the store's path instead.
        QTest::newRow("a folder in its place") << QByteArray() << true << "restore";
        // An empty file counts as no store and leads to the first run, not to a restore.
        QTest::newRow("0 bytes") << QByteArray() << false << "first run";
        QTest::newRow("names from data") << open + ",\"tindrel.last_print\":\"[{\\\"invoice_no\\\":\\\".\\\"}]\"}"
                                         << false << "login";
    }
    void hostileStoreFilesEndWhereTheRulesSay()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, folder);
        QFETCH(QString, end);
        // A folder in the store's place, with a file inside so its contents can be checked after
        // the restore.
        if (folder)
            writeFile(storePath() + QStringLiteral("/inside"), "kept");
        else
            useStoreFile(file);
        // Needed here as well, because the folder row skips useStoreFile.
        SharedPreferencesHelper::discardLoaded();
        // The backup's user differs from the "good" store's user, so the restored file cannot be
        // mistaken for the damaged one.
        const QByteArray backup = setUpStore({user(QStringLiteral("bea"), QStringLiteral("pw"), QString())});
        writeFile(BackupManager::backupFilePath(), backup);
        SplashScreen *splash = startSplash();

        if (end == QLatin1String("first run")) {
            QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<BusinessSettings *>(MyNavigator::current()), 2000 + slack);
            return;
        }
        if (end == QLatin1String("login")) {
            QVERIFY(waitForLogin(splash));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer")), 2000 + slack);
        QCOMPARE(MyNavigator::current(), splash);
        QTest::mouseClick(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer"))->yesButton(),
                          Qt::LeftButton);
        QCOMPARE(Toast::current()->text(), QStringLiteral("Restore is complete!"));
        QCOMPARE(restoredAndMarked(backup), backup);
        // AllEntries also finds a kept folder. Exactly one entry must have been kept.
        const QStringList kept = QDir(m_dir->path()).entryList({QStringLiteral("*.replaced-*")}, QDir::AllEntries);
        QCOMPARE(kept.size(), 1);
        const QString keptPath = m_dir->path() + QLatin1Char('/') + kept.first();
        // A kept folder must still hold its inner file, and a kept file its original bytes.
        QCOMPARE(readFile(folder ? keptPath + QStringLiteral("/inside") : keptPath),
                 folder ? QByteArray("kept") : file);
    }

    void yesWithoutABackupKeepsTheOffer()
    {
        // No backup is written in this case, so YES has nothing to restore.
        useStoreFile("not json");
        SplashScreen *splash = startSplash();
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer")), 2000 + slack);
        QTest::mouseClick(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer"))->yesButton(),
                          Qt::LeftButton);
        // The offer stays open with no toast, the file is untouched and, 2500 ms later, the splash
        // neither moves on nor quits.
        QVERIFY(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer")));
        QVERIFY(!Toast::current());
        QCOMPARE(readFile(storePath()), QByteArray("not json"));
        QTest::qWait(2500);
        QCOMPARE(MyNavigator::current(), splash);
        QCOMPARE(m_quits, 0);
    }

    void noEndsTheApplication_data()
    {
        QTest::addColumn<bool>("hook");
        QTest::newRow("quit hook") << true;
        QTest::newRow("window closes") << false;
    }
    void noEndsTheApplication()
    {
        QFETCH(bool, hook);
        // With no quit hook the application ends by closing the window, which the "window closes"
        // row checks.
        if (!hook)
            Seams::current().quit = {};
        useStoreFile("not json");
        // The window is told to refuse closes, so the check below shows that NO clears that and
        // still hides it.
        m_window->setPreventClose(true);
        SplashScreen *splash = startSplash();
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer")), 2000 + slack);
        QTest::mouseClick(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer"))->noButton(),
                          Qt::LeftButton);
        if (hook) {
            QCOMPARE(m_quits, 1);
        } else {
            // init does not set the hook again, so it is restored here for the cases that follow.
            Seams::current().quit = [this] { ++m_quits; };
            QVERIFY(!m_window->isVisible());
            QVERIFY(!m_window->preventClose());
        }
        // No backup was made on the way out.
        QVERIFY(!QFileInfo::exists(BackupManager::backupFilePath()));
        QCOMPARE(readFile(storePath()), QByteArray("not json"));
    }

    // The close button of the offer's title bar, and that of the window
    // beneath it, press the offer's NO: the application ends and nothing is
    // restored. A long press on the logo meanwhile asks nothing more.
    void closeButtonsAnswerTheRestoreOfferNo_data()
    {
        QTest::addColumn<bool>("theWindow");
        QTest::newRow("the offer's close button") << false;
        QTest::newRow("the window's close button") << true;
    }
    void closeButtonsAnswerTheRestoreOfferNo()
    {
        QFETCH(bool, theWindow);
        useStoreFile("not json");
        // A backup exists here, so the file being unchanged shows that nothing was restored.
        writeFile(BackupManager::backupFilePath(), setUpStore({}));
        QPointer<SplashScreen> splash = startSplash();
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer")), 2000 + slack);
        QPointer<ConfirmDialog> offer = openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer"));

        // A long press while the offer is open starts no restore and adds no dialog.
        splash->onLogoLongPress();
        QVERIFY(!splash->restoring());
        QCOMPARE(splash->findChildren<QDialog *>().size(), 1);

        QCloseEvent request;
        // Marked spontaneous so the close looks like one from the window manager rather than from
        // code.
        QSpontaneKeyEvent::setSpontaneous(&request);
        // Delivered straight to the offer or to the main window, per row. Either ends the
        // application once and deletes the offer.
        qApp->notify(theWindow ? static_cast<QWidget *>(m_window.get()) : offer.data(), &request);
        QCOMPARE(m_quits, 1);
        QTRY_VERIFY(!offer);
        QCOMPARE(readFile(storePath()), QByteArray("not json"));
        QVERIFY(!Toast::current() || Toast::current()->text() != QStringLiteral("Restore is complete!"));
    }

    // The window manager's close of the login, or of the window beneath it,
    // ends the application while no home screen has been shown in this
    // process; after one, the window keeps its close for the home screen and
    // the close does nothing. Escape and a close in code never end it, and a
    // long press on the logo asks nothing while the login stands.
    void closingAtTheLoginEndsTheApplicationBeforeAnyHomeScreen_data()
    {
        QTest::addColumn<bool>("theWindow");
        QTest::addColumn<bool>("homeShownBefore");
        QTest::newRow("the login's close button") << false << false;
        QTest::newRow("the window's close button") << true << false;
        QTest::newRow("the login's close button after a home screen") << false << true;
        QTest::newRow("the window's close button after a home screen") << true << true;
    }
    void closingAtTheLoginEndsTheApplicationBeforeAnyHomeScreen()
    {
        QFETCH(bool, theWindow);
        QFETCH(bool, homeShownBefore);
        storeLoginUsers();
        // Refusing closes stands for a home screen having been shown earlier in this process.
        m_window->setPreventClose(homeShownBefore);
        QPointer<SplashScreen> splash = startSplash();
        QPointer<LoginDialog> dialog = waitForLogin(splash);
        QVERIFY(dialog);
        // A window under a modal dialog never hears its own close button.
        QVERIFY(!QApplication::activeModalWidget());
        // Pending store writes are finished before the snapshot, so the later comparison sees only
        // what the close did.
        StoreJob::waitForAll();
        const QByteArray before = readFile(storePath());

        // Escape, a close in code and a long press are all ignored while the login stands.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        splash->onLogoLongPress();
        QVERIFY(dialog->isVisible());
        QVERIFY(!splash->restoring());
        QCOMPARE(splash->findChildren<QDialog *>().size(), 1);
        QCOMPARE(m_quits, 0);

        QCloseEvent request;
        QSpontaneKeyEvent::setSpontaneous(&request);
        qApp->notify(theWindow ? static_cast<QWidget *>(m_window.get()) : dialog.data(), &request);
        // A spontaneous close ends the application only when no home screen has been shown. In
        // every row the event is left unaccepted, and the login and splash stay.
        QCOMPARE(m_quits, homeShownBefore ? 0 : 1);
        // Neither closes by itself: the application's end takes both.
        QVERIFY(!request.isAccepted());
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(MyNavigator::current(), splash.data());
        QCOMPARE(readFile(storePath()), before);
        QVERIFY(!QFileInfo::exists(BackupManager::backupFilePath()));
    }

    // Not modal, the login still keeps the keyboard: a click on the window
    // beneath hands it back, as a window manager does for a modal dialog.
    void aClickOnTheWindowBeneathLeavesTheKeyboardWithTheLogin()
    {
        storeLoginUsers();
        SplashScreen *splash = startSplash();
        QPointer<LoginDialog> dialog = waitForLogin(splash);
        QVERIFY(dialog);
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        int windowActivations = 0;
        // Counts activations of the main window, to show that it really was activated before the
        // login took the keyboard back.
        EventCounter counter(m_window.get(), QEvent::WindowActivate, &windowActivations);
        m_window->activateWindow();
        QTRY_VERIFY(windowActivations > 0);
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
    }

    // With the users loaded, a long press asks for the restore, and the
    // start-up opens the login over that question: the login takes the
    // keyboard as the question's equal, and a login leads past both.
    void theLoginOverTheRestoreQuestionCanBeUsed()
    {
        storeLoginUsers();
        QPointer<SplashScreen> splash = startSplash();
        // Waits until the users are loaded, so the long press asks for an admin password.
        QTRY_VERIFY_WITH_TIMEOUT(!appData().lists.users.isEmpty(), SplashScreen::loadDelayMs + slack);
        splash->onLogoLongPress();
        PasswordPrompt *prompt = openDialog<PasswordPrompt>(splash, QStringLiteral("restorePasswordPrompt"));
        QVERIFY(prompt);
        QTest::keyClicks(prompt->field(), QStringLiteral("amy-pw"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        // The admin's password leads on to the confirmation.
        QVERIFY(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreConfirmation")));

        LoginDialog *dialog = waitForLogin(splash);
        QVERIFY(dialog);
        // The login that opens over the confirmation is the active modal widget, and a login from
        // it leads home and deletes the splash.
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        typeInto(dialog->usernameField(), QStringLiteral("amy"));
        typeInto(dialog->passwordField(), QStringLiteral("amy-pw"));
        QTest::mouseClick(dialog->continueLastShiftButton(), Qt::LeftButton);
        QTRY_VERIFY(showsHome());
        QTRY_VERIFY(!splash);
    }

    // A scanner typing into the splash's restore questions answers NO: the
    // offer quits, the confirmation starts again, and nothing is restored.
    void aScanAnswersTheRestoreQuestionsNo_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("the offer after a broken store") << "restoreOffer";
        QTest::newRow("the confirmation after a long press") << "restoreConfirmation";
    }
    void aScanAnswersTheRestoreQuestionsNo()
    {
        QFETCH(QString, question);
        // As the application does: Return presses the focused button.
        DesktopKeys::install(*qApp);
        const bool offer = question == QLatin1String("restoreOffer");
        useStoreFile(offer ? QByteArray("not json") : setUpStore({}));
        // The backup's business name differs from the store's, so any restore would change the
        // file.
        writeFile(BackupManager::backupFilePath(), setUpStore({}).replace("CORNER SHOP", "OLD NAME"));
        const QByteArray before = readFile(storePath());
        QPointer<SplashScreen> splash = startSplash();
        if (!offer)
            splash->onLogoLongPress();
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<ConfirmDialog>(splash, question), 2000 + slack);
        ConfirmDialog *dialog = openDialog<ConfirmDialog>(splash, question);
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->noButton());

        // Each digit is sent to the dialog's window as a separate key click, as a scanner types,
        // followed by Return.
        for (const char digit : QByteArrayLiteral("6281007"))
            QTest::keyClick(dialog->windowHandle(), digit);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        // NO on the offer quits. NO on the confirmation starts a new splash and does not quit.
        QCOMPARE(m_quits, offer ? 1 : 0);
        if (!offer)
            QVERIFY(MyNavigator::current() != splash.data());
        QCOMPARE(readFile(storePath()), before);
        QVERIFY(!Toast::current() || Toast::current()->text() != QStringLiteral("Restore is complete!"));
    }

    void unreadableUsersNeverOpenTheApplicationWithoutALogin()
    {
        QJsonObject file;
        file.insert(QStringLiteral("tindrel.first_run_completed"), true);
        // The users value is cut-off JSON, so it cannot be read. This leads to the restore offer
        // and never to a login or a user-less home.
        file.insert(QStringLiteral("tindrel.users"), QStringLiteral("[{\"username\":"));
        useStoreFile(QJsonDocument(file).toJson());
        SplashScreen *splash = startSplash();
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer")), 3000 + slack);
        QCOMPARE(MyNavigator::current(), splash);
        QVERIFY(!splash->loginDialog());
    }

    void longPressAsksAnAdminThenHoldsTheStartUpBack()
    {
        storeLoginUsers();
        const QByteArray before = readFile(storePath());
        QPointer<SplashScreen> splash = startSplash();
        QVERIFY(!splash->restoring());

        // A real press and hold on the logo: the password prompt must come before the release.
        QTest::mousePress(splash->logoLabel(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<PasswordPrompt>(splash, QStringLiteral("restorePasswordPrompt")), slack);
        QTest::mouseRelease(splash->logoLabel(), Qt::LeftButton);
        QVERIFY(splash->restoring());
        PasswordPrompt *prompt = openDialog<PasswordPrompt>(splash, QStringLiteral("restorePasswordPrompt"));

        // A blocked admin's password does not pass; an active admin's does.
        QTest::keyClicks(prompt->field(), QStringLiteral("bea-pw"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        QCOMPARE(prompt->errorLine()->text(), QStringLiteral("Enter valid password"));
        prompt->field()->clear();
        QTest::keyClicks(prompt->field(), QStringLiteral("amy-pw"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        ConfirmDialog *confirmation = openDialog<ConfirmDialog>(splash, QStringLiteral("restoreConfirmation"));
        QVERIFY(confirmation);
        QCOMPARE(confirmation->findChild<QLabel *>(QStringLiteral("confirmMessage"))->text(),
                 QStringLiteral("Warning! Restore from backup will be replaced all current data from Tindrel. "
                                "Are you sure you want to continue?"));

        // A second long press does nothing while the restore is asked.
        splash->onLogoLongPress();
        // Still exactly one confirmation after the second long press.
        QCOMPARE(splash->findChildren<ConfirmDialog *>().size(), 1);

        // The timed steps neither load nor navigate meanwhile.
        QTest::qWait(3000 + 500);
        QCOMPARE(MyNavigator::current(), splash.data());
        QVERIFY(appData().lists.users.isEmpty());
        QVERIFY(!splash->loginDialog());

        // NO replaces the splash with a new one, alone on the stack, and leaves the store file
        // unchanged.
        QTest::mouseClick(confirmation->noButton(), Qt::LeftButton);
        QVERIFY(MyNavigator::current() != splash.data());
        QVERIFY(qobject_cast<SplashScreen *>(MyNavigator::current()));
        QCOMPARE(MyNavigator::depth(), 1);
        QCOMPARE(readFile(storePath()), before);
    }

    void longPressWithoutUsersRestoresAtOnce()
    {
        useStoreFile(setUpStore({}));
        const QByteArray backup = setUpStore({}).replace("CORNER SHOP", "OLD NAME");
        writeFile(BackupManager::backupFilePath(), backup);
        QPointer<SplashScreen> splash = startSplash();
        splash->onLogoLongPress();
        // With no users there is no password prompt of any name; the empty name matches every
        // prompt.
        QVERIFY(!openDialog<PasswordPrompt>(splash, QString()));
        ConfirmDialog *confirmation = openDialog<ConfirmDialog>(splash, QStringLiteral("restoreConfirmation"));
        QVERIFY(confirmation);
        QTest::mouseClick(confirmation->yesButton(), Qt::LeftButton);
        QCOMPARE(Toast::current()->text(), QStringLiteral("Restore is complete!"));
        QTRY_VERIFY_WITH_TIMEOUT(MyNavigator::current() != splash.data(), 2000 + slack);
        // The new splash runs the whole start-up on the restored data.
        QTRY_COMPARE_WITH_TIMEOUT(MyNavigator::current()->objectName(), QStringLiteral("homeStub"), 3000 + slack);
        QCOMPARE(appData().business.businessName, QStringLiteral("OLD NAME"));
    }

    // The splash shows while the store still loads; nothing reads the store on
    // this thread meanwhile, and the start-up goes on as soon as the load ends.
    void theSplashShowsWhileTheStoreLoadsAndTheHomeScreenFollows()
    {
        useStoreFile(setUpStore({}));
        startHeldLoad();
        SplashScreen *splash = startSplash();
        // The splash and its loading animation show while the load is held.
        QVERIFY(splash->isVisible());
        QVERIFY(splash->findChild<QWidget *>(QStringLiteral("loadingAnimation"))->isVisible());

        // Longer than every delay of the splash: it waits for the load, not the clock.
        QTest::qWait(3000 + 500);
        QCOMPARE(MyNavigator::current(), splash);
        // Nothing on this thread read the store while the load was held: the store is not loaded
        // and the app data are still empty.
        QVERIFY(!SharedPreferencesHelper::isLoaded());
        QCOMPARE(appData().business.businessName, QString());

        QElapsedTimer sinceRelease;
        sinceRelease.start();
        FirstMoment homeShown(sinceRelease, showsHome);
        releaseLoad();
        // Its delays are long past: the home screen comes at once, not after a delay of its own.
        QTRY_VERIFY_WITH_TIMEOUT(homeShown.happened(), slack);
        // Home came before a fresh load delay could have run after the release, so the delays were
        // not started over.
        QVERIFY2(homeShown.lastNot < dueAt(SplashScreen::loadDelayMs), qPrintable(QString::number(homeShown.lastNot)));
        QVERIFY(!appData().session.firstRun);
        QCOMPARE(appData().business.businessName, QStringLiteral("CORNER SHOP"));
    }

    void aLoadShorterThanTheDelaysCostsNoTime()
    {
        useStoreFile(setUpStore({}));
        startHeldLoad();
        QElapsedTimer opened;
        opened.start();
        startSplash();
        FirstMoment homeShown(opened, showsHome);
        QTest::qWait(2000);
        // Release time on the same clock as homeShown, for the upper bound below.
        const qint64 releasedAt = opened.elapsed();
        releaseLoad();
        // The home screen still comes about 3 s after the splash opened, not 3 s after the load.
        const int due = SplashScreen::loadDelayMs + SplashScreen::decisionDelayMs;
        QTRY_VERIFY_WITH_TIMEOUT(homeShown.happened(), due + slack);
        // If the delays add to 3000 ms, dueAt gives 2850. Releasing at about 2000 ms allows home
        // between 2850 ms and about 4850 ms, which rules out timing from the load's end.
        QVERIFY2(homeShown.lastNot >= dueAt(due), qPrintable(QString::number(homeShown.lastNot)));
        QVERIFY2(homeShown.lastNot < releasedAt + dueAt(due),
                 qPrintable(QStringLiteral("%1 after a load released at %2").arg(homeShown.lastNot).arg(releasedAt)));
    }

    void anUnreadableStoreLoadedInTheBackgroundOffersTheRestore()
    {
        useStoreFile("not json");
        const QByteArray backup = setUpStore({user(QStringLiteral("amy"), QStringLiteral("pw"), QString())});
        writeFile(BackupManager::backupFilePath(), backup);
        startHeldLoad();
        QPointer<SplashScreen> splash = startSplash();
        // Past the restore offer's delay, but no offer comes while the load is held.
        QTest::qWait(2000 + 500);
        QVERIFY(!openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer")));

        releaseLoad();
        // The offer follows the release within slack, and the restore then restarts into a login
        // for the backup's user.
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer")), slack);
        QCOMPARE(MyNavigator::current(), splash.data());
        QTest::mouseClick(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreOffer"))->yesButton(),
                          Qt::LeftButton);
        QCOMPARE(Toast::current()->text(), QStringLiteral("Restore is complete!"));
        QCOMPARE(restoredAndMarked(backup), backup);
        QTRY_VERIFY_WITH_TIMEOUT(MyNavigator::current() != splash.data(), 2000 + slack);
        auto *restarted = qobject_cast<SplashScreen *>(MyNavigator::current());
        QVERIFY(restarted);
        QVERIFY(waitForLogin(restarted));
    }

    // A long press while the store loads is answered once it has loaded; the
    // timed steps are held back meanwhile as after any long press.
    void aLongPressDuringTheLoadAsksForTheRestoreOnceLoaded()
    {
        useStoreFile(setUpStore({}));
        startHeldLoad();
        QPointer<SplashScreen> splash = startSplash();
        splash->onLogoLongPress();
        // The long press is taken at once, but the confirmation waits until the load ends. With no
        // users in the store no password is asked.
        QVERIFY(splash->restoring());
        QVERIFY(!openDialog<ConfirmDialog>(splash, QStringLiteral("restoreConfirmation")));
        QVERIFY(!SharedPreferencesHelper::isLoaded());

        releaseLoad();
        QTRY_VERIFY_WITH_TIMEOUT(openDialog<ConfirmDialog>(splash, QStringLiteral("restoreConfirmation")), slack);
        // Past every start-up delay: the splash stays and no second question opens.
        QTest::qWait(3000 + 500);
        QCOMPARE(MyNavigator::current(), splash.data());
        QCOMPARE(splash->findChildren<ConfirmDialog *>().size(), 1);
    }

    void timersOfASplashThatIsGoneDoNothing_data()
    {
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("first run") << true;
        QTest::newRow("set up, no users") << false;
    }
    void timersOfASplashThatIsGoneDoNothing()
    {
        QFETCH(bool, firstRun);
        if (!firstRun)
            useStoreFile(setUpStore({}));
        startSplash();
        // Replacing the splash with another screen leaves its timers with no splash to act for.
        auto *other = new QWidget;
        MyNavigator::replaceAll(other);
        // After every delay, the other screen is still the only one and no business data were
        // loaded.
        QTest::qWait(3000 + 500);
        QCOMPARE(MyNavigator::current(), other);
        QCOMPARE(MyNavigator::depth(), 1);
        QCOMPARE(appData().business.businessName, QString());
    }
};

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
