#include "core/basket/scan_rhythm.h"

namespace {

bool isLateScanGap(quint64 before, quint64 at)
{
    return at - before > ScanRhythm::scannerGapMs;
}

// The earliest key a burst may begin at, walking back from the last of
// `keys` with `late` late keys already counted after it.
qsizetype earliestBurstStart(const QList<quint64> &keys, int late)
{
    qsizetype start = keys.size() - 1;
    while (start > 0) {
        const quint64 before = keys.at(start - 1);
        if (!ScanRhythm::continues(before, keys.at(start)))
            break;
        if (isLateScanGap(before, keys.at(start)) && ++late > ScanRhythm::lateKeysAllowed)
            break;
        --start;
    }
    return start;
}

} // namespace

bool ScanRhythm::continues(quint64 before, quint64 at)
{
    return before != 0 && at >= before && at - before <= lateGapMs;
}

qsizetype ScanRhythm::burstStart(const QList<quint64> &keys, quint64 returnAt)
{
    if (keys.isEmpty() || !continues(keys.last(), returnAt))
        return -1;
    const int late = isLateScanGap(keys.last(), returnAt) ? 1 : 0;
    if (late > lateKeysAllowed)
        return -1;
    const qsizetype start = earliestBurstStart(keys, late);
    return keys.size() - start >= leastCharacters ? start : -1;
}

qsizetype ScanRhythm::firstStillNeeded(const QList<quint64> &keys)
{
    return keys.isEmpty() ? 0 : earliestBurstStart(keys, 0);
}
