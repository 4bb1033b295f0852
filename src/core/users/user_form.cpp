/*
 * Backs the user add, edit and delete forms. It validates fields, maps combo choices to role and
 * status texts, and saves changes. Each save reads the stored "users" list again and applies its
 * checks to that list: a duplicate mobile, the first user being an active admin, and the last
 * active admin being kept. It then writes the whole list back. Only after a successful write are
 * the session and the shown lists updated. Every save returns a SaveResult, whose Action and
 * Outcome give the message and whether the form closes.
 */
#include "core/users/user_form.h"

#include "core/global/global_values.h"
#include "core/models/record_fields.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/startup_loader.h"
#include "core/users/access.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/password_helper.h"
#include "core/utilities/time_ordered_id.h"

#include <QLocale>
#include <QRegularExpression>
#include <QVariant>

#include <optional>

namespace UserForm {

namespace {

const char *const context = "UserForm";

// Every SaveResult is built here. A non-empty detail is logged under the name of the action's save
// call; the result keeps the detail as well.
SaveResult ended(Action action, Outcome outcome, const QString &detail = QString())
{
    if (!detail.isEmpty()) {
        const char *name = action == Action::Add ? "_addUser" : action == Action::Edit ? "_saveUser" : "_deleteUser";
        DebugLog::write(QString::fromLatin1(name) + QStringLiteral(" error: ") + detail);
    }
    SaveResult r;
    r.action = action;
    r.outcome = outcome;
    r.detail = detail;
    return r;
}

// The stored users in their stored order, or nothing when "users" is absent
// or "". The failure names the member at fault, never a value.
::Result<std::optional<QList<UserListModel>>> readStored()
{
    using R = ::Result<std::optional<QList<UserListModel>>>;
    // The list is not sorted here, so a list written back keeps the stored order. Parse failures
    // get a prefix that names the users list.
    const auto text = SharedPreferencesHelper::getString(StoreKeys::users);
    if (!text)
        return R::failure(text.error());
    if (!text->has_value() || (*text)->isEmpty())
        return std::optional<QList<UserListModel>>();
    auto list = UserListModel::listFromText(*text);
    if (!list)
        return R::failure(QStringLiteral("the stored users cannot be read: ") + list.error());
    return std::optional<QList<UserListModel>>(std::move(*list));
}

// An empty list is written as an empty QString through setString.
Status writeUsers(const QList<UserListModel> &users)
{
    // No user left is stored as "", the form the loaders take for none.
    const QString text = users.isEmpty() ? QString() : UserListModel::listToText(users);
    return SharedPreferencesHelper::setString(StoreKeys::users, text);
}

// The shown lists follow what was written: sorted by joined_on in memory only.
void shareWritten(QList<UserListModel> written)
{
    // The list arrives by value, so sorting leaves the caller's list in stored order.
    // filteredUsers is reset to all users, which drops any search filter.
    StartupLoader::sortByJoinedOn(written);
    AppData &data = appData();
    data.lists.users = written;
    data.lists.filteredUsers = data.lists.users;
    data.lists.notifyChanged();
}

// Mobiles compare without regard to letter case here. validateAdd and findOpened compare them
// exactly.
bool sameMobile(const QString &a, const QString &b)
{
    return a.toLower() == b.toLower();
}

// The record the edit form was opened with: the first one whose mobile is the
// mobile at opening exactly and whose name is the opened name, case aside.
qsizetype findOpened(const QList<UserListModel> &users, const Fields &opened)
{
    // Returns -1 when no record matches; the callers treat that as NotFound or as an allowed
    // deletion.
    for (qsizetype i = 0; i < users.size(); ++i) {
        if (users.at(i).mobile == opened.mobile && users.at(i).name.toLower() == opened.name.toLower())
            return i;
    }
    return -1;
}

// A skip of -1 counts every active admin in the list.
qsizetype activeAdminsBesides(const QList<UserListModel> &users, qsizetype skip)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < users.size(); ++i) {
        if (i != skip && Access::isActiveAdmin(users.at(i)))
            ++count;
    }
    return count;
}

