#pragma once

#include <QString>

class QLabel;
class QWidget;

// A short message in white letters on a coloured, rounded label laid over a
// window, gone after its time. One toast at a time: a new one takes the
// place of one still shown.
//
// The toast lives in the window of the widget it is given. A caller that
// closes its dialog right after showing a toast gives a widget of the
// screen beneath, so the toast outlives the dialog. A click on the toast
// goes no further: it never reaches what lies beneath.
class Toast {
public:
    enum class Place {
        Centre, // the middle of the window
        Bottom, // centred across the window, its lower edge 50 above the window's
    };

    // What the toast says, which gives its colour.
    enum class Kind {
        Success,
        Error,
    };

    static constexpr int bottomGap = 50;

    // How long a toast stays. Every caller names one of these (or a delay of
    // its own screen that the toast must cover).
    static constexpr int successDurationMs = 1000;
    static constexpr int errorDurationMs = 2000;
    // A scan that found nothing: the next scan must not wait behind the toast.
    static constexpr int briefErrorDurationMs = 1000;
    // A print that failed is read from across the counter.
    static constexpr int lingeringErrorDurationMs = 5000;
    // A toast that names a place on disk: long enough to read a path.
    static constexpr int noticeDurationMs = 8000;

    // Shows `text` over the window of `anyWidget`. The label has the object
    // name "toast" and is a child of that window. nullptr without a widget.
    static QLabel *show(QWidget *anyWidget, const QString &text, Kind kind, int durationMs,
                        Place place = Place::Centre);

    // A success toast for 1 s.
    static QLabel *success(QWidget *anyWidget, const QString &text, Place place = Place::Centre);
    // An error toast for 2 s.
    static QLabel *error(QWidget *anyWidget, const QString &text, Place place = Place::Centre);

    // Keeps `toast` (one show() gave) on show for `durationMs` from now, when
    // that is longer than the time it has left.
    static void prolong(QLabel *toast, int durationMs);

    // The toast on show, or nullptr.
    static QLabel *current();
    // Takes the toast on show away at once.
    static void dismiss();
};
