/*
 * Implements the checkout dialogs' shared base. The constructor makes the dialog modal and
 * self-deleting; subclasses hand over their paid and total fields through takeAmounts() and
 * register figures with watchFields(). The event filter then sends presses on those fields to
 * fieldPressed() and a departure from the paid field to showBalance(). A rejection emits
 * cancelled() only when no confirming press has set m_confirmed first.
 */
#include "ui/widgets/checkout_frame.h"

#include "ui/theme/sales_styles.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(Theme::Sales::checkoutCaption());
    return label;
}

} // namespace

CheckoutFrame::CheckoutFrame(const QString &name, const QString &title, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setWindowTitle(title);
    // Escape, the close button or any other rejection reports cancelled(); the m_confirmed check
    // keeps a dialog already confirmed through closeWith() from reporting it too.
    connect(this, &QDialog::rejected, this, [this] {
        if (!m_confirmed)
            Q_EMIT cancelled();
    });
}

QGridLayout *CheckoutFrame::fieldPair(const QString &leftCaption, QWidget *left, const QString &rightCaption,
                                      QWidget *right, int spacing, QWidget *parent)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(spacing);
    grid->addWidget(caption(leftCaption, parent), 0, 0);
    grid->addWidget(caption(rightCaption, parent), 0, 1);
    grid->addWidget(left, 1, 0);
    grid->addWidget(right, 1, 1);
    return grid;
}

void CheckoutFrame::showText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

void CheckoutFrame::takeAmounts(QLineEdit *paid, QLineEdit *total)
{
    m_paidField = paid;
    m_paidField->setObjectName(QStringLiteral("paidField"));
    m_totalField = total;
    m_totalField->setObjectName(QStringLiteral("totalField"));
    m_totalField->setReadOnly(true);
    // Read-only and out of the focus chain, so the total never takes the focus away from the paid
    // field.
    m_totalField->setFocusPolicy(Qt::NoFocus);
    m_balanceLine = new QLabel(this);
    m_balanceLine->setObjectName(QStringLiteral("balanceLine"));
    m_balanceLine->setAlignment(Qt::AlignCenter);
    m_balanceLine->setMinimumHeight(28);
}

void CheckoutFrame::watchFields(std::initializer_list<QLineEdit *> fields)
{
    for (QLineEdit *field : fields) {
        field->setAlignment(Qt::AlignCenter);
        field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // The dialog then sees each field's events in eventFilter() before the field does.
        field->installEventFilter(this);
    }
}

bool CheckoutFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        fieldPressed(watched);
    } else if (event->type() == QEvent::FocusOut && watched == m_paidField
               && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
        // The user left the paid field; another application taking the focus
        // is not the user leaving it.
        showBalance();
    }
    // The event always goes on to the field: the filter only watches and never consumes.
    return QDialog::eventFilter(watched, event);
}
