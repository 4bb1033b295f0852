/*
 * Splits an InlineRow's parts into lines for a given width and paints them, either centred or
 * spread. linesFor fills each line greedily and closes it before a block that would overflow. It
 * caches the lines for the last width asked, so height and paint see the same lines. A blockless
 * gap never starts or ends a line.
 */
#include "documents/layout/inline_row.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>

namespace Layout {

namespace {

// Rounding of the measures must not move a part that just fits to the next line.
constexpr double inlineSlack = 0.01;

} // namespace

InlineRow::InlineRow(QList<Part> parts, Mode mode) : m_parts(std::move(parts)), m_mode(mode)
{
    // Each block's natural width is measured once, here; a gap keeps the width it was given.
    for (Part &p : m_parts) {
        if (p.block)
            p.width = p.block->naturalWidth();
    }
}

const QList<InlineRow::Line> &InlineRow::linesFor(double width) const
{
    // Only the lines for the last width are kept: asking for another width lays the row out again.
    if (width == m_linesWidth)
        return m_lines;
    m_linesWidth = width;
    m_lines.clear();
    Line line;
    auto close = [&] {
        // A gap never ends a line.
        while (!line.parts.isEmpty() && !m_parts[line.parts.last()].block) {
            line.used -= line.widths.last();
            line.parts.removeLast();
            line.widths.removeLast();
        }
        if (!line.parts.isEmpty())
            m_lines.append(line);
        line = Line();
    };
    for (qsizetype i = 0; i < m_parts.size(); ++i) {
        const Part &p = m_parts[i];
        // A part wider than the line is cut to the line's width, never below 0, so it gets a line
        // to itself. For example, with a width of 100, a part of 130 gets w = 100.
        const double w = std::min(p.width, std::max(0.0, width));
        // Only a block closes a line. A gap that overflows is still added, and close removes it as
        // trailing.
        if (p.block && !line.parts.isEmpty() && line.used + w > width + inlineSlack)
            close();
        // Nor starts one.
        if (!p.block && line.parts.isEmpty())
            continue;
        line.parts.append(int(i));
        line.widths.append(w);
        line.used += w;
        if (p.block)
            line.height = std::max(line.height, p.block->height(w));
    }
    close();
    return m_lines;
}

double InlineRow::height(double width) const
{
    double h = 0;
    for (const Line &line : linesFor(width))
        h += line.height;
    return h;
}

double InlineRow::naturalWidth() const
{
    double w = 0;
    for (const Part &p : m_parts)
        w += p.width;
    return w;
}

double InlineRow::minimumWidth() const
{
    double w = 0;
    for (const Part &p : m_parts) {
        if (p.block)
            w = std::max(w, p.block->minimumWidth());
    }
    return w;
}

void InlineRow::paint(QPainter &painter, const QRectF &box) const
{
    const QList<Line> &lines = linesFor(box.width());
    // Centred down a box taller than the row.
    double top = box.top() + std::max(0.0, box.height() - height(box.width())) / 2;
    for (const Line &line : lines) {
        const double free = std::max(0.0, box.width() - line.used);
        double x = box.left();
        double between = 0;
        if (m_mode == Mode::Centre)
            x += free / 2;
        else if (line.parts.size() > 1)
            between = free / double(line.parts.size() - 1);
        for (qsizetype k = 0; k < line.parts.size(); ++k) {
            const Part &p = m_parts[line.parts[k]];
            const double w = line.widths[k];
            if (p.block) {
                const double h = p.block->height(w);
                p.block->paint(painter, QRectF(x, top + (line.height - h) / 2, w, h));
            }
            x += w + between;
        }
        top += line.height;
    }
}

} // namespace Layout
