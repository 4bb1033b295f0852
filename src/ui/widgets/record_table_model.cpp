/*
 * Presents a RecordList to Qt views without copying its lines: row and column counts, cell texts
 * and row numbers are asked of the list each time the view paints. Built over a ReturnableList,
 * the model also keeps that pointer and two check box icons, and only then draws check boxes in
 * the row headers. reload() and selectionChanged() are the owner's two ways to say the list
 * changed: a full reset, or the row headers alone.
 */
#include "ui/widgets/record_table_model.h"

#include "core/records/returnable_list.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"
#include "ui/widgets/check_box_icon.h"
#include "ui/widgets/sales_list_parts.h"

RecordTableModel::RecordTableModel(const RecordList *list, QObject *parent)
    : QAbstractTableModel(parent),
      m_list(list),
      m_receipt(appIcon(AppIcon::Document, Theme::Colour::primary, SalesListParts::iconSide))
{
}

RecordTableModel::RecordTableModel(const ReturnableList *list, QObject *parent)
    : RecordTableModel(static_cast<const RecordList *>(list), parent)
{
    m_returnable = list;
    m_ticked = checkBoxIcon(true);
    m_empty = checkBoxIcon(false);
}

void RecordTableModel::reload()
{
    // An empty reset pair makes the views read counts and every cell again from the list, which
    // already holds the new lines.
    beginResetModel();
    endResetModel();
}

void RecordTableModel::selectionChanged()
{
    const int rows = rowCount();
    // With no rows there is no valid range, so nothing is emitted.
    if (rows > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rows - 1);
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_list->shownCount());
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list->columns().count();
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    // A row at or past shownCount, such as one left over when the list shrank before reload(),
    // gives an empty variant.
    if (!index.isValid() || index.row() >= m_list->shownCount())
        return {};
    const RecordColumn &column = m_list->columns().at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return m_list->cellAt(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Leading columns align to the start of the reading direction and centre vertically; all
        // others centre both ways.
        return QVariant::fromValue(column.leading ? Qt::Alignment(Qt::AlignLeading | Qt::AlignVCenter)
                                                  : Qt::Alignment(Qt::AlignCenter));
    case Qt::DecorationRole:
        // SalesCellDelegate takes any non-null decoration as the mark of the invoice cell and
        // draws it as an icon over the text.
        if (column.receipt)
            return m_receipt;
        return {};
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_list->columns().count())
            return m_list->columns().headerText(section);
        return {};
    }
    // Vertical sections are rows, so they are checked against the shown count.
    if (section < 0 || section >= m_list->shownCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // The header text is the list's own rowNumber, not the section plus one.
        return QString::number(m_list->rowNumber(section));
    case Qt::DecorationRole:
        // A check box shows only on a returnable list and only for rows it marks; whether it is
        // ticked follows the list's selection.
        if (m_returnable && m_returnable->showsCheckBox(section))
            return m_returnable->isRowSelected(section) ? m_ticked : m_empty;
        return {};
    case Qt::FontRole:
        return SalesListParts::pixelFont(Theme::TextSize::small);
    default:
        return {};
    }
}
