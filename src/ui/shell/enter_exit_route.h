#pragma once

#include <functional>

class QPropertyAnimation;
class QWidget;

// The page route of every screen pushed over another: the screen slides in
// from the right edge of the screen area to its place, evenly (no easing),
// and a pop runs the same slide backwards. The right edge is the physical one
// in both languages.
class EnterExitRoute {
public:
    static constexpr int durationMs = 300;

    // Slides `screen` from one full width of its parent to the right of where
    // it stands now back to that place. `done` runs once when the slide ends,
    // also when it is cut short with finishNow().
    static QPropertyAnimation *enter(QWidget *screen, std::function<void()> done = {});
    // Slides `screen` from where it stands to one full width to the right.
    static QPropertyAnimation *exit(QWidget *screen, std::function<void()> done = {});

    // Jumps a running slide to its end, so its `done` runs now.
    static void finishNow(QPropertyAnimation *animation);
};
