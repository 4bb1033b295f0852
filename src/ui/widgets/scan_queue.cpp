/*
 * Handles a screen's scanned texts one at a time, each after its own delay. submit stamps each
 * text with a due time on a monotonic clock, and arm starts the single-shot timer for the head's
 * remaining time. Each timeout handles one text and re-arms for the next, and setHeld pauses and
 * resumes this without dropping any text.
 */
#include "ui/widgets/scan_queue.h"

#include "core/basket/scan_text.h"

#include <QPointer>

#include <algorithm>

ScanQueue::ScanQueue(QObject *parent, int delayMs) : QObject(parent), m_delayMs(std::max(0, delayMs))
{
    m_timer.setSingleShot(true);
    // One text per timeout, so texts that fall due together still come one event-loop turn apart.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_held || m_waiting.isEmpty())
            return;
        const Waiting next = m_waiting.dequeue();
        // A receiver may be the screen that owns this queue and close it;
        // the rest of the queue then goes with it.
        const QPointer<ScanQueue> alive(this);
        handle(next.text);
        if (alive)
            arm();
    });
    m_clock.start();
}

void ScanQueue::submit(const QString &text)
{
    // The due time counts from submission, so a text that waited behind others may already be due
    // when it reaches the head.
    m_waiting.enqueue({text, m_clock.elapsed() + m_delayMs});
    if (!m_timer.isActive())
        arm();
}

void ScanQueue::clear()
{
    m_waiting.clear();
    m_timer.stop();
}

void ScanQueue::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    if (held)
        m_timer.stop();
    else
        arm();
}

void ScanQueue::arm()
{
    if (m_held || m_waiting.isEmpty() || m_timer.isActive())
        return;
    // Overdue texts are clamped to 0 ms, never a negative interval.
    m_timer.start(int(std::max<qint64>(0, m_waiting.head().due - m_clock.elapsed())));
}

void ScanQueue::handle(const QString &text)
{
    const ScanText::Scan scan = ScanText::read(text);
    switch (scan.kind) {
    case ScanText::ScanKind::Dropped:
        break;
    case ScanText::ScanKind::Invalid:
        Q_EMIT invalidScanned(scan.code);
        break;
    case ScanText::ScanKind::Code:
        Q_EMIT codeScanned(scan.code);
        break;
    }
}
