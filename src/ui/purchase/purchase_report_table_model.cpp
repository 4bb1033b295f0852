/*
 * Serves a PurchaseHistory's shown lines to a Qt view without keeping a copy: every cell and
 * header is asked of the history when it is requested. reload resets the whole model after the
 * history's filter changes. selectionChanged only repaints the row headers, where the pick check
 * boxes sit. The three icons are made once in the constructor and reused for every row.
 */
#include "ui/purchase/purchase_report_table_model.h"

#include "ui/sales_records/sales_list_table_model.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"
#include "ui/widgets/sales_list_parts.h"

using Column = PurchaseHistory::Column;

// The history is not owned and must outlive the model, because each call reads through the
// pointer.
PurchaseReportTableModel::PurchaseReportTableModel(const PurchaseHistory *history, QObject *parent)
    : QAbstractTableModel(parent),
      m_history(history),
      m_ticked(SalesListTableModel::checkBoxIcon(true)),
      m_empty(SalesListTableModel::checkBoxIcon(false)),
      m_receipt(appIcon(AppIcon::Document, Theme::Colour::primary, SalesListParts::iconSide))
{
}

void PurchaseReportTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void PurchaseReportTableModel::selectionChanged()
{
    const int rows = rowCount();
    // With no rows no signal is sent, since the range 0 to -1 would be invalid.
    if (rows > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rows - 1);
}

int PurchaseReportTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_history->shownCount());
}

int PurchaseReportTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PurchaseHistory::columnCount;
}

QVariant PurchaseReportTableModel::data(const QModelIndex &index, int role) const
{
    // A row at or past shownCount gets an empty value instead of reaching the history.
    if (!index.isValid() || index.row() >= m_history->shownCount())
        return {};
    const auto column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_history->shownCellText(index.row(), column);
    case Qt::TextAlignmentRole:
        // The Item column is aligned to the leading edge and every other column is centred.
        return QVariant::fromValue(column == Column::Item ? Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter)
                                                          : Qt::Alignment(Qt::AlignCenter));
    case Qt::DecorationRole:
        if (column == Column::InvoiceNo)
            return m_receipt;
        return {};
    default:
        return {};
    }
}

QVariant PurchaseReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < PurchaseHistory::columnCount)
            return PurchaseHistory::columnHeaderText(Column(section));
        return {};
    }
    // Vertical sections past shownCount get nothing.
    if (section < 0 || section >= m_history->shownCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The header shows the history's rowNumber for the section, which need not be the section
        // plus one.
        return QString::number(m_history->rowNumber(section));
    case Qt::DecorationRole:
        // Only the rows for which showsCheckBox holds get a box; the rest show no icon at all.
        if (m_history->showsCheckBox(section))
            return m_history->isRowSelected(section) ? m_ticked : m_empty;
        return {};
    case Qt::FontRole:
        return SalesListParts::pixelFont(Theme::TextSize::small);
    default:
        return {};
    }
}
