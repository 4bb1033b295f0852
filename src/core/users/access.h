#pragma once

#include "core/models/party_models.h"

#include <QList>
#include <QString>

// Who may do what. Every destructive action asks for an admin's password
// through these checks, so the rule lives in one place.
namespace Access {

// The role names an administrator, in any letter case.
bool isAdminRole(const QString &role);

// An administrator whose status is "active", letter case aside: the users
// that must never all go while users are stored.
bool isActiveAdmin(const UserListModel &user);

// The logged-in user is an administrator (true while nobody logs in, since the
// application then runs as "Admin").
bool currentUserIsAdmin();

// The entry of the password prompt, checked against the logged-in user: the
// role must be an admin's and the password must verify against the stored one.
// With no users stored, nobody is logged in and only the empty entry passes.
bool acceptsCurrentAdminPassword(const QString &typed);

// Where nobody is logged in yet (the splash screen): the password of any Active
// administrator among the users. Without users only the empty entry passes.
bool acceptsAnyActiveAdminPassword(const QList<UserListModel> &users, const QString &typed);

} // namespace Access
