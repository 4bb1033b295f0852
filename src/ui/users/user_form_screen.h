#pragma once

#include "core/users/user_form.h"

#include <QIcon>
#include <QWidget>

#include <functional>

class AppBar;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the add and the edit form of a user share: the app bar with its back
// arrow, the title bar, the person picture, the introduction, the six fields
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
class UserFormScreen : public QWidget {
    Q_OBJECT
public:
    using Refresh = std::function<void()>;
    using Field = UserForm::Field;

    AppBar *appBar() const { return m_appBar; }
    QLineEdit *field(Field which) const;
    QLabel *errorLabel(Field which) const;
    QPushButton *saveButton() const { return m_saveButton; }
    // nullptr while the radios are not shown.
    QRadioButton *roleRadio(int choice) const;
    QRadioButton *statusRadio(int choice) const;

    // What the fields and the radios hold now.
    UserForm::Fields values() const;

    // Presses the button: the checks, then the form's own save.
    void submit();

protected:
    struct Texts {
        QString title;
        QString introduction;
        QString button;
        QIcon buttonIcon;
    };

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

    // The row under the details box, for a second button.
    QHBoxLayout *buttonRow() const { return m_buttonRow; }
    // Whether a save or a deletion runs; the buttons are off meanwhile.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

private:
    QWidget *makeField(Field which, QLineEdit *field, const QIcon &icon, const QString &name, int maxLength);
    QWidget *makeRadioBox(const QString &name, const QString &label, const QString &first, const QString &second,
                          QButtonGroup *group);
    void showMessages(const UserForm::FieldMessages &messages);

    Refresh m_refresh;
    AppBar *m_appBar = nullptr;
    QLineEdit *m_fields[UserForm::fieldCount] = {};
    QLabel *m_errors[UserForm::fieldCount] = {};
    QButtonGroup *m_roles = nullptr;
    QButtonGroup *m_statuses = nullptr;
    QString m_role;
    QString m_status;
    QPushButton *m_saveButton = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    bool m_busy = false;
};
