#pragma once

#include "core/users/user_form.h"
#include "ui/widgets/form_frame.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

// What the add and the edit form of a user share: the form frame with the six
// fields
// with the messages under them, the role and status radios (shown to
// administrators only) and the button that checks the fields and then saves.
// The fields are checked only when the button is pressed. The password field
// hides what is typed and is never filled from a record.
//
// Object names: "appBar", "formTitle", "formIntroduction", "nameField",
// "addressField", "mobileField", "emailField", "usernameField",
// "passwordField" (each with "...Clear" on its clear action and "...Error" on
// its message), "roleBox" with "roleUser" and "roleAdmin", "statusBox" with
// "statusActive" and "statusBlocked", "saveButton".
class UserFormScreen : public FormFrame {
    Q_OBJECT
public:
    using Field = UserForm::Field;

    QLineEdit *field(Field which) const;
    QLabel *errorLabel(Field which) const;
    // nullptr while the radios are not shown.
    QRadioButton *roleRadio(int choice) const;
    QRadioButton *statusRadio(int choice) const;

    // What the fields and the radios hold now.
    UserForm::Fields values() const;

    // Presses the button: the checks, then the form's own save.
    void submit();

protected:
    UserFormScreen(const Texts &texts, QLineEdit *usernameField, Refresh refresh, QWidget *parent);

    // Checks and saves; what the store said.
    virtual UserForm::SaveResult _saveUser(const UserForm::Fields &fields) = 0;

    // Shows the outcome of a change (messages, toast) and, when it closes the
    // form, empties the fields, calls the opener's refresh and closes.
    void finish(const UserForm::SaveResult &result);

    // Fills the six fields (the password stays as given, normally empty).
    void setValues(const UserForm::Fields &fields);
    // The radios' choices (0 for none) and the texts they stand for.
    void _userRoleChanged(int choice);
    void _userStatusChanged(int choice);
    // Empties the six fields.
    void _resetFiled();

    void popIfOnTop() final;

private:
    void addField(Field which, QLineEdit *field, const QIcon &icon, const QString &name, int maxLength);
    QWidget *makeRadioBox(const QString &name, const QString &label, const QString &first, const QString &second,
                          QButtonGroup *group);
    void showMessages(const UserForm::FieldMessages &messages);

    QButtonGroup *m_roles = nullptr;
    QButtonGroup *m_statuses = nullptr;
    QString m_role;
    QString m_status;
};
