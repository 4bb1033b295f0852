/*
 * Table model over a ReturnedList whose column headers are given from outside. The column count is
 * the number of headers, while rows, cells and row numbers come from the list each time they are
 * asked for. Every cell is centred and no decoration is given, so SalesCellDelegate never draws a
 * receipt for it.
 */
#include "ui/widgets/returned_list_table_model.h"

#include "ui/theme/type_scale.h"
#include "ui/widgets/sales_list_parts.h"

ReturnedListTableModel::ReturnedListTableModel(const ReturnedList *list, QStringList headers, QObject *parent)
    : QAbstractTableModel(parent), m_list(list), m_headers(std::move(headers))
{
}

void ReturnedListTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

int ReturnedListTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list->shownCount());
}

int ReturnedListTableModel::columnCount(const QModelIndex &parent) const
{
    // The column count comes from the headers, so cellAt is asked for exactly as many columns as
    // there are headers.
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant ReturnedListTableModel::data(const QModelIndex &index, int role) const
{
    // A row at or past the shown count gives an empty variant instead of reaching the list.
    if (!index.isValid() || index.row() >= m_list->shownCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_list->cellAt(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

QVariant ReturnedListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
            return m_headers.at(section);
        return {};
    }
    if (section < 0 || section >= m_list->shownCount())
        return {};
    // The row header shows the list's own rowNumber, in the small font.
    if (role == Qt::DisplayRole)
        return QString::number(m_list->rowNumber(section));
    if (role == Qt::FontRole)
        return SalesListParts::pixelFont(Theme::TextSize::small);
    return {};
}
