/*
 * Small widget factories shared by the dialogs: each creates a child of `parent`, gives it the
 * object name passed in, and styles it from Theme::Sales, so callers only place it in a layout.
 */
#include "ui/sales/checkout_dialog_parts.h"

#include "ui/theme/sales_styles.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

QFrame *CheckoutDialogParts::divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(Theme::Sales::checkoutDivider());
    return line;
}

QToolButton *CheckoutDialogParts::iconButton(const QString &name, AppIcon icon, const QColor &colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(appIcon(icon, colour, 28));
    button->setIconSize(QSize(28, 28));
    button->setAutoRaise(true);
    // A click on the icon leaves the focus in the field it was in; a caller can still allow Tab
    // afterwards.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel *CheckoutDialogParts::titleLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setStyleSheet(Theme::Sales::checkoutTitle());
    return label;
}
