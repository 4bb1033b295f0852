#pragma once

#include <QStyledItemDelegate>

// Paints one tile: the picture, the price across the top, the name across
// the bottom, the stock turned a quarter at the upper leading corner and the
// basket quantity at the lower trailing corner.
class DrawerTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
