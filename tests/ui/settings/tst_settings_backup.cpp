/*
 * Each case builds a one-admin shop in preferences, shows the settings dashboard, and goes through
 * its backup, password prompt and restore-type dialog with simulated clicks and keys.
 * openDashboard writes the shop and the session, backUp confirms a backup and waits for its toast,
 * and askToRestore passes the prompt and the confirmation and then waits for the background store
 * job. The cases then choose All, Products or a cancel. They check the stored keys, the files left
 * in Documents and the page the navigator ends on. Routes registered in init decide what the
 * splash and home routes build.
 */
#include "core/backup/backup_manager.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_job.h"
#include "core/start/first_run.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/login_dialog.h"
#include "ui/start/splash_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QToolButton>

#include <memory>

// The backup and restore buttons of the settings dashboard, driven as an
// admin drives them, on a data and a Documents folder of their own.
namespace {

using UiFixtures::toastText;

QString stored(const QString &key)
{
    const Result<std::optional<QString>> text = SharedPreferencesHelper::getString(key);
    return text && text.value() ? *text.value() : QStringLiteral("<none>");
}

// A failed QVERIFY returns from this helper only; the calling case keeps running but is already
// marked failed.
void store(const QString &key, const QString &value)
{
    QVERIFY(SharedPreferencesHelper::setString(key, value).ok());
}

// Checks that the button exists and is enabled before clicking. It then finishes the navigator
// animations so any page change from the click is complete on return.
void press(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    MyNavigator::finishAnimations();
}

} // namespace

class SettingsBackupTest : public QObject {
    Q_OBJECT

    UiFixtures::DataFolder m_data;
    UiFixtures::DocumentsFolder m_documents;
    std::unique_ptr<MainWindow> m_window;
    FakePrintingService m_printing;
    // The single admin written into preferences; its hashed password is what the restore prompt
    // accepts for "owner-pass".
    UserListModel m_owner;

    // A shop with an admin logged in, its settings dashboard shown.
    SettingsScreen *openDashboard()
    {
        m_owner.name = QStringLiteral("OWNER");
        m_owner.username = QStringLiteral("owner");
        m_owner.password = PasswordHelper::hashPassword(QStringLiteral("owner-pass")).value();
        m_owner.role = QStringLiteral("Admin");
        m_owner.status = QStringLiteral("Active");
        m_owner.joinedOn = QStringLiteral("2024/01/01 09:00:00 AM");
        // Users, business name and products are stored before the dashboard opens. A backup copies
        // them, and later steps change them to see the restore bring them back.
        store(QStringLiteral("users"), UserListModel::listToText({m_owner}));
        store(QStringLiteral("business_name"), QStringLiteral("BACKED-UP SHOP"));
        store(QStringLiteral("products"), QStringLiteral(R"([{"barcode":"11","item":"TEA"}])"));
        // The session names the owner, so the dashboard runs as this admin.
        SessionFields &s = appData().session;
        s.currentUserName = m_owner.name;
        s.currentUsername = m_owner.username;
        s.currentUserRole = m_owner.role;
        s.currentUserPassword = m_owner.password;
        MyNavigator::replaceAll(new SettingsScreen);
        // replaceAll leaves the new SettingsScreen as the only page; the cast gives null if
        // another page is current.
        return qobject_cast<SettingsScreen *>(MyNavigator::current());
    }

    void backUp(SettingsScreen *settings)
    {
        press(settings->backupButton());
        // The confirmation is the open modal, identified by its object name.
        auto *confirm = UiFixtures::modal<ConfirmDialog>();
        QVERIFY(confirm);
        QCOMPARE(confirm->objectName(), QStringLiteral("backupConfirmation"));
        press(confirm->yesButton());
        QTRY_COMPARE(toastText(), SettingsScreen::tr("Backup is complete!"));
        // The button is off while the backup runs, so its return to enabled marks the end.
        QTRY_VERIFY(settings->backupButton()->isEnabled());
    }

    // The password prompt, its entry, and the confirmation behind it.
    void askToRestore(SettingsScreen *settings)
    {
        press(settings->restoreButton());
        auto *prompt = UiFixtures::modal<PasswordPrompt>();
        QVERIFY(prompt);
        QTest::keyClicks(prompt->field(), QStringLiteral("owner-pass"));
        // Return submits the password. The right one closes the prompt and opens the confirmation.
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        auto *confirm = UiFixtures::modal<ConfirmDialog>();
        QVERIFY(confirm);
        QCOMPARE(confirm->objectName(), QStringLiteral("restoreConfirmation"));
        press(confirm->yesButton());
        // The copy and the reload run off the window's thread, Backup and Restore off meanwhile.
        QCOMPARE(StoreJob::pending(), 1);
        QVERIFY(!settings->restoreButton()->isEnabled());
        QVERIFY(!settings->backupButton()->isEnabled());
        // Blocks until the copy and reload finish, so callers next see the restore-type dialog or
        // the error toast.
        StoreJob::waitForAll();
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
    }

