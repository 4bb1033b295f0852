#include "core/basket/scan_rhythm.h"

#include <algorithm>
#include <optional>

namespace {

quint64 rhythmGapBefore(const QList<quint64> &keys, qsizetype at)
{
    return keys.at(at) - keys.at(at - 1);
}

// A run of keys read back from the last: where it starts, and the keys it
// took as late (a stall among them), latest first.
struct RhythmRun {
    qsizetype start = -1;
    QList<qsizetype> lateAt;
};

// A burst: its first key, and the keys where a shorter reading of it might
// begin, oldest first.
struct RhythmBurst {
    qsizetype start = -1;
    QList<qsizetype> splits;
};

// The longest run that ends at the last of `keys` and keeps `pace`. A stall
// counts as one of its late keys; what comes before it is the code's head
// only at the pace's own gap, and two keys at least.
RhythmRun rhythmRunOf(const QList<quint64> &keys, const ScanRhythm::Pace &pace)
{
    RhythmRun run;
    qsizetype start = keys.size() - 1;
    qsizetype stallAt = -1;
    while (start > 0 && ScanRhythm::continues(keys.at(start - 1), keys.at(start))) {
        const quint64 gap = rhythmGapBefore(keys, start);
        if (gap > pace.gapMs) {
            if (stallAt >= 0 || run.lateAt.size() == pace.lateKeys)
                break;
            run.lateAt.append(start);
            if (gap > ScanRhythm::lateGapMs)
                stallAt = start;
        }
        --start;
    }
    if (stallAt >= 0 && stallAt - start < ScanRhythm::stallHeadCharacters) {
        start = stallAt;
        run.lateAt.removeLast();
    }
    run.start = start;
    return run;
}

// The first key of the run at scanner's pace that ends at key `last`.
qsizetype rhythmHeadStart(const QList<quint64> &keys, qsizetype last)
{
    qsizetype start = last;
    while (start > 0 && ScanRhythm::continues(keys.at(start - 1), keys.at(start))
           && rhythmGapBefore(keys, start) <= ScanRhythm::scannerGapMs)
        --start;
    return start;
}

// The median gap between the keys after key `at`: the pace of what follows.
quint64 rhythmPaceAfter(const QList<quint64> &keys, qsizetype at)
{
    QList<quint64> after;
    for (qsizetype i = at + 1; i < keys.size(); ++i)
        after.append(rhythmGapBefore(keys, i));
    const auto middle = after.begin() + after.size() / 2;
    std::nth_element(after.begin(), middle, after.end());
    return *middle;
}

// Whether key `at` came late for the keys after it: later than a scanner's
// pace, or than the pace of what follows by more than a scanner's jitter.
bool rhythmLateForWhatFollows(const QList<quint64> &keys, qsizetype at)
{
    const quint64 gap = rhythmGapBefore(keys, at);
    if (gap > ScanRhythm::scannerGapMs || at + 1 >= keys.size())
        return gap > ScanRhythm::scannerGapMs;
    return gap > rhythmPaceAfter(keys, at) + ScanRhythm::jitterMs;
}

// Whether the gap before key `at` kept a scanner's pace `pace`: quicker than
// any person, or within a scanner's jitter of it.
bool rhythmKeptPace(const QList<quint64> &keys, qsizetype at, quint64 pace)
{
    const quint64 gap = rhythmGapBefore(keys, at);
    const quint64 off = gap > pace ? gap - pace : pace - gap;
    return gap <= ScanRhythm::quickGapMs || off <= ScanRhythm::jitterMs;
}

// Whether keys `from` to the last may be the repeats of a key held down:
// never sooner after the one before than a keyboard repeats, nor later than
// their rate (the median) allows, straying and then late. After a late one
// (past the rate by more than repeatStrayMs), as after the delay before
// `from`, a single repeat may come sooner, as the timer makes up for it.
bool rhythmRepeatsOfAKey(const QList<quint64> &times, qsizetype from)
{
    QList<quint64> gaps;
    for (qsizetype at = from + 1; at < times.size(); ++at)
        gaps.append(rhythmGapBefore(times, at));
    QList<quint64> sorted = gaps;
    const auto middle = sorted.begin() + sorted.size() / 2;
    std::nth_element(sorted.begin(), middle, sorted.end());
    const quint64 rate = *middle;
    bool afterLate = true;
    for (const quint64 gap : std::as_const(gaps)) {
        if (gap < ScanRhythm::keyboardRepeatMs) {
            if (!afterLate)
                return false;
            afterLate = false;
            continue;
        }
        if (gap > rate + ScanRhythm::repeatStrayMs + ScanRhythm::repeatLateMs)
            return false;
        afterLate = gap > rate + ScanRhythm::repeatStrayMs;
    }
    return true;
}

// The longest burst ending at the last of `keys`, with the keys where a
// shorter reading of it might begin: where another pace's run begins, and
// every key a pace took as late.
std::optional<RhythmBurst> longestBurst(const QList<quint64> &keys, quint64 returnAt)
{
    if (keys.isEmpty() || !ScanRhythm::continues(keys.last(), returnAt)
        || returnAt - keys.last() > ScanRhythm::returnGapMs)
        return std::nullopt;
    std::optional<RhythmBurst> best;
    QList<qsizetype> splits;
    for (const ScanRhythm::Pace &pace : ScanRhythm::paces) {
        const RhythmRun run = rhythmRunOf(keys, pace);
        if (keys.size() - run.start < pace.leastCharacters)
            continue;
        splits << run.start << run.lateAt;
        if (!best || run.start < best->start)
            best = RhythmBurst{run.start, {}};
    }
    if (!best)
        return std::nullopt;
    // A code broken by a stall: its head came before, at scanner's pace.
    const qsizetype start = best->start;
    if (start >= ScanRhythm::stallHeadCharacters && ScanRhythm::continues(keys.at(start - 1), keys.at(start))) {
        const qsizetype head = rhythmHeadStart(keys, start - 1);
        if (start - head >= ScanRhythm::stallHeadCharacters)
            best->start = head;
    }
    std::sort(splits.begin(), splits.end());
    splits.erase(std::unique(splits.begin(), splits.end()), splits.end());
    splits.removeIf([&](qsizetype at) { return at <= best->start; });
    best->splits = splits;
    return best;
}

bool rhythmOneCharacter(const QString &code)
{
    return !code.isEmpty() && code.count(code.front()) == code.size();
}

} // namespace

