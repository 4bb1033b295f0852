/*
 * Tests the 64-bit time-ordered ids and the ten-digit ids drawn from them. An id holds
 * milliseconds in its high bits, then a machine field, then a per-millisecond sequence; msOf,
 * machineOf and sequenceOf take it apart using the generator's own bit widths. Process-wide calls
 * are checked for format, current time, order and uniqueness across threads. Separate
 * TimeOrderedIdGenerator objects run against a ScriptedClock to force a full sequence and a clock
 * set back, and tenDigitIdFrom gets fixed draws to pin its edge cases.
 */
#include "core/utilities/time_ordered_id.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <memory>
#include <thread>
#include <vector>

namespace {

// The milliseconds sit above both the machine and the sequence fields.
constexpr int msShift = TimeOrderedIdGenerator::machineBits + TimeOrderedIdGenerator::sequenceBits;

qint64 msOf(quint64 id)
{
    return qint64(id >> msShift);
}
quint64 sequenceOf(quint64 id)
{
    // sequenceLimit - 1 is used as a bit mask, which holds only while the limit is a power of two.
    return id & (TimeOrderedIdGenerator::sequenceLimit - 1);
}
quint64 machineOf(quint64 id)
{
    // The machine field sits just above the sequence and is masked the same way.
    return (id >> TimeOrderedIdGenerator::sequenceBits) & (TimeOrderedIdGenerator::machineLimit - 1);
}

// Plays back the given clock readings, then stays on the last one.
struct ScriptedClock {
    std::vector<qint64> readings;
    std::size_t next = 0;
    // next keeps counting past the end, so a test can see how many readings were taken, while the
    // value returned stays on the last reading.
    qint64 operator()() { return readings[std::min(next++, readings.size() - 1)]; }
};

} // namespace

class TimeOrderedIdTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textFormIsSixteenLowerCaseHexDigits_data();
    void textFormIsSixteenLowerCaseHexDigits();
    void newIdsCarryTheCurrentTime();
    void strictlyIncreasingOverAMillionCalls();
    void uniqueAcrossThreads();
    void sequenceRunsOutAndWaitsForTheNextMillisecond();
    void clockSetBackNeverGivesASmallerId();

    void tenDigitIdsFromRealDraws();
    void tenDigitIdsFromExtremeDraws_data();
    void tenDigitIdsFromExtremeDraws();
    void drawsOutsideTheOpenIntervalAreRepeated();
};

void TimeOrderedIdTest::textFormIsSixteenLowerCaseHexDigits_data()
{
    QTest::addColumn<quint64>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << quint64(0) << QStringLiteral("0000000000000000");
    QTest::newRow("small") << quint64(0xabc) << QStringLiteral("0000000000000abc");
    QTest::newRow("all bits") << ~quint64(0) << QStringLiteral("ffffffffffffffff");
    QTest::newRow("mixed") << quint64(0x0190ABCDEF012345) << QStringLiteral("0190abcdef012345");
}

void TimeOrderedIdTest::textFormIsSixteenLowerCaseHexDigits()
{
    QFETCH(quint64, id);
    QFETCH(QString, text);
    QCOMPARE(timeOrderedIdText(id), text);

    // Besides the fixed rows, an id from the process-wide generator must also be sixteen
    // lower-case hex digits.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{16}$"));
    const QString fresh = timeOrderedIdText();
    QVERIFY2(form.match(fresh).hasMatch(), qPrintable(fresh));
}

void TimeOrderedIdTest::newIdsCarryTheCurrentTime()
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const quint64 first = timeOrderedId();
    const quint64 second = timeOrderedId();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    // The first id's milliseconds must fall between the two clock readings taken around the calls.
    QVERIFY(msOf(first) >= before && msOf(first) <= after);
    // One machine number for the whole process.
    QCOMPARE(machineOf(first), machineOf(second));
}

void TimeOrderedIdTest::strictlyIncreasingOverAMillionCalls()
{
    quint64 last = timeOrderedId();
    // A million calls span many milliseconds, so the order is checked across millisecond changes
    // too.
    for (int i = 0; i < 1000000; ++i) {
        const quint64 id = timeOrderedId();
        if (id <= last)
            QFAIL(qPrintable(QStringLiteral("call %1: %2 after %3").arg(i).arg(id).arg(last)));
        last = id;
    }
}

