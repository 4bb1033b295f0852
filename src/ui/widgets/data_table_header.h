#pragma once

#include <QHeaderView>

// The header row and the row-header column of a DataTable: each section on
// light green, its decoration (if the model gives one) centred above its
// text, the text in the primary colour unless the model gives another. The
// text may hold line breaks (an English line over an Arabic one); it is
// centred unless the model's TextAlignmentRole says otherwise.
//
// A text is never clipped: a line too long for its section wraps at its
// spaces while the lines still fit the section's height, and otherwise each
// line is cut short with an ellipsis and the whole text is the tooltip.
class DataTableHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit DataTableHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The side of a section's decoration; 20 unless set.
    void setDecorationSize(int size);
    int decorationSize() const { return m_decorationSize; }

    // The least width at which each line of the section's text is shown whole.
    int wholeWidth(int logicalIndex) const;
    // The lines the section shows at its present size, and whether they had
    // to be cut short.
    QStringList shownLines(int logicalIndex, bool *shortened = nullptr) const;

    // Space between a section's edges and its text.
    static constexpr int textMargin = 4;

Q_SIGNALS:
    // The user dragged the border of a section to this size.
    void sectionDragged(int logicalIndex, int size);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QFont sectionFont(int logicalIndex) const;
    QRect sectionRect(int logicalIndex) const;

    int m_decorationSize = 20;
    bool m_mouseDown = false;
};
