#include "ui/widgets/data_table.h"

#include "ui/theme/kit_styles.h"
#include "ui/theme/palette.h"

#include <QLabel>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Cells are only looked at, so the keyboard focus frame would be noise.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

DataTable::DataTable(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("dataTable"));
    m_headerRow = new DataTableHeader(Qt::Horizontal, this);
    m_headerRow->setObjectName(QStringLiteral("headerRow"));
    m_rowHeaders = new DataTableHeader(Qt::Vertical, this);
    m_rowHeaders->setObjectName(QStringLiteral("rowHeaders"));
    setHorizontalHeader(m_headerRow);
    setVerticalHeader(m_rowHeaders);

    setItemDelegate(new CellDelegate(this));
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
    setHeaderHeight(defaultHeaderHeight);
    setRowHeaderWidth(defaultRowHeaderWidth);

    m_corner = new QLabel(this);
    m_corner->setObjectName(QStringLiteral("cornerCell"));
    m_corner->setAlignment(Qt::AlignCenter);
    m_corner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_corner->setAutoFillBackground(true);
    // Its first line is English; keep "SL#" as written in either layout.
    m_corner->setLayoutDirection(Qt::LeftToRight);
    QPalette cornerColours = m_corner->palette();
    cornerColours.setColor(QPalette::Window, Theme::Colour::raised);
    cornerColours.setColor(QPalette::WindowText, Theme::Colour::primary);
    m_corner->setPalette(cornerColours);

    connect(m_headerRow, &QHeaderView::sectionClicked, this, &DataTable::headerClicked);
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
    connect(m_headerRow, &QHeaderView::sectionCountChanged, this, [this] { applyColumnWidths(); });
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
    QTableView::setModel(model);
    applyColumnWidths();
}

void DataTable::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_corner)
        return;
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
    const int columns = m_headerRow->count();
    for (int column = 0; column < columns; ++column)
        m_headerRow->resizeSection(column, m_columnWidths.value(column, m_headerRow->defaultSectionSize()));
}
