#pragma once

#include <QString>

// A text of the system in both of its languages; the screen shows one of
// them. Core code has no text table of its own, so its messages travel this way.
struct LocalText {
    QString english;
    QString arabic;

    bool isEmpty() const { return english.isEmpty() && arabic.isEmpty(); }
    bool operator==(const LocalText &) const = default;
};