// Only the characters of AppData::usernameCharPattern, which the add form's
// field lets through.
bool usernameCharactersAllowed(const QString &username)
{
    // Built once. The anchored "(?:pattern)*" makes every character match the pattern, so an empty
    // username also matches here.
    static const QRegularExpression allowed(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:%1)*").arg(AppData::usernameCharPattern)));
    return allowed.match(username).hasMatch();
}

bool shortText(const QString &text)
{
    // size() counts UTF-16 code units.
    return text.size() < minLength;
}

LocalText alreadyExists()
{
    return {context, QT_TRANSLATE_NOOP("UserForm", "Already exists!")};
}

// Nobody is logged in any more: the application runs as the Admin without a
// password until the next login.
void endRunningLogin()
{
    // The role becomes roleAdmin, so currentUserIsAdmin passes until the next login.
    SessionFields &s = appData().session;
    s.currentUserName.clear();
    s.currentUsername.clear();
    s.currentUserPassword.clear();
    s.currentUserRole = QString::fromLatin1(roleAdmin);
    appData().session.notifyChanged();
}

bool isLoggedIn(const UserListModel &user)
{
    const QString &current = appData().session.currentUsername;
    // An empty current username never matches, so a user stored with an empty username is never
    // taken as logged in.
    return !current.isEmpty() && current == user.username;
}

} // namespace

LocalText label(Field field)
{
    // A field's label is also its error message in FieldMessages. The return after the switch
    // covers values outside the enum.
    switch (field) {
    case Field::Name:
        return {context, QT_TRANSLATE_NOOP("UserForm", "Person name")};
    case Field::Address:
        return {context, QT_TRANSLATE_NOOP("UserForm", "Address")};
    case Field::Mobile:
        return {context, QT_TRANSLATE_NOOP("UserForm", "Mobile")};
    case Field::Email:
        return {context, QT_TRANSLATE_NOOP("UserForm", "Email")};
    case Field::Username:
        return {context, QT_TRANSLATE_NOOP("UserForm", "Username")};
    case Field::Password:
        return {context, QT_TRANSLATE_NOOP("UserForm", "Password")};
    }
    return {};
}

LocalText newUserAdded()
{
    return {context, QT_TRANSLATE_NOOP("UserForm", "NEW USER ADDED")};
}

LocalText mobileNumberExists()
{
    return {context, QT_TRANSLATE_NOOP("UserForm", "MOBILE NUMBER EXISTS")};
}

LocalText lastAdminCannotBeDeleted()
{
    return {context, QT_TRANSLATE_NOOP("UserForm", "The admin user cannot be deleted while the user is in existence")};
}

// Each field keeps its first message. A short mobile shows the label and skips the duplicate
// check. Mobile and username compare exactly: a stored "ab12" does not stop "AB12" here, but
// addUser's sameMobile check then returns DuplicateMobile.
FieldMessages validateAdd(const Fields &fields, const QList<UserListModel> &users)
{
    FieldMessages m;
    m.name = shortText(fields.name) ? label(Field::Name) : LocalText{};
    m.address = shortText(fields.address) ? label(Field::Address) : LocalText{};
    m.username = shortText(fields.username) || !usernameCharactersAllowed(fields.username) ? label(Field::Username)
                                                                                           : LocalText{};
    m.password = shortText(fields.password) ? label(Field::Password) : LocalText{};
    if (shortText(fields.mobile))
        m.mobile = label(Field::Mobile);
    for (const UserListModel &u : users) {
        if (m.mobile.isEmpty() && u.mobile == fields.mobile)
            m.mobile = alreadyExists();
        if (m.username.isEmpty() && u.username == fields.username)
            m.username = alreadyExists();
    }
    return m;
}

// Nothing is checked for uniqueness, and the username characters are not checked. An empty
// password is accepted and keeps the stored one. Only a one-character password is rejected; any
// longer one passes whatever minLength is.
FieldMessages validateEdit(const Fields &fields)
{
    FieldMessages m;
    m.name = shortText(fields.name) ? label(Field::Name) : LocalText{};
    m.address = shortText(fields.address) ? label(Field::Address) : LocalText{};
    m.mobile = shortText(fields.mobile) ? label(Field::Mobile) : LocalText{};
    m.username = shortText(fields.username) ? label(Field::Username) : LocalText{};
    m.password = fields.password.size() == 1 ? label(Field::Password) : LocalText{};
    return m;
}

