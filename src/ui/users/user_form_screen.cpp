/*
 * Builds the shared body of the user add and edit forms on FormFrame and moves their data in and
 * out. The constructor adds the six fields in Field order, then the role and status radio groups
 * for an administrator, then a save button wired to submit(). submit() reads the fields and the
 * chosen role and status through values() and hands them to the subclass's _saveUser. It then
 * passes the result to finish(), which shows the field messages and a toast and, when the result
 * closes the form, empties the fields and leaves. The role and status texts live in m_role and
 * m_status, which only the two change handlers set.
 */
#include "ui/users/user_form_screen.h"

#include "core/users/access.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/users_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/wrapping_line_edit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

UserFormScreen::UserFormScreen(const Texts &texts, QLineEdit *usernameField, Refresh refresh, QWidget *parent)
    : FormFrame({Theme::Users::userForm(), Theme::Colour::accent, QStringLiteral("userDetails")}, texts,
                std::move(refresh), parent)
{
    // Leaving by the back arrow stores nothing and calls nobody.
    connect(appBar(), &AppBar::backPressed, this, [] { MyNavigator::pop(); });
    auto *password = new QLineEdit;
    // The hints ask the input method not to show, predict or keep what is typed into the password.
    password->setEchoMode(QLineEdit::Password);
    password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // No predictions and no automatic capital letter, so the username is typed exactly as it will
    // be stored.
    usernameField->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData);
    const QColor iconColour = Theme::Colour::primary;
    addField(Field::Name, new QLineEdit, appIcon(AppIcon::Person, iconColour), QStringLiteral("name"),
             UserForm::nameMaxLength);
    // The address and the mobile grow to three lines rather than scroll sideways.
    addField(Field::Address, new WrappingLineEdit, appIcon(AppIcon::Pin, iconColour), QStringLiteral("address"),
             UserForm::addressMaxLength);
    addField(Field::Mobile, new WrappingLineEdit, appIcon(AppIcon::Smartphone, iconColour), QStringLiteral("mobile"),
             UserForm::mobileMaxLength);
    addField(Field::Email, new QLineEdit, appIcon(AppIcon::Mail, iconColour), QStringLiteral("email"),
             UserForm::emailMaxLength);
    addField(Field::Username, usernameField, appIcon(AppIcon::ArrowForward, iconColour), QStringLiteral("username"),
             32767);
    addField(Field::Password, password, appIcon(AppIcon::Hash, iconColour), QStringLiteral("password"),
             UserForm::passwordMaxLength);

    // Only an administrator chooses a role and a status.
    if (Access::currentUserIsAdmin()) {
        // Both groups belong to the screen and exist only for an administrator; otherwise they
        // stay nullptr and roleRadio and statusRadio return nullptr.
        m_roles = new QButtonGroup(this);
        m_statuses = new QButtonGroup(this);
        fieldColumn()->addWidget(
            makeRadioBox(QStringLiteral("role"), tr("User role"), tr("User"), tr("Admin"), m_roles));
        fieldColumn()->addWidget(
            makeRadioBox(QStringLiteral("status"), tr("Status"), tr("Active"), tr("Blocked"), m_statuses));
        // idClicked fires only on a user's click and carries the id 1 or 2 given in makeRadioBox.
        connect(m_roles, &QButtonGroup::idClicked, this, &UserFormScreen::_userRoleChanged);
        connect(m_statuses, &QButtonGroup::idClicked, this, &UserFormScreen::_userStatusChanged);
    }

    addSaveButton([this] { submit(); });
    saveButton()->setProperty("role", QStringLiteral("formButton"));
}

void UserFormScreen::addField(Field which, QLineEdit *field, const QIcon &icon, const QString &name, int maxLength)
{
    // Added in the order of the Field enum, which is how the frame numbers them.
    FormFrame::addField(field, UserForm::label(which).text(), icon, name, maxLength);
}

