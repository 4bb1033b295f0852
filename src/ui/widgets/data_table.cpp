/*
 * Sets up a read-only table view with DataTableHeader sections and works out every column's width
 * itself. Content changes mark the cells unmeasured: a model swap, reset, layout change, inserted
 * rows, new sections, or a font or style change. applyColumnWidths then measures the first rows of
 * the Whole columns once, builds each width from the user, set or least width, and resizes the
 * header sections. Resize and show run it again so the stretching and shrinking follow the
 * viewport. m_applying blocks re-entry, which also keeps its own section resizes from being
 * recorded as user drags.
 */
#include "ui/widgets/data_table.h"

#include "ui/theme/kit_styles.h"
#include "ui/theme/palette.h"

#include "ui/widgets/table_cell_delegate.h"

#include <QEvent>
#include <QLabel>
#include <QScopedValueRollback>

DataTable::DataTable(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("dataTable"));
    m_headerRow = new DataTableHeader(Qt::Horizontal, this);
    m_headerRow->setObjectName(QStringLiteral("headerRow"));
    m_rowHeaders = new DataTableHeader(Qt::Vertical, this);
    m_rowHeaders->setObjectName(QStringLiteral("rowHeaders"));
    setHorizontalHeader(m_headerRow);
    setVerticalHeader(m_rowHeaders);

    setItemDelegate(new TableCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setCornerButtonEnabled(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, Theme::Colour::surface);
    colours.setColor(QPalette::AlternateBase, Theme::Colour::field);
    setPalette(colours);
    setStyleSheet(Theme::Kit::dataTable());

    m_headerRow->setDefaultSectionSize(defaultColumnWidth);
    m_rowHeaders->setDefaultSectionSize(defaultRowHeight);
    // Both setters call updateGeometries, which runs before m_corner exists; that is why
    // updateGeometries checks it for null.
    setHeaderHeight(defaultHeaderHeight);
    setRowHeaderWidth(defaultRowHeaderWidth);

    m_corner = new QLabel(this);
    m_corner->setObjectName(QStringLiteral("cornerCell"));
    m_corner->setAlignment(Qt::AlignCenter);
    // The corner label sits over the header area and lets clicks pass through it.
    m_corner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_corner->setAutoFillBackground(true);
    // Its first line is English; keep "SL#" as written in either layout.
    m_corner->setLayoutDirection(Qt::LeftToRight);
    QPalette cornerColours = m_corner->palette();
    cornerColours.setColor(QPalette::Window, Theme::Colour::raised);
    cornerColours.setColor(QPalette::WindowText, Theme::Colour::primary);
    m_corner->setPalette(cornerColours);

    connect(m_headerRow, &QHeaderView::sectionClicked, this, &DataTable::headerClicked);
    // A row-header click always activates its row, whatever setCellsActivateRows says.
    connect(m_rowHeaders, &QHeaderView::sectionClicked, this, [this](int row) {
        Q_EMIT rowHeaderClicked(row);
        Q_EMIT rowActivated(row);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        Q_EMIT cellClicked(index.row(), index.column());
        if (m_cellsActivateRows)
            Q_EMIT rowActivated(index.row());
    });
    // Sections are made anew whenever the model resets or gains columns;
    // the widths of single columns must survive that.
    connect(m_headerRow, &QHeaderView::sectionCountChanged, this, [this] { contentChanged(); });
    // DataTableHeader starts every header Fixed; only the header row is made draggable.
    m_headerRow->setSectionResizeMode(QHeaderView::Interactive);
    connect(m_headerRow, &DataTableHeader::sectionDragged, this, [this](int column, int width) {
        if (m_applying)
            return;
        // The dragged width is stored as it is. applyColumnWidths then raises it to the least
        // width if it is narrower, which is how a drag never goes below that width.
        m_userWidths.insert(column, width);
        applyColumnWidths();
    });
}

