#pragma once

#include "core/models/party_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The login of the splash screen: who may come in, the stamp of the last
// login, and the shift the login starts or continues.
namespace Login {

// The form of last_login, e.g. "2024/03/05 02:07:09 PM". Formatted with the C
// locale so that the marker is "AM"/"PM" whatever the screen language.
inline constexpr const char *lastLoginFormat = "yyyy/MM/dd hh:mm:ss AP";

// Both fields need at least this many characters before any lookup.
inline constexpr int minimumFieldLength = 2;

bool isLongEnough(const QString &field);

QString lastLoginText(const QDateTime &now);

// The position of the first user (in the given order) whose username is
// exactly `username` and whose stored password accepts `password`; -1 when none.
int findUser(const QList<UserListModel> &users, const QString &username, const QString &password);

// A status of "blocked" in any letter case.
bool isBlocked(const UserListModel &user);

// Stamps last_login on the user at `index` of the stored users (sorted by
// joined_on, as AppData::users is) and writes the list back; a password still
// stored in plain text is replaced by the hash of `typedPassword` in the same
// write. The changes `alongside` go before the list in that same write, or
// alone when "users" is absent or "" (which otherwise does nothing). Fails,
// writing nothing, when the list cannot be read, when the position no longer
// names the user of AppData::users at that position, or when the hash cannot
// be made. On success AppData::users holds the written list.
Status _editLastLogin(int index, const QString &typedPassword, const QDateTime &now,
                      const QList<SharedPreferencesHelper::Change> &alongside = {});

enum class Shift {
    New,          // a new shift id is made and stored
    ContinueLast, // the stored shift id stays
};

enum class Outcome {
    LoggedIn,
    InvalidCredentials, // no such user, or a wrong password: one answer for both
    Blocked,
    Failed, // the store could not be read or written; see error
};

struct Attempt {
    Outcome outcome = Outcome::InvalidCredentials;
    // The user's position in AppData::users; -1 when none matched.
    int index = -1;
    QString error;
};

// One press of a login button, after the fields were checked, against
// AppData::users. A refused attempt changes nothing. Otherwise the user's name,
// username and role go into AppData; the last login is stamped and, for a new
// shift, a new shift id stored under "shift_id" in the same write, before
// "users"; then AppData::shiftId takes the new id and
// AppData::currentUserPassword the stored password value. A failed write
// stores neither and leaves the shift id in AppData as it was.
Attempt attempt(const QString &username, const QString &password, Shift shift, const QDateTime &now);

} // namespace Login