bool ScanRhythm::isCodeDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

bool ScanRhythm::continues(quint64 before, quint64 at)
{
    return before != 0 && at >= before && at - before <= stallGapMs;
}

QList<ScanRhythm::Reading> ScanRhythm::readings(const QList<Key> &keys, quint64 returnAt)
{
    // A burst of digits takes in no other key.
    qsizetype from = 0;
    if (!keys.isEmpty() && keys.last().isCodeDigit()) {
        from = keys.size();
        while (from > 0 && keys.at(from - 1).isCodeDigit())
            --from;
    }
    const QList<Key> run = keys.mid(from);
    QList<quint64> times;
    times.reserve(run.size());
    for (const Key &key : run)
        times.append(key.at);

    const std::optional<RhythmBurst> longest = longestBurst(times, returnAt);
    if (!longest)
        return {};
    QList<Reading> found{{from + longest->start, true, true}};
    const auto isBurstFrom = [&](qsizetype at) {
        const std::optional<RhythmBurst> tail = longestBurst(times.mid(at), returnAt);
        return tail && tail->start == 0;
    };
    for (qsizetype at = longest->start + 1; at < times.size(); ++at) {
        // Keys before a late key or a stall may be a person's, when what
        // follows is a burst by itself.
        const bool late = longest->splits.contains(at) && rhythmLateForWhatFollows(times, at);
        // Time cannot part a person's last keys typed within the code's pace
        // of its first: only a product's code can.
        if (!(late || times.size() - at >= leastUnpartedCharacters) || !isBurstFrom(at))
            continue;
        // A person strikes two keys together now and then; a scanner's head
        // keeps the code's pace twice or more.
        const quint64 pace = rhythmPaceAfter(times, at);
        int keptPace = 0;
        for (qsizetype k = longest->start + 1; k < at; ++k)
            keptPace += rhythmKeptPace(times, k, pace) ? 1 : 0;
        found.append({from + at, keptPace < 2, late});
    }
    return found;
}

qsizetype ScanRhythm::burstStart(const QList<quint64> &keys, quint64 returnAt)
{
    QList<Key> digits;
    digits.reserve(keys.size());
    for (const quint64 at : keys)
        digits.append({at, QString()});
    const QList<Reading> found = readings(digits, returnAt);
    return found.isEmpty() ? -1 : found.first().start;
}

