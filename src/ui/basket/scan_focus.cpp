#include "ui/basket/scan_focus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace {

// A field of any kind, read-only ones too: where the user may have gone on purpose.
bool isField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QComboBox *>(widget);
}

// What has a use of its own for Return: a button presses, a field submits, a list opens its row.
bool takesReturn(const QWidget *widget)
{
    return isField(widget) || qobject_cast<const QAbstractButton *>(widget)
           || qobject_cast<const QAbstractItemView *>(widget);
}

bool isReturn(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A character a scanner types: anything printable but a space, which presses buttons.
bool isScanCharacter(const QKeyEvent *key)
{
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

} // namespace

ScanFocus::ScanFocus(QWidget *screen, QLineEdit *scanField) : QObject(screen), m_screen(screen), m_scan(scanField)
{
    qApp->installEventFilter(this);
}

bool ScanFocus::takesTyping(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return !spin->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->isEditable();
    return false;
}

void ScanFocus::focus()
{
    if (m_scan && m_scan->isEnabled())
        m_scan->setFocus(Qt::OtherFocusReason);
}

void ScanFocus::focusSoon()
{
    QTimer::singleShot(0, this, [this] {
        if (!m_screen || !m_scan || !m_screen->isVisible())
            return;
        // A dialog that follows the one that closed keeps the keyboard; it gives it back in turn.
        if (QApplication::activeModalWidget())
            return;
        const QWidget *now = m_screen->window()->focusWidget();
        if (now && now != m_scan && isField(now))
            return;
        focus();
    });
}

bool ScanFocus::belongsToScreen(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == m_screen)
            return true;
    }
    return false;
}

bool ScanFocus::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched->isWidgetType())
            return routeKey(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
        return false;
    case QEvent::Hide:
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && belongsToScreen(dialog->parentWidget()))
            focusSoon();
        return false;
    default:
        return false;
    }
}

bool ScanFocus::routeKey(QWidget *receiver, QKeyEvent *key)
{
    if (m_routing || !m_screen || !m_scan || !m_screen->isVisible() || !m_scan->isEnabled())
        return false;
    QWidget *window = m_screen->window();
    if (receiver->window() != window || !window->isActiveWindow())
        return false;
    // Once per key: where it was sent, not each parent it travels up to.
    QWidget *focused = QApplication::focusWidget();
    if (receiver != (focused ? focused : window))
        return false;
    if (receiver == m_scan || takesTyping(receiver))
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (isReturn(key) ? takesReturn(receiver) : !isScanCharacter(key))
        return false;
    focus();
    // What the scan field does not take travels up to the window: not round again.
    const QScopedValueRollback<bool> routing(m_routing, true);
    QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    // Its time tells a scanner's burst from typing.
    typed.setTimestamp(key->timestamp());
    QCoreApplication::sendEvent(m_scan, &typed);
    return true;
}
