#include "documents/layout/inline_row.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace Layout {

InlineRow::InlineRow(QList<Part> parts, Mode mode) : m_parts(std::move(parts)), m_mode(mode)
{
    for (Part &p : m_parts) {
        if (p.block)
            p.width = p.block->naturalWidth();
    }
}

double InlineRow::height(double) const
{
    double h = 0;
    for (const Part &p : m_parts) {
        if (p.block)
            h = std::max(h, p.block->height(p.width));
    }
    return h;
}

double InlineRow::naturalWidth() const
{
    double w = 0;
    for (const Part &p : m_parts)
        w += p.width;
    return w;
}

void InlineRow::paint(QPainter &painter, const QRectF &box) const
{
    const double free = std::max(0.0, box.width() - naturalWidth());
    double x = box.left();
    double between = 0;
    if (m_mode == Mode::Centre)
        x += free / 2;
    else if (m_parts.size() > 1)
        between = free / double(m_parts.size() - 1);
    for (const Part &p : m_parts) {
        if (p.block) {
            const double h = p.block->height(p.width);
            p.block->paint(painter, QRectF(x, box.top() + (box.height() - h) / 2, p.width, h));
        }
        x += p.width + between;
    }
}

} // namespace Layout
