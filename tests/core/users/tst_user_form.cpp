/*
 * Tests the user form's rules for adding, editing, deleting, searching and loading users against a
 * temporary store. Before each case, init opens a fresh store and resets the application data, so
 * no session or list carries over. A case seeds users through storeUsers, calls a UserForm
 * function, then reads the saved "users" text straight from the file bytes. A refused save is
 * proven by comparing the whole file with its bytes from before the call. The session fields are
 * checked too, since some saves also change who is logged in.
 */
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/users/access.h"
#include "core/users/user_form.h"
#include "core/utilities/password_helper.h"

#include "support/store_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <optional>

namespace {

using UserForm::Outcome;

// One fixed joining time for every add, so the stored joined_on text can be compared exactly:
// 13:30 is stored as "2024/05/01 01:30:00 PM".
const QDateTime joinTime(QDate(2024, 5, 1), QTime(13, 30, 0));

// A user as the store keeps it. The name is the username in capitals and the password is the hash
// of the username plus "-pass", so bob's old password is "bob-pass". Every user built here has the
// same joined_on text.
UserListModel user(const QString &username, const QString &mobile, const QString &role = QStringLiteral("Admin"),
                   const QString &status = QStringLiteral("Active"))
{
    UserListModel u;
    u.name = username.toUpper();
    u.address = QStringLiteral("RIYADH");
    u.mobile = mobile;
    u.username = username;
    u.password = PasswordHelper::hashPassword(username + QStringLiteral("-pass")).value();
    u.role = role;
    u.status = status;
    u.joinedOn = QStringLiteral("2024/01/01 09:00:00 AM");
    return u;
}

// Typed fields of a new user.
UserForm::Fields typed(const QString &username, const QString &mobile, const QString &role = QStringLiteral("Admin"),
                       const QString &status = QStringLiteral("Active"))
{
    // The name, address and password are built from the username so each typed user differs. The
    // email is left empty.
    UserForm::Fields f;
    f.name = QStringLiteral("Person ") + username;
    f.address = QStringLiteral("Olaya Street");
    f.mobile = mobile;
    f.email = QString();
    f.username = username;
    f.password = QStringLiteral("secret-") + username;
    f.role = role;
    f.status = status;
    return f;
}

// The fields an edit form opens with for a stored user.
UserForm::Fields opened(const UserListModel &u)
{
    // Goes through the same map the list hands to the edit form, at row 0 and back. The password
    // therefore comes back empty, as the form shows it.
    return UserForm::fieldsOfEditData(UserForm::editData(0, u));
}

// Writes the list both to the store and to the in-memory list, so the form's checks and the screen
// start in agreement. A case that needs them to differ overwrites the in-memory list afterwards.
void storeUsers(const QList<UserListModel> &users)
{
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("users"), UserListModel::listToText(users)).ok());
    appData().lists.users = users;
}

// "users" as it stands in the file on disk; nullopt when absent.
std::optional<QString> usersOnDisk()
{
    // Reads the file itself rather than the loaded values, so a case sees only what was really
    // saved. Bytes that are not a JSON object give an empty object here, which reads as absent.
    const QJsonObject file = QJsonDocument::fromJson(StoreFixture::fileBytes()).object();
    const QString key = QLatin1String(SharedPreferencesHelper::keyPrefix) + QStringLiteral("users");
    if (!file.contains(key))
        return std::nullopt;
    return file.value(key).toString();
}

QList<UserListModel> storedUsers()
{
    const auto text = usersOnDisk();
    // The list parsed from the text on disk, used to check what a save really wrote.
    return UserListModel::listFromText(text).value();
}

} // namespace

// QFETCH needs these types registered to carry them through the data columns.
Q_DECLARE_METATYPE(UserForm::Outcome)
Q_DECLARE_METATYPE(QList<UserListModel>)

class TestUserForm : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;

