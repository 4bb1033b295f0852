#pragma once

// Typing with the keys' own times. A scanner and a person differ only in
// how far apart their keys come, and the program reads that from each key
// event's timestamp. This keyboard runs a clock of the test's own: every key
// it sends carries the time the test chose, so no case depends on how busy
// the machine is. Keys go to whatever has the focus, as the keyboard sends
// them (a shortcut check first, then the press and the release), and what
// the program posted meanwhile runs between two keys.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace KeyTyping {

// Far apart enough that nothing before counts as the same run of keys.
constexpr int quietMs = 1000;

class Keyboard {
public:
    // The time of the last key sent.
    quint64 now() const { return m_clock; }
    // Lets `ms` go by without a key.
    void pause(int ms) { m_clock += quint64(ms); }

    // Each character of `text`, `intervalMs` after the one before (the first
    // after a quiet time), then Return `intervalMs` after the last.
    void type(const QString &text, int intervalMs)
    {
        typeOnly(text, intervalMs);
        press(Qt::Key_Return, QStringLiteral("\r"), intervalMs);
    }

    // The characters alone, no Return.
    void typeOnly(const QString &text, int intervalMs)
    {
        pause(quietMs);
        for (qsizetype i = 0; i < text.size(); ++i)
            press(keyOf(text.at(i)), text.mid(i, 1), i == 0 ? 0 : intervalMs);
    }

    // One key `afterMs` after the last one. `repeat`: the window system
    // marks it as a repeat, as X does a key pressed again in the millisecond
    // of its release while the program was busy, or a key held down.
    void press(Qt::Key key, const QString &text, int afterMs, bool repeat = false)
    {
        m_clock += quint64(afterMs);
        QWidget *receiver = keyReceiver();
        QVERIFY2(receiver, "no widget takes the keyboard");
        if (qt_sendShortcutOverrideEvent(receiver, ulong(m_clock), key, Qt::NoModifier, text))
            return;
        send(receiver, QEvent::KeyPress, key, text, repeat);
        // The press may have closed the window that had the focus.
        if (QWidget *after = keyReceiver())
            send(after, QEvent::KeyRelease, key, text, repeat);
        QCoreApplication::processEvents();
    }

private:
    static Qt::Key keyOf(QChar c)
    {
        const char16_t u = c.toUpper().unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || u == ' ')
            return Qt::Key(u);
        return Qt::Key_unknown;
    }

    // Where the keyboard's keys go now, as QTest finds it.
    static QWidget *keyReceiver()
    {
        if (QWidget *grabber = QWidget::keyboardGrabber())
            return grabber;
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        if (QWidget *focused = QApplication::focusWidget())
            return focused;
        return QApplication::activeWindow();
    }

    void send(QWidget *receiver, QEvent::Type type, Qt::Key key, const QString &text, bool repeat)
    {
        QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
        event.setTimestamp(m_clock);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(receiver, &event);
    }

    quint64 m_clock = 100000;
};

} // namespace KeyTyping
