/*
 * Role and password checks for guarded actions. Role and status texts compare without regard to
 * letter case, and typed passwords are checked with PasswordHelper::verifyPassword against the
 * stored values.
 */
#include "core/users/access.h"

#include "core/global/global_values.h"
#include "core/utilities/password_helper.h"

bool Access::isAdminRole(const QString &role)
{
    return role.compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0;
}

bool Access::isActiveAdmin(const UserListModel &user)
{
    return isAdminRole(user.role) && user.status.compare(QLatin1String("active"), Qt::CaseInsensitive) == 0;
}

bool Access::currentUserIsAdmin()
{
    return isAdminRole(appData().session.currentUserRole);
}

bool Access::acceptsCurrentAdminPassword(const QString &typed)
{
    // The role is checked first, so no verification runs for a non-admin.
    return currentUserIsAdmin() && PasswordHelper::verifyPassword(typed, appData().session.currentUserPassword);
}

bool Access::acceptsAnyActiveAdminPassword(const QList<UserListModel> &users, const QString &typed)
{
    // With an empty list only "" passes. Otherwise the first active admin whose stored password
    // verifies returns true; users of any other role or status never match.
    if (users.isEmpty())
        return typed.isEmpty();
    for (const UserListModel &u : users) {
        if (isActiveAdmin(u) && PasswordHelper::verifyPassword(typed, u.password))
            return true;
    }
    return false;
}