private Q_SLOTS:
    // Runs once, before any case hashes a password.
    void initTestCase() { PasswordHelper::useMinimumCostLimits(); }

    // Each case gets its own empty store file and default application data.
    void init()
    {
        QVERIFY(m_store.open());
        appData().resetToDefaults();
    }

    // Resets the data again so a failed case leaves no logged-in session behind.
    void cleanup() { appData().resetToDefaults(); }

    // ---- the first user ------------------------------------------------------

    void theFirstUserIsAnActiveAdmin_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("status");
        QTest::addColumn<Outcome>("outcome");
        // Only an active admin is taken as the first user. An empty role or status is reported as
        // missing, not as the wrong kind of user, even when the other one is right.
        QTest::newRow("active admin") << "Admin"
                                      << "Active" << Outcome::Done;
        QTest::newRow("active user") << "User"
                                     << "Active" << Outcome::FirstUserNotActiveAdmin;
        QTest::newRow("blocked admin") << "Admin"
                                       << "Blocked" << Outcome::FirstUserNotActiveAdmin;
        QTest::newRow("no role") << ""
                                 << "Active" << Outcome::RoleOrStatusMissing;
        QTest::newRow("no status") << "Admin"
                                   << "" << Outcome::RoleOrStatusMissing;
    }

    void theFirstUserIsAnActiveAdmin()
    {
        QFETCH(QString, role);
        QFETCH(QString, status);
        QFETCH(Outcome, outcome);
        // A stored shift is put in first so the case can show that the new shift lives only in the
        // session and that the stored one is untouched.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("shift_id"), QStringLiteral("00000000000000aa")));
        const QByteArray before = StoreFixture::fileBytes();
        const UserForm::Fields fields = typed(QStringLiteral("owner"), QStringLiteral("0501"), role, status);

        const UserForm::SaveResult result = UserForm::addUser(fields, joinTime);
        QCOMPARE(result.outcome, outcome);
        const SessionFields &session = appData().session;
        // A refused first user writes nothing and sets no session password or shift.
        if (outcome != Outcome::Done) {
            QCOMPARE(StoreFixture::fileBytes(), before);
            QCOMPARE(session.currentUserPassword, QString());
            QCOMPARE(session.shiftId, QString());
            return;
        }
        const QList<UserListModel> stored = storedUsers();
        QCOMPARE(stored.size(), 1);
        const UserListModel &owner = stored.first();
        QCOMPARE(owner.name, fields.name);
        QCOMPARE(owner.lastLogin, QString());
        // The 24-hour join time is turned into the 12-hour text: 13:30 gives 01:30 PM.
        QCOMPARE(owner.joinedOn, QStringLiteral("2024/05/01 01:30:00 PM"));
        QVERIFY(PasswordHelper::isHashed(owner.password));
        QVERIFY(PasswordHelper::verifyPassword(fields.password, owner.password));
        // The running application takes the password and a shift of its own.
        QCOMPARE(session.currentUserPassword, owner.password);
        // The new shift is 16 lowercase hex digits.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(session.shiftId).hasMatch());
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("shift_id")).value(),
                 std::optional<QString>(QStringLiteral("00000000000000aa")));
        // The session keeps no username but takes the role "Admin".
        QCOMPARE(session.currentUsername, QString());
        QCOMPARE(session.currentUserRole, QStringLiteral("Admin"));
        // Once a user exists, an empty admin password is no longer accepted; the typed one is.
        QVERIFY(!Access::acceptsCurrentAdminPassword(QString()));
        QVERIFY(Access::acceptsCurrentAdminPassword(fields.password));
        // The screen's lists are updated from what was saved.
        QCOMPARE(appData().lists.users, stored);
        QCOMPARE(appData().lists.filteredUsers, stored);
    }

    void onlyTheFirstUserSetsTheRunningPassword()
    {
        // The owner is stored and logged in with a shift, so the case can show that a second add
        // leaves all three alone.
        const UserListModel owner = user(QStringLiteral("owner"), QStringLiteral("0501"));
        storeUsers({owner});
        appData().session.currentUsername = owner.username;
        appData().session.currentUserPassword = owner.password;
        appData().session.shiftId = QStringLiteral("00000000000000bb");

        // A blocked non-admin is allowed, because the active-admin rule holds only for the first
        // user.
        const UserForm::Fields cashier =
            typed(QStringLiteral("cashier"), QStringLiteral("0502"), QStringLiteral("User"), QStringLiteral("Blocked"));
        QCOMPARE(UserForm::addUser(cashier, joinTime).outcome, Outcome::Done);
        QCOMPARE(appData().session.currentUserPassword, owner.password);
        QCOMPARE(appData().session.shiftId, QStringLiteral("00000000000000bb"));
        const QList<UserListModel> stored = storedUsers();
        QCOMPARE(stored.size(), 2);
        // Stored in the order of adding; shown by joined_on.
        QCOMPARE(stored.at(1).username, QStringLiteral("cashier"));
        QCOMPARE(stored.at(1).role, QStringLiteral("User"));
        QCOMPARE(stored.at(1).status, QStringLiteral("Blocked"));
        // The new user is appended to the in-memory list as well.
        QCOMPARE(appData().lists.users.last().username, QStringLiteral("cashier"));
    }

    // ---- the checks of the add form -------------------------------------------

    void theAddFormChecksItsFields_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("usernameMessage");
        QTest::addColumn<QString>("mobileMessage");
        // An empty message means the field got no message.
        const QString ok;
        QTest::newRow("letters, digits, underscore") << "Cash_9"
                                                     << "0509"
                                                     << "pw" << Outcome::Done << ok << ok;
        // A username must be at least two characters of letters, digits or underscores.
        QTest::newRow("one-letter username") << "c"
                                             << "0509"
                                             << "pw" << Outcome::Invalid << "Username" << ok;
        QTest::newRow("hyphen in username") << "cash-1"
                                            << "0509"
                                            << "pw" << Outcome::Invalid << "Username" << ok;
        QTest::newRow("space in username") << "cash 1"
                                           << "0509"
                                           << "pw" << Outcome::Invalid << "Username" << ok;
        // An exact match of a stored username is refused with a message on the field.
        QTest::newRow("same username") << "amy"
                                       << "0509"
                                       << "pw" << Outcome::Invalid << "Already exists!" << ok;
        // The username check is case-sensitive, so "AMY" is a new user.
        QTest::newRow("username in other case") << "AMY"
                                                << "0509"
                                                << "pw" << Outcome::Done << ok << ok;
        // An exact match of a stored mobile gets a field message and Invalid.
        QTest::newRow("same mobile") << "bob"
                                     << "05AB"
                                     << "pw" << Outcome::Invalid << ok << "Already exists!";
        // A mobile that differs only in case passes the field check but is refused later as
        // DuplicateMobile, with no field message.
        QTest::newRow("mobile in other case") << "bob"
                                              << "05ab"
                                              << "pw" << Outcome::DuplicateMobile << ok << ok;
        // "0577" belongs to a user who is in the store but not on the screen, and it is still
        // refused, so the check does not rest only on the shown list.
        QTest::newRow("mobile only stored, not shown") << "bob"
                                                       << "0577"
                                                       << "pw" << Outcome::Invalid << ok << "Already exists!";
        // A one-character password gives Invalid with no username or mobile message. The password
        // message is checked separately below.
        QTest::newRow("one-character password") << "bob"
                                                << "0509"
                                                << "p" << Outcome::Invalid << ok << ok;
    }

    void theAddFormChecksItsFields()
    {
        QFETCH(QString, username);
        QFETCH(QString, mobile);
        QFETCH(QString, password);
        QFETCH(Outcome, outcome);
        QFETCH(QString, usernameMessage);
        QFETCH(QString, mobileMessage);
        const UserListModel amy = user(QStringLiteral("amy"), QStringLiteral("05AB"));
        // "late" is stored, but the screen's list holds only amy.
        const UserListModel late = user(QStringLiteral("late"), QStringLiteral("0577"), QStringLiteral("User"));
        storeUsers({amy, late});
        // The screen has not seen the latest user yet.
        appData().lists.users = {amy};
        const QByteArray before = StoreFixture::fileBytes();

        UserForm::Fields fields = typed(username, mobile, QStringLiteral("User"), QStringLiteral("Active"));
        fields.password = password;
        const UserForm::SaveResult result = UserForm::addUser(fields, joinTime);
        QCOMPARE(result.outcome, outcome);
        QCOMPARE(result.messages.username.english(), usernameMessage);
        QCOMPARE(result.messages.mobile.english(), mobileMessage);
        // A password shorter than two characters is named in its own field message.
        if (password.size() < 2)
            QCOMPARE(result.messages.password.english(), QStringLiteral("Password"));
        // A good add appends to both stored users. Any refusal leaves the file byte for byte as it
        // was.
        if (outcome == Outcome::Done)
            QCOMPARE(storedUsers().size(), 3);
        else
            QCOMPARE(StoreFixture::fileBytes(), before);
    }

    // ---- editing ------------------------------------------------------------

    void anEmptyPasswordKeepsTheStoredHash()
    {
        const UserListModel amy = user(QStringLiteral("amy"), QStringLiteral("0501"));
        const UserListModel bob = user(QStringLiteral("bob"), QStringLiteral("0502"), QStringLiteral("User"));
        storeUsers({amy, bob});
        // The edit form opens with an empty password, which means "keep the stored hash".
        UserForm::Fields fields = opened(bob);
        fields.name = QStringLiteral("Bob Renamed");
        fields.email = QStringLiteral("bob@example.com");
        QVERIFY(fields.password.isEmpty());

        // editUser takes the fields the form opened with, then the edited fields.
        QCOMPARE(UserForm::editUser(opened(bob), fields).outcome, Outcome::Done);
        const QList<UserListModel> stored = storedUsers();
        QCOMPARE(stored.at(1).password, bob.password);
        QCOMPARE(stored.at(1).name, QStringLiteral("Bob Renamed"));
        QCOMPARE(stored.at(1).email, QStringLiteral("bob@example.com"));
        // An edit keeps the joined_on and leaves the other user exactly as stored.
        QCOMPARE(stored.at(1).joinedOn, bob.joinedOn);
        QCOMPARE(stored.at(0), amy);
    }

    void aNewPasswordIsHashed_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<Outcome>("outcome");
        // The minimum length is two: "x" is refused and "xy" is accepted.
        QTest::newRow("one character") << "x" << Outcome::Invalid;
        QTest::newRow("two characters") << "xy" << Outcome::Done;
        QTest::newRow("twenty characters") << "abcdefghij0123456789" << Outcome::Done;
    }

    void aNewPasswordIsHashed()
    {
        QFETCH(QString, password);
        QFETCH(Outcome, outcome);
        const UserListModel bob = user(QStringLiteral("bob"), QStringLiteral("0502"), QStringLiteral("User"));
        storeUsers({user(QStringLiteral("amy"), QStringLiteral("0501")), bob});
        UserForm::Fields fields = opened(bob);
        fields.password = password;
        const UserForm::SaveResult result = UserForm::editUser(opened(bob), fields);
        QCOMPARE(result.outcome, outcome);
        const QString stored = storedUsers().at(1).password;
        // A refused password names the password field and keeps bob's old hash.
        if (outcome != Outcome::Done) {
            QCOMPARE(result.messages.password.english(), QStringLiteral("Password"));
            QCOMPARE(stored, bob.password);
            return;
        }
        QVERIFY(PasswordHelper::isHashed(stored));
        QVERIFY(stored != password);
        QVERIFY(PasswordHelper::verifyPassword(password, stored));
        // The old password "bob-pass" no longer verifies against the new hash.
        QVERIFY(!PasswordHelper::verifyPassword(QStringLiteral("bob-pass"), stored));
    }

    void anEditRefusesAnotherUsersMobile_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<Outcome>("outcome");
        // The mobile check for an edit compares against the other users, ignoring case.
        QTest::newRow("another user's mobile") << "0501" << Outcome::DuplicateMobile;
        QTest::newRow("another user's mobile, other case") << "05ab" << Outcome::DuplicateMobile;
        // Bob's own row is left out of the check, so his mobile in another case is accepted.
        QTest::newRow("its own mobile in another case") << "05xy" << Outcome::Done;
        QTest::newRow("a mobile nobody has") << "0599" << Outcome::Done;
    }

    void anEditRefusesAnotherUsersMobile()
    {
        QFETCH(QString, mobile);
        QFETCH(Outcome, outcome);
        const UserListModel bob = user(QStringLiteral("bob"), QStringLiteral("05XY"), QStringLiteral("User"));
        storeUsers({user(QStringLiteral("amy"), QStringLiteral("0501")),
                    user(QStringLiteral("cy"), QStringLiteral("05AB")), bob});
        const QByteArray before = StoreFixture::fileBytes();
        UserForm::Fields fields = opened(bob);
        fields.mobile = mobile;
        fields.address = QStringLiteral("Changed");
        QCOMPARE(UserForm::editUser(opened(bob), fields).outcome, outcome);
        // Bob is the third stored user, so his saved edit is read at index 2.
        if (outcome == Outcome::Done) {
            QCOMPARE(storedUsers().at(2).mobile, mobile);
            QCOMPARE(storedUsers().at(2).address, QStringLiteral("Changed"));
        } else {
            // The whole save is refused.
            QCOMPARE(StoreFixture::fileBytes(), before);
        }
    }

    void editingTheLoggedInUserUpdatesTheLogin()
    {
        const UserListModel amy = user(QStringLiteral("amy"), QStringLiteral("0501"));
        // Bob's role is stored as "ADMIN". Demoting him passes because amy stays an active admin.
        const UserListModel bob = user(QStringLiteral("bob"), QStringLiteral("0502"), QStringLiteral("ADMIN"));
        storeUsers({amy, bob});
        appData().session.currentUsername = bob.username;
        appData().session.currentUserRole = bob.role;
        appData().session.currentUserPassword = bob.password;

        UserForm::Fields fields = opened(bob);
        fields.role = QStringLiteral("User");
        fields.status = QStringLiteral("Active");
        fields.password = QStringLiteral("new-pass");
        // Editing the logged-in user carries the new role and the new password hash into the
        // session.
        QCOMPARE(UserForm::editUser(opened(bob), fields).outcome, Outcome::Done);
        QCOMPARE(appData().session.currentUserRole, QStringLiteral("User"));
        QCOMPARE(appData().session.currentUserPassword, storedUsers().at(1).password);
        QVERIFY(PasswordHelper::verifyPassword(QStringLiteral("new-pass"), appData().session.currentUserPassword));

        // Another user's edit leaves the login alone.
        const QString running = appData().session.currentUserPassword;
        UserForm::Fields other = opened(amy);
        other.password = QStringLiteral("amy-new");
        // The session changes only when the edited user is the logged-in one, so amy's new
        // password leaves it alone.
        QCOMPARE(UserForm::editUser(opened(amy), other).outcome, Outcome::Done);
        QCOMPARE(appData().session.currentUserPassword, running);
        QCOMPARE(appData().session.currentUserRole, QStringLiteral("User"));
    }

    void anEditNeedsARoleAndAStatus()
    {
        // A stored role the radios do not know opens with no choice.
        const UserListModel odd = user(QStringLiteral("odd"), QStringLiteral("0503"), QStringLiteral("Manager"));
        storeUsers({user(QStringLiteral("amy"), QStringLiteral("0501")), odd});
        // The opened fields still hold "Manager", and roleChoice gives 0 for it.
        const UserForm::Fields fields = opened(odd);
        QCOMPARE(UserForm::roleChoice(fields.role), 0);
        UserForm::Fields shown = fields;
        // The role the form submits is the one of the shown choice. For choice 0 that role is
        // refused as missing, and nothing is written.
        shown.role = UserForm::roleOfChoice(UserForm::roleChoice(fields.role));
        const QByteArray before = StoreFixture::fileBytes();
        QCOMPARE(UserForm::editUser(fields, shown).outcome, Outcome::RoleOrStatusMissing);
        QCOMPARE(StoreFixture::fileBytes(), before);
        // The choices are found whatever the case: "ADMIN" and "blocked" each map to choice 2.
        QCOMPARE(UserForm::roleChoice(QStringLiteral("ADMIN")), 2);
        QCOMPARE(UserForm::statusChoice(QStringLiteral("blocked")), 2);
    }

    // ---- the last active admin --------------------------------------------------

    void theLastActiveAdminStays_data()
    {
        QTest::addColumn<QList<UserListModel>>("users");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("change"); // delete, demote or block
        QTest::addColumn<Outcome>("outcome");
        // The admins differ only in the case of their role or status, to show the rule ignores
        // case.
        const UserListModel admin = user(QStringLiteral("amy"), QStringLiteral("0501"));
        const UserListModel upper = user(QStringLiteral("ann"), QStringLiteral("0502"), QStringLiteral("ADMIN"));
        const UserListModel lower = user(QStringLiteral("abe"), QStringLiteral("0503"), QStringLiteral("admin"));
        const UserListModel blockedAdmin =
            user(QStringLiteral("ben"), QStringLiteral("0504"), QStringLiteral("Admin"), QStringLiteral("BLOCKED"));
        const UserListModel cashier = user(QStringLiteral("cat"), QStringLiteral("0505"), QStringLiteral("User"));
        const QList<UserListModel> one{admin, cashier};
        const QList<UserListModel> twoCases{upper, lower, cashier};
        const QList<UserListModel> withBlocked{lower, blockedAdmin, cashier};

        // Each of the three changes runs against the same three lists.
        for (const char *change : {"delete", "demote", "block"}) {
            const QByteArray c(change);
            QTest::newRow(QByteArray(c + ": the only admin").constData())
                << one << 0 << QString::fromLatin1(change) << Outcome::LastActiveAdmin;
            // Of two admins written as "ADMIN" and "admin", either may go, because the other still
            // counts.
            QTest::newRow(QByteArray(c + ": one of two admins in other cases").constData())
                << twoCases << 1 << QString::fromLatin1(change) << Outcome::Done;
            // An admin with status "BLOCKED" does not count as active, so "abe" is the last active
            // admin.
            QTest::newRow(QByteArray(c + ": the other admin is blocked").constData())
                << withBlocked << 0 << QString::fromLatin1(change) << Outcome::LastActiveAdmin;
        }
        QTest::newRow("delete: a blocked admin") << withBlocked << 1 << "delete" << Outcome::Done;
        QTest::newRow("delete: a cashier") << one << 1 << "delete" << Outcome::Done;
        // The last active-admin rule does not stop deleting the only user.
        QTest::newRow("delete: the only user") << QList<UserListModel>{lower} << 0 << "delete" << Outcome::Done;
    }

    void theLastActiveAdminStays()
    {
        QFETCH(QList<UserListModel>, users);
        QFETCH(int, target);
        QFETCH(QString, change);
        QFETCH(Outcome, outcome);
        storeUsers(users);
        const QByteArray before = StoreFixture::fileBytes();
        const UserListModel &chosen = users.at(target);

        UserForm::SaveResult result;
        if (change == QLatin1String("delete")) {
            // deletionAllowed must agree with what deleteUser then does.
            QCOMPARE(UserForm::deletionAllowed(users, opened(chosen)), outcome == Outcome::Done);
            result = UserForm::deleteUser(opened(chosen));
        } else {
            UserForm::Fields fields = opened(chosen);
            fields.role = UserForm::roleOfChoice(UserForm::roleChoice(fields.role));
            // The role and status go through the form's choices first, as the form would show
            // them. Then the one changed field is set to "User" for a demote or "Blocked" for a
            // block.
            fields.status = UserForm::statusOfChoice(UserForm::statusChoice(fields.status));
            (change == QLatin1String("demote") ? fields.role : fields.status) =
                change == QLatin1String("demote") ? QStringLiteral("User") : QStringLiteral("Blocked");
            result = UserForm::editUser(opened(chosen), fields);
        }
        QCOMPARE(result.outcome, outcome);
        // A refused change writes nothing and always carries a message.
        if (outcome != Outcome::Done) {
            QCOMPARE(StoreFixture::fileBytes(), before);
            QVERIFY(!result.message().isEmpty());
            return;
        }
        // What is left always has an active admin, or no user at all.
        const QList<UserListModel> left =
            change == QLatin1String("delete") && users.size() == 1 ? QList<UserListModel>() : storedUsers();
        // When the only user is deleted, what is left is taken as empty rather than read back from
        // the file.
        QVERIFY(left.isEmpty() || std::any_of(left.cbegin(), left.cend(), [](const UserListModel &u) {
                    return Access::isActiveAdmin(u);
                }));
    }

    void theMessagesOfTheLastAdmin()
    {
        // The same outcome gives a different message for a delete and for an edit.
        UserForm::SaveResult r;
        r.outcome = Outcome::LastActiveAdmin;
        r.action = UserForm::Action::Delete;
        QCOMPARE(r.message().english(),
                 QStringLiteral("The admin user cannot be deleted while the user is in existence"));
        r.action = UserForm::Action::Edit;
        QCOMPARE(r.message().english(), QStringLiteral("THE LAST ACTIVE ADMIN MUST STAY AN ACTIVE ADMIN"));
    }

    // ---- deleting -------------------------------------------------------------

    void deletingTheLastUserStoresAnEmptyText()
    {
        const UserListModel owner = user(QStringLiteral("owner"), QStringLiteral("0501"));
        storeUsers({owner});
        // Added while nobody had logged in: the running password is the owner's.
        appData().session.currentUserPassword = owner.password;

        const UserForm::SaveResult result = UserForm::deleteUser(opened(owner));
        QCOMPARE(result.outcome, Outcome::Done);
        // Nobody was logged in by username, so the delete does not send the program back to the
        // splash.
        QVERIFY(!result.restart);
        QVERIFY(result.closesForm());
        // The key stays in the store with an empty text rather than being removed.
        QCOMPARE(usersOnDisk(), std::optional<QString>(QString()));
        QVERIFY(appData().lists.users.isEmpty());
        QVERIFY(appData().lists.filteredUsers.isEmpty());
        // No user is left: the application runs without a login again.
        QVERIFY(Access::acceptsCurrentAdminPassword(QString()));
    }

    void deletingYourselfStartsAgainAtTheSplash_data()
    {
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<bool>("restart");
        // Only deleting the logged-in user's own account asks for a restart.
        QTest::newRow("your own account") << "ann" << true;
        QTest::newRow("another account") << "abe" << false;
        QTest::newRow("nobody logged in") << "" << false;
    }

    void deletingYourselfStartsAgainAtTheSplash()
    {
        QFETCH(QString, loggedIn);
        QFETCH(bool, restart);
        const UserListModel ann = user(QStringLiteral("ann"), QStringLiteral("0501"));
        // abe's role is "admin" in lower case. He stays an active admin, so ann may be deleted.
        const UserListModel abe = user(QStringLiteral("abe"), QStringLiteral("0502"), QStringLiteral("admin"));
        storeUsers({ann, abe});
        SessionFields &session = appData().session;
        session.currentUsername = loggedIn;
        session.currentUserName = loggedIn.toUpper();
        // For the "nobody logged in" row the session still holds ann's password, but with no
        // username.
        session.currentUserPassword = loggedIn == QLatin1String("abe") ? abe.password : ann.password;

        const UserForm::SaveResult result = UserForm::deleteUser(opened(ann));
        QCOMPARE(result.outcome, Outcome::Done);
        QCOMPARE(result.restart, restart);
        // The stored list is left with abe only.
        QCOMPARE(storedUsers(), QList<UserListModel>{abe});
        if (restart) {
            // Nobody is logged in until the splash's login.
            QCOMPARE(session.currentUsername, QString());
            QCOMPARE(session.currentUserPassword, QString());
            // After a restart is asked for, the session's role goes back to "Admin", as when no
            // user is logged in.
            QCOMPARE(session.currentUserRole, QStringLiteral("Admin"));
        } else {
            QCOMPARE(session.currentUsername, loggedIn);
        }
    }

    // ---- what is stored stays readable ---------------------------------------------

    void anUnreadableUsersTextIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "add";
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
        QTest::newRow("load") << "load";
    }

    void anUnreadableUsersTextIsNeverOverwritten()
    {
        QFETCH(QString, action);
        const UserListModel amy = user(QStringLiteral("amy"), QStringLiteral("0501"));
        // The screen holds amy, while the stored text is JSON whose username is a number and so
        // cannot be read as users.
        appData().lists.users = {amy};
        appData().lists.filteredUsers = {amy};
        const QString broken = QStringLiteral("[{\"username\": 5}]");
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("users"), broken).ok());
        const QByteArray before = StoreFixture::fileBytes();

        if (action == QLatin1String("load")) {
            // Loading reports the failure and leaves the screen's list as it was.
            QVERIFY(!UserForm::loadUsers().ok());
        } else {
            const UserForm::SaveResult result =
                action == QLatin1String("add") ? UserForm::addUser(
                    typed(QStringLiteral("bob"), QStringLiteral("0502"), QStringLiteral("User")), joinTime)
                : action == QLatin1String("edit") ? UserForm::editUser(opened(amy), opened(amy))
                                                  : UserForm::deleteUser(opened(amy));
            // Each save refuses the unreadable text and keeps the form open with a message, so the
            // user's typing is not lost.
            QCOMPARE(result.outcome, Outcome::Unreadable);
            QVERIFY(!result.closesForm());
            QVERIFY(!result.message().isEmpty());
        }
        // Nothing on disk or on screen changed, whatever the action.
        QCOMPARE(StoreFixture::fileBytes(), before);
        QCOMPARE(appData().lists.users, QList<UserListModel>{amy});
    }

    // ---- the list ---------------------------------------------------------------

    void theSearchLooksAtNamesAndMobiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // An empty search keeps every user, in the order given.
        QTest::newRow("empty") << "" << QStringList{"ali", "sam", "zed"};
        // The name is matched ignoring case: "HASS" finds "ali hassan".
        QTest::newRow("name in capitals") << "HASS" << QStringList{"ali"};
        QTest::newRow("part of a mobile") << "77" << QStringList{"sam"};
        // "ab" finds no mobile "05AB", so the mobile is not matched ignoring case.
        QTest::newRow("mobile letters in another case") << "ab" << QStringList{};
        // The address and the username are not searched; zed's name is "Omar".
        QTest::newRow("only the address holds it") << "riyadh" << QStringList{};
        QTest::newRow("only the username holds it") << "zed" << QStringList{};
    }

    void theSearchLooksAtNamesAndMobiles()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        UserListModel ali = user(QStringLiteral("ali"), QStringLiteral("0501"));
        ali.name = QStringLiteral("ali hassan");
        UserListModel sam = user(QStringLiteral("sam"), QStringLiteral("05577"));
        UserListModel zed = user(QStringLiteral("zed"), QStringLiteral("05AB"));
        zed.name = QStringLiteral("Omar");
        QStringList names;
        for (const UserListModel &u : UserForm::search({ali, sam, zed}, text))
            names << u.username;
        QCOMPARE(names, found);
    }

    void theEditMapCarriesTheShownRow()
    {
        const UserListModel amy = user(QStringLiteral("amy"), QStringLiteral("0501"));
        // The map carries the shown row's index and the stored hash, but no last_login or
        // joined_on.
        const QVariantMap map = UserForm::editData(3, amy);
        QCOMPARE(map.value(QStringLiteral("index")).toInt(), 3);
        QCOMPARE(map.value(QStringLiteral("password")).toString(), amy.password);
        QVERIFY(!map.contains(QStringLiteral("last_login")));
        QVERIFY(!map.contains(QStringLiteral("joined_on")));
        // The form opens with an empty password field.
        QCOMPARE(UserForm::fieldsOfEditData(map).password, QString());
    }

    // The users are written to the store without filling the in-memory lists, so only loadUsers
    // can fill them.
    void loadingShowsEveryUserByJoiningTime()
    {
        UserListModel morning = user(QStringLiteral("morning"), QStringLiteral("0501"));
        // On a 12-hour clock, morning is earlier in the day than afternoon.
        morning.joinedOn = QStringLiteral("2024/05/01 11:00:00 AM");
        UserListModel afternoon = user(QStringLiteral("afternoon"), QStringLiteral("0502"));
        afternoon.joinedOn = QStringLiteral("2024/05/01 01:00:00 PM");
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("users"),
                                                   UserListModel::listToText({morning, afternoon})));
        // A stale filtered list, which the load must replace.
        appData().lists.filteredUsers = {morning};
        QVERIFY(UserForm::loadUsers().ok());
        // The 12-hour clock texts compare as texts.
        QCOMPARE(appData().lists.users, (QList<UserListModel>{afternoon, morning}));
        QCOMPARE(appData().lists.filteredUsers, appData().lists.users);
    }
};

// Builds main() with a core application, since these cases need no widgets.
QTEST_GUILESS_MAIN(TestUserForm)
#include "tst_user_form.moc"
