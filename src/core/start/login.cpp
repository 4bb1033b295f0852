/*
 * Checks a splash login against AppData users, then stamps the user's last login, and for a new
 * shift the shift id, in one store write. attempt() finds the user and refuses a blocked one. It
 * sets the session fields, then calls _editLastLogin(), which reads the stored users again, checks
 * the position still names the same username, stamps it, hashes a plain-text password, and writes
 * the alongside changes with the list. The session and lists are notified once, however the
 * attempt ends.
 */
#include "core/start/login.h"

#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/startup_loader.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/password_helper.h"
#include "core/utilities/time_ordered_id.h"

#include <QLocale>
#include <QScopeGuard>

#include <optional>

bool Login::isLongEnough(const QString &field)
{
    // Counts UTF-16 code units: "ab" passes and "a" fails.
    return field.size() >= minimumFieldLength;
}

QString Login::lastLoginText(const QDateTime &now)
{
    return QLocale::c().toString(now, QString::fromLatin1(lastLoginFormat));
}

int Login::findUser(const QList<UserListModel> &users, const QString &username, const QString &password)
{
    for (qsizetype i = 0; i < users.size(); ++i) {
        const UserListModel &u = users.at(i);
        // The first match wins, so of two records with the same username, a later one matches only
        // when the earlier one's password refuses.
        if (u.username == username && PasswordHelper::verifyPassword(password, u.password))
            return int(i);
    }
    return -1;
}

bool Login::isBlocked(const UserListModel &user)
{
    // "Blocked" and "BLOCKED" count as well.
    return user.status.toLower() == QLatin1String("blocked");
}

Status Login::_editLastLogin(int index, const QString &typedPassword, const QDateTime &now,
                             const QList<SharedPreferencesHelper::Change> &alongside)
{
    const QString usersKey = QString::fromLatin1(StoreKeys::users);
    const Result<std::optional<QString>> stored = SharedPreferencesHelper::getString(usersKey);
    if (!stored)
        return Status::failure(stored.error());
    // With no stored list, only the alongside changes are written, and when there are none nothing
    // is written and the call succeeds.
    if (!stored.value() || stored.value()->isEmpty())
        return alongside.isEmpty() ? Status() : SharedPreferencesHelper::apply(alongside);
    Result<QList<UserListModel>> parsed = StartupLoader::_parseUsersJson(*stored.value());
    if (!parsed)
        return Status::failure(parsed.error());
    QList<UserListModel> users = std::move(parsed).value();

    AppData &d = appData();
    // The position was found in AppData::users; stamping another record than
    // the one that logged in would be worse than refusing.
    if (index < 0 || index >= users.size() || index >= d.lists.users.size()
        || users.at(index).username != d.lists.users.at(index).username) {
        // AppData takes the stored list, so the next attempt searches what the store holds.
        d.lists.users = users;
        return Status::failure(QStringLiteral("the stored users changed; log in again"));
    }

    // The list is stamped on a copy, so users is still the list as read for the failure path
    // below.
    QList<UserListModel> stamped = users;
    UserListModel &user = stamped[index];
    user.lastLogin = lastLoginText(now);
    if (!PasswordHelper::isHashed(user.password)) {
        const Result<QString> hash = PasswordHelper::hashPassword(typedPassword);
        if (!hash)
            return Status::failure(hash.error());
        user.password = hash.value();
    }
    QList<SharedPreferencesHelper::Change> changes = alongside;
    // Appended after the alongside changes, so shift_id goes before users in the same write.
    changes.append({usersKey, StoreValue(UserListModel::listToText(stamped))});
    if (const Status written = SharedPreferencesHelper::apply(changes); !written) {
        d.lists.users = users;
        return written;
    }
    d.lists.users = std::move(stamped);
    return {};
}

Login::Attempt Login::attempt(const QString &username, const QString &password, Shift shift, const QDateTime &now)
{
    AppData &d = appData();
    Attempt result;
    result.index = findUser(d.lists.users, username, password);
    DebugLog::write(QStringLiteral("Login index: ") + QString::number(result.index));
    if (result.index < 0) {
        result.outcome = Outcome::InvalidCredentials;
        return result;
    }
    // A copy, because _editLastLogin() replaces d.lists.users.
    const UserListModel user = d.lists.users.at(result.index);
    if (isBlocked(user)) {
        result.outcome = Outcome::Blocked;
        return result;
    }

    // From here the session changes, and the user list may; the screens hear
    // of it once, however the attempt ends.
    const auto tell = qScopeGuard([&d] {
        d.session.notifyChanged();
        d.lists.notifyChanged();
    });

    d.session.currentUserName = user.name;
    d.session.currentUsername = user.username;
    d.session.currentUserRole = user.role;

    // A new shift's id and the login's stamp reach the file in one write.
    std::optional<QString> newShiftId;
    QList<SharedPreferencesHelper::Change> shiftChange;
    if (shift == Shift::New) {
        newShiftId = timeOrderedIdText();
        shiftChange.append(StoreKeys::shiftId.change(*newShiftId));
    }
    if (const Status st = _editLastLogin(result.index, password, now, shiftChange); !st) {
        result.outcome = Outcome::Failed;
        result.error = st.error();
        return result;
    }
    // The shift id in AppData changes only after the write succeeded.
    if (newShiftId)
        d.session.shiftId = *newShiftId;
    // After a successful write the stored record may hold a new hash in place of the plain text,
    // so the password is read from the written list.
    d.session.currentUserPassword =
        result.index < d.lists.users.size() ? d.lists.users.at(result.index).password : user.password;
    result.outcome = Outcome::LoggedIn;
    return result;
}
