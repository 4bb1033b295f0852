#pragma once

#include <QString>

class QWidget;

// The print jobs' red toasts, one after the other: a toast on show is never
// replaced by the next print toast, which waits until the first has had its
// full time. A text on show or already waiting is not added again.
class PrintToasts {
public:
    // Red, white 18-point text, Toast::lingeringErrorDurationMs, in the middle
    // of the screen's window, now or after those before it; nothing when the
    // screen is gone or hidden by its turn.
    static void show(QWidget *screen, const QString &text);

    // How many wait for their turn.
    static qsizetype waiting();
    // Forgets those waiting (tests).
    static void clear();
};
