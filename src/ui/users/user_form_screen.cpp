#include "ui/users/user_form_screen.h"

#include "core/users/access.h"
#include "ui/shell/my_navigator.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/users_styles.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/form_scroll.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/wrapping_line_edit.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

int slot(UserForm::Field which)
{
    return int(which);
}

} // namespace

UserFormScreen::UserFormScreen(const Texts &texts, QLineEdit *usernameField, Refresh refresh, QWidget *parent)
    : QWidget(parent), m_refresh(std::move(refresh))
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Users::userForm());

    m_appBar = new AppBar(true, this);
    m_appBar->setObjectName(QStringLiteral("appBar"));
    // Leaving by the back arrow stores nothing and calls nobody.
    connect(m_appBar, &AppBar::backPressed, this, [] { MyNavigator::pop(); });

    auto *title = new QLabel(texts.title, this);
    title->setObjectName(QStringLiteral("formTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(50);

    auto *strip = new QWidget(this);
    strip->setFixedHeight(4);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    auto *person = new QLabel(content);
    person->setObjectName(QStringLiteral("formPicture"));
    person->setPixmap(appPixmap(AppIcon::Person, Theme::Colour::accent, 80, devicePixelRatioF()));
    person->setAlignment(Qt::AlignCenter);
    auto *intro = new QLabel(texts.introduction, content);
    intro->setObjectName(QStringLiteral("formIntroduction"));
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);

    auto *box = new QWidget(content);
    box->setObjectName(QStringLiteral("userDetails"));
    box->setMaximumWidth(640);
    auto *fields = new QVBoxLayout(box);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(8);

    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    usernameField->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData);
    const QColor iconColour = Theme::Colour::primary;
    fields->addWidget(makeField(Field::Name, new QLineEdit, appIcon(AppIcon::Person, iconColour),
                                QStringLiteral("name"), UserForm::nameMaxLength));
    // The address and the mobile grow to three lines rather than scroll sideways.
    fields->addWidget(makeField(Field::Address, new WrappingLineEdit, appIcon(AppIcon::Pin, iconColour),
                                QStringLiteral("address"), UserForm::addressMaxLength));
    fields->addWidget(makeField(Field::Mobile, new WrappingLineEdit, appIcon(AppIcon::Smartphone, iconColour),
                                QStringLiteral("mobile"), UserForm::mobileMaxLength));
    fields->addWidget(makeField(Field::Email, new QLineEdit, appIcon(AppIcon::Mail, iconColour),
                                QStringLiteral("email"), UserForm::emailMaxLength));
    fields->addWidget(makeField(Field::Username, usernameField, appIcon(AppIcon::ArrowForward, iconColour),
                                QStringLiteral("username"), 32767));
    fields->addWidget(makeField(Field::Password, password, appIcon(AppIcon::Hash, iconColour),
                                QStringLiteral("password"), UserForm::passwordMaxLength));

    // Enter walks from field to field; the password stays.
    for (int i = 0; i + 1 < UserForm::fieldCount; ++i) {
        QLineEdit *next = m_fields[i + 1];
        connect(m_fields[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(Qt::TabFocusReason); });
    }

    // Only an administrator chooses a role and a status.
    if (Access::currentUserIsAdmin()) {
        m_roles = new QButtonGroup(this);
        m_statuses = new QButtonGroup(this);
        fields->addWidget(makeRadioBox(QStringLiteral("role"), tr("User role"), tr("User"), tr("Admin"), m_roles));
        fields->addWidget(
            makeRadioBox(QStringLiteral("status"), tr("Status"), tr("Active"), tr("Blocked"), m_statuses));
        connect(m_roles, &QButtonGroup::idClicked, this, &UserFormScreen::_userRoleChanged);
        connect(m_statuses, &QButtonGroup::idClicked, this, &UserFormScreen::_userStatusChanged);
    }

    // The icon and the words sit together in the middle in both directions.
    m_saveButton = new QPushButton(content);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setProperty("role", QStringLiteral("formButton"));
    m_saveButton->setAccessibleName(texts.button);
    m_saveButton->setFixedHeight(50);
    m_saveButton->setAutoDefault(false);
    auto *buttonIcon = new QLabel(m_saveButton);
    buttonIcon->setPixmap(texts.buttonIcon.pixmap(QSize(22, 22), devicePixelRatioF()));
    auto *buttonText = new QLabel(texts.button, m_saveButton);
    buttonText->setObjectName(QStringLiteral("saveButtonText"));
    buttonText->setStyleSheet(Theme::Users::buttonText());
    for (QLabel *part : {buttonIcon, buttonText})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *inside = new QHBoxLayout(m_saveButton);
    inside->setContentsMargins(24, 0, 24, 0);
    inside->setSpacing(8);
    inside->addStretch(1);
    inside->addWidget(buttonIcon);
    inside->addWidget(buttonText);
    inside->addStretch(1);
    m_saveButton->setCursor(Qt::PointingHandCursor);
    connect(m_saveButton, &QPushButton::clicked, this, &UserFormScreen::submit);
    DesktopKeys::focusOnOpen(this, m_fields[0]);
    DesktopKeys::submitOnReturn(m_fields[UserForm::fieldCount - 1], m_saveButton);
    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(10);
    m_buttonRow->addWidget(m_saveButton, 1);
    fields->addSpacing(8);
    fields->addLayout(m_buttonRow);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(40, 20, 40, 20);
    column->setSpacing(12);
    column->addWidget(person);
    column->addWidget(intro);
    column->addWidget(box, 0, Qt::AlignHCenter);
    column->addStretch(1);
    box->setMinimumWidth(420);

    QScrollArea *scroll = formScroll(content, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(title);
    layout->addWidget(strip);
    layout->addWidget(scroll, 1);
}