void TimeOrderedIdTest::uniqueAcrossThreads()
{
    constexpr int threads = 4;
    constexpr int perThread = 100000;
    std::vector<std::vector<quint64>> results(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each worker captures only its own vector, so the workers share no written state; all are
        // joined before results is read.
        workers.emplace_back([&ids = results[t]] {
            ids.reserve(perThread);
            for (int i = 0; i < perThread; ++i)
                ids.push_back(timeOrderedId());
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    QSet<quint64> all;
    for (const std::vector<quint64> &ids : results) {
        // Order is checked within each thread only; across threads the set size must equal the
        // 400,000 ids made.
        for (std::size_t i = 1; i < ids.size(); ++i)
            QVERIFY(ids[i] > ids[i - 1]);
        for (quint64 id : ids)
            all.insert(id);
    }
    QCOMPARE(all.size(), threads * perThread);
}

void TimeOrderedIdTest::sequenceRunsOutAndWaitsForTheNextMillisecond()
{
    // Millisecond 1000 is read for the first 2048 ids and a few times more
    // while the generator waits; then the clock moves on.
    auto clock = std::make_shared<ScriptedClock>();
    // 2068 readings of 1000 and then 1001: the first 2048 ids use one reading each, and the
    // generator must keep polling past the twenty spare readings to reach 1001.
    clock->readings.assign(2048 + 20, 1000);
    clock->readings.push_back(1001);
    TimeOrderedIdGenerator generator(1234, [clock] { return (*clock)(); });
    // The machine number is reduced modulo 1024, so 1234 becomes 210.
    QCOMPARE(generator.machine(), quint32(1234 % 1024));

    for (quint64 i = 0; i < 2048; ++i) {
        const quint64 id = generator.next();
        QCOMPARE(msOf(id), qint64(1000));
        // Within millisecond 1000 the sequence runs 0 to 2047, one step per id.
        QCOMPARE(sequenceOf(id), i);
        QCOMPARE(machineOf(id), quint64(1234 % 1024));
    }
    // The 2049th id finds the sequence full and must come from millisecond 1001 with the sequence
    // back at 0.
    const quint64 id = generator.next();
    QCOMPARE(msOf(id), qint64(1001));
    QCOMPARE(sequenceOf(id), quint64(0));
    QVERIFY(clock->next > 2048 + 20); // it did wait for the clock
}

void TimeOrderedIdTest::clockSetBackNeverGivesASmallerId()
{
    // The clock jumps back by a minute and stays there: the generator must go
    // on counting, and must not wait a minute when a millisecond runs out.
    auto clock = std::make_shared<ScriptedClock>();
    clock->readings = {60000, 60000, 60001};
    // After 60000, 60000 and 60001 the clock drops to 1 for the remaining 4997 readings.
    clock->readings.resize(5000, 1);
    TimeOrderedIdGenerator generator(7, [clock] { return (*clock)(); });

    // Trace: ids 1 and 2 use 60000; id 3 reads 60001. With the clock then at 1, the generator
    // stays on 60001 until its 2048 sequence values run out (ids 3 to 2050), and ids 2051 to 4000
    // go into 60002.
    quint64 last = 0;
    for (int i = 0; i < 4000; ++i) {
        const quint64 id = generator.next();
        QVERIFY2(id > last, qPrintable(QStringLiteral("call %1").arg(i)));
        last = id;
    }
    // 4000 ids from a clock stuck in the past spill over into borrowed milliseconds.
    QCOMPARE(msOf(last), qint64(60002));
}

void TimeOrderedIdTest::tenDigitIdsFromRealDraws()
{
    // Ten digits with no leading zero.
    static const QRegularExpression form(QStringLiteral("^[1-9][0-9]{9}$"));
    QSet<QString> seen;
    for (int i = 0; i < 20000; ++i) {
        // Alternates between the two kinds, which must both give the same form; at most ten
        // repeats are allowed among the 20,000.
        const QString id = (i % 2) ? newSalesId() : newPurchaseId();
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    // Random-looking, so repeats are rare (a handful at most among 20,000).
    QVERIFY(seen.size() > 19990);
}

void TimeOrderedIdTest::tenDigitIdsFromExtremeDraws_data()
{
    QTest::addColumn<quint64>("base");
    QTest::addColumn<double>("draw");
    QTest::addColumn<QString>("expected"); // empty: only the form is checked

    // A realistic millisecond count shifted by 21 bits, the width of the 1024 machine numbers and
    // 2048 sequence values, so it is shaped like a real id.
    const quint64 now = quint64(1700000000000) << 21;
    // Rows with an expected value pin the exact result; the rest check only the ten-digit form at
    // the ends of the draw range and of the base range.
    QTest::newRow("draw near 1") << now << 0.9999999999999999 << QString();
    QTest::newRow("draw 0.5") << quint64(123456789012) << 0.5 << QStringLiteral("2469135780");
    QTest::newRow("draw of the smallest step") << now << 1.0 / 9007199254740992.0 << QString();
    QTest::newRow("smallest positive double") << now << 4.9406564584124654e-324 << QString();
    QTest::newRow("smallest normal double") << now << 2.2250738585072014e-308 << QString();
    QTest::newRow("tiny base") << quint64(1) << 0.999 << QStringLiteral("1001001001");
    QTest::newRow("zero base") << quint64(0) << 0.5 << QStringLiteral("2000000000");
    QTest::newRow("largest base") << ~quint64(0) << 0.7 << QString();
    QTest::newRow("exactly ten digits already") << quint64(9999999999) << 0.9999999999999999 << QString();
    QTest::newRow("just under a power of ten") << quint64(999999999) << 0.9999999999999999 << QString();
}

void TimeOrderedIdTest::tenDigitIdsFromExtremeDraws()
{
    QFETCH(quint64, base);
    QFETCH(double, draw);
    QFETCH(QString, expected);

    // The draw function always returns the row's value, so the result depends only on base and
    // draw.
    const QString id = tenDigitIdFrom(base, [draw] { return draw; });
    static const QRegularExpression form(QStringLiteral("^[1-9][0-9]{9}$"));
    QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
    if (!expected.isEmpty())
        QCOMPARE(id, expected);
}

void TimeOrderedIdTest::drawsOutsideTheOpenIntervalAreRepeated()
{
    // 0, -0.25, 1 and NaN are all rejected and drawn again, and 0.25 is the first accepted draw.
    const std::vector<double> draws = {0.0, 0.0, -0.25, 1.0, qQNaN(), 0.25};
    std::size_t next = 0;
    const QString id = tenDigitIdFrom(1000000000, [&] { return draws[next++]; });
    // Each rejected draw costs exactly one call and nothing is drawn after the accepted one, so
    // all six values are used.
    QCOMPARE(next, draws.size());
    QCOMPARE(id, QStringLiteral("4000000000"));
}

QTEST_GUILESS_MAIN(TimeOrderedIdTest)
#include "tst_time_ordered_id.moc"
