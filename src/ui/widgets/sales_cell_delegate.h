#pragma once

#include "ui/widgets/table_cell_delegate.h"

// Paints every data cell: a space of 5 at both ends, centred text (the ITEM
// column from its start), and the invoice cell's receipt above its number.
class SalesCellDelegate : public TableCellDelegate {
public:
    using TableCellDelegate::TableCellDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // As wide as the cell's text on one line with its spaces.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool elides(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
