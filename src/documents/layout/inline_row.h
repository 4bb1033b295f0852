#pragma once

#include "documents/layout/layout_kit.h"

#include <QList>

namespace Layout {

// Parts side by side at their natural widths, either centred as a group or
// spread across the width with equal space between them; vertically centred.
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

    double height(double) const override;
    double naturalWidth() const override;
    void paint(QPainter &painter, const QRectF &box) const override;

private:
    QList<Part> m_parts;
    Mode m_mode;
};

} // namespace Layout
