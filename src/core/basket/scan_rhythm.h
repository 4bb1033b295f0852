#pragma once

#include <QList>
#include <QtGlobal>

#include <array>

// Tells a keyboard-wedge scanner's burst from a person's typing by the times
// of its keys alone. A scanner types its code and Return a few milliseconds
// apart (a slow one up to scannerGapMs), now and then a key late when the
// scanner or a busy bus stalls. A fast typist also strikes keys 20-40 ms
// apart now and then, so the shorter a run, the quicker and more even it
// must be to count: a short run at a person's best pace is read as typing.
// The burst is told at its Return, never by its worst gap.
namespace ScanRhythm {

// The farthest apart a scanner's keys come; a scanner set slower is typing.
constexpr quint64 scannerGapMs = 35;
// No person strikes keys this close, even now and then.
constexpr quint64 quickGapMs = 15;
// How late a key of a code may come.
constexpr quint64 lateGapMs = 150;
// One stall of a code may last this long, after at least stallHeadCharacters.
constexpr quint64 stallGapMs = 500;
constexpr int stallHeadCharacters = 2;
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

// Whether a key at `at` may still belong to the burst of a key at `before`:
// none further apart ever does.
bool continues(quint64 before, quint64 at);

// The index of the first key of the burst that a Return at `returnAt` ends,
// or -1 when the keys are a person's typing. `keys` are the times of the
// characters typed before the Return, oldest first. The burst is the longest
// run of them ending at the Return that keeps one of the paces; a head of at
// least stallHeadCharacters at scanner's pace before it, with no more than a
// stall between them, is the same code's.
qsizetype burstStart(const QList<quint64> &keys, quint64 returnAt);

// The first of `keys` that a burst ended by a later Return could still begin
// at: those before it are a person's, whatever comes next.
qsizetype firstStillNeeded(const QList<quint64> &keys);

} // namespace ScanRhythm
