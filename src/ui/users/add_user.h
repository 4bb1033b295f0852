#pragma once

#include "ui/users/user_form_screen.h"

// The form that adds a user. After a stored user it empties its fields,
// shows "NEW USER ADDED", calls `refresh` once and closes; the radios keep
// their choices until then. The username takes only letters, digits and
// underscores.
class AddUser : public UserFormScreen {
    Q_OBJECT
public:
    explicit AddUser(Refresh refresh = {}, QWidget *parent = nullptr);

protected:
    UserForm::SaveResult _saveUser(const UserForm::Fields &fields) override;
    // ADD USER after the checks.
    UserForm::SaveResult _addUser(const UserForm::Fields &fields);
};
