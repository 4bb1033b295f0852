/*
 * Builds the edit form for one user from the map it is opened with. It keeps the fields it opened
 * with as m_opened, and UPDATE USER passes them, along with the current fields, to
 * UserForm::editUser. The constructor fills the fields without the password and sets the role and
 * status from the opened record. For an administrator it adds DELETE USER. Pressing it runs a
 * chain in which each step starts the next: the last-admin rule, a confirmation, the password
 * prompt, then the deletion.
 */
#include "ui/users/edit_user.h"

#include "core/global/global_values.h"
#include "core/users/access.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/users_styles.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/icon_text_button.h"
#include "ui/widgets/password_prompt.h"
#include "ui/widgets/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

QLineEdit *readOnlyField()
{
    auto *field = new QLineEdit;
    field->setReadOnly(true);
    return field;
}

} // namespace

EditUser::EditUser(QVariantMap data, Refresh refresh, QWidget *parent)
    : UserFormScreen({tr("Edit user"), tr("Edit user details and update"), tr("UPDATE USER"),
                      appIcon(AppIcon::Edit, Theme::Colour::onPrimary)},
                     readOnlyField(), std::move(refresh), parent),
      data(std::move(data)),
      m_opened(UserForm::fieldsOfEditData(this->data))
{
    setObjectName(QStringLiteral("editUser"));
    // Only the copy loses its password before it is shown; m_opened keeps everything it was built
    // with, for the save and the deletion.
    UserForm::Fields shown = m_opened;
    shown.password.clear();
    setValues(shown);
    // Runs for non-administrators too. Without radios it still sets the role and status texts that
    // values() sends with the save.
    _currentUserSettings();

    // Checked once at construction, so the button does not appear or vanish if the login changes
    // while the form is open.
    if (Access::currentUserIsAdmin()) {
        m_deleteButton =
            new IconTextButton(appIcon(AppIcon::Delete, Theme::Colour::onPrimary), tr("DELETE USER"), this);
        m_deleteButton->setObjectName(QStringLiteral("deleteButton"));
        m_deleteButton->setProperty("role", QStringLiteral("formButton"));
        m_deleteButton->setIconSize(QSize(22, 22));
        m_deleteButton->setFixedHeight(50);
        m_deleteButton->setAutoDefault(false);
        m_deleteButton->setCursor(Qt::PointingHandCursor);
        connect(m_deleteButton, &QPushButton::clicked, this, &EditUser::deletePressed);
        buttonRow()->addWidget(m_deleteButton);
    }
}

void EditUser::_currentUserSettings()
{
    // A stored role or status the radios do not know leaves no choice and "".
    _userRoleChanged(UserForm::roleChoice(m_opened.role));
    _userStatusChanged(UserForm::statusChoice(m_opened.status));
}

UserForm::SaveResult EditUser::_saveUser(const UserForm::Fields &fields)
{
    return UserForm::editUser(m_opened, fields);
}

void EditUser::deletePressed()
{
    // Ignored while a save or a deletion is running.
    if (busy())
        return;
    // The rule is checked against the whole stored list, not the filtered one, and before any
    // dialog opens.
    if (!UserForm::deletionAllowed(appData().lists.users, m_opened)) {
        Toast::error(this, UserForm::lastAdminCannotBeDeleted().text());
        return;
    }
    _deleteUserDialogue();
}

void EditUser::_deleteUserDialogue()
{
    ConfirmDialog *dialog = ConfirmDialog::ask(this, tr("DELETE USER"), tr("Are you sure you want to delete the user?"),
                                               [this] { _passwordDialog(); });
    dialog->setObjectName(QStringLiteral("deleteUserConfirmation"));
}

void EditUser::_passwordDialog()
{
    PasswordPrompt::ask(this, [this] { _deleteUser(); });
}

void EditUser::_deleteUser()
{
    // One deletion at a time: the buttons stay off until it has ended.
    if (busy())
        return;
    setBusy(true);
    if (m_deleteButton)
        m_deleteButton->setEnabled(false);
    // The deletion runs between the two busy switches, so a second press during it is refused by
    // the check above.
    const UserForm::SaveResult result = UserForm::deleteUser(m_opened);
    setBusy(false);
    if (m_deleteButton)
        m_deleteButton->setEnabled(true);

    if (result.ok() && result.restart) {
        // The account that was logged in is gone: everything starts again.
        if (QWidget *splash = MyNavigator::createRoute(QString::fromLatin1(MyNavigator::splashRoute)))
            MyNavigator::replaceAll(splash);
        return;
    }
    // Every other outcome, failures included, goes through the shared finish: messages, toast, and
    // closing only when the result says so.
    finish(result);
}