bool ScanRhythm::isCheckedCode(const QString &code)
{
    return hasValidCheckDigit(code) && !rhythmOneCharacter(code);
}

bool ScanRhythm::isKnownCode(const QString &code, const std::function<bool(const QString &)> &namesProduct)
{
    return (namesProduct && namesProduct(code)) || isCheckedCode(code);
}

bool ScanRhythm::mayBeKeyHeld(const QList<Key> &keys)
{
    if (keys.isEmpty() || keys.last().character().isNull())
        return false;
    const QChar held = keys.last().character();
    QList<quint64> times;
    times.reserve(keys.size());
    for (const Key &key : keys)
        times.append(key.at);
    qsizetype first = keys.size() - 1;
    while (first > 0 && keys.at(first - 1).character() == held && continues(times.at(first - 1), times.at(first)))
        --first;
    // The first repeat: a keyboard's delay after the press; or the run's
    // first key, when its press came before the keys kept.
    const bool pressUnseen = first == 0 || !continues(times.at(first - 1), times.at(first));
    for (qsizetype repeat = pressUnseen ? first : first + 1; repeat <= keys.size() - (heldKeyCharacters - 1);
         ++repeat) {
        const bool delayed = repeat == first || rhythmGapBefore(times, repeat) >= keyboardDelayMs;
        if (delayed && rhythmRepeatsOfAKey(times, repeat))
            return true;
    }
    return false;
}

QString ScanRhythm::scannedCode(const QList<Key> &keys, quint64 returnAt,
                                const std::function<bool(const QString &)> &namesProduct)
{
    const QList<Reading> found = readings(keys, returnAt);
    if (found.isEmpty())
        return {};
    QStringList codes;
    codes.reserve(found.size());
    for (const Reading &reading : found) {
        QString code;
        for (qsizetype i = reading.start; i < keys.size(); ++i)
            code += keys.at(i).text;
        codes.append(code);
    }
    const QString &code = codes.at(chosenReading(found, codes, namesProduct));
    // A slow scanner's run of one digit with a key late, and a key held
    // down, can come at the same times: what the keys say decides. One
    // character over and over says nothing.
    if (mayBeKeyHeld(keys) && (rhythmOneCharacter(code) || !isKnownCode(code, namesProduct)))
        return {};
    return code;
}

bool ScanRhythm::hasValidCheckDigit(const QString &code)
{
    const qsizetype length = code.size();
    if ((length != 13 && length != 12 && length != 8) || !isCodeDigits(code))
        return false;
    // Weights 1 and 3 in turn from the check digit leftwards.
    int sum = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const int digit = code.at(length - 1 - i).digitValue();
        sum += i % 2 == 0 ? digit : 3 * digit;
    }
    return sum % 10 == 0;
}

qsizetype ScanRhythm::chosenReading(const QList<Reading> &found, const QStringList &codes,
                                    const std::function<bool(const QString &)> &namesProduct)
{
    Q_ASSERT(found.size() == codes.size());
    if (codes.isEmpty())
        return -1;
    if (namesProduct) {
        for (qsizetype i = 0; i < codes.size(); ++i) {
            if (namesProduct(codes.at(i)))
                return i;
        }
    }
    // A person's digits before a valid code make a valid longer one one time
    // in ten (a 0 before a UPC-A always): whether the keys the shorter leaves
    // out may be typing decides. Keys that kept a scanner's pace are the
    // code's own head, whatever check digit a shorter reading has.
    qsizetype valid = -1;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (found.at(i).partedByTime && found.at(i).mayFollowTyping && isCheckedCode(codes.at(i)))
            valid = i;
    }
    if (valid >= 0)
        return valid;
    qsizetype shortest = 0;
    for (qsizetype i = 1; i < found.size(); ++i) {
        if (found.at(i).partedByTime && found.at(i).mayFollowTyping)
            shortest = i;
    }
    return shortest;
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
        const quint64 gap = rhythmGapBefore(keys, start);
        slow += gap > scannerGapMs ? 1 : 0;
        stalls += gap > lateGapMs ? 1 : 0;
        if (slow > mostLate + 1 || stalls > 2)
            break;
        --start;
    }
    return std::max<qsizetype>(start, 0);
}
