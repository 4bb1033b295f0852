#pragma once

class QFrame;
class QLabel;
class QPushButton;
class QString;
class QWidget;

// What the paper-size and margin dialogs build alike.
namespace PrinterDialogParts {

// A button that never takes Enter: red when it commits (`danger`), flat otherwise.
QPushButton *dialogButton(const QString &text, const char *name, bool danger, QWidget *parent);
// The title line ("dialogTitle").
QLabel *dialogTitle(const QString &text, QWidget *parent);
// The thin line under the title.
QFrame *divider(QWidget *parent);

} // namespace PrinterDialogParts