void DataTable::setRowHeight(int height)
{
    m_rowHeaders->setDefaultSectionSize(qMax(1, height));
}

int DataTable::rowHeight() const
{
    return m_rowHeaders->defaultSectionSize();
}

void DataTable::setDefaultColumnWidth(int width)
{
    m_headerRow->setDefaultSectionSize(qMax(1, width));
    applyColumnWidths();
}

void DataTable::setColumnWidthFor(int column, int width)
{
    if (column < 0)
        return;
    m_columnWidths.insert(column, qMax(1, width));
    applyColumnWidths();
}

void DataTable::setColumnFit(int column, ColumnFit fit)
{
    if (column < 0)
        return;
    if (fit == ColumnFit::Stretch) {
        // Only one column may stretch: any earlier Stretch column is demoted to Elide before the
        // new fit is stored.
        for (auto it = m_fits.begin(); it != m_fits.end(); ++it) {
            if (it.value() == ColumnFit::Stretch)
                it.value() = ColumnFit::Elide;
        }
    }
    m_fits.insert(column, fit);
    applyColumnWidths();
}

DataTable::ColumnFit DataTable::columnFit(int column) const
{
    return m_fits.value(column, ColumnFit::Whole);
}

int DataTable::setWidth(int column) const
{
    // A column without its own width follows the header row's default section size.
    return m_columnWidths.value(column, m_headerRow->defaultSectionSize());
}

int DataTable::leastColumnWidth(int column) const
{
    // Example with a header width of 60. A Whole column whose widest cell is 400 gets min(400,
    // 320) = 320. An Elide column set to 100 gets min(100, 120) = 100, and one set to 200 gets
    // 120.
    const int header = m_headerRow->wholeWidth(column);
    if (columnFit(column) == ColumnFit::Whole)
        return qMax(header, qMin(m_cellWidths.value(column), wholeWidthLimit));
    return qMax(header, qMin(setWidth(column), elideLeastWidth));
}

void DataTable::setHeaderHeight(int height)
{
    m_headerRow->setFixedHeight(qMax(0, height));
    updateGeometries();
}

int DataTable::headerHeight() const
{
    return m_headerRow->height();
}

void DataTable::setRowHeaderWidth(int width)
{
    m_rowHeaders->setFixedWidth(qMax(0, width));
    updateGeometries();
}

int DataTable::rowHeaderWidth() const
{
    return m_rowHeaders->width();
}

void DataTable::setCornerText(const QString &text)
{
    m_corner->setText(text);
}

QString DataTable::cornerText() const
{
    return m_corner->text();
}

void DataTable::setCellsActivateRows(bool activate)
{
    m_cellsActivateRows = activate;
}

void DataTable::setModel(QAbstractItemModel *model)
{
    // Drops every connection from the old model to this table, including the ones made below.
    if (QAbstractItemModel *old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QTableView::setModel(model);
    // Only measured cell widths are forgotten; set, fit and user-dragged widths carry over to the
    // new model.
    m_cellWidths.clear();
    if (model) {
        // New content may hold longer cells; the widths never shrink for less.
        connect(model, &QAbstractItemModel::modelReset, this, &DataTable::contentChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &DataTable::contentChanged);
        connect(model, &QAbstractItemModel::rowsInserted, this, &DataTable::contentChanged);
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation orientation) {
            if (orientation == Qt::Horizontal)
                applyColumnWidths();
        });
    }
    // Runs even for a null model; measureCells then just clears the flag.
    contentChanged();
}

void DataTable::contentChanged()
{
    m_cellsUnmeasured = true;
    applyColumnWidths();
}

