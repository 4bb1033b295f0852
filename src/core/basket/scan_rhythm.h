#pragma once

#include <QList>
#include <QtGlobal>

// Tells a keyboard-wedge scanner's burst from a person's typing by the times
// of its keys alone. A scanner types its code and Return a few milliseconds
// apart (a slow one 25-40 ms), now and then one key late when the scanner or
// a busy bus stalls; a person, even a fast typist, leaves most keys 45 ms or
// more apart and strikes two together only now and then. So a burst is told
// by its rhythm at its Return, never by its worst gap.
namespace ScanRhythm {

// The farthest apart a scanner's keys come.
constexpr quint64 scannerGapMs = 40;
// How late one key of a burst, or its Return, may come.
constexpr quint64 lateGapMs = 120;
// How many keys of a burst (its Return counted) may come late.
constexpr int lateKeysAllowed = 1;
// A burst is at least this many characters.
constexpr int leastCharacters = 4;

// Whether a key at `at` may still belong to the burst of a key at `before`:
// none further apart ever does.
bool continues(quint64 before, quint64 at);

// The index of the first key of the burst that a Return at `returnAt` ends,
// or -1 when the keys are a person's typing. `keys` are the times of the
// characters typed before the Return, oldest first. The burst is the longest
// run of them that ends at the Return, each key continuing the one before,
// with no more than lateKeysAllowed late keys.
qsizetype burstStart(const QList<quint64> &keys, quint64 returnAt);

// The first of `keys` that a burst ended by a later Return could still begin
// at: those before it are a person's, whatever comes next.
qsizetype firstStillNeeded(const QList<quint64> &keys);

} // namespace ScanRhythm
