#pragma once

#include "ui/theme/app_icons.h"

#include <QString>

class QColor;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;

// What the payment method and checkout dialogs build alike.
namespace CheckoutDialogParts {

// A thin grey line across the dialog.
QFrame *divider(QWidget *parent);
// A flat 28 pixel icon button that never takes the focus.
QToolButton *iconButton(const QString &name, AppIcon icon, const QColor &colour, QWidget *parent);
// The dialog's title, bold and green.
QLabel *titleLabel(const QString &name, const QString &text, QWidget *parent);

} // namespace CheckoutDialogParts