// 1 means user and 2 means admin. Any other choice gives "", which the saves turn into
// RoleOrStatusMissing. roleChoice is the inverse, ignores letter case, and gives 0 for an unknown
// text.
QString roleOfChoice(int choice)
{
    return choice == 1 ? QString::fromLatin1(roleUser) : choice == 2 ? QString::fromLatin1(roleAdmin) : QString();
}

QString statusOfChoice(int choice)
{
    return choice == 1   ? QString::fromLatin1(statusActive)
           : choice == 2 ? QString::fromLatin1(statusBlocked)
                         : QString();
}

int roleChoice(const QString &role)
{
    const QString lower = role.toLower();
    return lower == QLatin1String("user") ? 1 : lower == QLatin1String("admin") ? 2 : 0;
}

int statusChoice(const QString &status)
{
    const QString lower = status.toLower();
    return lower == QLatin1String("active") ? 1 : lower == QLatin1String("blocked") ? 2 : 0;
}

// An absent or "" list leaves the shown lists as they are. Otherwise they are replaced, sorted,
// with the filter cleared.
Status loadUsers()
{
    auto stored = readStored();
    if (!stored) {
        DebugLog::write(QStringLiteral("_getUsers error: ") + stored.error());
        return Status::failure(stored.error());
    }
    if (stored->has_value())
        shareWritten(**stored);
    return {};
}

// The name matches case-insensitively; the mobile must contain the typed text exactly.
QList<UserListModel> search(const QList<UserListModel> &users, const QString &text)
{
    if (text.isEmpty())
        return users;
    const QString lower = text.toLower();
    QList<UserListModel> found;
    for (const UserListModel &u : users) {
        if (u.name.toLower().contains(lower) || u.mobile.contains(text))
            found.append(u);
    }
    return found;
}

QVariantMap editData(int index, const UserListModel &user)
{
    return RecordFields::editMap(index, user);
}

// password is left empty, so an edit saved without typing one keeps the stored hash.
Fields fieldsOfEditData(const QVariantMap &data)
{
    const UserListModel user = RecordFields::fromEditMap<UserListModel>(data);
    // The password field starts empty.
    return {.name = user.name,
            .address = user.address,
            .mobile = user.mobile,
            .email = user.email,
            .username = user.username,
            .role = user.role,
            .status = user.status};
}

bool deletionAllowed(const QList<UserListModel> &users, const Fields &opened)
{
    const qsizetype at = findOpened(users, opened);
    // A record that is not found, or a list of at most one user, allows deletion. The only user
    // may go even as an active admin, which empties the list. Example: for [A active admin, B
    // user], deleting A counts 0 other active admins and returns false.
    if (at < 0 || users.size() <= 1)
        return true;
    return !Access::isActiveAdmin(users.at(at)) || activeAdminsBesides(users, at) > 0;
}

