// A scanner's burst is told from a person's typing by the rhythm of its keys
// at its Return: the times alone. The rows hold the edges of the rule; the
// models draw many entries from typists, number pads and scanners, each the
// way those hands and devices leave their keys, and count what the rule makes
// of them.

#include "core/basket/scan_rhythm.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <array>
#include <functional>

namespace {

// The key times a run of `gaps` gives, the first key at a time of its own.
QList<quint64> timesOf(const QList<int> &gaps, quint64 first = 100000)
{
    QList<quint64> times{first};
    for (const int gap : gaps)
        times.append(times.last() + quint64(gap));
    return times;
}

// The gaps as a message shows them: "30,31,140".
QString gapsText(const QList<int> &gaps)
{
    QStringList shown;
    for (const int gap : gaps)
        shown << QString::number(gap);
    return shown.join(QLatin1Char(','));
}

// `count` gaps of `ms`.
QList<int> even(int count, int ms)
{
    return QList<int>(count, ms);
}

QList<int> with(QList<int> gaps, qsizetype at, int ms)
{
    gaps[at] = ms;
    return gaps;
}

// One entry: the gaps between its characters and the Return's after the last.
struct Entry {
    QList<int> gaps;
    int returnGap = 0;
};

using Model = std::function<Entry(QRandomGenerator &)>;

int between(QRandomGenerator &random, int least, int most)
{
    return random.bounded(least, most + 1);
}

// A person: each gap quick (20-40 ms) with probability `quick`, else 40-250
// ms; the Return 20-50 ms after the last key.
Model typist(double quick)
{
    return [quick](QRandomGenerator &random) {
        Entry entry;
        const int characters = between(random, 2, 24);
        for (int i = 1; i < characters; ++i)
            entry.gaps << (random.generateDouble() < quick ? between(random, 20, 40) : between(random, 40, 250));
        entry.returnGap = between(random, 20, 50);
        return entry;
    };
}

Model numberPad()
{
    return [](QRandomGenerator &random) {
        Entry entry;
        const int characters = between(random, 2, 24);
        for (int i = 1; i < characters; ++i)
            entry.gaps << between(random, 30, 90);
        entry.returnGap = between(random, 30, 90);
        return entry;
    };
}

// A scanner set to a pace of `fastest`-`slowest` ms a key, each key +-5 ms
// about it, `late` keys 45-150 ms late, the Return up to 250 ms after.
Model scanner(QList<int> lengths, int fastest, int slowest, int late)
{
    return [=](QRandomGenerator &random) {
        Entry entry;
        const int characters = lengths.at(random.bounded(int(lengths.size())));
        const int pace = between(random, fastest, slowest);
        for (int i = 1; i < characters; ++i)
            entry.gaps << std::max(0, pace + between(random, -5, 5));
        QList<int> places;
        while (places.size() < late) {
            const int at = random.bounded(int(entry.gaps.size()));
            if (!places.contains(at))
                places << at;
        }
        for (const int at : std::as_const(places))
            entry.gaps[at] = between(random, 45, 150);
        entry.returnGap = between(random, 0, 250);
        return entry;
    };
}

// A 13-digit code at `fastest`-`slowest` ms a key that stalls 150-500 ms
// once, with at least two digits before the stall.
Model stalledScanner(int fastest = 2, int slowest = 30)
{
    return [=](QRandomGenerator &random) {
        Entry entry = scanner({13}, fastest, slowest, 0)(random);
        entry.gaps[between(random, 1, int(entry.gaps.size()) - 1)] = between(random, 150, 500);
        return entry;
    };
}

using Names = std::function<bool(const QString &)>;

// The least and the most of a figure a model draws.
struct Span {
    int least = 0;
    int most = 0;
};

// A scanner at its fastest, 0-2 ms a key, whose code holds a run of one
// digit: the run's keys come together when the window's thread was busy.
Model bunchedScanner(QList<int> lengths)
{
    return [=](QRandomGenerator &random) {
        Entry entry;
        const int characters = lengths.at(random.bounded(int(lengths.size())));
        for (int i = 1; i < characters; ++i)
            entry.gaps << between(random, 0, 2);
        entry.returnGap = between(random, 0, 20);
        return entry;
    };
}

// The keys of `text` typed with `gaps` between its characters.
QList<ScanRhythm::Key> keysOf(const QString &text, const QList<int> &gaps)
{
    const QList<quint64> times = timesOf(gaps);
    QList<ScanRhythm::Key> keys;
    for (qsizetype i = 0; i < text.size(); ++i)
        keys.append({times.at(i), text.at(i)});
    return keys;
}

// What a place takes of `text` typed with `gaps` and ended by a Return
// `returnGap` later, `names` telling its products: the first character of
// the code, or -1 when the keys are typing.
qsizetype takenFrom(const QString &text, const QList<int> &gaps, int returnGap, const Names &names)
{
    const QList<ScanRhythm::Key> keys = keysOf(text, gaps);
    const QString code = ScanRhythm::scannedCode(keys, keys.last().at + quint64(returnGap), names);
    return code.isEmpty() ? -1 : text.size() - code.size();
}

QString digitsOf(QRandomGenerator &random, int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + random.bounded(10));
    return digits;
}

// `count` digits whose last is a valid EAN or UPC check digit.
QString checkedCode(QRandomGenerator &random, int count)
{
    const QString body = digitsOf(random, count - 1);
    for (int digit = 0; digit < 10; ++digit) {
        if (ScanRhythm::hasValidCheckDigit(body + QChar(u'0' + digit)))
            return body + QChar(u'0' + digit);
    }
    return {};
}

// What the code a model draws is to the place that takes it.
enum class CodeKind {
    Product,    // the place's product, its digits drawn at random
    CheckDigit, // no product's, a valid EAN-13, UPC-A or EAN-8
    Unknown,    // no product's, any digits
};

QString codeOf(QRandomGenerator &random, CodeKind kind, int length)
{
    if (kind == CodeKind::CheckDigit && (length == 8 || length == 12 || length == 13))
        return checkedCode(random, length);
    return digitsOf(random, length);
}

// A code of `length` with a run of 2-7 of one digit inside ("00", "999").
QString repeatedCodeOf(QRandomGenerator &random, CodeKind kind, int length)
{
    for (;;) {
        QString code = codeOf(random, kind, length);
        const int run = between(random, 2, std::min(7, length - 2));
        const int at = between(random, 1, length - run - 1);
        code.replace(at, run, QString(run, code.at(at)));
        // No article's code is one digit over and over.
        const bool oneDigit = code.count(code.at(0)) == code.size();
        if (!oneDigit && (kind != CodeKind::CheckDigit || ScanRhythm::hasValidCheckDigit(code)))
            return code;
    }
}

Names namesFor(CodeKind kind, const QString &code)
{
    if (kind != CodeKind::Product)
        return {};
    return [code](const QString &asked) { return asked == code; };
}

// What a person typed before a scan: a name, or digits (an invoice number, a
// quantity).
struct Typed {
    QString text;
    QList<int> gaps;
};

using Hands = std::function<Typed(QRandomGenerator &)>;

// A person at `quick` (as typist()) typing a name of letters and spaces, or digits.
Hands personTyping(double quick, bool letters)
{
    return [=](QRandomGenerator &random) {
        Typed typed;
        const int characters = letters ? between(random, 1, 20) : between(random, 1, 8);
        for (int i = 0; i < characters; ++i) {
            if (!letters)
                typed.text += QChar(u'0' + random.bounded(10));
            else
                typed.text += i > 0 && random.bounded(6) == 0 ? QChar(u' ') : QChar(u'a' + random.bounded(26));
        }
        for (int i = 1; i < characters; ++i)
            typed.gaps << (random.generateDouble() < quick ? between(random, 20, 40) : between(random, 40, 250));
        return typed;
    };
}

