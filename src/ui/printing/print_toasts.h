#pragma once

#include <QString>

class QWidget;

// The print jobs' red toasts, one after the other: a toast on show is never
// replaced by the next print toast, which waits until the first has had its
// full time. A text already waiting is not added again; one on show stays
// for its full time from the moment it is told again.
//
// A toast is the cashier's, not its screen's: it shows over the window its
// screen is in, whichever screen is up there by its turn, and a screen left
// or closed meanwhile never keeps it from showing.
class PrintToasts {
public:
    // Red, white 18-point text, Toast::lingeringErrorDurationMs, in the middle
    // of the screen's window, now or after those before it; over the window
    // it was in when the screen has gone by its turn. Nothing only when that
    // window is gone or hidden (the program is closing).
    static void show(QWidget *screen, const QString &text);

    // How many wait for their turn.
    static qsizetype waiting();
    // Forgets those waiting (tests).
    static void clear();
};