LocalText SaveResult::message() const
{
    const bool deleting = action == Action::Delete;
    // Done has a text only for Add. Invalid, NothingStored and NotFound have none: the field
    // messages or the closing of the form speak for them.
    switch (outcome) {
    case Outcome::Done:
        return action == Action::Add ? newUserAdded() : LocalText{};
    case Outcome::RoleOrStatusMissing:
        return {context, QT_TRANSLATE_NOOP("UserForm", "SELECT USER ROLE AND STATUS")};
    case Outcome::FirstUserNotActiveAdmin:
        return {context, QT_TRANSLATE_NOOP("UserForm", "THE FIRST USER MUST BE AN ADMIN AND ACTIVE")};
    case Outcome::DuplicateMobile:
        return mobileNumberExists();
    case Outcome::LastActiveAdmin:
        return deleting ? lastAdminCannotBeDeleted()
                        : LocalText{context,
                                    QT_TRANSLATE_NOOP("UserForm", "THE LAST ACTIVE ADMIN MUST STAY AN ACTIVE ADMIN")};
    case Outcome::Unreadable:
        return deleting ? LocalText{context,
                                    QT_TRANSLATE_NOOP("UserForm", "USER NOT DELETED: THE STORED USERS CANNOT BE READ")}
                        : LocalText{context,
                                    QT_TRANSLATE_NOOP("UserForm", "USER NOT SAVED: THE STORED USERS CANNOT BE READ")};
    case Outcome::HashFailed:
    case Outcome::WriteFailed:
        return deleting ? LocalText{context, QT_TRANSLATE_NOOP("UserForm", "USER NOT DELETED, PLEASE TRY AGAIN")}
                        : LocalText{context, QT_TRANSLATE_NOOP("UserForm", "USER NOT SAVED, PLEASE TRY AGAIN")};
    case Outcome::Invalid:
    case Outcome::NothingStored:
    case Outcome::NotFound:
        break;
    }
    return {};
}

bool SaveResult::closesForm() const
{
    // NotFound closes the form because the record is gone and the shown lists were just refreshed
    // from the store.
    switch (outcome) {
    case Outcome::Done:
    case Outcome::NotFound:
        return true;
    case Outcome::NothingStored:
        // An edit with nothing stored closes as a save would; a deletion stays.
        return action == Action::Edit;
    default:
        return false;
    }
}

SaveResult addUser(const Fields &fields, const QDateTime &now)
{
    // This first check runs against the shown users. It is repeated below against the stored list
    // read now, which may hold users the screen does not.
    if (const FieldMessages m = validateAdd(fields, appData().lists.users); !m.ok()) {
        SaveResult r = ended(Action::Add, Outcome::Invalid);
        r.messages = m;
        return r;
    }
    if (fields.role.isEmpty() || fields.status.isEmpty())
        return ended(Action::Add, Outcome::RoleOrStatusMissing);

    auto stored = readStored();
    if (!stored)
        return ended(Action::Add, Outcome::Unreadable, stored.error());
    QList<UserListModel> list = stored->value_or(QList<UserListModel>());
    // The stored users count as well as the ones shown.
    if (const FieldMessages m = validateAdd(fields, list); !m.ok()) {
        SaveResult r = ended(Action::Add, Outcome::Invalid);
        r.messages = m;
        return r;
    }
    // The first user is the one the written list will hold alone.
    const bool first = list.isEmpty();
    // roleAdmin and statusActive compare exactly here, unlike Access::isActiveAdmin, which ignores
    // letter case.
    if (first && (fields.role != QLatin1String(roleAdmin) || fields.status != QLatin1String(statusActive)))
        return ended(Action::Add, Outcome::FirstUserNotActiveAdmin);
    // Both lists are checked, letter case aside, so a mobile that passed the exact checks of
    // validateAdd can still fail here.
    for (const QList<UserListModel> *users : {&appData().lists.users, &list}) {
        for (const UserListModel &u : *users) {
            if (sameMobile(u.mobile, fields.mobile))
                return ended(Action::Add, Outcome::DuplicateMobile);
        }
    }

    const Result<QString> hash = PasswordHelper::hashPassword(fields.password);
    if (!hash)
        return ended(Action::Add, Outcome::HashFailed, hash.error());
    UserListModel record;
    record.name = fields.name;
    record.address = fields.address;
    record.mobile = fields.mobile;
    record.email = fields.email;
    record.username = fields.username;
    record.password = hash.value();
    record.role = fields.role;
    record.status = fields.status;
    // The C locale keeps the joined_on text independent of the user's language.
    record.joinedOn = QLocale::c().toString(now, QString::fromLatin1(joinedOnFormat));

    list.append(record);
    if (const Status written = writeUsers(list); !written)
        return ended(Action::Add, Outcome::WriteFailed, written.error());

    if (first) {
        // The first user: the running application takes its password and a new
        // shift, which is not stored; the login fields stay until a login.
        AppData &d = appData();
        d.session.currentUserPassword = record.password;
        d.session.shiftId = timeOrderedIdText();
        d.session.notifyChanged();
    }
    shareWritten(list);
    return ended(Action::Add, Outcome::Done);
}

