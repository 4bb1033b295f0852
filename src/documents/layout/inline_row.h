#pragma once

#include "documents/layout/layout_kit.h"

#include <QList>

namespace Layout {

// Parts side by side at their natural widths, either centred as a group or
// spread across the width with equal space between them; vertically centred.
// Parts that do not fit one line go on to the next, whole: the row wraps
// between its parts, never inside one, and a gap that would end or start a
// line is left out. A part wider than the whole line gets the whole line, and
// its own text wraps as its style says.
class InlineRow final : public Block {
public:
    struct Part {
        BlockPtr block; // nullptr: an empty gap `width` wide
        double width = 0;
    };
    enum class Mode {
        Centre,
        Spread
    };

    InlineRow(QList<Part> parts, Mode mode);

    double height(double width) const override;
    double naturalWidth() const override;
    double minimumWidth() const override;
    void paint(QPainter &painter, const QRectF &box) const override;

private:
    // One line of the row: its parts (indexes), the width each gets and the line's height.
    struct Line {
        QList<int> parts;
        QList<double> widths;
        double used = 0;
        double height = 0;
    };
    const QList<Line> &linesFor(double width) const;

    QList<Part> m_parts;
    Mode m_mode;
    mutable double m_linesWidth = -1;
    mutable QList<Line> m_lines;
};

} // namespace Layout
