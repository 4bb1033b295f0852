#pragma once

#include "core/l10n/local_text.h"
#include "core/models/party_models.h"
#include "core/utilities/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// The rules of the user list and of the add-user and edit-user forms: the
// checks of the fields, the duplicate tests, the first user, the stored
// record under "users" and the rule that keeps an active administrator.
//
// Every change re-reads "users" first and applies itself to what it read; a
// stored text that cannot be read is never overwritten. Passwords are stored
// only as PasswordHelper hashes and never reach a log or a message.
//
// The shop cannot lock itself out: the first user is an active Admin, and no
// deletion, demotion or block leaves users stored without an active Admin.
namespace UserForm {

// The most characters each field takes; the username has no limit.
inline constexpr int nameMaxLength = 40;
inline constexpr int addressMaxLength = 100;
inline constexpr int mobileMaxLength = 20;
inline constexpr int emailMaxLength = 50;
inline constexpr int passwordMaxLength = 20;
// Name, address, mobile, username and a typed password need at least this
// many characters (spaces count).
inline constexpr int minLength = 2;
// The search field of the list.
inline constexpr int searchMaxLength = 45;

// The stored form of the joining time, e.g. "2024/05/01 01:30:00 PM" (with
// the C locale, so the marker is AM or PM in either language).
inline constexpr const char *joinedOnFormat = "yyyy/MM/dd hh:mm:ss AP";

// The role and status texts a form stores.
inline constexpr const char *roleUser = "User";
inline constexpr const char *roleAdmin = "Admin";
inline constexpr const char *statusActive = "Active";
inline constexpr const char *statusBlocked = "Blocked";

// The texts of a form as typed, stored exactly so (not trimmed, case kept),
// with the role and status of its radios ("" while none is chosen).
struct Fields {
    QString name;
    QString address;
    QString mobile;
    QString email;
    QString username;
    QString password;
    QString role;
    QString status;
};

enum class Field {
    Name,
    Address,
    Mobile,
    Email,
    Username,
    Password,
};
inline constexpr int fieldCount = 6;

// The label of a field ("Person name", "Address", ...), which is also the
// message under it when it is too short.
LocalText label(Field field);

// The messages under the fields after a press of the form's button; empty
// where the field is valid. The e-mail has no check.
struct FieldMessages {
    LocalText name;
    LocalText address;
    LocalText mobile;
    LocalText username;
    LocalText password;

    bool ok() const
    {
        return name.isEmpty() && address.isEmpty() && mobile.isEmpty() && username.isEmpty() && password.isEmpty();
    }
};

// The add form: every field but the e-mail needs two characters, and a
// mobile or username that a user of `users` has exactly is "Already exists!".
FieldMessages validateAdd(const Fields &fields, const QList<UserListModel> &users);
// The edit form: no duplicate test here, and an empty password keeps the
// stored one (only a single character is refused).
FieldMessages validateEdit(const Fields &fields);

// The role radio's text: 1 "User", 2 "Admin", anything else "".
QString roleOfChoice(int choice);
// The status radio's text: 1 "Active", 2 "Blocked", anything else "".
QString statusOfChoice(int choice);
// The radio of a stored role or status, in any letter case; 0 for none.
int roleChoice(const QString &role);
int statusChoice(const QString &status);

// Loads "users" into AppData::users, sorted by joined_on, and shows them all
// (filteredUsers the same list). "users" absent or "", or a text that cannot
// be read, leaves both lists as they are; the latter fails.
Status loadUsers();

// The users whose name, lower-cased, holds `text` lower-cased, or whose
// mobile holds `text` as typed; all of them for an empty text.
QList<UserListModel> search(const QList<UserListModel> &users, const QString &text);

// The map the edit form is opened with: "index" (the row in the shown list),
// then name, address, mobile, email, username, password, role and status.
QVariantMap editData(int index, const UserListModel &user);
// The fields of that map; the password field starts empty.
Fields fieldsOfEditData(const QVariantMap &data);

// Whether DELETE USER may go on to the confirmation for the user the form was
// opened with: not when that user is the last active Admin and other users
// are stored.
bool deletionAllowed(const QList<UserListModel> &users, const Fields &opened);

enum class Outcome {
    Done,
    // A field failed its check; see the messages.
    Invalid,
    // No role or no status chosen.
    RoleOrStatusMissing,
    // The first user is not an active Admin.
    FirstUserNotActiveAdmin,
    // Another user has the mobile, letter case aside.
    DuplicateMobile,
    // The change would leave users without an active Admin.
    LastActiveAdmin,
    // Nothing is stored under "users" (absent or ""): nothing was written.
    NothingStored,
    // No stored user has the mobile and name the form was opened with.
    NotFound,
    // The stored list cannot be read; it was left alone.
    Unreadable,
    // The password cannot be hashed; nothing was stored.
    HashFailed,
    // The store refused the write; nothing changed.
    WriteFailed,
};

enum class Action {
    Add,
    Edit,
    Delete,
};

struct SaveResult {
    Action action = Action::Add;
    Outcome outcome = Outcome::Done;
    // What went wrong, for the debug log; never a password or a hash.
    QString detail;
    // Invalid: the messages to show under the fields.
    FieldMessages messages;
    // Delete, Done: the logged-in user deleted their own account, so the
    // application starts again at the splash screen.
    bool restart = false;

    bool ok() const { return outcome == Outcome::Done; }
    // The toast of the outcome; empty when the form shows none.
    LocalText message() const;
    bool isSuccessToast() const { return outcome == Outcome::Done && action == Action::Add; }
    // Whether the form calls its refresh and closes.
    bool closesForm() const;
};

LocalText newUserAdded();
LocalText mobileNumberExists();
LocalText lastAdminCannotBeDeleted();

// ADD USER. After the checks, appends the record (the password hashed,
// last_login "", joined_on `now`) to the stored list and writes it. The first
// user stored gives the running application its password and a new shift id
// (not stored). On success AppData::users is the written list sorted by
// joined_on and filteredUsers the same list.
SaveResult addUser(const Fields &fields, const QDateTime &now);

// UPDATE USER for the user the form was opened with (`opened`: its mobile and
// name then find the stored record). Sets name, address, mobile, email,
// username, role and status; a new password is hashed, an empty one keeps the
// stored value byte for byte. Editing the logged-in user updates the running
// login's password and role.
SaveResult editUser(const Fields &opened, const Fields &fields);

// Deletes the user the form was opened with. The last user gone stores "".
// Deleting the logged-in user, or the last user, ends the running login.
SaveResult deleteUser(const Fields &opened);

} // namespace UserForm
