#pragma once

#include <QMutex>
#include <QString>

#include <functional>

// 64-bit ids that grow with time:
//   milliseconds since 1970-01-01 UTC << 21 | machine number (0..1023) << 11 | sequence (0..2047).
// Shift ids, supplier ids and picture file names use the text form, so two
// ids made one after the other also sort one after the other as text.
class TimeOrderedIdGenerator {
public:
    // Milliseconds since 1970-01-01 UTC; the system clock when empty.
    using Clock = std::function<qint64()>;

    static constexpr int sequenceBits = 11;
    static constexpr int machineBits = 10;
    static constexpr quint64 sequenceLimit = quint64(1) << sequenceBits; // 2048 ids per ms
    static constexpr quint64 machineLimit = quint64(1) << machineBits;   // 1024 machines

    // machine is taken modulo 1024.
    explicit TimeOrderedIdGenerator(quint32 machine, Clock clock = {});

    // Thread-safe. Every id is greater than the one before, even when the clock
    // is set back: the generator then keeps counting on from its last
    // millisecond instead of going back with the clock.
    quint64 next();

    quint32 machine() const { return m_machine; }

private:
    qint64 now() const;

    const quint32 m_machine;
    const Clock m_clock;
    QMutex m_lock;
    qint64 m_lastMs = -1;
    quint64 m_sequence = 0;
};

// A new id from the process-wide generator, whose machine number is drawn once per process.
quint64 timeOrderedId();
// The text form of an id: 16 lower-case hexadecimal digits, zero-padded.
QString timeOrderedIdText(quint64 id);
// The text form of a new id.
QString timeOrderedIdText();

// A 10-digit decimal id (never a leading 0) from base: base divided by a
// random real drawn from (0, 1), shifted by powers of ten until exactly 10
// digits stand before the decimal point, and truncated. draw must give values
// in [0, 1); draws outside (0, 1) are repeated.
QString tenDigitIdFrom(quint64 base, const std::function<double()> &draw);

// Sale and purchase ids: tenDigitIdFrom(timeOrderedId(), uniform random draw).
// They are random-looking, not unique by construction: with n stored ids a new
// one repeats an old one with a chance of about n in 9,000,000,000.
QString newTenDigitId();
QString newSalesId();
QString newPurchaseId();
