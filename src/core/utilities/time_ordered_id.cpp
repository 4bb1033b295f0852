#include "core/utilities/time_ordered_id.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

TimeOrderedIdGenerator::TimeOrderedIdGenerator(quint32 machine, Clock clock)
    : m_machine(machine % machineLimit), m_clock(std::move(clock))
{
}

qint64 TimeOrderedIdGenerator::now() const
{
    const qint64 ms = m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
    // A clock before 1970 would set the sign bit; treat it as a clock set back.
    return std::max<qint64>(ms, 0);
}

quint64 TimeOrderedIdGenerator::next()
{
    QMutexLocker locker(&m_lock);
    qint64 t = now();
    if (t > m_lastMs) {
        m_lastMs = t;
        m_sequence = 0;
    } else if (m_sequence + 1 < sequenceLimit) {
        // Same millisecond, or the clock went back: count on from the last id.
        ++m_sequence;
    } else {
        // This millisecond is used up: wait for the clock to move on. A clock
        // that has been set back would keep us waiting, so then borrow the next
        // millisecond instead.
        while (t == m_lastMs) {
            QThread::yieldCurrentThread();
            t = now();
        }
        m_lastMs = t > m_lastMs ? t : m_lastMs + 1;
        m_sequence = 0;
    }
    return (quint64(m_lastMs) << (machineBits + sequenceBits)) | (quint64(m_machine) << sequenceBits) | m_sequence;
}

namespace {
TimeOrderedIdGenerator &processGenerator()
{
    static TimeOrderedIdGenerator generator(
        QRandomGenerator::system()->bounded(quint32(TimeOrderedIdGenerator::machineLimit)));
    return generator;
}
} // namespace

quint64 timeOrderedId()
{
    return processGenerator().next();
}

QString timeOrderedIdText(quint64 id)
{
    return QStringLiteral("%1").arg(id, 16, 16, QLatin1Char('0'));
}

QString timeOrderedIdText()
{
    return timeOrderedIdText(timeOrderedId());
}

QString tenDigitIdFrom(quint64 base, const std::function<double()> &draw)
{
    const double n = double(std::max<quint64>(base, 1));
    double r = 0.0;
    do {
        r = draw();
    } while (!(r > 0.0 && r < 1.0));
    // Only the leading digits of n / r survive the scaling below, so shifting r
    // by powers of ten first changes nothing but keeps n / r finite for tiny draws.
    while (r < 0.1)
        r *= 10.0;
    double v = n / r;
    while (v >= 1e10 || v < 1e9)
        v = v >= 1e10 ? v / 10.0 : v * 10.0;
    return QString::number(qint64(v));
}

QString newTenDigitId()
{
    return tenDigitIdFrom(timeOrderedId(), [] { return QRandomGenerator::global()->generateDouble(); });
}

QString newSalesId()
{
    return newTenDigitId();
}

QString newPurchaseId()
{
    return newTenDigitId();
}
