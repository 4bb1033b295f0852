/*
 * Builds the add form on the shared user form screen. It supplies the add texts, a plus icon and a
 * username field that filters each typed character by the application's username pattern. Its save
 * passes the checked fields to UserForm::addUser together with the current local time.
 */
#include "ui/users/add_user.h"

#include "core/global/global_values.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/widgets/pattern_line_edit.h"

#include <QDateTime>

AddUser::AddUser(Refresh refresh, QWidget *parent)
    : UserFormScreen({tr("Add user"), tr("Enter the details to add a new user"), tr("ADD USER"),
                      appIcon(AppIcon::Plus, Theme::Colour::onPrimary)},
                     new PatternLineEdit(AppData::usernameCharPattern, PatternLineEdit::Mode::PerCharacter),
                     std::move(refresh), parent)
{
    setObjectName(QStringLiteral("addUser"));
}

UserForm::SaveResult AddUser::_saveUser(const UserForm::Fields &fields)
{
    return _addUser(fields);
}

UserForm::SaveResult AddUser::_addUser(const UserForm::Fields &fields)
{
    // The time is read when the save runs, not when the form was opened.
    return UserForm::addUser(fields, QDateTime::currentDateTime());
}