    void cleanupTestCase() { Seams::current().print.printing = nullptr; }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(m_documents.open());
        FirstRun::resetForTests();
        QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("first_run_completed"), true).ok());
        // The splash route builds a real SplashScreen, and the home route builds a plain widget
        // named homeStub, which the products case waits for.
        MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::splashRoute), [] { return new SplashScreen; });
        MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::homeRoute), [] {
            auto *home = new QWidget;
            home->setObjectName(QStringLiteral("homeStub"));
            return home;
        });
        QVERIFY(UiFixtures::showMainWindow(m_window, {1100, 760}));
    }

    void cleanup()
    {
        UiFixtures::closeModals();
        Toast::dismiss();
        m_window.reset();
        // Unregistered after the window is gone so the builders do not outlive this case.
        MyNavigator::unregisterRoute(QString::fromLatin1(MyNavigator::splashRoute));
        MyNavigator::unregisterRoute(QString::fromLatin1(MyNavigator::homeRoute));
        m_documents.close();
        m_data.close();
        appData().resetToDefaults();
        AppLocalizations::load(QStringLiteral("en"));
    }

    void backupThenRestoreAllStartsAgainAtTheSplash()
    {
        SettingsScreen *settings = openDashboard();
        QVERIFY(settings);
        QCOMPARE(settings->backupButton()->toolTip(), QStringLiteral("Backup"));
        QCOMPARE(settings->restoreButton()->toolTip(), QStringLiteral("Restore"));
        backUp(settings);
        // The backup leaves tindrel_store.json in the Documents copy path.
        QVERIFY(QFile::exists(BackupManager::documentsCopyPath() + QStringLiteral("/tindrel_store.json")));

        // Later work that the restore takes back.
        store(QStringLiteral("business_name"), QStringLiteral("LATER SHOP"));
        store(QStringLiteral("products"), QString());

        // A wrong password: the prompt stays and nothing else happens.
        press(settings->restoreButton());
        auto *prompt = UiFixtures::modal<PasswordPrompt>();
        QVERIFY(prompt);
        QTest::keyClicks(prompt->field(), QStringLiteral("wrong"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        // A wrong password shows an error line and leaves the same prompt open with the store
        // untouched.
        QCOMPARE(prompt->errorLine()->text(), QStringLiteral("Enter valid password"));
        QCOMPARE(UiFixtures::modal<PasswordPrompt>(), prompt);
        QCOMPARE(stored(QStringLiteral("business_name")), QStringLiteral("LATER SHOP"));
        // Rejecting closes the prompt; QTRY waits until no modal dialog is left.
        prompt->reject();
        QTRY_VERIFY(!UiFixtures::modal<QDialog>());

        askToRestore(settings);
        auto *choice = UiFixtures::modal<ConfirmDialog>();
        QVERIFY(choice);
        QCOMPARE(choice->objectName(), QStringLiteral("restoreTypeDialog"));
        // The backed-up store is in place while the choice is asked.
        QCOMPARE(stored(QStringLiteral("business_name")), QStringLiteral("BACKED-UP SHOP"));
        press(choice->findChild<QPushButton *>(QStringLiteral("allButton")));

        // All keeps the whole backup and replaces the stack with one SplashScreen, bringing back
        // the products emptied after the backup.
        QCOMPARE(toastText(), QStringLiteral("Restore is complete!"));
        auto *splash = qobject_cast<SplashScreen *>(MyNavigator::current());
        QVERIFY(splash);
        QCOMPARE(MyNavigator::depth(), 1);
        QCOMPARE(stored(QStringLiteral("products")), QStringLiteral(R"([{"barcode":"11","item":"TEA"}])"));
        // The backed-up users are asked for.
        QTRY_VERIFY_WITH_TIMEOUT(splash->loginDialog() && splash->loginDialog()->isVisible(), 8000);
        // Once the login shows, app data holds the single backed-up user and the backed-up name.
        QCOMPARE(appData().lists.users.size(), 1);
        QCOMPARE(appData().business.businessName, QStringLiteral("BACKED-UP SHOP"));
    }

    void productsRestoreStartsAgainWithoutALogin()
    {
        SettingsScreen *settings = openDashboard();
        backUp(settings);
        store(QStringLiteral("products"), QString());
        askToRestore(settings);
        auto *choice = UiFixtures::modal<ConfirmDialog>();
        QVERIFY(choice);
        press(choice->findChild<QPushButton *>(QStringLiteral("productsButton")));
        StoreJob::waitForAll();

        QCOMPARE(toastText(), QStringLiteral("Restore is complete!"));
        // Products keeps only the products: users and business name come back empty. The store
        // from before is saved as exactly one Tindrel.before-products-*.json file in Documents.
        QCOMPARE(stored(QStringLiteral("users")), QString());
        QCOMPARE(stored(QStringLiteral("business_name")), QString());
        QCOMPARE(stored(QStringLiteral("products")), QStringLiteral(R"([{"barcode":"11","item":"TEA"}])"));
        QVERIFY(appData().lists.users.isEmpty());
        QCOMPARE(QDir(m_documents.path()).entryList({QStringLiteral("Tindrel.before-products-*.json")}).size(), 1);
        // The toast is read first; then the splash, which finds nobody to log in.
        QCOMPARE(MyNavigator::current(), settings);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SplashScreen *>(MyNavigator::current()), 4000);
        // The longer timeout covers the splash finishing before home is shown.
        QTRY_COMPARE_WITH_TIMEOUT(MyNavigator::current()->objectName(), QStringLiteral("homeStub"), 8000);
    }

    // A copy from before marks is given one as the restore loads it, before
    // any backup could take another unmarked shop's copies for its own.
    void aRestoredCopyWithoutAMarkIsMarkedAtOnce()
    {
        SettingsScreen *settings = openDashboard();
        QFile store(SharedPreferencesHelper::storeFilePath());
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray unmarked = store.readAll();
        // The store written by openDashboard has no store_history key yet.
        QVERIFY(!unmarked.contains("store_history"));
        QVERIFY(QDir().mkpath(BackupManager::documentsCopyPath()));
        // That unmarked store becomes the Documents copy the restore reads from.
        QFile copy(BackupManager::documentsCopyPath() + QStringLiteral("/tindrel_store.json"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        QCOMPARE(copy.write(unmarked), unmarked.size());
        copy.close();

        askToRestore(settings);
        // The restore adds a 32-character store_history value before the type dialog appears.
        QCOMPARE(stored(QStringLiteral("store_history")).size(), 32);
        store.close();
        QVERIFY(store.open(QIODevice::ReadOnly));
        // The rewritten file starts with the new tindrel.store_history entry and continues with
        // the old content after its opening brace, so the mark is put in front and nothing else
        // changes.
        QCOMPARE(store.readAll(), "{\"tindrel.store_history\":\"" + stored(QStringLiteral("store_history")).toLatin1()
                                      + "\"," + unmarked.mid(1));
        press(UiFixtures::modal<ConfirmDialog>()->findChild<QPushButton *>(QStringLiteral("allButton")));
        QCOMPARE(toastText(), QStringLiteral("Restore is complete!"));
    }

    // "Products" erases the restored sales, users and profile: no key picks
    // it. A scan picks neither; Escape or the close button keep the whole
    // backup, as "All" does.
    void theRestoreChoiceTakesNoScanAndACancelKeepsEverything_data()
    {
        QTest::addColumn<bool>("byCloseButton");
        QTest::newRow("Escape") << false;
        QTest::newRow("the window's close button") << true;
    }

    void theRestoreChoiceTakesNoScanAndACancelKeepsEverything()
    {
        QFETCH(bool, byCloseButton);
        SettingsScreen *settings = openDashboard();
        backUp(settings);
        store(QStringLiteral("business_name"), QStringLiteral("LATER SHOP"));
        askToRestore(settings);
        auto *choice = UiFixtures::modal<ConfirmDialog>();
        QVERIFY(choice);
        QCOMPARE(choice->objectName(), QStringLiteral("restoreTypeDialog"));
        // The dialog must be the active window so the keys below reach it.
        QTRY_COMPARE(QApplication::activeWindow(), choice);
        auto *products = choice->findChild<QPushButton *>(QStringLiteral("productsButton"));
        auto *all = choice->findChild<QPushButton *>(QStringLiteral("allButton"));
        // Neither button has focus or is a default button, so Return and Enter press neither.
        for (QPushButton *button : {products, all}) {
            QVERIFY(!button->hasFocus());
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }

        // Iterating the QByteArray covers its seven characters without the terminator. Seven digit
        // keys reach the window, then Return and keypad Enter.
        for (const char digit : QByteArrayLiteral("6281007"))
            QTest::keyClick(choice->windowHandle(), digit);
        QTest::keyClick(choice->windowHandle(), Qt::Key_Return);
        QTest::keyClick(choice->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
        // The same dialog is still modal, and the backed-up store is already loaded while it
        // waits.
        QCOMPARE(UiFixtures::modal<ConfirmDialog>(), choice);
        QCOMPARE(stored(QStringLiteral("business_name")), QStringLiteral("BACKED-UP SHOP"));
        QVERIFY(stored(QStringLiteral("users")) != QString());

        if (byCloseButton) {
            QVERIFY(choice->windowFlags() & Qt::WindowCloseButtonHint);
            // A spontaneous close event reaches the dialog the way a click on the title bar's
            // close button would.
            QCloseEvent request;
            QSpontaneKeyEvent::setSpontaneous(&request);
            qApp->notify(choice, &request);
        } else {
            QTest::keyClick(choice->windowHandle(), Qt::Key_Escape);
        }
        // Both kinds of cancel end like All: the toast, the splash, the backed-up name and one
        // user, and no before-products file.
        QCOMPARE(toastText(), QStringLiteral("Restore is complete!"));
        QVERIFY(qobject_cast<SplashScreen *>(MyNavigator::current()));
        QCOMPARE(stored(QStringLiteral("business_name")), QStringLiteral("BACKED-UP SHOP"));
        QCOMPARE(UserListModel::listFromText(stored(QStringLiteral("users"))).value().size(), 1);
        QCOMPARE(QDir(m_documents.path()).entryList({QStringLiteral("Tindrel.before-products-*.json")}).size(), 0);
    }

    void aRestoreWithoutABackupChangesNothing()
    {
        SettingsScreen *settings = openDashboard();
        // Reads the store file's bytes before the attempt; an unreadable file gives an empty
        // array.
        const QByteArray before = [] {
            QFile f(SharedPreferencesHelper::storeFilePath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        askToRestore(settings);
        // With no copy in Documents, the restore ends with the file system toast. It leaves no
        // dialog, stays on the dashboard and enables Restore again.
        QCOMPARE(toastText(), QStringLiteral("Something went wrong with the file system"));
        QVERIFY(!UiFixtures::modal<QDialog>());
        QCOMPARE(MyNavigator::current(), settings);
        QVERIFY(settings->restoreButton()->isEnabled());
        QFile f(SharedPreferencesHelper::storeFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The store file is unchanged byte for byte.
        QCOMPARE(f.readAll(), before);
    }

    void aBackupWithoutRoomForDocumentsSaysSo()
    {
        SettingsScreen *settings = openDashboard();
        // A plain file sits where a folder is needed, so the Documents path beneath it cannot be
        // created.
        const QString blocked = m_documents.path() + QStringLiteral("/file");
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        AppPaths::setDocumentsFolderOverride(blocked + QStringLiteral("/Documents"));
        press(settings->backupButton());
        press(UiFixtures::modal<ConfirmDialog>()->yesButton());
        QTRY_COMPARE(toastText(), QStringLiteral("Something went wrong with the file system"));
        QTRY_VERIFY(settings->backupButton()->isEnabled());
    }

    void screenshots_data() { UiFixtures::screenshotLanguages(); }

    // The dashboard with its two buttons, and the restore's choice over it.
    void screenshots()
    {
        QFETCH(QString, language);
        const QString folder = UiFixtures::screenshotFolder();
        // Skipped without a folder, since the pictures are only kept when saved.
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        AppLocalizations::load(language);
        QVERIFY(UiFixtures::showMainWindow(m_window, {1100, 760}));
        SettingsScreen *settings = openDashboard();
        backUp(settings);
        Toast::dismiss();
        QTest::qWait(50);
        QDir().mkpath(folder);
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/settings-") + language + QStringLiteral(".png")));

        askToRestore(settings);
        auto *choice = UiFixtures::modal<ConfirmDialog>();
        QVERIFY(choice);
        QTest::qWait(50);
        // The dialog is its own window, so the main window's grab is darkened with translucent
        // black and the dialog's own grab is painted over it at its offset.
        QPixmap withDialog = m_window->grab();
        {
            QPainter painter(&withDialog);
            painter.fillRect(withDialog.rect(), QColor(0, 0, 0, 90));
            // The offset is the difference between the dialog's and the window's global origins.
            const QPoint at = choice->mapToGlobal(QPoint(0, 0)) - m_window->mapToGlobal(QPoint(0, 0));
            painter.drawPixmap(at, choice->grab());
        }
        QVERIFY(withDialog.save(folder + QStringLiteral("/restore-choice-") + language + QStringLiteral(".png")));
    }
};

QTEST_MAIN(SettingsBackupTest)
#include "tst_settings_backup.moc"
