#pragma once

#include "ui/users/user_form_screen.h"

#include <QVariantMap>

class QPushButton;

// The form that changes a user, opened with the user as a map of its fields
// plus its "index" (UserForm::editData). The username cannot be typed over
// and the password field opens empty: left empty, the stored password stays.
// After a save it empties its fields, calls `refresh` once and closes.
//
// An administrator also sees DELETE USER ("deleteButton"): the rule that
// keeps an active administrator, a confirmation, the password prompt, then
// the deletion; deleting the logged-in user's own account starts the
// application again at the splash screen instead of calling `refresh`.
class EditUser : public UserFormScreen {
    Q_OBJECT
public:
    explicit EditUser(QVariantMap data, Refresh refresh = {}, QWidget *parent = nullptr);

    // The user to edit, as given; its "password" is never shown.
    QVariantMap data;

    // nullptr unless the logged-in user is an administrator.
    QPushButton *deleteButton() const { return m_deleteButton; }

    // DELETE USER: the rule, then the confirmation.
    void deletePressed();

protected:
    UserForm::SaveResult _saveUser(const UserForm::Fields &fields) override;

private:
    void _currentUserSettings();
    void _deleteUserDialogue();
    void _passwordDialog();
    void _deleteUser();

    // The fields the form was opened with: how the stored record is found.
    UserForm::Fields m_opened;
    QPushButton *m_deleteButton = nullptr;
};
