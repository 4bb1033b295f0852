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
class DataTable : public QTableView {
    Q_OBJECT
public:
    static constexpr int defaultRowHeight = 50;
    static constexpr int defaultHeaderHeight = 50;
    static constexpr int defaultRowHeaderWidth = 80;
    static constexpr int defaultColumnWidth = 100;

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

private:
    void applyColumnWidths();

    DataTableHeader *m_headerRow = nullptr;
    DataTableHeader *m_rowHeaders = nullptr;
    QLabel *m_corner = nullptr;
    QHash<int, int> m_columnWidths;
    bool m_cellsActivateRows = true;
};
