// A scanner's burst is told from a person's typing by the rhythm of its keys
// at its Return: the times alone. The rows hold the edges of the rule; the
// models draw many entries from typists, number pads and scanners, each the
// way those hands and devices leave their keys, and count what the rule makes
// of them.

#include "core/basket/scan_rhythm.h"

#include <QRandomGenerator>
#include <QTest>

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

// A 13-digit code at 2-30 ms a key that stalls 150-500 ms once, with at
// least two digits before the stall.
Model stalledScanner()
{
    return [](QRandomGenerator &random) {
        Entry entry = scanner({13}, 2, 30, 0)(random);
        entry.gaps[between(random, 1, int(entry.gaps.size()) - 1)] = between(random, 150, 500);
        return entry;
    };
}

} // namespace

Q_DECLARE_METATYPE(Model)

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
                QStringList gaps;
                for (const int gap : entry.gaps)
                    gaps << QString::number(gap);
                firstWrong = gaps.join(QLatin1Char(',')) + QStringLiteral(" Return ") + QString::number(entry.returnGap)
                             + QStringLiteral(": ") + QString::number(start);
            }
        }
        qInfo("%d of %d wrong", wrong, entries);
        QVERIFY2(wrong <= wrongAllowed, qPrintable(QStringLiteral("%1 wrong, the first ").arg(wrong) + firstWrong));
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
