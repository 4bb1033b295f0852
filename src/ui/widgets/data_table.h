#pragma once

#include "ui/widgets/data_table_header.h"

#include <QHash>
#include <QTableView>

class QLabel;

// The scrolling table with a fixed header row and a fixed first column: a
// QTableView over the caller's QAbstractTableModel, so only the cells in view
// are ever painted and no widget is made per row.
//
// The header row shows headerData(column, Qt::Horizontal); the first column
// shows headerData(row, Qt::Vertical), with Qt::DecorationRole drawn above
// the text. Read-only: nothing is edited or selected in the grid.
//
// Column widths: a column is never narrower than its header's lines, and a
// Whole column never narrower than the widest of its cells seen so far (the
// first rows of each new content are measured, not every row, so that a long
// list costs nothing). A column starts at its set width or that least width,
// whichever is more. While the table is shown, the Stretch column takes the
// width the others leave, and when they are too wide for the view together
// they give up width towards their least, each in proportion to what it can
// give; only then does the table scroll sideways. The user widens or narrows
// a column by dragging its header's border (never below its least width);
// that width is then kept. A cell cut short shows its whole text as a tooltip.
class DataTable : public QTableView {
    Q_OBJECT
public:
    static constexpr int defaultRowHeight = 50;
    static constexpr int defaultHeaderHeight = 50;
    static constexpr int defaultRowHeaderWidth = 80;
    static constexpr int defaultColumnWidth = 100;
    // How many rows of new content are measured for the Whole columns.
    static constexpr int measuredRows = 50;
    // A Whole column grows with its cells up to this width; longer cells are cut short.
    static constexpr int wholeWidthLimit = 320;
    // An Elide column gives up width down to this, or its header, or its set width if less.
    static constexpr int elideLeastWidth = 120;

    enum class ColumnFit {
        // Dates, figures, codes: shown whole.
        Whole,
        // A free text (an address, an e-mail): long cells are cut short.
        Elide,
        // The name column: an Elide column that takes the width the others leave.
        Stretch,
    };

    explicit DataTable(QWidget *parent = nullptr);

    // The per-row forms of QTableView stay reachable.
    using QTableView::rowHeight;
    using QTableView::setRowHeight;

    // Every row has this height (the header row has its own).
    void setRowHeight(int height);
    int rowHeight() const;
    // The width of every column without a width of its own.
    void setDefaultColumnWidth(int width);
    // A width for one column; kept across model resets.
    void setColumnWidthFor(int column, int width);
    // How a column takes its width; Whole unless set. One column stretches.
    void setColumnFit(int column, ColumnFit fit);
    ColumnFit columnFit(int column) const;
    // The least width of a column now: its header's, and a Whole column's widest cell seen.
    int leastColumnWidth(int column) const;
    void setHeaderHeight(int height);
    int headerHeight() const;
    void setRowHeaderWidth(int width);
    int rowHeaderWidth() const;

    // The text of the corner cell above the row headers ("SL#" over its Arabic).
    void setCornerText(const QString &text);
    QString cornerText() const;
    QLabel *cornerCell() const { return m_corner; }

    // Whether a click on a data cell activates its row (true) or only a
    // click on the row header does (false).
    void setCellsActivateRows(bool activate);
    bool cellsActivateRows() const { return m_cellsActivateRows; }

    DataTableHeader *headerRow() const { return m_headerRow; }
    DataTableHeader *rowHeaders() const { return m_rowHeaders; }

    void setModel(QAbstractItemModel *model) override;

Q_SIGNALS:
    // A row was tapped: on its row header, or on one of its cells when cells
    // activate rows.
    void rowActivated(int row);
    // The row header of `row` was tapped.
    void rowHeaderClicked(int row);
    // A data cell was tapped.
    void cellClicked(int row, int column);
    // A column header was tapped (for sorting).
    void headerClicked(int column);

protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColumnWidths();
    void contentChanged();
    void measureCells();
    int setWidth(int column) const;

    DataTableHeader *m_headerRow = nullptr;
    DataTableHeader *m_rowHeaders = nullptr;
    QLabel *m_corner = nullptr;
    QHash<int, int> m_columnWidths;
    QHash<int, ColumnFit> m_fits;
    // Widths the user dragged columns to.
    QHash<int, int> m_userWidths;
    // The widest cell of each Whole column seen so far.
    QHash<int, int> m_cellWidths;
    bool m_cellsUnmeasured = true;
    bool m_applying = false;
    bool m_cellsActivateRows = true;
};
