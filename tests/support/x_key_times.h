#pragma once

// When real keys (xdotool, through the X server's test extension) reached a
// window, read from the X server. A program on X reads a key's time from its
// event (QKeyEvent::timestamp() is the X event's time), and the server sets
// that time as the key comes in, however late the program gets round to it.
// So a test that sends a scanner's keys cannot count on the pace it asked
// for, on a busy machine: the sender may be held between two keys, and the
// keys then arrive 0-20 ms apart or worse. It reads the times the program
// reads instead, and asks the scan rule what they call for:
//
//   XDisplay::KeyArrivals arrivals(display, focusedWindow); // before sending
//   ... send the keys (xdotool key --delay 1 6 2 8 ... Return) ...
//   const QList<XDisplay::ArrivedKey> keys = arrivals.waitFor(14, 10000);
//   QCOMPARE(keys.size(), 14);
//   const XDisplay::ScanReading read = XDisplay::scanReading(keys, namesProduct);
//   if (read.code != sent) ... the keys did not come as a scan of it: send them
//                          again, or check what the program does with read
//
// The same holds for a program held still (kill -STOP) while keys arrive:
// their times are those of their arrival, and it reads them once it runs on.
// The window is the one that has the keyboard focus (xdotool getwindowfocus):
// the server gives key events to it, and to every client that asked for them
// there, this one among them. Opened before the keys are sent, it misses none.

#include "core/basket/scan_rhythm.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <functional>
#include <poll.h>
#include <xcb/xcb.h>

namespace XDisplay {

struct ArrivedKey {
    // The X server's time of the press, in ms: the key event's timestamp.
    quint64 at = 0;
    // The character the key types without Shift, "\r" for Return and Enter,
    // empty for any other key.
    QString text;
};

class KeyArrivals {
public:
    // Listens, on a connection of its own, for the key presses that reach
    // `window` on `display` from now on.
    KeyArrivals(const QString &display, xcb_window_t window)
    {
        m_connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, window, XCB_CW_EVENT_MASK, &mask));
        m_open = !error;
        std::free(error);
    }
    KeyArrivals(const KeyArrivals &) = delete;
    KeyArrivals &operator=(const KeyArrivals &) = delete;
    ~KeyArrivals() { xcb_disconnect(m_connection); }

    bool isOpen() const { return m_open && !xcb_connection_has_error(m_connection); }

    // The presses that arrived, oldest first, once `count` have or after
    // `timeoutMs`, whichever comes first.
    QList<ArrivedKey> waitFor(qsizetype count, int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (isOpen() && m_keys.size() < count) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
                    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
                    m_keys.append({press->time, QString()});
                    m_codes.append(press->detail);
                }
                std::free(event);
            }
            const qint64 left = timeoutMs - waited.elapsed();
            if (m_keys.size() >= count || left <= 0)
                break;
            pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&socket, 1, int(qMin<qint64>(left, 100)));
        }
        nameKeys();
        return m_keys;
    }

private:
    // The keyboard map now: xdotool types digits, letters and Return with
    // the keys the map has for them.
    void nameKeys()
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        const xcb_keycode_t first = setup->min_keycode;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, first, uint8_t(setup->max_keycode - first + 1)),
            nullptr);
        if (!map)
            return;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(map);
        const int length = xcb_get_keyboard_mapping_keysyms_length(map);
        for (qsizetype i = 0; i < m_keys.size(); ++i) {
            const int at = (m_codes.at(i) - first) * map->keysyms_per_keycode;
            const xcb_keysym_t symbol = at >= 0 && at < length ? symbols[at] : 0;
            if (symbol >= 0x20 && symbol <= 0x7e) // Latin characters are their own code
                m_keys[i].text = QString(QChar(char16_t(symbol)));
            else if (symbol == 0xff0d || symbol == 0xff8d) // Return, keypad Enter
                m_keys[i].text = QStringLiteral("\r");
        }
        std::free(map);
    }

    xcb_connection_t *m_connection = nullptr;
    bool m_open = false;
    QList<ArrivedKey> m_keys;
    QList<xcb_keycode_t> m_codes;
};

// What the scan rule reads in keys that end with Return, as a place that
// takes scans reads them: the code it takes, empty when the keys are typing,
// and where that code begins among the keys.
struct ScanReading {
    QString code;
    qsizetype start = -1;
};

inline ScanReading scanReading(const QList<ArrivedKey> &keys,
                               const std::function<bool(const QString &)> &namesProduct = {})
{
    if (keys.isEmpty() || keys.last().text != QLatin1String("\r"))
        return {};
    QList<ScanRhythm::Key> typed;
    for (qsizetype i = 0; i + 1 < keys.size(); ++i)
        typed.append({keys.at(i).at, keys.at(i).text});
    const QString code = ScanRhythm::scannedCode(typed, keys.last().at, namesProduct);
    if (code.isEmpty())
        return {};
    qsizetype start = typed.size();
    for (qsizetype length = 0; length < code.size() && start > 0;)
        length += typed.at(--start).text.size();
    return {code, start};
}

// How far apart the keys arrived, in ms: "5 6 48 5", for a message.
inline QString gapsOf(const QList<ArrivedKey> &keys)
{
    QStringList gaps;
    for (qsizetype i = 1; i < keys.size(); ++i)
        gaps << QString::number(qint64(keys.at(i).at) - qint64(keys.at(i - 1).at));
    return gaps.join(QLatin1Char(' '));
}

} // namespace XDisplay