SaveResult editUser(const Fields &opened, const Fields &fields)
{
    if (const FieldMessages m = validateEdit(fields); !m.ok()) {
        SaveResult r = ended(Action::Edit, Outcome::Invalid);
        r.messages = m;
        return r;
    }
    if (fields.role.isEmpty() || fields.status.isEmpty())
        return ended(Action::Edit, Outcome::RoleOrStatusMissing);

    auto stored = readStored();
    if (!stored)
        return ended(Action::Edit, Outcome::Unreadable, stored.error());
    // With nothing stored the shown lists are re-shared from memory (sorted, filter cleared) and
    // nothing is written.
    if (!stored->has_value()) {
        shareWritten(appData().lists.users);
        return ended(Action::Edit, Outcome::NothingStored);
    }
    QList<UserListModel> list = **stored;
    // The record is found in the stored list by the name and mobile the form opened with, not by
    // the new values.
    const qsizetype at = findOpened(list, opened);
    if (at < 0) {
        shareWritten(list);
        return ended(Action::Edit, Outcome::NotFound);
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i != at && sameMobile(list.at(i).mobile, fields.mobile))
            return ended(Action::Edit, Outcome::DuplicateMobile);
    }

    UserListModel record = list.at(at);
    record.name = fields.name;
    record.address = fields.address;
    record.mobile = fields.mobile;
    record.email = fields.email;
    record.username = fields.username;
    record.role = fields.role;
    record.status = fields.status;
    // The stored record is compared, not the shown one. Example: a list whose only active admin is
    // being changed to role "user" returns LastActiveAdmin before any hashing or writing.
    if (Access::isActiveAdmin(list.at(at)) && !Access::isActiveAdmin(record) && activeAdminsBesides(list, at) == 0)
        return ended(Action::Edit, Outcome::LastActiveAdmin);
    if (!fields.password.isEmpty()) {
        const Result<QString> hash = PasswordHelper::hashPassword(fields.password);
        if (!hash)
            return ended(Action::Edit, Outcome::HashFailed, hash.error());
        record.password = hash.value();
    }

    // Taken before list[at] is replaced, so the old username decides. A logged-in user who is
    // renamed still gets the session update, but currentUsername itself is not changed.
    const bool loggedIn = isLoggedIn(list.at(at));
    list[at] = record;
    if (const Status written = writeUsers(list); !written)
        return ended(Action::Edit, Outcome::WriteFailed, written.error());

    if (loggedIn) {
        SessionFields &s = appData().session;
        s.currentUserPassword = record.password;
        s.currentUserRole = record.role;
        appData().session.notifyChanged();
    }
    shareWritten(list);
    return ended(Action::Edit, Outcome::Done);
}

SaveResult deleteUser(const Fields &opened)
{
    // No field validation runs for a deletion. NothingStored returns without refreshing the shown
    // lists.
    auto stored = readStored();
    if (!stored)
        return ended(Action::Delete, Outcome::Unreadable, stored.error());
    if (!stored->has_value())
        return ended(Action::Delete, Outcome::NothingStored);
    QList<UserListModel> list = **stored;
    const qsizetype at = findOpened(list, opened);
    if (at < 0) {
        shareWritten(list);
        return ended(Action::Delete, Outcome::NotFound);
    }
    if (!deletionAllowed(list, opened))
        return ended(Action::Delete, Outcome::LastActiveAdmin);

    const UserListModel removed = list.takeAt(at);
    if (const Status written = writeUsers(list); !written)
        return ended(Action::Delete, Outcome::WriteFailed, written.error());

    SaveResult r = ended(Action::Delete, Outcome::Done);
    // Deleting the logged-in user asks for a restart. An emptied list also ends the login, leaving
    // the application running as the Admin without a password.
    r.restart = isLoggedIn(removed);
    if (r.restart || list.isEmpty())
        endRunningLogin();
    shareWritten(list);
    return r;
}

} // namespace UserForm