QWidget *UserFormScreen::makeRadioBox(const QString &name, const QString &label, const QString &first,
                                      const QString &second, QButtonGroup *group)
{
    auto *box = new QWidget;
    box->setObjectName(name + QStringLiteral("Box"));
    box->setProperty("role", QStringLiteral("radioBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedHeight(45);
    auto *caption = new QLabel(label, box);
    caption->setProperty("role", QStringLiteral("radioLabel"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(12, 0, 12, 0);
    layout->setSpacing(16);
    layout->addWidget(caption);
    layout->addStretch(1);
    // The object name suffixes are fixed English words, whatever the translated texts. "role"
    // gives roleUser and roleAdmin; any other name gives statusActive and statusBlocked.
    const QString suffixes[2] = {name == QLatin1String("role") ? QStringLiteral("User") : QStringLiteral("Active"),
                                 name == QLatin1String("role") ? QStringLiteral("Admin") : QStringLiteral("Blocked")};
    const QString texts[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(texts[i], box);
        radio->setObjectName(name + suffixes[i]);
        // The first radio gets id 1 (User or Active) and the second id 2 (Admin or Blocked).
        // QButtonGroup::button(0) then finds nothing, so a choice of 0 checks no radio.
        group->addButton(radio, i + 1);
        layout->addWidget(radio);
    }
    return box;
}

QLineEdit *UserFormScreen::field(Field which) const
{
    return fieldAt(int(which));
}

QLabel *UserFormScreen::errorLabel(Field which) const
{
    return errorAt(int(which));
}

QRadioButton *UserFormScreen::roleRadio(int choice) const
{
    // qobject_cast turns an id with no button, such as 0 or 3, into nullptr.
    return m_roles ? qobject_cast<QRadioButton *>(m_roles->button(choice)) : nullptr;
}

QRadioButton *UserFormScreen::statusRadio(int choice) const
{
    return m_statuses ? qobject_cast<QRadioButton *>(m_statuses->button(choice)) : nullptr;
}

UserForm::Fields UserFormScreen::values() const
{
    UserForm::Fields f;
    f.name = field(Field::Name)->text();
    f.address = field(Field::Address)->text();
    f.mobile = field(Field::Mobile)->text();
    f.email = field(Field::Email)->text();
    f.username = field(Field::Username)->text();
    f.password = field(Field::Password)->text();
    // The role and status come from the handlers, not from the radios, so they hold their last
    // value even when no radios are shown.
    f.role = m_role;
    f.status = m_status;
    return f;
}

void UserFormScreen::setValues(const UserForm::Fields &fields)
{
    field(Field::Name)->setText(fields.name);
    field(Field::Address)->setText(fields.address);
    field(Field::Mobile)->setText(fields.mobile);
    field(Field::Email)->setText(fields.email);
    field(Field::Username)->setText(fields.username);
    field(Field::Password)->setText(fields.password);
}

void UserFormScreen::_userRoleChanged(int choice)
{
    // The text is set before the radio is checked. setChecked does not emit idClicked, so this
    // does not call itself again.
    m_role = UserForm::roleOfChoice(choice);
    if (QRadioButton *radio = roleRadio(choice))
        radio->setChecked(true);
}

void UserFormScreen::_userStatusChanged(int choice)
{
    m_status = UserForm::statusOfChoice(choice);
    if (QRadioButton *radio = statusRadio(choice))
        radio->setChecked(true);
}

void UserFormScreen::_resetFiled()
{
    // Only the six text fields are cleared; m_role and m_status keep their values.
    setValues({});
}

void UserFormScreen::showMessages(const UserForm::FieldMessages &messages)
{
    // In field order; the e-mail has no check.
    FormFrame::showMessages(
        {messages.name, messages.address, messages.mobile, LocalText{}, messages.username, messages.password});
}

void UserFormScreen::submit()
{
    // One save at a time: a second press while one runs does nothing.
    if (busy())
        return;
    setBusy(true);
    const UserForm::SaveResult result = _saveUser(values());
    // Busy is cleared before finish(), so the form takes input again by the time the messages
    // appear.
    setBusy(false);
    finish(result);
}

void UserFormScreen::finish(const UserForm::SaveResult &result)
{
    // Messages are shown on every result, so a failed save leaves its errors under the fields
    // while the form stays open.
    showMessages(result.messages);
    announce(result.message(), result.isSuccessToast(), Toast::Place::Centre);
    // A result that does not close the form keeps what was typed, ready to be corrected.
    if (!result.closesForm())
        return;
    _resetFiled();
    leave();
}

void UserFormScreen::popIfOnTop()
{
    // Pops only when this screen is on top, so a screen already covered by another is never popped
    // in its place.
    if (MyNavigator::current() == this)
        MyNavigator::pop();
}