Hands numberPadTyping()
{
    return [](QRandomGenerator &random) {
        Typed typed;
        const int characters = between(random, 1, 8);
        typed.text = digitsOf(random, characters);
        for (int i = 1; i < characters; ++i)
            typed.gaps << between(random, 30, 90);
        return typed;
    };
}

// Whether keys typing `text` say they are a code: a checked code at their end.
bool endsInACheckedCode(const QString &text)
{
    const std::array lengths{8, 12, 13};
    return std::any_of(lengths.cbegin(), lengths.cend(), [&text](int length) {
        return text.size() >= length && ScanRhythm::isCheckedCode(text.right(length));
    });
}

// A keyboard's repeats, `count` of them after its delay, at `rate` ms: each
// within 3 ms of it and one in eight up to 10 ms off, as a busy window
// system's timer strays, but never sooner than a keyboard repeats; with
// `late`, one of them 20-50 ms late, the next as much sooner half the time,
// as the timer makes up for it.
QList<int> repeatsOf(QRandomGenerator &random, int count, int rate, bool late)
{
    QList<int> gaps;
    for (int i = 1; i < count; ++i) {
        const int stray = random.bounded(8) == 0 ? between(random, -10, 10) : between(random, -3, 3);
        gaps << std::max(int(ScanRhythm::keyboardRepeatMs), rate + stray);
    }
    if (late && !gaps.isEmpty()) {
        const int at = random.bounded(int(gaps.size()));
        const int lateness = between(random, 20, 50);
        gaps[at] += lateness;
        if (at + 1 < gaps.size() && random.bounded(2) == 0)
            gaps[at + 1] = std::max(0, gaps.at(at + 1) - lateness);
    }
    return gaps;
}

// A key held down: its press, the keyboard's delay (150-700 ms), then its
// repeats at the keyboard's rate (10-50 ms) until the Return; half the time
// a person's digits before it. Keys that say they are a code are drawn
// again: there what the keys say decides.
std::pair<Typed, int> heldKey(QRandomGenerator &random)
{
    for (;;) {
        Typed typed;
        if (random.bounded(2) == 0) {
            const int digits = between(random, 1, 6);
            typed.text = digitsOf(random, digits);
            for (int i = 0; i < digits; ++i)
                typed.gaps << (random.bounded(3) == 0 ? between(random, 20, 40) : between(random, 40, 250));
        }
        const int repeats = between(random, 2, 40);
        typed.text += QString(repeats + 1, QChar(u'0' + random.bounded(10)));
        typed.gaps << between(random, 150, 700);
        const int rate = between(random, 10, 50);
        for (int i = 1; i < repeats; ++i)
            typed.gaps << std::max(int(ScanRhythm::keyboardRepeatMs), rate + between(random, -1, 1));
        if (!endsInACheckedCode(typed.text))
            return {typed, between(random, 20, 250)};
    }
}

// A key held down after a person's digits: 0-6 digits 60-300 ms apart, the
// last `rolled` of them (0-2) 0-35 ms apart into the press; the keyboard's
// delay (100-700 ms); 2-40 repeats at its rate (10-50 ms), straying, one of
// them late with `lateRepeat` (repeatsOf); the Return 20-250 ms after. Keys
// that say they are a code are drawn again.
std::pair<Typed, int> heldKeyAfterDigits(QRandomGenerator &random, int rolled, bool lateRepeat)
{
    for (;;) {
        Typed typed;
        const int digits = between(random, rolled, 6);
        typed.text = digitsOf(random, digits);
        for (int i = 0; i < digits; ++i)
            typed.gaps << (i >= digits - rolled ? between(random, 0, 35) : between(random, 60, 300));
        const int repeats = between(random, 2, 40);
        const QChar held(u'0' + random.bounded(10));
        typed.text += QString(repeats + 1, held);
        typed.gaps << between(random, 100, 700);
        typed.gaps << repeatsOf(random, repeats, between(random, 10, 50), lateRepeat);
        if (!endsInACheckedCode(typed.text) && (digits == 0 || typed.text.at(digits - 1) != held))
            return {typed, between(random, 20, 250)};
    }
}

// A code of 13 whose last 5-7 digits are one digit (no more), of `kind`.
QString codeEndingInARun(QRandomGenerator &random, CodeKind kind)
{
    const int run = between(random, 5, 7);
    for (;;) {
        const QString head = digitsOf(random, 13 - run);
        const QChar last(u'0' + random.bounded(10));
        const QString code = head + QString(run, last);
        if (head.back() != last && (kind != CodeKind::CheckDigit || ScanRhythm::hasValidCheckDigit(code)))
            return code;
    }
}

// A scanned code and its keys' times, as a model draws them.
struct Scan {
    QString code;
    QList<int> gaps;
    CodeKind kind = CodeKind::Unknown;
};

using Scanner = std::function<Scan(QRandomGenerator &)>;

// A code of `length` of `kind`: a head of `head` digits, then one digit
// other than the head's last to its end.
QString codeOfAHeadAndARun(QRandomGenerator &random, CodeKind kind, int length, int head)
{
    for (;;) {
        const QString front = digitsOf(random, head);
        const QChar last(u'0' + random.bounded(10));
        const QString code = front + QString(length - head, last);
        if (front.back() != last && (kind != CodeKind::CheckDigit || ScanRhythm::hasValidCheckDigit(code)))
            return code;
    }
}

// Makes the key `at` of `scan` (a key of its final run of one digit when
// `at` is negative) `least`-`most` ms late.
void makeLate(QRandomGenerator &random, Scan &scan, int least, int most)
{
    qsizetype run = scan.code.size() - 1;
    while (scan.code.at(run - 1) == scan.code.back())
        --run;
    const int key = between(random, int(run), int(scan.code.size()) - 1);
    scan.gaps[key - 1] = between(random, least, most);
}

// A product's or a checked EAN-8 or 13-digit code: a head of 1-5 digits
// and a run of one digit, at a scanner's fastest (1-9 ms a key, each within
// 1 ms), a key of the run 40-150 ms late. No keyboard repeats that fast.
Scanner fastCodeWithARun(CodeKind kind)
{
    return [kind](QRandomGenerator &random) {
        Scan scan;
        scan.kind = kind;
        scan.code = codeOfAHeadAndARun(random, kind, random.bounded(2) == 0 ? 8 : 13, between(random, 1, 5));
        const int pace = between(random, 1, 9);
        for (qsizetype k = 1; k < scan.code.size(); ++k)
            scan.gaps << pace + between(random, -1, 1);
        makeLate(random, scan, 40, 150);
        return scan;
    };
}

// How a slow scanner's keys stray about its pace.
enum class Stray {
    Steady,   // within 2 ms
    EightMs,  // up to 8 ms either side, never beyond a scanner's 35 ms
    Anywhere, // each key anywhere in 15-35 ms
};

// A product's or a checked 13-digit code ending in 5-9 of one digit, at a
// slow scanner's 15-33 ms a key, straying, a key of the run 40-300 ms late
// (a late key or a stall): a keyboard could have typed its end.
Scanner slowCodeEndingInARun(CodeKind kind, Stray stray)
{
    return [=](QRandomGenerator &random) {
        Scan scan;
        scan.kind = kind;
        scan.code = codeOfAHeadAndARun(random, kind, 13, 13 - between(random, 5, 9));
        const int pace = between(random, 15, 33);
        for (qsizetype k = 1; k < scan.code.size(); ++k) {
            switch (stray) {
            case Stray::Steady:
                scan.gaps << pace + between(random, -2, 2);
                break;
            case Stray::EightMs:
                scan.gaps << std::min(int(ScanRhythm::scannerGapMs), pace + between(random, -8, 8));
                break;
            case Stray::Anywhere:
                scan.gaps << between(random, 15, 35);
                break;
            }
        }
        makeLate(random, scan, 40, 300);
        return scan;
    };
}

