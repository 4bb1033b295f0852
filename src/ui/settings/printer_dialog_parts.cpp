/*
 * Small builders shared by the paper-size and margin dialogs. Each creates a widget under the
 * given parent and styles it from the settings theme.
 */
#include "ui/settings/printer_dialog_parts.h"

#include "ui/theme/settings_styles.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

QPushButton *PrinterDialogParts::dialogButton(const QString &text, const char *name, bool danger, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // In a QDialog a push button is auto-default unless told otherwise, so Enter in a field would
    // press it. Turning that off leaves Enter to the fields.
    button->setAutoDefault(false);
    button->setMinimumHeight(36);
    button->setStyleSheet(Theme::Settings::printerDialogButton(danger));
    return button;
}

QLabel *PrinterDialogParts::dialogTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(Theme::Settings::printerDialogTitle());
    return title;
}

QFrame *PrinterDialogParts::divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(Theme::Settings::printerDialogDivider());
    return line;
}
