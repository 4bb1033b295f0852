#include "ui/basket/basket_list.h"

#include <QVBoxLayout>

BasketList::BasketList(const BasketRow::Look &look, QWidget *parent) : QScrollArea(parent), m_look(look)
{
    setObjectName(QStringLiteral("basketList"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab reaches it, to scroll with the keys; a click on a row or on one of
    // its buttons (which take no focus) leaves the focus where it was, in
    // the scan field.
    setFocusPolicy(Qt::TabFocus);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("basketContent"));
    m_rows = new QVBoxLayout(m_content);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    m_rows->addStretch(1);
    setWidget(m_content);
}

void BasketList::draw(int count, const std::function<BasketRow::Line(int index)> &line, int selectedRow)
{
    fitRowCount(count);
    for (int i = 0; i < count; ++i)
        m_rowWidgets.at(i)->draw(i, line(i), i == selectedRow);
}

void BasketList::fitRowCount(int count)
{
    // A row may be going while one of its own handlers runs: taken out now,
    // deleted later. It stays a child till then: a widget moved out of its
    // parent has its whole tree styled again, the most of emptying a basket.
    while (m_rowWidgets.size() > count) {
        BasketRow *row = m_rowWidgets.takeLast();
        m_rows->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    while (m_rowWidgets.size() < count) {
        auto *row = new BasketRow(m_look, m_content);
        Q_EMIT rowMade(row);
        m_rows->insertWidget(int(m_rowWidgets.size()), row);
        // Shown now rather than with the layout's next pass, so that a jump to
        // it finds it in its place.
        row->setVisible(true);
        m_rowWidgets.append(row);
    }
}

void BasketList::jumpTo(int index)
{
    if (index < 0 || index >= m_rowWidgets.size())
        return;
    // The list takes its new height only with a later pass of the event loop;
    // give it now, so that the rows stand where they will be.
    const int height = std::max(m_content->sizeHint().height(), viewport()->height());
    if (m_content->height() != height)
        m_content->resize(viewport()->width(), height);
    m_content->layout()->activate();
    ensureWidgetVisible(m_rowWidgets.at(index), 0, 0);
}

int BasketList::rowCount() const
{
    return int(m_rowWidgets.size());
}

BasketRow *BasketList::row(int index) const
{
    return index >= 0 && index < m_rowWidgets.size() ? m_rowWidgets.at(index) : nullptr;
}
