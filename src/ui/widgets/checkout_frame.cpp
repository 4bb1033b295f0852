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

void CheckoutFrame::setUp(QDialog *dialog, const QString &name, const QString &title)
{
    dialog->setObjectName(name);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_StyledBackground);
    dialog->setWindowTitle(title);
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

QLabel *CheckoutFrame::balanceLine(QWidget *parent)
{
    auto *line = new QLabel(parent);
    line->setObjectName(QStringLiteral("balanceLine"));
    line->setAlignment(Qt::AlignCenter);
    line->setMinimumHeight(28);
    return line;
}

void CheckoutFrame::showText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

bool CheckoutFrame::paidLeft(QObject *watched, QEvent *event, const QLineEdit *paidField)
{
    return event->type() == QEvent::FocusOut && watched == paidField
           && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason;
}