QWidget *UserFormScreen::makeField(Field which, QLineEdit *field, const QIcon &icon, const QString &name, int maxLength)
{
    const QString label = UserForm::label(which).text();
    auto *box = new QWidget;
    field->setParent(box);
    field->setObjectName(name + QStringLiteral("Field"));
    field->setPlaceholderText(label);
    field->setToolTip(label);
    field->setMaxLength(maxLength);
    field->addAction(icon, QLineEdit::LeadingPosition);
    QAction *clear = field->addAction(appIcon(AppIcon::Cancel, Theme::Colour::outline), QLineEdit::TrailingPosition);
    clear->setObjectName(name + QStringLiteral("Clear"));
    // Empties its own field after the current frame, the read-only username
    // too; an empty field stays as it is.
    connect(clear, &QAction::triggered, field, [field] {
        if (!field->text().isEmpty())
            QTimer::singleShot(0, field, [field] { field->clear(); });
    });
    auto *caption = new QLabel(label, box);
    caption->setObjectName(name + QStringLiteral("Label"));
    caption->setProperty("role", QStringLiteral("fieldLabel"));
    auto *error = new QLabel(box);
    error->setObjectName(name + QStringLiteral("Error"));
    error->setProperty("role", QStringLiteral("fieldError"));
    error->setVisible(false);

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(caption);
    layout->addWidget(field);
    layout->addWidget(error);
    m_fields[slot(which)] = field;
    m_errors[slot(which)] = error;
    return box;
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
    const QString suffixes[2] = {name == QLatin1String("role") ? QStringLiteral("User") : QStringLiteral("Active"),
                                 name == QLatin1String("role") ? QStringLiteral("Admin") : QStringLiteral("Blocked")};
    const QString texts[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(texts[i], box);
        radio->setObjectName(name + suffixes[i]);
        group->addButton(radio, i + 1);
        layout->addWidget(radio);
    }
    return box;
}

QLineEdit *UserFormScreen::field(Field which) const
{
    return m_fields[slot(which)];
}

QLabel *UserFormScreen::errorLabel(Field which) const
{
    return m_errors[slot(which)];
}

QRadioButton *UserFormScreen::roleRadio(int choice) const
{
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
    setValues({});
}

void UserFormScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_saveButton->setEnabled(!busy);
}

void UserFormScreen::showMessages(const UserForm::FieldMessages &messages)
{
    // In field order; the e-mail has no check.
    const LocalText shown[UserForm::fieldCount] = {messages.name, messages.address,  messages.mobile,
                                                   LocalText{},   messages.username, messages.password};
    for (int i = 0; i < UserForm::fieldCount; ++i) {
        m_errors[i]->setText(shown[i].text());
        m_errors[i]->setVisible(!shown[i].isEmpty());
    }
}

void UserFormScreen::submit()
{
    // One save at a time: a second press while one runs does nothing.
    if (m_busy)
        return;
    setBusy(true);
    const UserForm::SaveResult result = _saveUser(values());
    setBusy(false);
    finish(result);
}

void UserFormScreen::finish(const UserForm::SaveResult &result)
{
    showMessages(result.messages);
    const LocalText message = result.message();
    if (!message.isEmpty()) {
        if (result.isSuccessToast())
            Toast::success(this, message.text());
        else
            Toast::error(this, message.text());
    }
    if (!result.closesForm())
        return;
    _resetFiled();
    // The opener draws itself again before the form goes.
    const QPointer<UserFormScreen> alive(this);
    if (m_refresh)
        m_refresh();
    if (alive && MyNavigator::canPop() && MyNavigator::current() == this)
        MyNavigator::pop();
}
