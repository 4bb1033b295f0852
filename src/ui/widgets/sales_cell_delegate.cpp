/*
 * Paints table cells with the style's background and selection but draws their text itself, elided
 * to the padded width. A cell whose model gives a non-null decoration icon is drawn as that icon
 * above a small centred text. Every other cell gets one line placed by the model's alignment role,
 * mirrored for right-to-left layouts. sizeHint and elides measure with the same font choice as
 * paint, so widths and elision tests match what is drawn.
 */
#include "ui/widgets/sales_cell_delegate.h"

#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"
#include "ui/widgets/sales_list_parts.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

using SalesListParts::iconSide;
using SalesListParts::pixelFont;

namespace {

// Pixels kept clear at each side of the text.
constexpr int cellPadding = 5;

bool carriesReceipt(const QModelIndex &index)
{
    // Any non-null decoration counts as the receipt.
    return !qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).isNull();
}

// The invoice number under the receipt is drawn smaller than the other cells.
QFont textFont(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return carriesReceipt(index) ? pixelFont(Theme::TextSize::small) : option.font;
}

} // namespace

QSize SalesCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QFontMetrics metrics(textFont(opt, index));
    // The width is the text's advance plus padding on both sides plus 1; text 60 px wide gives 71.
    // The height stays the row's.
    return {metrics.horizontalAdvance(opt.text) + 2 * cellPadding + 1, option.rect.height()};
}

bool SalesCellDelegate::elides(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QFontMetrics metrics(textFont(opt, index));
    // True when the text is wider than the cell less both paddings.
    return metrics.horizontalAdvance(opt.text) > option.rect.width() - 2 * cellPadding;
}

void SalesCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // Text, icon and the decoration flag are cleared from the copy, so the style draws only the
    // background, selection and focus; the text is drawn after.
    opt.text.clear();
    opt.icon = QIcon();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget *widget = option.widget;
    // Falls back to the application's style when the option has no widget.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    // Dates, numbers and Latin names read left to right in either layout;
    // the direction of each text follows its own letters.
    painter->setLayoutDirection(Qt::LayoutDirectionAuto);
    const QRect inner = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
    painter->setPen(Theme::Colour::text);
    // The invoice cell is the one that carries the receipt icon, in every list that paints with this.
    if (const QIcon receipt = qvariant_cast<QIcon>(index.data(Qt::DecorationRole)); !receipt.isNull()) {
        painter->setFont(pixelFont(Theme::TextSize::small));
        const int textHeight = painter->fontMetrics().height();
        // Icon and text are centred as one block: with a 40 px cell, a 20 px icon and a 14 px
        // line, top is (40 - 20 - 14) / 2 = 3.
        const int top = inner.top() + (inner.height() - iconSide - textHeight) / 2;
        receipt.paint(painter, QRect(inner.left() + (inner.width() - iconSide) / 2, top, iconSide, iconSide));
        const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
        painter->drawText(QRect(inner.left(), top + iconSide, inner.width(), textHeight), Qt::AlignCenter, shown);
    } else {
        painter->setFont(opt.font);
        const Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        // visualAlignment turns leading and trailing into left and right for the cell's direction.
        const Qt::Alignment visual = QStyle::visualAlignment(opt.direction, align);
        const QString shown = painter->fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
        painter->drawText(inner, int(visual), shown);
    }
    // restore() takes back the font, pen and layout direction set above.
    painter->restore();
}
