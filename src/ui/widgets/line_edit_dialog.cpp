/*
 * Builds the common frame of the line dialogs. The constructor makes the title, message line and
 * buttons but lays out only the title. A subclass then calls setFields to add its fields, the
 * message and the button row under it. DONE calls the subclass's submit and CANCEL rejects.
 */
#include "ui/widgets/line_edit_dialog.h"

#include "ui/theme/kit_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(Theme::Kit::lineEditLabel());
    return label;
}

} // namespace

LineEditDialog::LineEditDialog(const QString &title, QWidget *parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(title);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Kit::lineEditDialog());

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setStyleSheet(Theme::Kit::lineEditTitle());

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("messageLabel"));
    m_message->setStyleSheet(Theme::Kit::lineEditMessage());

    m_cancel = new QPushButton(tr("CANCEL"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // No button is auto-default, so Enter in a field presses neither button.
    m_cancel->setAutoDefault(false);
    m_cancel->setStyleSheet(Theme::Kit::lineEditCancel());
    m_done = new QPushButton(tr("DONE"), this);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setAutoDefault(false);
    m_done->setStyleSheet(Theme::Kit::lineEditDone());
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, [this] { submit(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    layout->addWidget(heading);
}

void LineEditDialog::setFields(const QList<QLineEdit *> &fields)
{
    // Assumes the QVBoxLayout made in the constructor. Each call appends its fields, then the
    // message line and the button row.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    for (QLineEdit *field : fields) {
        // A field's placeholder becomes a label above the field and is then cleared, so the hint
        // is shown only once, as a heading.
        if (!field->placeholderText().isEmpty()) {
            layout->addWidget(fieldLabel(field->placeholderText(), this));
            field->setPlaceholderText(QString());
        }
        field->setMinimumWidth(280);
        field->installEventFilter(this);
        layout->addWidget(field);
    }
    layout->addWidget(m_message);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
}

void LineEditDialog::showMessage(const QString &text)
{
    m_message->setText(text);
}
