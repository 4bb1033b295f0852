#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>

// Tells a keyboard-wedge scanner's burst from a person's typing by the times
// of its keys alone. A scanner types its code and Return a few milliseconds
// apart (a slow one up to scannerGapMs), now and then a key late when the
// scanner or a busy bus stalls. A fast typist also strikes keys 20-40 ms
// apart now and then, so the shorter a run, the quicker and more even it
// must be to count: a short run at a person's best pace is read as typing.
// The burst is told at its Return, never by its worst gap.
//
// A late key or a stall cannot tell a code's own head from a person's keys
// typed just before the scan, so a burst may have several readings; what
// the keys say (a product's code, a check digit) chooses among them. Nor
// can time always tell a slow scanner's run of one digit from a key held
// down: there what the keys say decides whether they are a scan at all.
namespace ScanRhythm {

// The farthest apart a scanner's keys come; a scanner set slower is typing.
constexpr quint64 scannerGapMs = 35;
// No person strikes keys this close, even now and then.
constexpr quint64 quickGapMs = 15;
// How late a key of a code may come.
constexpr quint64 lateGapMs = 150;
// One stall of a code may last this long, after at least stallHeadCharacters
// that came at the code's pace.
constexpr quint64 stallGapMs = 500;
constexpr int stallHeadCharacters = 2;
// How far a scanner's keys stray from its pace.
constexpr quint64 jitterMs = 8;
// How long after the code's last key its Return may come.
constexpr quint64 returnGapMs = 250;

// The evidence a run needs: at least leastCharacters, each key at most gapMs
// after the one before, but for up to lateKeys keys as late as lateGapMs
// (one of them may be the stall).
struct Pace {
    int leastCharacters;
    quint64 gapMs;
    int lateKeys;
};
constexpr std::array<Pace, 4> paces{{
    {12, scannerGapMs, 2},
    {8, scannerGapMs, 0},
    {8, quickGapMs, 1},
    {4, quickGapMs, 0},
}};

// A reading that time does not part from the keys before it is this long at
// least: a shop's own short codes are dense, so an unknown one would often
// hold a product's shorter code.
constexpr int leastUnpartedCharacters = 8;
// A key held down types its character once (its press), then again after
// the keyboard's delay and at its repeat rate: this many of them at least,
// the press among them. No keyboard waits less than keyboardDelayMs before
// its first repeat or repeats more often than every keyboardRepeatMs. The
// window system's repeat timer strays from the rate, up to repeatStrayMs,
// and on a busy machine a repeat comes up to repeatLateMs late now and then,
// the next one sooner to make up for it.
constexpr int heldKeyCharacters = 5;
constexpr quint64 keyboardDelayMs = 100;
constexpr quint64 keyboardRepeatMs = 10;
constexpr quint64 repeatStrayMs = 10;
constexpr quint64 repeatLateMs = 50;

// A key of a run: when it came, and what it typed. Codes here are digits, so
// any other key ends a run of digits before it.
struct Key {
    quint64 at = 0;
    QString text;

    // The one character the key typed; null when it typed several.
    QChar character() const { return text.size() == 1 ? text.front() : QChar(); }
    bool isCodeDigit() const { return character() >= QLatin1Char('0') && character() <= QLatin1Char('9'); }
};

// Whether `text` is all digits a code may hold (0-9), and not empty.
bool isCodeDigits(const QString &text);

// Whether a key at `at` may still belong to the burst of a key at `before`:
// none further apart ever does.
bool continues(quint64 before, quint64 at);

// One reading of a burst: its first key; whether the keys before it (from
// the longest reading's first) could be a person's typing; and whether its
// first key came late, so that time parts it from them. One that time does
// not part is only taken when it names a product and the longer does not.
struct Reading {
    qsizetype start = 0;
    bool mayFollowTyping = true;
    bool partedByTime = true;
};

// The readings of the burst that a Return at `returnAt` ends by the keys'
// times alone, the longest first; empty when the keys are a person's
// typing. `keys` are the characters typed before the Return, oldest first. The
// longest reading is the longest run ending at the Return that keeps one of
// the paces (a head of at least stallHeadCharacters at scanner's pace before
// it, with no more than a stall between them, is the same code's). Where
// another pace's run begins, and at each key a pace took as late (a stall
// among them), a shorter reading begins when that key came late for the keys
// after it (by more than jitterMs) and they are a burst by themselves. So
// does one not parted by time at every other key where the rest is a burst
// by itself of at least leastUnpartedCharacters: a person's last keys may
// come within the code's pace of its first. Keys left out that kept a
// scanner's pace twice (quick, or steady at the pace of what follows) are
// not a person's.
QList<Reading> readings(const QList<Key> &keys, quint64 returnAt);

// The first key of the longest reading of keys at `keys`, told by their
// times alone, or -1.
qsizetype burstStart(const QList<quint64> &keys, quint64 returnAt);

// Which of a burst's readings a place takes, `codes` being their texts: the
// longest that names a product (where the place looks codes up); else, of
// the checked codes parted by time, the shortest that may follow typing (a
// person's digits before a valid code make a valid longer one one time in
// ten); else the shortest parted by time that may follow typing, so that a
// person's keys stay theirs. A reading whose keys left out kept a scanner's
// pace is never taken for its check digit: they are the code's own head.
qsizetype chosenReading(const QList<Reading> &found, const QStringList &codes,
                        const std::function<bool(const QString &)> &namesProduct);

// Whether `code` is an EAN-13, UPC-A or EAN-8 by its length and check digit.
bool hasValidCheckDigit(const QString &code);

// Whether `code` is a valid EAN-13, UPC-A or EAN-8 that an article may have:
// no article's code is one digit over and over.
bool isCheckedCode(const QString &code);

// Whether `code` says itself what it is: a product's, or a checked code.
bool isKnownCode(const QString &code, const std::function<bool(const QString &)> &namesProduct);

// Whether the last of `keys` may be a key held down on a keyboard: the same
// character, a keyboard's delay after its press (which may lie before the
// keys kept), then repeats at a keyboard's rate. Where they may, time cannot
// tell them from a slow scanner's run of one digit with a key late.
bool mayBeKeyHeld(const QList<Key> &keys);

// The code the keys before a Return at `returnAt` scanned, as a place whose
// products `namesProduct` tells (may be empty) takes it; empty when they are
// a person's keys. Time tells a burst and its readings; where the last keys
// may also be a key held down, only keys that say they are a code (a
// product's, or a checked code) are a scan.
QString scannedCode(const QList<Key> &keys, quint64 returnAt, const std::function<bool(const QString &)> &namesProduct);

// The first of `keys` that a burst ended by a later Return could still begin
// at: those before it are a person's, whatever comes next.
qsizetype firstStillNeeded(const QList<quint64> &keys);

} // namespace ScanRhythm
