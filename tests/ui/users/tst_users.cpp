/*
 * Qt Test suite that drives the users screens through MyNavigator: listing accounts, adding,
 * editing and deleting them, and logging in afterwards, with accounts kept as text under the
 * "users" key in shared preferences. init gives each test a fresh data folder, marks first run as
 * done, registers splash and home routes and shows the main window, and cleanup undoes that so no
 * session or route leaks into the next test. Small helpers seed the stored list, fill the session
 * as if logged in, open the list over a blank base page, and click with animations finished. One
 * test also captures the debug log, Qt messages and standard output to prove no password or hash
 * is ever printed.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/first_run.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/settings/settings_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/login_dialog.h"
#include "ui/start/splash_screen.h"
#include "ui/users/add_user.h"
#include "ui/users/edit_user.h"
#include "ui/users/user_table_model.h"
#include "ui/users/users_screen.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/icon_text_button.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/wrapping_line_edit.h"

#include "support/ui_fixtures.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

using UiFixtures::toastText;
using Field = UserFormScreen::Field;

// Every line caught from the DebugLog sink and the Qt message handler; init clears it so each test
// scans only its own output.
QStringList g_logged;

// DebugLog sink installed by the full account test; it only records the line for the later secret
// scan.
void collectLine(const QString &line)
{
    g_logged.append(line);
}

// Qt message handler; type and context are ignored because the scan needs only the text.
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_logged.append(message);
}

// Builds a stored account whose password field holds the PasswordHelper hash, never the plain
// text, so tests compare login input against a real hash.
UserListModel user(const QString &username, const QString &password, const QString &role,
                   const QString &joinedOn = QStringLiteral("2024/01/01 09:00:00 AM"))
{
    UserListModel u;
    u.name = username.toUpper();
    u.address = QStringLiteral("RIYADH");
    // The mobile is "05" plus the hash remainder, so its length varies: a remainder of 12345 gives
    // "0512345", one of 42 gives "0542".
    u.mobile = QStringLiteral("05") + QString::number(qHash(username) % 100000);
    u.username = username;
    u.password = PasswordHelper::hashPassword(password).value();
    u.role = role;
    u.status = QStringLiteral("Active");
    u.joinedOn = joinedOn;
    return u;
}

// Reads the accounts back exactly as the app stores them; a failed read or a missing key gives an
// empty list.
QList<UserListModel> storedUsers()
{
    const Result<std::optional<QString>> text = SharedPreferencesHelper::getString(QStringLiteral("users"));
    if (!text || !text->has_value())
        return {};
    return UserListModel::listFromText(*text).value();
}

// Standard output goes to a file while it lives, so that a test can read it.
class CapturedStdout {
public:
    // Flushing before the redirect keeps output buffered earlier on the real stdout; dup keeps the
    // original descriptor so it can be put back.
    CapturedStdout()
    {
        std::fflush(stdout);
        m_file.open();
        m_saved = dup(STDOUT_FILENO);
        dup2(m_file.handle(), STDOUT_FILENO);
    }
    // Puts stdout back even if text() was never called.
    ~CapturedStdout() { restore(); }

    // Restores first, which flushes pending stdio output into the file, then reads it by name
    // through a separate QFile; later calls read the same file again.
    QByteArray text()
    {
        restore();
        QFile read(m_file.fileName());
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

private:
    // m_saved below zero means stdout is already restored, so a second call from text() and the
    // destructor does nothing.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Without this flush, bytes still in the stdio buffer would reach the real stdout after
        // the switch back and escape the scan.
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }

    // Lives as long as the object, so the captured file stays readable until destruction.
    QTemporaryFile m_file;
    // Saved descriptor of the real stdout, or -1 once restored.
    int m_saved = -1;
};

} // namespace

// Per-test state: the fake printer is wired into Seams once for the suite, while the data folder,
// window and owner account are rebuilt by init for every test.
class TestUsers : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    std::unique_ptr<MainWindow> m_window;
    UserListModel m_owner;

    // Writes the list in the same text form that storedUsers parses, under the same key.
    void storeUsers(const QList<UserListModel> &users)
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("users"), UserListModel::listToText(users)).ok());
    }

    // As after a login of `u`.
    void logIn(const UserListModel &u)
    {
        // Fills the session directly, skipping the login dialog; the password field carries the
        // hash, as a real login leaves it.
        SessionFields &s = appData().session;
        s.currentUserName = u.name;
        s.currentUsername = u.username;
        s.currentUserRole = u.role;
        s.currentUserPassword = u.password;
    }

    // A blank base page under the list lets forms pop back to it, and finishing animations makes
    // the list current before callers assert on it.
    UsersScreen *openList()
    {
        MyNavigator::replaceAll(new QWidget);
        auto *list = new UsersScreen;
        MyNavigator::push(list);
        MyNavigator::finishAnimations();
        return list;
    }

    // Returns nullptr when the top page is another type, which callers check with QVERIFY.
    template <typename Form>
    Form *currentForm()
    {
        MyNavigator::finishAnimations();
        return qobject_cast<Form *>(MyNavigator::current());
    }

    // Clearing first and then sending real key events lets the field's input filters and handlers
    // act as they would for a user.
    static void type(QLineEdit *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
    }

    // Any navigation started by the click is complete before the caller checks
    // MyNavigator::current().
    static void press(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        MyNavigator::finishAnimations();
    }

    // Leaves the role and status radios untouched so each test decides whether a choice is made.
    void fillNewUser(AddUser *form, const QString &username, const QString &password)
    {
        type(form->field(Field::Name), QStringLiteral("Sara Cashier"));
        type(form->field(Field::Address), QStringLiteral("Olaya Street"));
        type(form->field(Field::Mobile), QStringLiteral("0559876543"));
        type(form->field(Field::Username), username);
        type(form->field(Field::Password), password);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Minimum cost makes each hash quick, since the tests hash and verify many passwords.
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
    }

    // The fake printer dies with the test object, so its pointer is cleared from Seams here.
    void cleanupTestCase() { Seams::current().print.printing = nullptr; }

    // English is loaded so toast and title texts match the literals below; the home route returns
    // a stub named "homeStub", which the login flow waits for.
    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        FirstRun::resetForTests();
        QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("first_run_completed"), true).ok());
        MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::splashRoute), [] { return new SplashScreen; });
        MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::homeRoute), [] {
            auto *home = new QWidget;
            home->setObjectName(QStringLiteral("homeStub"));
            return home;
        });
        QVERIFY(UiFixtures::showMainWindow(m_window, {1100, 760}));
        m_owner = user(QStringLiteral("owner"), QStringLiteral("owner-pass"), QStringLiteral("Admin"));
        // Cleared last so lines logged while setting up do not count in the secret scan.
        g_logged.clear();
    }

    // The sink goes first, then modals and toasts while the window still exists; resetting appData
    // drops the session, and English is reloaded after tests that switched language.
    void cleanup()
    {
        DebugLog::setSink(nullptr);
        UiFixtures::closeModals();
        Toast::dismiss();
        m_window.reset();
        MyNavigator::unregisterRoute(QString::fromLatin1(MyNavigator::splashRoute));
        MyNavigator::unregisterRoute(QString::fromLatin1(MyNavigator::homeRoute));
        m_data.close();
        appData().resetToDefaults();
        AppLocalizations::load(QStringLiteral("en"));
    }

    // The users item on the settings screen must push the user list.
    void theDashboardOpensTheUserList()
    {
        MyNavigator::replaceAll(new SettingsScreen);
        auto *settings = qobject_cast<SettingsScreen *>(MyNavigator::current());
        QVERIFY(settings->itemButton(SettingsScreen::usersPage));
        press(settings->itemButton(SettingsScreen::usersPage));
        QVERIFY(qobject_cast<UsersScreen *>(MyNavigator::current()));
    }

    // The whole way of a new account, with the log and standard output read
    // throughout: no password and no hash ever shows in them.
    void anAdminAddsAUserWhoThenLogsIn()
    {
        // Sink, handler and stdout capture are all in place before any account is hashed or shown.
        DebugLog::setSink(&collectLine);
        // Kept so the previous handler can be reinstalled before the output is read.
        const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
        CapturedStdout out;

        storeUsers({m_owner});
        logIn(m_owner);
        UsersScreen *list = openList();
        // QTRY polls until the table has the owner's row.
        QTRY_COMPARE(list->table()->model()->rowCount(), 1);
        QCOMPARE(list->title()->text(), QStringLiteral("Users: Logged as owner"));
        QVERIFY(list->addButton()->isVisible());

        press(list->addButton());
        AddUser *form = currentForm<AddUser>();
        QVERIFY(form);
        fillNewUser(form, QStringLiteral("sara_1"), QStringLiteral("sara-secret"));
        // Without a role and a status nothing is stored.
        press(form->saveButton());
        // Saving without role and status only shows a toast; the stored count stays at one.
        QCOMPARE(toastText(), QStringLiteral("SELECT USER ROLE AND STATUS"));
        QCOMPARE(storedUsers().size(), 1);
        // roleRadio(1) stores the role "User", as the stored record and the edit form confirm
        // below.
        QTest::mouseClick(form->roleRadio(1), Qt::LeftButton);
        QTest::mouseClick(form->statusRadio(1), Qt::LeftButton);
        press(form->saveButton());
        QCOMPARE(toastText(), QStringLiteral("NEW USER ADDED"));
        QCOMPARE(MyNavigator::current(), list);
        // The form popped back to the same list, which now shows both accounts.
        QCOMPARE(list->table()->model()->rowCount(), 2);
        const QList<UserListModel> stored = storedUsers();
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(1).username, QStringLiteral("sara_1"));
        QCOMPARE(stored.at(1).role, QStringLiteral("User"));
        // The running login stays the owner's.
        QCOMPARE(appData().session.currentUserPassword, m_owner.password);
        // The table never shows a password.
        QCOMPARE(list->table()->model()->index(1, 5).data().toString(), QStringLiteral("**********"));

        // An edit that changes the password, as the owner.
        list->openEdit(1);
        EditUser *edit = currentForm<EditUser>();
        QVERIFY(edit);
        // The edit form shows no password and locks the username, while the role radio reflects
        // the stored "User".
        QCOMPARE(edit->field(Field::Password)->text(), QString());
        QVERIFY(edit->field(Field::Username)->isReadOnly());
        QVERIFY(edit->roleRadio(1)->isChecked());
        type(edit->field(Field::Password), QStringLiteral("sara-new-secret"));
        press(edit->saveButton());
        QCOMPARE(MyNavigator::current(), list);
        // After the edit the stored hash must match the new password.
        const QString hash = storedUsers().at(1).password;
        QVERIFY(PasswordHelper::verifyPassword(QStringLiteral("sara-new-secret"), hash));

        // Log out: the start again, then the real login dialog.
        MyNavigator::replaceAll(MyNavigator::createRoute(QString::fromLatin1(MyNavigator::splashRoute)));
        auto *splash = qobject_cast<SplashScreen *>(MyNavigator::current());
        QVERIFY(splash);
        // Waits up to 6000 ms for the splash screen to show its login dialog.
        QVERIFY(
            QTest::qWaitFor([splash] { return splash->loginDialog() && splash->loginDialog()->isVisible(); }, 6000));
        LoginDialog *login = splash->loginDialog();
        type(login->usernameField(), QStringLiteral("sara_1"));
        type(login->passwordField(), QStringLiteral("sara-new-secret"));
        // Logging in with the new password reaches the home stub and fills the session with the
        // stored role and hash.
        QTest::mouseClick(login->newShiftButton(), Qt::LeftButton);
        QTRY_COMPARE(MyNavigator::current()->objectName(), QStringLiteral("homeStub"));
        QCOMPARE(appData().session.currentUsername, QStringLiteral("sara_1"));
        QCOMPARE(appData().session.currentUserRole, QStringLiteral("User"));
        QCOMPARE(appData().session.currentUserPassword, hash);

        // Reinstalled before reading so later Qt messages are not collected.
        qInstallMessageHandler(previous);
        // Reading restores stdout, ending the capture.
        const QByteArray printed = out.text();
        // Both plain passwords of the new account, the owner's, and all three hashes seen in this
        // test.
        const QStringList secrets{QStringLiteral("sara-secret"),
                                  QStringLiteral("sara-new-secret"),
                                  QStringLiteral("owner-pass"),
                                  hash,
                                  m_owner.password,
                                  stored.at(1).password};
        for (const QString &secret : secrets) {
            // Each secret is checked as UTF-8 bytes in stdout and as text in every logged line.
            QVERIFY2(!printed.contains(secret.toUtf8()), qPrintable(secret));
            for (const QString &line : std::as_const(g_logged))
                QVERIFY2(!line.contains(secret), qPrintable(line));
        }
    }

    void aUserSeesNoAddButtonNorEditMarks()
    {
        // A plain User who, once logged in, must lose the admin-only controls.
        const UserListModel cashier = user(QStringLiteral("cashier"), QStringLiteral("pw"), QStringLiteral("User"));
        storeUsers({m_owner, cashier});
        logIn(cashier);
        UsersScreen *list = openList();
        QTRY_COMPARE(list->table()->model()->rowCount(), 2);
        QCOMPARE(list->title()->text(), QStringLiteral("Users: Logged as cashier"));
        QVERIFY(!list->addButton()->isVisible());
        // The title stands alone, so at the end of its bar.
        QVERIFY(list->title()->alignment() & Qt::AlignTrailing);
        QAbstractItemModel *model = list->table()->model();
        for (int row = 0; row < 2; ++row) {
            // No decoration on the vertical header means no edit mark beside the row number.
            QVERIFY(model->headerData(row, Qt::Vertical, Qt::DecorationRole).isNull());
            QCOMPARE(model->index(row, 5).data().toString(), QStringLiteral("**********"));
        }
        // A tap on a row number opens nothing.
        Q_EMIT list->table()->rowActivated(0);
        // Both a row activation and a direct openEdit call leave the list on top for a non-admin.
        list->openEdit(0);
        QCOMPARE(MyNavigator::current(), list);

        // An admin in any letter case has both.
        appData().session.currentUserRole = QStringLiteral("ADMIN");
        // notifyChanged makes the open screen reapply the role without being reopened; "ADMIN" in
        // capitals still counts.
        appData().session.notifyChanged();
        QVERIFY(list->addButton()->isVisible());
        // With the add button back, the title moves to the leading edge.
        QVERIFY(list->title()->alignment() & Qt::AlignLeading);
        QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DecorationRole).isNull());
    }

    void theUsernameFieldKeepsOnlyLettersDigitsAndUnderscores()
    {
        MyNavigator::replaceAll(new QWidget);
        auto *form = new AddUser;
        MyNavigator::push(form);
        MyNavigator::finishAnimations();
        // The hyphen, space and exclamation mark are dropped, leaving "abcd_9".
        QTest::keyClicks(form->field(Field::Username), QStringLiteral("ab-c d_9!"));
        QCOMPARE(form->field(Field::Username)->text(), QStringLiteral("abcd_9"));
        // The radios start unchosen.
        QVERIFY(!form->roleRadio(1)->isChecked() && !form->roleRadio(2)->isChecked());
        // The password field hides what is typed.
        QVERIFY(form->field(Field::Password)->echoMode() == QLineEdit::Password);
    }

    void theFirstUserMustBeAnActiveAdmin()
    {
        // Nobody logged in: the application runs as the Admin.
        UsersScreen *list = openList();
        // With no username in the session the title stays empty, yet the add button is shown.
        QCOMPARE(list->title()->text(), QString());
        QVERIFY(list->addButton()->isVisible());
        press(list->addButton());
        AddUser *form = currentForm<AddUser>();
        fillNewUser(form, QStringLiteral("owner"), QStringLiteral("owner-pass"));
        // roleRadio(1) is "User", which the first account may not take, so the form stays open.
        QTest::mouseClick(form->roleRadio(1), Qt::LeftButton);
        QTest::mouseClick(form->statusRadio(1), Qt::LeftButton);
        press(form->saveButton());
        QCOMPARE(toastText(), QStringLiteral("THE FIRST USER MUST BE AN ADMIN AND ACTIVE"));
        QCOMPARE(MyNavigator::current(), form);
        // roleRadio(2) gives the admin role; with status already chosen the save succeeds.
        QTest::mouseClick(form->roleRadio(2), Qt::LeftButton);
        press(form->saveButton());
        QCOMPARE(MyNavigator::current(), list);
        // After the first account is saved, the title gains its prefix while the username part
        // stays empty, and the session holds the new hash.
        QCOMPARE(list->title()->text(), QStringLiteral("Users: Logged as "));
        QVERIFY(PasswordHelper::verifyPassword(QStringLiteral("owner-pass"), appData().session.currentUserPassword));
    }

    void theLastAdminCannotBeDeleted()
    {
        // Only the owner has an admin role, so deleting row 0 must be refused.
        const UserListModel cashier = user(QStringLiteral("cashier"), QStringLiteral("pw"), QStringLiteral("User"));
        storeUsers({m_owner, cashier});
        logIn(m_owner);
        UsersScreen *list = openList();
        QTRY_COMPARE(list->table()->model()->rowCount(), 2);
        list->openEdit(0);
        EditUser *edit = currentForm<EditUser>();
        QVERIFY(edit->deleteButton());
        press(edit->deleteButton());
        // The refusal is a toast alone: no confirmation opens and both accounts stay stored.
        QCOMPARE(toastText(), QStringLiteral("The admin user cannot be deleted while the user is in existence"));
        QVERIFY(!UiFixtures::modal<ConfirmDialog>());
        QCOMPARE(storedUsers().size(), 2);
    }

    void deletingYourOwnAccountStartsAgainAtTheSplash()
    {
        // A second admin with a later join date, so the owner is no longer the only admin and may
        // be deleted.
        const UserListModel second = user(QStringLiteral("second"), QStringLiteral("second-pass"),
                                          QStringLiteral("admin"), QStringLiteral("2024/02/01 09:00:00 AM"));
        storeUsers({m_owner, second});
        logIn(m_owner);
        UsersScreen *list = openList();
        QTRY_COMPARE(list->table()->model()->rowCount(), 2);
        list->openEdit(0);
        EditUser *edit = currentForm<EditUser>();
        press(edit->deleteButton());
        QTRY_VERIFY(UiFixtures::modal<ConfirmDialog>());
        auto *confirm = UiFixtures::modal<ConfirmDialog>();
        press(confirm->yesButton());
        QTRY_VERIFY(UiFixtures::modal<PasswordPrompt>());
        auto *prompt = UiFixtures::modal<PasswordPrompt>();
        QTest::keyClicks(prompt->field(), QStringLiteral("wrong"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);
        // A wrong password only shows the error line; nothing is removed.
        QCOMPARE(prompt->errorLine()->text(), QStringLiteral("Enter valid password"));
        QCOMPARE(storedUsers().size(), 2);
        type(prompt->field(), QStringLiteral("owner-pass"));
        QTest::keyClick(prompt->field(), Qt::Key_Return);

        // With the right password only the second admin remains, the stack is reset to the splash
        // alone and the session username is cleared.
        QCOMPARE(storedUsers(), QList<UserListModel>{second});
        QVERIFY(qobject_cast<SplashScreen *>(MyNavigator::current()));
        QCOMPARE(MyNavigator::depth(), 1);
        QCOMPARE(appData().session.currentUsername, QString());
    }

    // Runs the test once for each language supplied by the fixtures.
    void deleteUserShowsItsIconAndWordsAndAsksInEnglish_data() { UiFixtures::screenshotLanguages(); }
    void deleteUserShowsItsIconAndWordsAndAsksInEnglish()
    {
        // The button text is checked through tr for the loaded language, while the question below
        // is compared to the English literal in every language.
        QFETCH(QString, language);
        AppLocalizations::load(language);
        QVERIFY(UiFixtures::showMainWindow(m_window, {1366, 768}));
        const UserListModel cashier = user(QStringLiteral("cashier"), QStringLiteral("pw"), QStringLiteral("User"));
        storeUsers({m_owner, cashier});
        logIn(m_owner);
        UsersScreen *list = openList();
        QTRY_COMPARE(list->table()->model()->rowCount(), 2);
        list->openEdit(1);
        EditUser *edit = currentForm<EditUser>();
        QVERIFY(edit);
        QCoreApplication::processEvents();

        auto *button = qobject_cast<IconTextButton *>(edit->deleteButton());
        QVERIFY(button);
        QCOMPARE(button->text(), EditUser::tr("DELETE USER"));
        QVERIFY(!button->icon().isNull());
        // Both whole inside the button, side by side.
        QVERIFY2(button->rect().contains(button->textRect()),
                 qPrintable(QStringLiteral("%1 wide").arg(button->width())));
        QVERIFY(button->rect().contains(button->iconRect()));
        QVERIFY(!button->textRect().intersects(button->iconRect()));
        // The save button stays wider than the delete button.
        QVERIFY(edit->saveButton()->width() > button->width());
        // Pictures are saved only when a screenshot folder is set, after scrolling the button into
        // view.
        if (const QString folder = UiFixtures::screenshotFolder(); !folder.isEmpty()) {
            if (auto *scroll = edit->findChild<QScrollArea *>())
                scroll->ensureWidgetVisible(button);
            QVERIFY(m_window->grab().save(folder + QStringLiteral("/edit-user-") + language + QStringLiteral(".png")));
        }

        press(button);
        QTRY_VERIFY(UiFixtures::modal<ConfirmDialog>());
        const QList<QLabel *> labels = UiFixtures::modal<ConfirmDialog>()->findChildren<QLabel *>();
        const bool asked = std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
            return label->text() == QLatin1String("Are you sure you want to delete the user?");
        });
        QVERIFY(asked);
        // Answering no keeps both accounts stored.
        press(UiFixtures::modal<ConfirmDialog>()->noButton());
        QCOMPARE(storedUsers().size(), 2);
    }

    void theAddressAndMobileGrowToThreeLinesInsteadOfScrolling_data() { UiFixtures::screenshotLanguages(); }
    void theAddressAndMobileGrowToThreeLinesInsteadOfScrolling()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        QVERIFY(UiFixtures::showMainWindow(m_window, {1366, 768}));
        storeUsers({m_owner});
        logIn(m_owner);
        UsersScreen *list = openList();
        press(list->addButton());
        AddUser *form = currentForm<AddUser>();
        QVERIFY(form);
        // Height of a one-line field, the base for the growth check below.
        const int oneLine = form->field(Field::Name)->height();
        // As long as the form takes it: 100 characters.
        const QString address = QStringLiteral("Building 4521, King Fahd Road, Al Olaya District, Riyadh 12214, "
                                               "near the Kingdom Centre, Saudi Arabi");
        // The address is exactly 100 characters, the length the form takes.
        QCOMPARE(address.size(), 100);
        auto *field = qobject_cast<WrappingLineEdit *>(form->field(Field::Address));
        QVERIFY(field);
        QVERIFY(qobject_cast<WrappingLineEdit *>(form->field(Field::Mobile)));
        type(field, address);
        QCOMPARE(field->text(), address);
        // The text is wider than the field, so it must wrap rather than scroll.
        QVERIFY(field->fontMetrics().horizontalAdvance(address) > field->width());
        // Wrapping shows at least two lines and never more than maxLines.
        QTRY_VERIFY(field->shownLines() >= 2);
        QVERIFY(field->shownLines() <= WrappingLineEdit::maxLines);
        // Each extra line adds at least one line spacing: with a one-line height of 30, spacing 17
        // and 3 lines, the height must reach 64.
        QTRY_VERIFY(field->height() >= oneLine + (field->shownLines() - 1) * field->fontMetrics().lineSpacing());
        if (const QString folder = UiFixtures::screenshotFolder(); !folder.isEmpty())
            QVERIFY(
                m_window->grab().save(folder + QStringLiteral("/add-user-long-") + language + QStringLiteral(".png")));
        // Return still moves on, and the text stays one line.
        QTest::keyClick(field, Qt::Key_Return);
        // Return moves focus to the mobile field instead of adding a line break, and the text is
        // unchanged.
        QVERIFY(form->field(Field::Mobile)->hasFocus());
        QCOMPARE(field->text(), address);
    }

    // ---- pictures ----------------------------------------------------------------

    void screenshots_data() { UiFixtures::screenshotLanguages(); }

    // The user list and the add-user form with its messages. Set
    // TINDREL_SCREENSHOT_DIR to keep the pictures.
    void screenshots()
    {
        QFETCH(QString, language);
        const QString folder = UiFixtures::screenshotFolder();
        // Without a folder there is nothing to keep, so the test is skipped rather than failed.
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        AppLocalizations::load(language);
        QVERIFY(UiFixtures::showMainWindow(m_window, {1100, 760}));
        UserListModel cashier = user(QStringLiteral("cashier1"), QStringLiteral("pw"), QStringLiteral("User"),
                                     QStringLiteral("2024/05/01 01:30:00 PM"));
        // Last login and email are set only here, so those columns have content in the picture.
        cashier.lastLogin = QStringLiteral("2024/05/02 08:05:11 AM");
        cashier.email = QStringLiteral("cashier@example.com");
        // Changes only this test's owner; init rebuilds m_owner before every test.
        m_owner.lastLogin = QStringLiteral("2024/05/02 07:55:40 AM");
        storeUsers({m_owner, cashier});
        logIn(m_owner);
        UsersScreen *list = openList();
        QTRY_COMPARE(list->table()->model()->rowCount(), 2);
        // A short wait lets the table paint before the window is grabbed.
        QTest::qWait(50);
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/users-") + language + QStringLiteral(".png")));

        press(list->addButton());
        AddUser *form = currentForm<AddUser>();
        // A status is left unchosen, so saving shows the form's message for the picture.
        fillNewUser(form, QStringLiteral("c"), QStringLiteral("secret"));
        QTest::mouseClick(form->roleRadio(1), Qt::LeftButton);
        press(form->saveButton());
        QTest::qWait(50);
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/add-user-") + language + QStringLiteral(".png")));
    }
};

// QTEST_MAIN creates the application and runs the suite; the moc include is needed because
// TestUsers is declared with Q_OBJECT in this source file.
QTEST_MAIN(TestUsers)
#include "tst_users.moc"
