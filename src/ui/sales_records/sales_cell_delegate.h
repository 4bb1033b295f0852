#pragma once

#include <QStyledItemDelegate>

// Paints every data cell: a space of 5 at both ends, centred text (the ITEM
// column from its start), and the invoice cell's receipt above its number.
class SalesCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
