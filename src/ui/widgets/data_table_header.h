#pragma once

#include <QHeaderView>

// The header row and the row-header column of a DataTable: each section on
// light green, its decoration (if the model gives one) centred above its
// text, the text in the primary colour unless the model gives another. The
// text may hold line breaks (an English line over an Arabic one); it is
// centred unless the model's TextAlignmentRole says otherwise.
class DataTableHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit DataTableHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The side of a section's decoration; 20 unless set.
    void setDecorationSize(int size);
    int decorationSize() const { return m_decorationSize; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    int m_decorationSize = 20;
};
