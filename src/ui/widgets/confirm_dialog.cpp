#include "ui/widgets/confirm_dialog.h"

#include "ui/theme/kit_styles.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const QString &title, const QString &message, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    // The close button only: a window manager told of no button at all shows
    // every one, minimise and maximise included, and keeps the close button
    // anyway.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    setStyleSheet(Theme::Kit::confirmDialog());

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("confirmTitle"));
    m_title->setWordWrap(true);

    m_message = new QLabel(message, this);
    m_message->setObjectName(QStringLiteral("confirmMessage"));
    m_message->setWordWrap(true);

    m_yesButton = new QPushButton(buttonLabel(tr("YES")), this);
    m_yesButton->setObjectName(QStringLiteral("yesButton"));
    m_yesButton->setAutoDefault(false);
    m_noButton = new QPushButton(buttonLabel(tr("NO")), this);
    m_noButton->setObjectName(QStringLiteral("noButton"));
    m_noButton->setAutoDefault(false);

    // A dialog's push buttons are autoDefault unless set off, and a focused
    // autoDefault button becomes the default; with both off, Return presses
    // only the focused button (DesktopKeys), which is NO when it opens.
    m_noButton->setFocus();

    connect(m_yesButton, &QPushButton::clicked, this, [this] { answer(Answer::Yes); });
    connect(m_noButton, &QPushButton::clicked, this, [this] { answer(Answer::No); });

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(m_yesButton);
    buttons->addWidget(m_noButton);
    buttons->addSpacing(10);

    constexpr int leastWidth = 360;
    constexpr int side = 24;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(side, 20, side, 16);
    layout->setSpacing(16);
    // The size its texts give it, and fixed: some window managers drop the
    // maximise button only for a window that cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addStrut(leastWidth - 2 * side);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addLayout(buttons);
}

ConfirmDialog *ConfirmDialog::ask(QWidget *parent, const QString &title, const QString &message,
                                  std::function<void()> onYes, std::function<void()> onNo)
{
    auto *dialog = new ConfirmDialog(title, message, parent);
    if (onYes)
        connect(dialog, &ConfirmDialog::yes, dialog, [onYes = std::move(onYes)] { onYes(); });
    if (onNo)
        connect(dialog, &ConfirmDialog::no, dialog, [onNo = std::move(onNo)] { onNo(); });
    dialog->open();
    return dialog;
}

QString ConfirmDialog::buttonLabel(const QString &word)
{
    return QStringLiteral("  ") + word + QStringLiteral("  ");
}

void ConfirmDialog::makeChoice()
{
    m_choice = true;
    // The dialog itself holds the focus, so that no button answers a stray
    // Return; Tab still reaches both.
    setFocus();
}

void ConfirmDialog::reject()
{
    answer(m_choice ? Answer::Cancel : Answer::No);
}

void ConfirmDialog::closeEvent(QCloseEvent *event)
{
    // A close from code goes through without an answer, so that quitting is
    // never held up by an open question.
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    // The window system's close button, through reject().
    QDialog::closeEvent(event);
}

void ConfirmDialog::answer(Answer given)
{
    if (m_answered)
        return;
    m_answered = true;
    // Close first, so that whatever the answer opens next (a password prompt,
    // a toast) is not covered by this dialog.
    done(given == Answer::Yes ? QDialog::Accepted : QDialog::Rejected);
    switch (given) {
    case Answer::Yes:
        Q_EMIT yes();
        break;
    case Answer::No:
        Q_EMIT no();
        break;
    case Answer::Cancel:
        Q_EMIT cancelled();
        break;
    }
}
