// A scanner's burst is told from a person's typing by the rhythm of its keys
// at its Return: the times alone, each row the gaps between keys as a
// scanner or a person leaves them.

#include "core/basket/scan_rhythm.h"

#include <QTest>

namespace {

// The key times a run of `gaps` gives, the first key at a time of its own.
QList<quint64> timesOf(const QList<int> &gaps, quint64 first = 100000)
{
    QList<quint64> times{first};
    for (const int gap : gaps)
        times.append(times.last() + quint64(gap));
    return times;
}

} // namespace

class TestScanRhythm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theBurstIsToldAtItsReturn_data()
    {
        QTest::addColumn<QList<int>>("gaps"); // between the characters
        QTest::addColumn<int>("returnGap");
        QTest::addColumn<int>("start"); // the burst's first character; -1: a person's typing

        using Gaps = QList<int>;
        QTest::newRow("a clean scan") << Gaps{5, 5, 5, 5, 5, 5} << 5 << 0;
        QTest::newRow("4 characters") << Gaps{5, 5, 5} << 5 << 0;
        QTest::newRow("3 characters") << Gaps{5, 5} << 5 << -1;
        QTest::newRow("one key 120 ms late") << Gaps{5, 5, 120, 5, 5, 5} << 5 << 0;
        QTest::newRow("one key 121 ms late: the burst begins at it") << Gaps{5, 5, 121, 5, 5, 5} << 5 << 3;
        QTest::newRow("the Return 120 ms late") << Gaps{5, 5, 5, 5, 5, 5} << 120 << 0;
        QTest::newRow("the Return 121 ms late") << Gaps{5, 5, 5, 5, 5, 5} << 121 << -1;
        QTest::newRow("a slow scanner at 40 ms") << Gaps{40, 40, 40, 40, 40, 40} << 40 << 0;
        QTest::newRow("a slow scanner with one key late") << Gaps{40, 40, 90, 40, 40, 40} << 40 << 0;
        QTest::newRow("41 ms apart") << Gaps{41, 41, 41, 41, 41, 41} << 41 << -1;
        QTest::newRow("a fast typist with two keys together") << Gaps{52, 5, 58, 45, 60, 48} << 55 << -1;
        QTest::newRow("a key late and the Return late") << Gaps{5, 5, 5, 60, 5, 5} << 60 << -1;
        // The burst reaches back over one late key, no further.
        QTest::newRow("a person's keys, then a scan") << Gaps{60, 70, 5, 5, 5, 5} << 5 << 1;
        QTest::newRow("a person's keys, then 2 quick") << Gaps{60, 70, 5} << 5 << -1;
    }

    void theBurstIsToldAtItsReturn()
    {
        QFETCH(QList<int>, gaps);
        QFETCH(int, returnGap);
        QFETCH(int, start);
        const QList<quint64> keys = timesOf(gaps);
        QCOMPARE(ScanRhythm::burstStart(keys, keys.last() + quint64(returnGap)), qsizetype(start));
    }

    // Keys before the second late one can no longer begin a burst, whatever
    // comes next; the one after the first late key still can.
    void theKeysABurstCouldStillBeginAtAreKept()
    {
        QCOMPARE(ScanRhythm::firstStillNeeded({}), qsizetype(0));
        QCOMPARE(ScanRhythm::firstStillNeeded(timesOf({5, 5, 5})), qsizetype(0));
        QCOMPARE(ScanRhythm::firstStillNeeded(timesOf({5, 80, 5})), qsizetype(0));
        QCOMPARE(ScanRhythm::firstStillNeeded(timesOf({60, 5, 80, 5})), qsizetype(1));
        // A time of 0 (a key the program made) and a clock going back continue nothing.
        QVERIFY(!ScanRhythm::continues(0, 5));
        QVERIFY(!ScanRhythm::continues(1000, 999));
        QVERIFY(ScanRhythm::continues(1000, 1120));
        QVERIFY(!ScanRhythm::continues(1000, 1121));
    }
};

QTEST_GUILESS_MAIN(TestScanRhythm)
#include "tst_scan_rhythm.moc"
