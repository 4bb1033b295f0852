#pragma once

#include <QObject>
#include <QPointer>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

// Keeps a basket tab's keyboard on its scan field, for a scanner that types
// into whatever has the focus.
//
// - focus() puts the focus in the scan field; focusSoon() does so once the
//   current event is over, unless the focus is then in another field or a
//   dialog is open.
// - A dialog that belongs to the tab (its parent is the tab or inside it)
//   gives the focus back to the scan field as it closes (focusSoon()).
// - A key typed while the focus is elsewhere in the tab's window and on
//   nothing that takes typing (the basket list, a button, a tab of the home
//   screen, nothing at all) goes to the scan field: a printable character
//   other than a space moves the focus there and is typed there, so that the
//   rest of the scan follows it; Return or Enter on what has no use for it
//   (not a button, a field or a list) submits the scan field. Space, Tab and
//   the arrows keep their own meaning.
//
// Only while the tab is visible and its window active; keys in a dialog or a
// popup are theirs.
class ScanFocus : public QObject {
    Q_OBJECT
public:
    ScanFocus(QWidget *screen, QLineEdit *scanField);

    void focus();
    void focusSoon();

    // Whether typing into `widget` changes its text: an editable line edit,
    // spin box or text box.
    static bool takesTyping(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether `widget` is the tab or stands inside it, across dialog windows.
    bool belongsToScreen(const QWidget *widget) const;
    bool routeKey(QWidget *receiver, QKeyEvent *key);

    QPointer<QWidget> m_screen;
    QPointer<QLineEdit> m_scan;
    bool m_routing = false;
};
