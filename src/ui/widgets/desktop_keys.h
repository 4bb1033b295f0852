#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QApplication;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

// The keyboard of a desktop application, where the screens (drawn for a touch
// screen) say nothing. Every form and dialog follows these; a new one calls
// them where it builds its fields and buttons:
//
// - it opens with its first field focused (focusOnOpen), so the first typing
//   is not lost;
// - Return in its last field submits it (submitOnReturn), and the button that
//   confirms a dialog is its default button (setDefaultButton);
// - Return on a focused button presses it, as Space does (install, once);
// - a scanner's burst is a scan wherever the focus is, in the places that
//   take scans (takeScans; ScanBurst tells it from a person's typing), and
//   refused on the forms that keep a record (refuseScans);
// - Escape leaves: a dialog rejects (QDialog's own), a pushed screen goes
//   back through its back arrow, and a screen showing something on top of
//   itself (the product drawer) closes that first (onEscape).
namespace DesktopKeys {

// Makes Return and Enter press the focused push or tool button across the
// application, and recognises scanner bursts. Call once, after the
// QApplication exists.
void install(QApplication &app);

// A scanner's burst typed inside `scope` (or a dialog opened from it) is a
// scan: `take` gets its code, and the field it was typed into is left as it
// was; over a dialog the code is refused with a message. A burst typed into
// `own` (the scope's scan field; may be nullptr) stays there. See ScanBurst.
void takeScans(QWidget *scope, QWidget *own, std::function<void(const QString &code)> take);

// A scanner's burst typed inside `scope` (a form that keeps a record, or a
// dialog opened from it) changes no field, presses nothing and is refused
// with a message naming the code. See ScanBurst.
void refuseScans(QWidget *scope);

// Gives `field` the focus when `page` is first shown, once it is laid out (a
// pushed screen as its slide begins, a dialog as it opens); a line edit's
// text is selected, so that typing replaces what the form opened with.
void focusOnOpen(QWidget *page, QWidget *field);

// Return or Enter in `field` clicks `button` (when it is enabled).
void submitOnReturn(QLineEdit *field, QAbstractButton *button);

// Makes `button` its dialog's default button: Return anywhere in the dialog
// that no field takes for itself presses it.
void setDefaultButton(QPushButton *button);

// Whether `key` opens a date field's picker, as it opens a drop-down list:
// Space, F4 or Alt+Down. Return is not one: it moves on, as in every field.
bool opensPicker(const QKeyEvent *key);

// Escape inside `scope` runs `action` first; it returns whether it used the
// key (false lets Escape go on to the screen's back arrow).
void onEscape(QWidget *scope, std::function<bool()> action);

// What Escape does inside the main window's screen `area`, from the widget
// `from` that had the focus (or the current screen when it is outside it):
// the nearest onEscape action that takes it, otherwise the back arrow of the
// screen on top when it shows one. False when nothing took it.
bool escape(QWidget *area, QWidget *from);

} // namespace DesktopKeys
