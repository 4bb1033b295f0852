/*
 * Watches the mouse on one table's row header viewport and turns left-button presses into tapped
 * or longPressed signals with a single-shot timer. A press records the row under the pointer and
 * starts the timer. If the timer fires, the press is marked long and longPressed is emitted. A
 * release while the timer still runs, on the same row, is a tap. Every mouse press, double click
 * and release on that viewport is swallowed, so the header never selects rows.
 */
#include "ui/widgets/row_header_presses.h"

#include "ui/widgets/data_table.h"
#include "ui/widgets/data_table_header.h"

#include <QMouseEvent>
#include <QTimer>

RowHeaderPresses::RowHeaderPresses(DataTable *table) : QObject(table), m_table(table), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(longPressMs);
    // Once this fires the press is long; the release that follows finds the timer stopped and
    // emits nothing.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_long = true;
        Q_EMIT longPressed(m_pressedRow);
    });
    table->rowHeaders()->viewport()->installEventFilter(this);
}

bool RowHeaderPresses::eventFilter(QObject *watched, QEvent *event)
{
    // Only the row header viewport is handled; other objects pass through.
    if (watched != m_table->rowHeaders()->viewport())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click is treated as a fresh press, so a quick second tap also counts as a tap.
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Other buttons are swallowed without effect.
        if (mouse->button() != Qt::LeftButton)
            return true;
        // logicalIndexAt gives -1 below the last row; then no timer starts and the release emits
        // nothing.
        m_pressedRow = m_table->rowHeaders()->logicalIndexAt(mouse->position().toPoint());
        m_long = false;
        if (m_pressedRow >= 0)
            m_timer->start();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return true;
        // isActive must be read before stop(), after which it would always be false.
        const bool held = m_timer->isActive();
        m_timer->stop();
        const int row = m_table->rowHeaders()->logicalIndexAt(mouse->position().toPoint());
        // Example: press row 3 and release on row 3 after 200 ms gives tapped(3); releasing on row
        // 4 gives nothing; releasing after 600 ms gives nothing more, since longPressed(3) already
        // fired.
        if (held && !m_long && row >= 0 && row == m_pressedRow)
            Q_EMIT tapped(row);
        m_pressedRow = -1;
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
