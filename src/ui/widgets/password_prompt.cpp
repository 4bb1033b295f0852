/*
 * Implements the admin password prompt as a modal popup that deletes itself on close. submit runs
 * the check on the typed text. A refusal writes the error line and leaves the prompt open. An
 * acceptance closes it first and then emits passwordAccepted, to which ask connects the caller's
 * callback.
 */
#include "ui/widgets/password_prompt.h"

#include "core/users/access.h"
#include "ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordPrompt::PasswordPrompt(QWidget *parent, Check check)
    : QDialog(parent), m_check(check ? std::move(check) : Check(&Access::acceptsCurrentAdminPassword))
{
    setObjectName(QStringLiteral("passwordPrompt"));
    // A popup: a click outside it closes it, which rejects it as CANCEL does;
    // still modal while it stands. The window manager frames no popup, so its
    // style draws the frame round the whole panel.
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask) | Qt::Popup);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setMinimumWidth(380);

    setWindowTitle(tr("ENTER PASSWORD"));
    setStyleSheet(Theme::Kit::passwordPrompt());

    auto *title = new QLabel(tr("ENTER PASSWORD"), this);
    title->setObjectName(QStringLiteral("passwordTitle"));

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("passwordField"));
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setPlaceholderText(tr("Admin password"));
    // These hints ask input methods not to show, remember or predict the password.
    m_field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("passwordError"));

    // Field and error line keep one height, so the prompt does not grow when the error shows.
    auto *box = new QWidget(this);
    box->setFixedHeight(72);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(5);
    boxLayout->addWidget(m_field);
    boxLayout->addWidget(m_error);
    boxLayout->addStretch(1);

    m_cancel = new QPushButton(tr("CANCEL"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    m_done = new QPushButton(tr("DONE"), this);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setAutoDefault(false);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, &PasswordPrompt::submit);
    // Return in the field and DONE both submit. No button is auto-default, so Return does not also
    // press a button.
    connect(m_field, &QLineEdit::returnPressed, this, &PasswordPrompt::submit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(box);
    layout->addLayout(buttons);

    m_field->setFocus();
}

PasswordPrompt *PasswordPrompt::ask(QWidget *parent, std::function<void()> onAccepted, Check check)
{
    auto *prompt = new PasswordPrompt(parent, std::move(check));
    if (onAccepted)
        connect(prompt, &PasswordPrompt::passwordAccepted, parent ? static_cast<QObject *>(parent) : prompt,
                std::move(onAccepted));
    prompt->open();
    return prompt;
}

void PasswordPrompt::submit()
{
    if (!m_check(m_field->text())) {
        m_error->setText(tr("Enter valid password"));
        return;
    }
    // The prompt is closed before the signal, so anything the callback opens comes after the
    // prompt has gone.
    accept();
    Q_EMIT passwordAccepted();
}
