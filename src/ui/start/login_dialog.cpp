/*
 * Shows a login dialog that cannot be dismissed. reject(), Escape, Enter and a close() from code
 * are all absorbed, and a window-system close only emits closeRequested. The two shift buttons
 * call submit with their shift kind. submit checks both fields with Login::isLongEnough, runs
 * Login::attempt synchronously with the current time, and maps the outcome to one of three
 * results: an inline message, an error toast, or acceptance followed by loggedIn. The field icons
 * are painted in code at two pixel ratios.
 */
#include "ui/start/login_dialog.h"

#include "ui/start/splash_screen.h"
#include "ui/theme/palette.h"
#include "ui/theme/start_styles.h"
#include "ui/widgets/toast.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The side in logical pixels of the drawn field icons; the drawing coordinates below assume this
// 20 × 20 space.
constexpr int iconSize = 20;

QString usernameLabel()
{
    return LoginDialog::tr("Username");
}

QString passwordLabel()
{
    return LoginDialog::tr("Password");
}

// The field icons are drawn here rather than taken from any icon set.
template <typename Draw>
QIcon drawnIcon(Draw draw)
{
    QIcon icon;
    // One 20 × 20 pixmap and one 40 × 40 pixmap tagged with ratio 2, so a high-density screen gets
    // the sharper one.
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(QSize(iconSize, iconSize) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::Colour::primary);
        draw(p);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon personIcon()
{
    return drawnIcon([](QPainter &p) {
        p.drawEllipse(QRectF(6.5, 2, 7, 7));
        QPainterPath shoulders;
        shoulders.moveTo(2.5, 18);
        shoulders.cubicTo(2.5, 12.5, 6, 10.5, 10, 10.5);
        shoulders.cubicTo(14, 10.5, 17.5, 12.5, 17.5, 18);
        shoulders.closeSubpath();
        p.drawPath(shoulders);
    });
}

QIcon keyIcon()
{
    return drawnIcon([](QPainter &p) {
        // The bow with its hole, the shaft and two teeth.
        QPainterPath key;
        // With odd-even filling, the smaller circle inside the bow becomes a hole.
        key.setFillRule(Qt::OddEvenFill);
        key.addEllipse(QRectF(1.5, 6, 8, 8));
        key.addEllipse(QRectF(3.75, 8.25, 3.5, 3.5));
        p.drawPath(key);
        p.drawRect(QRectF(8.5, 8.75, 10, 2.5));
        p.drawRect(QRectF(14, 11, 2, 3.5));
        p.drawRect(QRectF(16.5, 11, 2, 2.5));
    });
}

QLabel *fieldErrorLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    // A dynamic property that a style sheet can match to style every field-error label alike.
    label->setProperty("role", QStringLiteral("fieldError"));
    return label;
}

} // namespace

LoginDialog::LoginDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("loginDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    // No close button asked for: the only way in is a login. A manager that
    // draws one all the same ends the application with it (closeEvent).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Tindrel"));
    setStyleSheet(Theme::Start::loginDialog());

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("loginLogo"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(SplashScreen::logo(logoHeight, devicePixelRatioF()));

    m_username = new QLineEdit(this);
    m_username->setObjectName(QStringLiteral("usernameField"));
    m_username->setPlaceholderText(usernameLabel());
    m_username->setClearButtonEnabled(true);
    m_username->addAction(personIcon(), QLineEdit::LeadingPosition);
    // Like a password keyboard: no suggestions, no corrections, no capitals.
    m_username->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData);
    m_usernameError = fieldErrorLabel(QStringLiteral("usernameError"), this);

    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setPlaceholderText(passwordLabel());
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setClearButtonEnabled(true);
    m_password->addAction(keyIcon(), QLineEdit::LeadingPosition);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_passwordError = fieldErrorLabel(QStringLiteral("passwordError"), this);

    // Return in the username field moves on to the password field; it does not submit.
    connect(m_username, &QLineEdit::returnPressed, m_password, [this] { m_password->setFocus(); });

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("loginError"));

    m_continue = new QPushButton(tr("CONTINUE LAST SHIFT"), this);
    m_continue->setObjectName(QStringLiteral("continueLastShiftButton"));
    m_newShift = new QPushButton(tr("NEW SHIFT LOGIN"), this);
    m_newShift->setObjectName(QStringLiteral("newShiftButton"));
    for (QPushButton *button : {m_continue, m_newShift}) {
        // With auto-default off, a focused button is not pressed by Enter; keyPressEvent absorbs
        // Enter as well.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(m_continue, &QPushButton::clicked, this, [this] { submit(Login::Shift::ContinueLast); });
    connect(m_newShift, &QPushButton::clicked, this, [this] { submit(Login::Shift::New); });

    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("loginForm"));
    form->setFixedWidth(formWidth);
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(4);
    formLayout->addWidget(m_username);
    formLayout->addWidget(m_usernameError);
    formLayout->addSpacing(8);
    formLayout->addWidget(m_password);
    formLayout->addWidget(m_passwordError);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addStretch(1);
    actions->addWidget(m_error);
    actions->addWidget(m_continue);
    actions->addWidget(m_newShift);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(16);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(form, 0, Qt::AlignHCenter);
    layout->addLayout(actions);

    m_username->setFocus();
}

// Empty on purpose, so Escape and any other reject path leave the dialog open.
void LoginDialog::reject() {}

void LoginDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter never presses a button here and Escape never closes the dialog.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void LoginDialog::closeEvent(QCloseEvent *event)
{
    // Only the window system's close is a person's wish to leave; a close()
    // in code is refused like Escape.
    event->ignore();
    // A close of a hidden dialog emits nothing.
    if (event->spontaneous() && isVisible())
        Q_EMIT closeRequested();
}

bool LoginDialog::validate()
{
    // Both fields are checked every time, so both error labels update together. An error label
    // shows the field's name rather than a message.
    const bool usernameOk = Login::isLongEnough(m_username->text());
    const bool passwordOk = Login::isLongEnough(m_password->text());
    m_usernameError->setText(usernameOk ? QString() : usernameLabel());
    m_passwordError->setText(passwordOk ? QString() : passwordLabel());
    return usernameOk && passwordOk;
}

void LoginDialog::submit(Login::Shift shift)
{
    // While m_busy is set, a second submit returns at once; the buttons are also disabled for the
    // duration of the attempt.
    if (m_busy || !validate())
        return;
    m_busy = true;
    m_continue->setEnabled(false);
    m_newShift->setEnabled(false);
    const Login::Attempt attempt =
        Login::attempt(m_username->text(), m_password->text(), shift, QDateTime::currentDateTime());
    // The buttons come back before the outcome is handled, so a failed attempt can be retried.
    m_busy = false;
    m_continue->setEnabled(true);
    m_newShift->setEnabled(true);

    switch (attempt.outcome) {
    case Login::Outcome::InvalidCredentials:
        // Invalid credentials show the password message whichever field was wrong; the field
        // errors are left as validate set them.
        m_error->setText(tr("Enter valid password"));
        return;
    case Login::Outcome::Blocked:
        m_error->setText(tr("User blocked!"));
        return;
    case Login::Outcome::Failed:
        // Shown under the dialog, over the splash's window, so that it is not hidden behind it.
        Toast::error(parentWidget() ? parentWidget() : this, tr("Something went wrong with the file system"),
                     Toast::Place::Bottom);
        return;
    case Login::Outcome::LoggedIn:
        break;
    }
    // The dialog accepts before loggedIn is emitted, so its result is already Accepted when
    // receivers run.
    accept();
    Q_EMIT loggedIn();
}
