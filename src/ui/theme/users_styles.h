#pragma once

#include "ui/theme/styles.h"

// The named styles of the user screens (ui/users).
namespace Theme::Users {

// The user list: title bar, its button, the search field and the cells.
QString usersScreen();
// The add and the edit form of a user, the radio boxes and the red DELETE USER.
QString userForm();
// The words on the form's buttons, beside their icons.
QString buttonText();

} // namespace Theme::Users