void DataTable::measureCells()
{
    m_cellsUnmeasured = false;
    QAbstractItemModel *m = model();
    if (!m)
        return;
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // With 10,000 rows, only rows 0 to 49 are measured.
    const int rows = qMin(m->rowCount(rootIndex()), measuredRows);
    const int columns = m->columnCount(rootIndex());
    for (int column = 0; column < columns; ++column) {
        if (columnFit(column) != ColumnFit::Whole)
            continue;
        // Starts from the width already seen, so widths only grow until setModel or a font or
        // style change clears them.
        int widest = m_cellWidths.value(column);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = m->index(row, column, rootIndex());
            // The delegate is asked for a size hint with a rect of the column's set width and the
            // row height.
            option.rect = QRect(0, 0, setWidth(column), rowHeight());
            if (QAbstractItemDelegate *delegate = itemDelegateForIndex(index))
                widest = qMax(widest, delegate->sizeHint(option, index).width() + 1);
        }
        m_cellWidths.insert(column, widest);
    }
}

void DataTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void DataTable::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    applyColumnWidths();
}

void DataTable::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // New metrics can make text narrower, so the old widths are discarded, not just topped up.
        m_cellWidths.clear();
        contentChanged();
    }
}

void DataTable::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_corner)
        return;
    // The corner covers exactly where the row-header column meets the header row, so it shows only
    // when both are visible, and it is raised above them.
    const bool shown = !m_rowHeaders->isHidden() && !m_headerRow->isHidden();
    m_corner->setVisible(shown);
    if (shown) {
        m_corner->setGeometry(m_rowHeaders->geometry().left(), m_headerRow->geometry().top(), m_rowHeaders->width(),
                              m_headerRow->height());
        m_corner->raise();
    }
}

void DataTable::applyColumnWidths()
{
    if (m_applying)
        return;
    const QScopedValueRollback<bool> applying(m_applying, true);
    if (m_cellsUnmeasured)
        measureCells();
    const int columns = m_headerRow->count();
    QList<int> widths(columns);
    QList<int> least(columns);
    QList<bool> kept(columns);
    int total = 0;
    int stretch = -1;
    for (int column = 0; column < columns; ++column) {
        least[column] = leastColumnWidth(column);
        kept[column] = m_userWidths.contains(column);
        // For example, a column set to 100 with a least width of 130 starts at 130.
        widths[column] = qMax(kept[column] ? m_userWidths.value(column) : setWidth(column), least[column]);
        total += widths[column];
        if (!kept[column] && columnFit(column) == ColumnFit::Stretch)
            stretch = column;
    }
    // Hidden, the table has no width of its own to fit.
    const int room = isVisible() ? viewport()->width() : total;
    // Example: the viewport is 600 and the columns are 100, 150 and 200, totalling 450. The
    // Stretch column gains 150.
    if (total < room && stretch >= 0) {
        widths[stretch] += room - total;
    } else if (total > room) {
        int slack = 0;
        for (int column = 0; column < columns; ++column)
            slack += kept[column] ? 0 : widths[column] - least[column];
        // When the slack is smaller than the overflow, the table stays wider than the view and
        // scrolls. When the slack is 0, excess is 0 and the loop below never divides.
        const int excess = qMin(total - room, slack);
        int given = 0;
        for (int column = 0; column < columns && excess > 0; ++column) {
            if (kept[column])
                continue;
            // Example: widths 200 and 200, least widths 120 and 150, room 350. The slack is 130
            // and the excess 50. Column 0 gives 50*80/130 = 30 and column 1 gives 19. The rounding
            // loop then takes 1 more from column 0, giving 169 + 181 = 350.
            const int give = int(qint64(excess) * (widths[column] - least[column]) / slack);
            widths[column] -= give;
            given += give;
        }
        // Rounding leaves a few pixels: one at a time from the columns that can still give.
        for (int column = 0; given < excess; column = (column + 1) % columns) {
            if (!kept[column] && widths[column] > least[column]) {
                --widths[column];
                ++given;
            }
        }
    }
    for (int column = 0; column < columns; ++column) {
        // Only changed sections are resized, which avoids needless resize signals and relayout.
        if (m_headerRow->sectionSize(column) != widths[column])
            m_headerRow->resizeSection(column, widths[column]);
    }
}
