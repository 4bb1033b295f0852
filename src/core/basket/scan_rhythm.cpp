#include "core/basket/scan_rhythm.h"

#include <algorithm>

namespace {

quint64 gapBefore(const QList<quint64> &keys, qsizetype at)
{
    return keys.at(at) - keys.at(at - 1);
}

// The first key of the longest run that ends at the last of `keys` and keeps
// `pace`. A stall counts as one of its late keys and needs a head before it.
qsizetype runStart(const QList<quint64> &keys, const ScanRhythm::Pace &pace)
{
    qsizetype start = keys.size() - 1;
    int late = 0;
    qsizetype stallAt = -1;
    while (start > 0 && ScanRhythm::continues(keys.at(start - 1), keys.at(start))) {
        const quint64 gap = gapBefore(keys, start);
        if (gap > pace.gapMs) {
            if (late == pace.lateKeys || (gap > ScanRhythm::lateGapMs && stallAt >= 0))
                break;
            ++late;
            if (gap > ScanRhythm::lateGapMs)
                stallAt = start;
        }
        --start;
    }
    return stallAt >= 0 && stallAt - start < ScanRhythm::stallHeadCharacters ? stallAt : start;
}

// The first key of the run at scanner's pace that ends at key `last`.
qsizetype headStart(const QList<quint64> &keys, qsizetype last)
{
    qsizetype start = last;
    while (start > 0 && ScanRhythm::continues(keys.at(start - 1), keys.at(start))
           && gapBefore(keys, start) <= ScanRhythm::scannerGapMs)
        --start;
    return start;
}

} // namespace

bool ScanRhythm::continues(quint64 before, quint64 at)
{
    return before != 0 && at >= before && at - before <= stallGapMs;
}

qsizetype ScanRhythm::burstStart(const QList<quint64> &keys, quint64 returnAt)
{
    if (keys.isEmpty() || !continues(keys.last(), returnAt) || returnAt - keys.last() > returnGapMs)
        return -1;
    qsizetype start = -1;
    for (const Pace &pace : paces) {
        const qsizetype run = runStart(keys, pace);
        if (keys.size() - run >= pace.leastCharacters && (start < 0 || run < start))
            start = run;
    }
    // A code broken by a stall: its head came before, at scanner's pace.
    if (start >= stallHeadCharacters && continues(keys.at(start - 1), keys.at(start))) {
        const qsizetype head = headStart(keys, start - 1);
        if (start - head >= stallHeadCharacters)
            start = head;
    }
    return start;
}

qsizetype ScanRhythm::firstStillNeeded(const QList<quint64> &keys)
{
    // A burst holds no more slow gaps than the most late keys of a pace (a
    // stall among them) and one stall before its head.
    int mostLate = 0;
    for (const Pace &pace : paces)
        mostLate = std::max(mostLate, pace.lateKeys);
    int slow = 0;
    int stalls = 0;
    qsizetype start = keys.size() - 1;
    while (start > 0 && continues(keys.at(start - 1), keys.at(start))) {
        const quint64 gap = gapBefore(keys, start);
        slow += gap > scannerGapMs ? 1 : 0;
        stalls += gap > lateGapMs ? 1 : 0;
        if (slow > mostLate + 1 || stalls > 2)
            break;
        --start;
    }
    return std::max<qsizetype>(start, 0);
}