// A 13-digit code no product has and with no valid check digit, whose last
// eight are a valid EAN-8, at a scanner's steady pace (2-30 ms a key, within
// 2 ms) but for the first key of that EAN-8, 40-150 ms late.
Scanner unknownCodeEndingInAnEan8()
{
    return [](QRandomGenerator &random) {
        Scan scan;
        do {
            scan.code = digitsOf(random, 5) + checkedCode(random, 8);
        } while (ScanRhythm::hasValidCheckDigit(scan.code));
        const int pace = between(random, 2, 30);
        for (qsizetype k = 1; k < scan.code.size(); ++k)
            scan.gaps << pace + between(random, -2, 2);
        scan.gaps[4] = between(random, 40, 150);
        return scan;
    };
}

} // namespace

Q_DECLARE_METATYPE(Model)
Q_DECLARE_METATYPE(Hands)
Q_DECLARE_METATYPE(Span)
Q_DECLARE_METATYPE(CodeKind)
Q_DECLARE_METATYPE(Scanner)
Q_DECLARE_METATYPE(QList<ScanRhythm::Reading>)

class TestScanRhythm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theBurstIsToldAtItsReturn_data()
    {
        QTest::addColumn<QList<int>>("gaps"); // between the characters
        QTest::addColumn<int>("returnGap");
        QTest::addColumn<int>("start"); // the burst's first character; -1: a person's typing

        // A long code: at scanner's pace, two keys late.
        QTest::newRow("13 at 35 ms") << even(12, 35) << 35 << 0;
        QTest::newRow("13 at 36 ms") << even(12, 36) << 36 << -1;
        QTest::newRow("13, two keys 150 ms late") << with(with(even(12, 30), 2, 150), 8, 150) << 30 << 0;
        QTest::newRow("13, three keys late") << with(with(with(even(12, 30), 2, 80), 6, 80), 9, 80) << 30 << -1;
        QTest::newRow("12 at 35 ms, two keys late") << with(with(even(11, 35), 1, 80), 7, 80) << 35 << 0;
        QTest::newRow("11 at 35 ms, one key late") << with(even(10, 35), 5, 80) << 35 << -1;
        // A middle code: at scanner's pace with none late, or quick with one.
        QTest::newRow("8 at 35 ms") << even(7, 35) << 35 << 0;
        QTest::newRow("8 at 15 ms, one key 150 ms late") << with(even(7, 15), 3, 150) << 15 << 0;
        QTest::newRow("8 at 16 ms, one key late") << with(even(7, 16), 3, 60) << 15 << -1;
        QTest::newRow("7 at 35 ms") << even(6, 35) << 35 << -1;
        // A short code: quick and even.
        QTest::newRow("4 at 15 ms") << even(3, 15) << 15 << 0;
        QTest::newRow("4 at 16 ms") << even(3, 16) << 16 << -1;
        QTest::newRow("3 at 5 ms") << even(2, 5) << 5 << -1;
        QTest::newRow("7 at 5 ms, one key late") << with(even(6, 5), 3, 45) << 5 << -1;
        // The Return.
        QTest::newRow("the Return 250 ms late") << even(12, 5) << 250 << 0;
        QTest::newRow("the Return 251 ms late") << even(12, 5) << 251 << -1;
        QTest::newRow("the Return together with the last key") << even(12, 5) << 0 << 0;
        // A stall: one code when its head came at scanner's pace.
        QTest::newRow("a stall of 500 ms before the 4th of 13") << with(even(12, 30), 2, 500) << 30 << 0;
        QTest::newRow("a stall of 501 ms before the 4th of 13") << with(even(12, 30), 2, 501) << 30 << 3;
        QTest::newRow("a stall before the 12th of 13") << with(even(12, 30), 10, 400) << 30 << 0;
        QTest::newRow("13, a stall and a key late") << with(with(even(12, 30), 2, 400), 9, 100) << 30 << 0;
        // The stall is one of the late keys a long code may have.
        QTest::newRow("13, a stall and two keys late")
            << with(with(with(even(12, 30), 2, 400), 6, 100), 9, 100) << 30 << -1;
        QTest::newRow("13, two stalls") << with(with(even(12, 30), 2, 200), 8, 200) << 30 << -1;
        QTest::newRow("a stall before the 2nd of 13: one key is no head") << with(even(12, 30), 0, 400) << 30 << 1;
        QTest::newRow("a stall after a head of 2") << with(even(12, 5), 1, 400) << 5 << 0;
        QTest::newRow("a person's 2 keys, a stall, 4 quick") << QList<int>{90, 300, 5, 5, 5} << 5 << 2;
        QTest::newRow("2 quick, a stall, 4 quick") << QList<int>{30, 300, 5, 5, 5} << 5 << 0;
        QTest::newRow("2 quick, a stall, 7 at 35 ms: typing")
            << QList<int>{30, 300, 35, 35, 35, 35, 35, 35} << 35 << -1;
        // A person's key before the code, too far from it to be a late key of it.
        QTest::newRow("a person's key 60 ms before 4 quick") << QList<int>{60, 5, 5, 5} << 5 << 1;
        QTest::newRow("a person's key 100 ms before 13 at 5 ms") << with(even(13, 5), 0, 100) << 5 << 0;
        // A fast typist's best: quick keys, never as quick and even as a code.
        QTest::newRow("a fast typist's name")
            << QList<int>{35, 29, 231, 66, 30, 23, 29, 38, 21, 25, 33, 27, 22} << 49 << -1;
        QTest::newRow("a quantity on the number pad") << QList<int>{40, 36, 82} << 35 << -1;
    }

    void theBurstIsToldAtItsReturn()
    {
        QFETCH(QList<int>, gaps);
        QFETCH(int, returnGap);
        QFETCH(int, start);
        const QList<quint64> keys = timesOf(gaps);
        QCOMPARE(ScanRhythm::burstStart(keys, keys.last() + quint64(returnGap)), qsizetype(start));
    }

    // Drawn many times each, with seeds of their own so that a failure is
    // met again: how many entries of a model the rule takes wrongly.
    void theRuleHoldsAgainstModelsOfHandsAndScanners_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<bool>("scans");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("wrongAllowed");

        QTest::newRow("a fast typist") << typist(0.3) << false << 100000 << 10;
        QTest::newRow("an everyday typist") << typist(0.1) << false << 100000 << 0;
        QTest::newRow("a number pad") << numberPad() << false << 100000 << 0;
        for (const int late : {0, 1, 2}) {
            QTest::addRow("codes of 12, 13 and 20 at 2-30 ms, %d late", late)
                << scanner({12, 13, 20}, 2, 30, late) << true << 30000 << 0;
        }
        QTest::newRow("codes of 8 at 2-30 ms") << scanner({8}, 2, 30, 0) << true << 10000 << 0;
        QTest::newRow("codes of 8 at 2-10 ms, one late") << scanner({8}, 2, 10, 1) << true << 10000 << 0;
        QTest::newRow("codes of 4-7 at 2-10 ms") << scanner({4, 5, 6, 7}, 2, 10, 0) << true << 10000 << 0;
        QTest::newRow("codes of 13 stalled once") << stalledScanner() << true << 10000 << 0;
    }

    void theRuleHoldsAgainstModelsOfHandsAndScanners()
    {
        QFETCH(Model, model);
        QFETCH(bool, scans);
        QFETCH(int, entries);
        QFETCH(int, wrongAllowed);

        QRandomGenerator random(qHash(QByteArray(QTest::currentDataTag())));
        int wrong = 0;
        QString firstWrong;
        for (int i = 0; i < entries; ++i) {
            const Entry entry = model(random);
            const QList<quint64> keys = timesOf(entry.gaps);
            const qsizetype start = ScanRhythm::burstStart(keys, keys.last() + quint64(entry.returnGap));
            // A scan is whole or wrong; typing is no burst at all.
            if (scans ? start == 0 : start < 0)
                continue;
            if (++wrong == 1) {
                firstWrong = gapsText(entry.gaps) + QStringLiteral(" Return ") + QString::number(entry.returnGap)
                             + QStringLiteral(": ") + QString::number(start);
            }
        }
        qInfo("%d of %d wrong", wrong, entries);
        QVERIFY2(wrong <= wrongAllowed, qPrintable(QStringLiteral("%1 wrong, the first ").arg(wrong) + firstWrong));
    }

    // Where a late key or a stall could part a person's keys from a code,
    // the burst is read both ways; keys typed at a person's pace before a
    // stall, and any key but a digit, never join a code of digits. Time
    // cannot part a person's keys typed within the code's pace of its first:
    // at every key where 8 or more that are a burst by themselves begin, a
    // reading only a product's code may choose.
    void aBurstIsReadAtEachKeyThatMayPartAPersonsKeysFromTheCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("gaps");
        QTest::addColumn<QList<qsizetype>>("starts"); // parted by time
        QTest::addColumn<QList<bool>>("mayFollowTyping");
        QTest::addColumn<QList<qsizetype>>("unparted");

        using Starts = QList<qsizetype>;
        const QString code = QStringLiteral("6281000002368");
        QTest::newRow("13 at 5 ms") << code << even(12, 5) << Starts{0} << QList<bool>{true} << Starts{1, 2, 3, 4, 5};
        QTest::newRow("a name, then a scan 300 ms later")
            << QStringLiteral("Green Tea") + code
            << QList<int>{90, 80, 120, 70, 150, 60, 110, 120} + QList<int>{300} + even(12, 5) << Starts{9}
            << QList<bool>{true} << Starts{10, 11, 12, 13, 14};
        QTest::newRow("a letter 5 ms before the code") << QStringLiteral("a") + code << QList<int>{5} + even(12, 5)
                                                       << Starts{1} << QList<bool>{true} << Starts{2, 3, 4, 5, 6};
        QTest::newRow("456 at 120 ms, then a scan 300 ms later")
            << QStringLiteral("456") + code << QList<int>{120, 120, 300} + even(12, 5) << Starts{3} << QList<bool>{true}
            << Starts{4, 5, 6, 7, 8};
        QTest::newRow("12 120 ms apart, then a scan 300 ms later")
            << QStringLiteral("12") + code << QList<int>{120, 300} + even(12, 5) << Starts{2} << QList<bool>{true}
            << Starts{3, 4, 5, 6, 7};
        QTest::newRow("456 at 120 ms, then a scan 100 ms later")
            << QStringLiteral("456") + code << QList<int>{120, 120, 100} + even(12, 5) << Starts{1, 2, 3}
            << QList<bool>{true, true, true} << Starts{4, 5, 6, 7, 8};
        QTest::newRow("a key 25 ms before a quick code")
            << QStringLiteral("5") + code << QList<int>{25} + even(12, 5) << Starts{0, 1} << QList<bool>{true, true}
            << Starts{2, 3, 4, 5, 6};
        QTest::newRow("2 quick, then a scan 300 ms later")
            << QStringLiteral("12") + code << QList<int>{30, 300} + even(12, 5) << Starts{0, 2}
            << QList<bool>{true, true} << Starts{3, 4, 5, 6, 7};
        // Keys that kept the code's pace twice (quick, or steady at the pace
        // of what follows) are the code's own.
        QTest::newRow("13 at 10 ms, two keys late")
            << code << with(with(even(12, 10), 2, 100), 8, 100) << Starts{0, 3, 9} << QList<bool>{true, false, false}
            << Starts{1, 4, 5};
        QTest::newRow("13 at 30 ms, a stall after its 3rd")
            << code << with(even(12, 30), 2, 400) << Starts{0, 3} << QList<bool>{true, false} << Starts{1, 4, 5};
        QTest::newRow("13 at 10 +- 5 ms: no key late") << code << QList<int>{5, 15, 10, 14, 6, 8, 15, 12, 5, 10, 15, 7}
                                                       << Starts{0} << QList<bool>{true} << Starts{1, 2, 3, 4, 5};
        QTest::newRow("a person's 2 keys, a stall, 4 quick")
            << QStringLiteral("123456") << QList<int>{90, 300, 5, 5, 5} << Starts{2} << QList<bool>{true} << Starts{};
        QTest::newRow("typing") << QStringLiteral("1000") << QList<int>{40, 36, 82} << Starts{} << QList<bool>{}
                                << Starts{};
    }

    void aBurstIsReadAtEachKeyThatMayPartAPersonsKeysFromTheCode()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, gaps);
        QFETCH(QList<qsizetype>, starts);
        QFETCH(QList<bool>, mayFollowTyping);
        QFETCH(QList<qsizetype>, unparted);
        const QList<ScanRhythm::Key> keys = keysOf(text, gaps);
        const QList<ScanRhythm::Reading> found = ScanRhythm::readings(keys, keys.last().at + 5);
        QList<qsizetype> foundStarts;
        QList<bool> foundTyping;
        QList<qsizetype> foundUnparted;
        for (const ScanRhythm::Reading &reading : found) {
            if (reading.partedByTime) {
                foundStarts << reading.start;
                foundTyping << reading.mayFollowTyping;
            } else {
                foundUnparted << reading.start;
            }
        }
        QCOMPARE(foundStarts, starts);
        QCOMPARE(foundTyping, mayFollowTyping);
        QCOMPARE(foundUnparted, unparted);
        // The longest first.
        QVERIFY(std::is_sorted(found.cbegin(), found.cend(),
                               [](const auto &a, const auto &b) { return a.start < b.start; }));
    }

    void aReadingIsChosenByWhatItsKeysSay_data()
    {
        QTest::addColumn<QStringList>("codes"); // longest first
        QTest::addColumn<QList<bool>>("mayFollowTyping");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QList<int>>("unparted"); // readings time does not part

        const QStringList personAndCode{QStringLiteral("45628100000236"), QStringLiteral("5628100000236"),
                                        QStringLiteral("628100000236")};
        const QList<bool> allTyping{true, true, true};
        QTest::newRow("the one a product has")
            << personAndCode << allTyping << QStringList{personAndCode.at(2)} << 2 << QList<int>{};
        QTest::newRow("of two products', the longer")
            << personAndCode << allTyping << QStringList{personAndCode.at(2), personAndCode.at(1)} << 1 << QList<int>{};
        QTest::newRow("no product's: a valid UPC-A")
            << QStringList{QStringLiteral("45036000291452"), QStringLiteral("5036000291452"),
                           QStringLiteral("036000291452")}
            << allTyping << QStringList{} << 2 << QList<int>{};
        const QStringList ean13WithEan8{QStringLiteral("1000996385074"), QStringLiteral("96385074")};
        QTest::newRow("a valid EAN-13 and an EAN-8 in it after quick keys")
            << ean13WithEan8 << QList<bool>{true, false} << QStringList{} << 0 << QList<int>{};
        QTest::newRow("a valid EAN-13 and an EAN-8 in it after keys that may be typing")
            << ean13WithEan8 << QList<bool>{true, true} << QStringList{} << 1 << QList<int>{};
        QTest::newRow("a typed 0 before a valid UPC-A stays typed")
            << QStringList{QStringLiteral("0036000291452"), QStringLiteral("036000291452")} << QList<bool>{true, true}
            << QStringList{} << 1 << QList<int>{};
        QTest::newRow("a valid EAN-13, its tail no valid code")
            << QStringList{QStringLiteral("6281000002360"), QStringLiteral("281000002360")} << QList<bool>{true, true}
            << QStringList{} << 0 << QList<int>{};
        QTest::newRow("neither: the shorter") << personAndCode << allTyping << QStringList{} << 2 << QList<int>{};
        QTest::newRow("neither: the shortest that may follow typing")
            << personAndCode << QList<bool>{true, true, false} << QStringList{} << 1 << QList<int>{};
        QTest::newRow("one reading") << QStringList{QStringLiteral("1234")} << QList<bool>{true} << QStringList{} << 0
                                     << QList<int>{};
        // Readings time does not part only a product's code chooses.
        const QStringList labelAndCode{QStringLiteral("96281000002360"), QStringLiteral("6281000002360")};
        QTest::newRow("an unparted reading a product has")
            << labelAndCode << QList<bool>{true, true} << QStringList{labelAndCode.at(1)} << 1 << QList<int>{1};
        QTest::newRow("an unparted valid EAN-13, no product's")
            << labelAndCode << QList<bool>{true, true} << QStringList{} << 0 << QList<int>{1};
        QTest::newRow("an unparted reading is never the shorter")
            << personAndCode << allTyping << QStringList{} << 1 << QList<int>{2};
    }

    void aReadingIsChosenByWhatItsKeysSay()
    {
        QFETCH(QStringList, codes);
        QFETCH(QList<bool>, mayFollowTyping);
        QFETCH(QStringList, products);
        QFETCH(int, chosen);
        QFETCH(QList<int>, unparted);
        QList<ScanRhythm::Reading> found;
        for (qsizetype i = 0; i < codes.size(); ++i)
            found.append({i, mayFollowTyping.at(i), !unparted.contains(int(i))});
        const Names names = [&](const QString &code) { return products.contains(code); };
        QCOMPARE(ScanRhythm::chosenReading(found, codes, names), qsizetype(chosen));
    }

    void aCheckDigitIsReadByTheCodesLength_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("EAN-13") << QStringLiteral("6281000002360") << true;
        QTest::newRow("EAN-13, a wrong check digit") << QStringLiteral("6281000002368") << false;
        QTest::newRow("UPC-A") << QStringLiteral("036000291452") << true;
        QTest::newRow("EAN-8") << QStringLiteral("96385074") << true;
        QTest::newRow("EAN-8, a wrong check digit") << QStringLiteral("96385075") << false;
        QTest::newRow("11 digits") << QStringLiteral("12345678905") << false;
        QTest::newRow("14 digits") << QStringLiteral("00036000291452") << false;
        QTest::newRow("not digits") << QStringLiteral("12345678901a") << false;
        QTest::newRow("Arabic-Indic digits") << QStringLiteral("٩٦٣٨٥٠٧٤") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void aCheckDigitIsReadByTheCodesLength()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(ScanRhythm::hasValidCheckDigit(code), valid);
    }

    // A person types, then a scanner at its fastest setting sends a code
    // 20-500 ms later. Whatever the place knows of the code, the scan is
    // taken; where the typing holds a letter, or the code is a product's or
    // carries a valid check digit, none of the typed keys goes with it.
    void aPersonsKeysBeforeAScanStayTheirs_data()
    {
        QTest::addColumn<Hands>("hands");
        QTest::addColumn<CodeKind>("kind");
        QTest::addColumn<int>("takenAllowed");
        QTest::addColumn<Span>("pause"); // from the last typed key to the code's first
        QTest::addColumn<Span>("pace");  // the scanner's, each key +-2 ms about it

        const QList<std::pair<const char *, Hands>> digitHands{
            {"a fast typist's digits", personTyping(0.3, false)},
            {"an everyday typist's digits", personTyping(0.1, false)},
            {"a number pad", numberPadTyping()},
        };
        const Span later{20, 500};
        const Span fastest{2, 8};
        for (const auto &[name, hands] : digitHands) {
            QTest::addRow("%s, then a product's code", name) << hands << CodeKind::Product << 0 << later << fastest;
            QTest::addRow("%s, then a code with its check digit", name)
                << hands << CodeKind::CheckDigit << 0 << later << fastest;
            // Nothing in the code tells: the typed digits with the code make
            // a valid one by chance (one in ten).
            QTest::addRow("%s, then an unknown code", name) << hands << CodeKind::Unknown << 1500 << later << fastest;
            // The last typed key within a slow scanner's pace of its first:
            // time cannot part them, the catalogue does.
            QTest::addRow("%s, then a slow scanner's product code 5-35 ms later", name)
                << hands << CodeKind::Product << 0 << Span{5, 35} << Span{15, 33};
        }
        QTest::newRow("a fast typist's name, then an unknown code")
            << personTyping(0.3, true) << CodeKind::Unknown << 0 << later << fastest;
    }

    void aPersonsKeysBeforeAScanStayTheirs()
    {
        QFETCH(Hands, hands);
        QFETCH(CodeKind, kind);
        QFETCH(int, takenAllowed);
        QFETCH(Span, pause);
        QFETCH(Span, pace);

        QRandomGenerator random(qHash(QByteArray(QTest::currentDataTag())));
        const int entries = 100000;
        int taken = 0;
        QString firstTaken;
        for (int i = 0; i < entries; ++i) {
            const Typed typed = hands(random);
            const int lengths[] = {13, 12, 8};
            const QString code = codeOf(random, kind, lengths[random.bounded(3)]);
            QList<int> gaps = typed.gaps;
            gaps << between(random, pause.least, pause.most);
            const int ms = between(random, pace.least, pace.most);
            for (qsizetype k = 1; k < code.size(); ++k)
                gaps << ms + between(random, -2, 2);
            const QString text = typed.text + code;
            const qsizetype start = takenFrom(text, gaps, between(random, 0, 250), namesFor(kind, code));
            // Never a scan lost or cut short.
            QVERIFY2(start >= 0 && start <= typed.text.size(), qPrintable(text));
            if (start == typed.text.size())
                continue;
            if (++taken == 1) {
                firstTaken = text + QStringLiteral(" ") + gapsText(gaps);
            }
        }
        qInfo("%d of %d took typed keys", taken, entries);
        QVERIFY2(taken <= takenAllowed, qPrintable(QStringLiteral("%1, the first ").arg(taken) + firstTaken));
    }

    // The scanner models of the rhythm, each code read by what the place
    // knows of it: a product's or a checked code is taken whole, however
    // its keys came.
    void aScannersCodeIsTakenWhole_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<CodeKind>("kind");
        QTest::addColumn<int>("cutAllowed");
        QTest::addColumn<bool>("repeats"); // the code holds a run of one digit

        // Repeated digits bunched at 0-2 ms a key, as a busy window's thread
        // receives a scanner's "00": each key counts.
        const QList<std::pair<const char *, CodeKind>> kinds{
            {"a product's", CodeKind::Product}, {"checked", CodeKind::CheckDigit}, {"unknown", CodeKind::Unknown}};
        for (const auto &[name, kind] : kinds) {
            QTest::addRow("%s codes of 8, 12 and 13 with a repeated digit at 0-2 ms", name)
                << bunchedScanner({8, 12, 13}) << kind << 0 << true;
        }
        QTest::newRow("a product's codes of 13 with a repeated digit at 2-30 ms, 2 late")
            << scanner({13}, 2, 30, 2) << CodeKind::Product << 0 << true;
        // Keys before a late key at the code's own steady pace are the code's.
        QTest::newRow("checked codes of 13 at 25-30 ms, one late")
            << scanner({13}, 25, 30, 1) << CodeKind::CheckDigit << 400 << false;
        for (const int late : {0, 1, 2}) {
            QTest::addRow("a product's codes of 12, 13 and 20 at 2-30 ms, %d late", late)
                << scanner({12, 13, 20}, 2, 30, late) << CodeKind::Product << 0 << false;
            QTest::addRow("checked codes of 12 and 13 at 2-10 ms, %d late", late)
                << scanner({12, 13}, 2, 10, late) << CodeKind::CheckDigit << 0 << false;
        }
        QTest::newRow("a product's codes of 8 at 2-30 ms") << scanner({8}, 2, 30, 0) << CodeKind::Product << 0 << false;
        QTest::newRow("checked codes of 8 at 2-30 ms") << scanner({8}, 2, 30, 0) << CodeKind::CheckDigit << 0 << false;
        QTest::newRow("a product's codes of 8 at 2-10 ms, one late")
            << scanner({8}, 2, 10, 1) << CodeKind::Product << 0 << false;
        QTest::newRow("checked codes of 8 at 2-10 ms, one late")
            << scanner({8}, 2, 10, 1) << CodeKind::CheckDigit << 0 << false;
        QTest::newRow("a product's codes of 13 stalled once") << stalledScanner() << CodeKind::Product << 0 << false;
        QTest::newRow("checked codes of 13 at 2-10 ms stalled once")
            << stalledScanner(2, 10) << CodeKind::CheckDigit << 0 << false;
        // Slower than a person can type, but not so quick that no person
        // could: a late key where a valid shorter code begins reads as a
        // person's keys before that code (its check digit right by chance,
        // one in ten).
        QTest::newRow("checked codes of 12 and 13 at 11-30 ms, 2 late")
            << scanner({12, 13}, 11, 30, 2) << CodeKind::CheckDigit << 300 << false;
        QTest::newRow("checked codes of 13 at 11-30 ms stalled once")
            << stalledScanner(11, 30) << CodeKind::CheckDigit << 300 << false;
        // Unknown and unchecked, a code whose first keys came late reads as a
        // person's keys before a code.
        QTest::newRow("unknown codes of 12, 13 and 20 at 2-30 ms, 2 late")
            << scanner({12, 13, 20}, 2, 30, 2) << CodeKind::Unknown << 30000 << false;
    }

    void aScannersCodeIsTakenWhole()
    {
        QFETCH(Model, model);
        QFETCH(CodeKind, kind);
        QFETCH(int, cutAllowed);
        QFETCH(bool, repeats);

        QRandomGenerator random(qHash(QByteArray(QTest::currentDataTag())));
        const int entries = 30000;
        int cut = 0;
        int sameArticle = 0;
        int held = 0;
        for (int i = 0; i < entries; ++i) {
            const Entry entry = model(random);
            const int length = int(entry.gaps.size()) + 1;
            const QString code = repeats ? repeatedCodeOf(random, kind, length) : codeOf(random, kind, length);
            const qsizetype start = takenFrom(code, entry.gaps, entry.returnGap, namesFor(kind, code));
            if (start < 0) {
                // A key held down looks so: the code's last five digits or
                // more one digit, a late key among them, steady keys after it.
                const qsizetype run =
                    code.size() - code.lastIndexOf(QRegularExpression(QStringLiteral("[^%1]").arg(code.back()))) - 1;
                QVERIFY2(run >= ScanRhythm::heldKeyCharacters, qPrintable(code));
                ++held;
                continue;
            }
            if (start == 0)
                continue;
            // An EAN-13 of a UPC-A's article (a 0 before it) whose first
            // key came late is read as the UPC-A: the same article.
            if (kind == CodeKind::CheckDigit && code.startsWith(QLatin1Char('0')) && start == 1
                && ScanRhythm::hasValidCheckDigit(code.mid(1))) {
                ++sameArticle;
                continue;
            }
            ++cut;
        }
        qInfo("%d of %d cut short, %d read as the same article's shorter code, %d as a key held", cut, entries,
              sameArticle, held);
        QVERIFY2(cut <= cutAllowed, qPrintable(QString::number(cut)));
    }

    // Where time cannot part a person's keys from a code, what the keys say
    // does: a product's code is taken, a check digit alone cuts nothing that
    // came at one pace, and a key held down is no code at all.
    void whatTheKeysSayDecidesWhereTimeCannot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("gaps");
        QTest::addColumn<QStringList>("products");
        QTest::addColumn<int>("start"); // of the code taken; -1: typing

        const QString code = QStringLiteral("6281000005187");
        for (const int before : {5, 20, 35}) {
            QTest::addRow("a digit %d ms before a product's code at 30 ms", before)
                << QStringLiteral("5") + code << QList<int>{before} + even(12, 30) << QStringList{code} << 1;
        }
        QTest::newRow("a digit 23 ms before a product's code at 15 ms")
            << QStringLiteral("5") + code << QList<int>{23} + even(12, 15) << QStringList{code} << 1;
        QTest::newRow("two digits 25 ms apart, 30 ms before a product's code at 30 ms")
            << QStringLiteral("45") + code << QList<int>{25, 30} + even(12, 30) << QStringList{code} << 2;
        QTest::newRow("456 at 120 ms, 6 within the pace of a product's code at 30 ms")
            << QStringLiteral("456") + code << QList<int>{120, 120, 30} + even(12, 30) << QStringList{code} << 3;
        QTest::newRow("a cost's 0 typed 20 ms before a product's code at 25 ms")
            << QStringLiteral("0") + code << QList<int>{20} + even(12, 25) << QStringList{code} << 1;
        // Where the code is unknown, nothing tells: today's reading stands.
        QTest::newRow("a digit 20 ms before an unknown code at 30 ms")
            << QStringLiteral("5") + code << QList<int>{20} + even(12, 30) << QStringList{} << 0;
        QTest::newRow("a product's 14-digit label")
            << QStringLiteral("9") + code << even(13, 5) << QStringList{QStringLiteral("9") + code, code} << 0;
        // A shop's own 14-digit label may hold a valid EAN-13 by chance.
        QTest::newRow("a 14-digit label, its last 13 a valid EAN-13")
            << QStringLiteral("96281000002360") << even(13, 5) << QStringList{} << 0;
        // A shop's short codes are dense: one inside an unknown code is no reading.
        QTest::newRow("an unknown short code, a product's shorter inside")
            << QStringLiteral("155501") << even(5, 5) << QStringList{QStringLiteral("55501")} << 0;
        // Steady keys before a late key are the code's own head.
        QTest::newRow("a valid EAN-13 at 30-35 ms, a key 140 ms late before a valid EAN-8 in it")
            << QStringLiteral("6290930958432") << QList<int>{32, 34, 31, 33, 140, 32, 35, 30, 33, 31, 34, 32}
            << QStringList{} << 0;
        QTest::newRow("a valid EAN-13 at 5 ms, a key 100 ms late before a valid EAN-8 in it")
            << QStringLiteral("6290930958432") << with(even(12, 5), 4, 100) << QStringList{} << 0;
        QTest::newRow("a person's 62909, then a valid EAN-8")
            << QStringLiteral("6290930958432") << QList<int>{130, 95, 160, 110, 140} + even(7, 5) << QStringList{} << 5;
        // A key held down: its press, the keyboard's delay, its repeats.
        QTest::newRow("0 held, 500 ms, repeats at 30 ms")
            << QString(16, u'0') << QList<int>{500} + even(14, 30) << QStringList{QString(15, u'0')} << -1;
        QTest::newRow("5 held, 250 ms, repeats at 10 ms")
            << QString(30, u'5') << QList<int>{250} + even(28, 10) << QStringList{} << -1;
        QTest::newRow("12 quickly, then 0 held, 300 ms, repeats at 20 ms")
            << QStringLiteral("12") + QString(13, u'0') << QList<int>{20, 25, 300} + even(11, 20) << QStringList{}
            << -1;
        QTest::newRow("a held letter") << QString(14, u'a') << QList<int>{400} + even(12, 25) << QStringList{} << -1;
        // The window system's repeat timer strays now and then, or comes late
        // and then makes up for it.
        QTest::newRow("12 rolled, then 3 held, repeats at 25 ms straying to 35")
            << QStringLiteral("12") + QString(12, u'3')
            << QList<int>{20, 20, 500, 25, 26, 28, 35, 30, 25, 26, 25, 27, 25} << QStringList{} << -1;
        QTest::newRow("05 rolled, then 5 held, repeats at 16 ms straying to 23")
            << QStringLiteral("05") + QString(12, u'5')
            << QList<int>{20, 20, 400, 16, 17, 16, 19, 23, 16, 17, 16, 18, 16} << QStringList{} << -1;
        QTest::newRow("12 rolled 10 ms apart, then 3 held, a repeat among the last three 45 ms late")
            << QStringLiteral("12") + QString(12, u'3')
            << QList<int>{10, 10, 400, 25, 25, 26, 24, 25, 25, 25, 26, 70, 25} << QStringList{} << -1;
        QTest::newRow("7 held, a repeat 50 ms late, the next 2 ms after it")
            << QString(15, u'7') << QList<int>{300, 30, 31, 30, 30, 80, 2, 30, 29, 30, 31, 30, 30, 30} << QStringList{}
            << -1;
        // Time cannot tell these from a slow scanner's code: what the keys
        // say decides, a checked code's whole.
        QTest::newRow("12 rolled, then 3 held, its keys a checked EAN-13")
            << QStringLiteral("12") + QString(11, u'3') << QList<int>{20, 20, 500, 25, 26, 28, 35, 30, 25, 26, 25, 27}
            << QStringList{} << 0;
        // No keyboard waits under 100 ms before its first repeat, or repeats
        // more often than every 10 ms.
        QTest::newRow("91111111 at 1 ms, the run's second key 100 ms late")
            << QStringLiteral("91111111") << with(even(7, 1), 1, 100) << QStringList{} << 0;
        QTest::newRow("a run of nine 0s at 25 ms, its second key 95 ms late")
            << QStringLiteral("6283000000000") << with(even(12, 25), 4, 95) << QStringList{} << 0;
        QTest::newRow("an unknown code's run of nine 0s at 9 ms, its second key 140 ms late")
            << QStringLiteral("6283000000000") << with(even(12, 9), 4, 140) << QStringList{} << 0;
        QTest::newRow("the same at 10 ms: a keyboard's rate, the person's keys")
            << QStringLiteral("6283000000000") << with(even(12, 10), 4, 140) << QStringList{} << -1;
        // A code's head that kept its pace before a late key is the code's:
        // a valid EAN-8 at its end cuts nothing.
        QTest::newRow("6283000000000 at 5 ms, its 6th key late")
            << QStringLiteral("6283000000000") << with(even(12, 5), 4, 100) << QStringList{} << 0;
        // A slow scanner's product code, or a checked one, ending in a run
        // with a key late: whole. An unknown one is a person's keys.
        QTest::newRow("a product's 6281000000000 at 16-35 ms, its 6th key late")
            << QStringLiteral("6281000000000") << QList<int>{22, 31, 16, 27, 120, 35, 18, 25, 30, 21, 33, 24}
            << QStringList{QStringLiteral("6281000000000")} << 0;
        QTest::newRow("a checked 6210027777777 at 16-35 ms, its 8th key late")
            << QStringLiteral("6210027777777") << QList<int>{22, 31, 16, 27, 35, 18, 130, 25, 30, 21, 33, 24}
            << QStringList{} << 0;
        QTest::newRow("an unknown 6281000000000 at 16-35 ms, its 6th key late")
            << QStringLiteral("6281000000000") << QList<int>{22, 31, 16, 27, 120, 35, 18, 25, 30, 21, 33, 24}
            << QStringList{} << -1;
        // Six keys at the repeats' pace, then a key held for longer than any code.
        QTest::newRow("310485 at 25 ms, then 5 held longer than a code")
            << QStringLiteral("31048") + QString(18, u'5') << QList<int>{33, 28, 26, 22, 25, 438} + even(16, 26)
            << QStringList{} << -1;
        // A code's last digits one digit, one of them late: the keys before
        // it are the code's head.
        const QString run = QStringLiteral("6281000000000");
        for (const int character : {6, 7, 9}) {
            QTest::addRow("%s at 5 ms, 140 ms before its character %d", qPrintable(run), character)
                << run << with(even(12, 5), character - 2, 140) << QStringList{run} << 0;
        }
        QTest::newRow("6281000000000 at 30 ms, a stall of 300 ms before its 9th")
            << run << with(even(12, 30), 7, 300) << QStringList{run} << 0;
        QTest::newRow("a code of 20 ending in 16 0s, a key late among them")
            << QStringLiteral("6281") + QString(16, u'0') << with(even(19, 5), 9, 100) << QStringList{} << 0;
        // A scanner's runs of one digit, the keys together as a busy window gets them.
        QTest::newRow("seven 0s at 1 ms, each pair in one ms")
            << QStringLiteral("6281000000037") << QList<int>{1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1} << QStringList{} << 0;
        QTest::newRow("999 together, all 13 in 4 ms")
            << QStringLiteral("6289990001232") << QList<int>{0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1} << QStringList{} << 0;
        QTest::newRow("a code ending in five 0s, one key late")
            << QStringLiteral("6281040000000") << with(even(12, 5), 3, 90) << QStringList{} << 0;
    }

    void whatTheKeysSayDecidesWhereTimeCannot()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, gaps);
        QFETCH(QStringList, products);
        QFETCH(int, start);
        const Names names = [&](const QString &code) { return products.contains(code); };
        QCOMPARE(takenFrom(text, gaps, 5, names), qsizetype(start));
    }

    // A key held down at any delay and rate a keyboard is set to, after a
    // person's digits or alone, is typing; many of them keep a code's pace.
    void aKeyHeldDownIsNeverAScan()
    {
        QRandomGenerator random(66);
        int paced = 0;
        for (int i = 0; i < 100000; ++i) {
            const auto [typed, returnGap] = heldKey(random);
            const QList<ScanRhythm::Key> keys = keysOf(typed.text, typed.gaps);
            const quint64 returnAt = keys.last().at + quint64(returnGap);
            paced += ScanRhythm::burstStart(timesOf(typed.gaps), returnAt) >= 0 ? 1 : 0;
            QVERIFY2(ScanRhythm::scannedCode(keys, returnAt, {}).isEmpty(), qPrintable(typed.text));
        }
        qInfo("%d of 100000 held keys kept a code's pace", paced);
        QVERIFY(paced > 10000);
    }

    // A key held down after a person's digits, one or two of them rolled
    // quickly into the press, and with the window system's timer straying or
    // a repeat late, is typing.
    void aKeyHeldAfterAPersonsDigitsIsNeverAScan_data()
    {
        QTest::addColumn<int>("rolled");
        QTest::addColumn<bool>("lateRepeat");
        QTest::addColumn<int>("entries");
        for (const bool late : {false, true}) {
            const char *repeats = late ? "a repeat late" : "the repeats straying";
            const int entries = late ? 30000 : 100000;
            QTest::addRow("alone, or after a person's digits; %s", repeats) << 0 << late << entries;
            QTest::addRow("a person's last digit rolled into the press; %s", repeats) << 1 << late << entries;
            QTest::addRow("a person's last two digits rolled into the press; %s", repeats) << 2 << late << 30000;
        }
    }

    void aKeyHeldAfterAPersonsDigitsIsNeverAScan()
    {
        QFETCH(int, rolled);
        QFETCH(bool, lateRepeat);
        QFETCH(int, entries);
        QRandomGenerator random(qHash(QByteArray(QTest::currentDataTag())));
        int scans = 0;
        int paced = 0;
        QString firstScan;
        for (int i = 0; i < entries; ++i) {
            const auto [typed, returnGap] = heldKeyAfterDigits(random, rolled, lateRepeat);
            const QList<ScanRhythm::Key> keys = keysOf(typed.text, typed.gaps);
            const quint64 returnAt = keys.last().at + quint64(returnGap);
            paced += ScanRhythm::burstStart(timesOf(typed.gaps), returnAt) >= 0 ? 1 : 0;
            if (ScanRhythm::scannedCode(keys, returnAt, {}).isEmpty())
                continue;
            if (++scans == 1) {
                firstScan = typed.text + QStringLiteral(" ") + gapsText(typed.gaps);
            }
        }
        qInfo("%d of %d read as a scan, %d kept a code's pace", scans, entries, paced);
        QVERIFY2(scans <= entries / 1000, qPrintable(QStringLiteral("%1, the first ").arg(scans) + firstScan));
        QVERIFY(paced > entries / 10);
    }

    // A code of 13 whose last 5-7 digits are one digit, at a scanner's
    // steady pace (2-33 ms a key, within 2 ms) but for one key of that run
    // 40-300 ms late (a late key or a stall), is the whole code: the keys
    // before its late key are its own head, never a person's before a key
    // held down.
    void aRunOfOneDigitLedByTheCodesHeadIsTheCodesEnd_data()
    {
        QTest::addColumn<CodeKind>("kind");
        QTest::addColumn<int>("wrongAllowed");
        QTest::newRow("a product's") << CodeKind::Product << 100;
        QTest::newRow("checked") << CodeKind::CheckDigit << 100;
    }

    void aRunOfOneDigitLedByTheCodesHeadIsTheCodesEnd()
    {
        QFETCH(CodeKind, kind);
        QFETCH(int, wrongAllowed);
        QRandomGenerator random(qHash(QByteArray(QTest::currentDataTag())));
        const int entries = 100000;
        int held = 0;
        int cut = 0;
        QString firstWrong;
        for (int i = 0; i < entries; ++i) {
            const QString code = codeEndingInARun(random, kind);
            const int pace = between(random, 2, 33);
            QList<int> gaps;
            for (qsizetype k = 1; k < code.size(); ++k)
                gaps << pace + between(random, -2, 2);
            qsizetype run = code.size() - 1;
            while (code.at(run - 1) == code.back())
                --run;
            gaps[between(random, int(run), int(code.size()) - 1) - 1] = between(random, 40, 300);
            const qsizetype start = takenFrom(code, gaps, between(random, 0, 250), namesFor(kind, code));
            if (start == 0)
                continue;
            (start < 0 ? held : cut) += 1;
            if (held + cut == 1) {
                firstWrong = code + QStringLiteral(" ") + gapsText(gaps);
            }
        }
        qInfo("%d of %d read as a key held, %d cut short", held, entries, cut);
        QVERIFY2(held + cut <= wrongAllowed, qPrintable(QStringLiteral("%1, the first ").arg(held + cut) + firstWrong));
    }

    // A run of one digit that no keyboard could have typed (its "delay"
    // under 100 ms, or its repeats under 10 ms apart) is a scanner's, however
    // short the code's head. Where a keyboard could have, the keys say what
    // they are: a product's or a checked code is taken whole. A head that
    // kept the code's pace before a late key is the code's, whatever check
    // digit the rest has.
    void aCodeIsTakenWholeWhereTimeOrItsKeysTell_data()
    {
        QTest::addColumn<Scanner>("scanner");
        const QList<std::pair<const char *, CodeKind>> kinds{{"a product's", CodeKind::Product},
                                                             {"checked", CodeKind::CheckDigit}};
        for (const auto &[name, kind] : kinds) {
            QTest::addRow("%s codes of 8 and 13, a head of 1-5 and a run, fast, a run key late", name)
                << fastCodeWithARun(kind);
            const QList<std::pair<const char *, Stray>> strays{{"steady", Stray::Steady},
                                                               {"straying 8 ms", Stray::EightMs},
                                                               {"each key in 15-35 ms", Stray::Anywhere}};
            for (const auto &[how, stray] : strays) {
                QTest::addRow("%s codes ending in 5-9 of one digit, a slow scanner %s, a run key late", name, how)
                    << slowCodeEndingInARun(kind, stray);
            }
        }
        QTest::newRow("unknown codes ending in a valid EAN-8, a key late at its start") << unknownCodeEndingInAnEan8();
    }

    void aCodeIsTakenWholeWhereTimeOrItsKeysTell()
    {
        QFETCH(Scanner, scanner);
        QRandomGenerator random(qHash(QByteArray(QTest::currentDataTag())));
        const int entries = 50000;
        int wrong = 0;
        int held = 0;
        QString firstWrong;
        for (int i = 0; i < entries; ++i) {
            const Scan scan = scanner(random);
            held += ScanRhythm::mayBeKeyHeld(keysOf(scan.code, scan.gaps)) ? 1 : 0;
            const qsizetype start =
                takenFrom(scan.code, scan.gaps, between(random, 0, 250), namesFor(scan.kind, scan.code));
            if (start == 0)
                continue;
            if (++wrong == 1)
                firstWrong = scan.code + QStringLiteral(" ") + gapsText(scan.gaps) + QStringLiteral(": ")
                             + QString::number(start);
        }
        qInfo("%d of %d not taken whole; %d came as a key held down could", wrong, entries, held);
        QVERIFY2(wrong <= entries / 1000, qPrintable(QStringLiteral("%1, the first ").arg(wrong) + firstWrong));
    }

    // Keys before those a burst could still reach back to can no longer begin
    // one, whatever comes next.
    void theKeysABurstCouldStillBeginAtAreKept()
    {
        QCOMPARE(ScanRhythm::firstStillNeeded({}), qsizetype(0));
        QCOMPARE(ScanRhythm::firstStillNeeded(timesOf({5, 5, 5})), qsizetype(0));
        QCOMPARE(ScanRhythm::firstStillNeeded(timesOf({5, 80, 5, 400, 5, 80, 5})), qsizetype(0));
        QCOMPARE(ScanRhythm::firstStillNeeded(timesOf({60, 5, 80, 5, 80, 5, 80, 5})), qsizetype(1));
        QCOMPARE(ScanRhythm::firstStillNeeded(timesOf({300, 5, 300, 5, 300, 5})), qsizetype(1));
        QCOMPARE(ScanRhythm::firstStillNeeded(timesOf({5, 501, 5})), qsizetype(2));
        // Whatever a burst's start, it is still kept.
        QRandomGenerator random(7);
        for (int i = 0; i < 20000; ++i) {
            QList<int> gaps;
            const int characters = between(random, 2, 24);
            for (int k = 1; k < characters; ++k)
                gaps << (random.bounded(3) == 0 ? between(random, 36, 520) : between(random, 0, 35));
            const QList<quint64> keys = timesOf(gaps);
            const qsizetype start = ScanRhythm::burstStart(keys, keys.last() + 5);
            if (start >= 0)
                QVERIFY2(ScanRhythm::firstStillNeeded(keys) <= start, qPrintable(QString::number(i)));
        }
        // A time of 0 (a key the program made) and a clock going back continue nothing.
        QVERIFY(!ScanRhythm::continues(0, 5));
        QVERIFY(!ScanRhythm::continues(1000, 999));
        QVERIFY(ScanRhythm::continues(1000, 1500));
        QVERIFY(!ScanRhythm::continues(1000, 1501));
    }
};

QTEST_GUILESS_MAIN(TestScanRhythm)
#include "tst_scan_rhythm.moc"
