#pragma once

#include "ui/basket/basket_row.h"

#include <QList>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

// A basket's list ("basketList", content "basketContent"): one BasketRow per
// line, in basket order, that can jump to a line by its position. Rows are
// kept and drawn again rather than made anew at every change.
class BasketList : public QScrollArea {
    Q_OBJECT
public:
    explicit BasketList(const BasketRow::Look &look, QWidget *parent = nullptr);

    // Draws `count` rows, row i from line(i), row `selectedRow` highlighted.
    void draw(int count, const std::function<BasketRow::Line(int index)> &line, int selectedRow);
    // Scrolls so that row `index` is in view; an index out of range does nothing.
    void jumpTo(int index);
    int rowCount() const;
    BasketRow *row(int index) const;

Q_SIGNALS:
    // A new row, before it is first drawn: the place to take its signals,
    // which give line positions.
    void rowMade(BasketRow *row);

private:
    // Drops rows or adds new ones until there are `count`.
    void fitRowCount(int count);

    BasketRow::Look m_look;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<BasketRow *> m_rowWidgets;
};
