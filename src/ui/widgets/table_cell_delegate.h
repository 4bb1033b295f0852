#pragma once

#include <QStyledItemDelegate>

// The painter of a DataTable's cells: the style's own, without the keyboard
// focus frame (cells are only looked at), each text in its own direction of
// writing in the table's alignment. A cell whose text is cut short
// shows its whole text as a tooltip, unless the model gives one of its own.
// A painter that lays its text out itself says where through elides().
class TableCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Whether the cell's text does not fit in option.rect as it is painted.
    virtual bool elides(const QStyleOptionViewItem &option, const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
