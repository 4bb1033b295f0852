/*
 * Shows the lines of a PurchaseReturnList in a Qt view. Each cell and header is read from the list
 * when it is asked for, and reload resets the model after the list changes.
 */
#include "ui/purchase/purchase_return_table_model.h"

#include "ui/sales_records/sales_list_parts.h"
#include "ui/theme/type_scale.h"

using Column = PurchaseReturnList::Column;

// The list is not owned and must outlive the model.
PurchaseReturnTableModel::PurchaseReturnTableModel(const PurchaseReturnList *list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list)
{
}

void PurchaseReturnTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int PurchaseReturnTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list->shownCount());
}

int PurchaseReturnTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PurchaseReturnList::columnCount;
}

QVariant PurchaseReturnTableModel::data(const QModelIndex &index, int role) const
{
    // A row at or past shownCount gets an empty value.
    if (!index.isValid() || index.row() >= m_list->shownCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_list->shownCellText(index.row(), Column(index.column()));
    case Qt::TextAlignmentRole:
        // Every column is centred.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

QVariant PurchaseReturnTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < PurchaseReturnList::columnCount)
            return PurchaseReturnList::columnHeaderText(Column(section));
        return {};
    }
    // Vertical sections outside the shown rows get nothing, and in range only the row number and
    // its small font are given.
    if (section < 0 || section >= m_list->shownCount())
        return {};
    if (role == Qt::DisplayRole)
        return QString::number(m_list->rowNumber(section));
    if (role == Qt::FontRole)
        return SalesListParts::pixelFont(Theme::TextSize::small);
    return {};
}
