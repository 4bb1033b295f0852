/*
 * Paints item-search suggestion rows that m_productOf maps to a product as a fixed-height row with
 * a picture and name, a middle column chosen by SuggestionLook, and a stock-and-code column. Rows
 * without a product are sized and painted by the standard delegate. Columns mirror for
 * right-to-left, and the painter state is saved and restored around the custom drawing.
 */
#include "ui/basket/product_suggestion_delegate.h"

#include "core/catalogue/number_text.h"
#include "documents/images/product_image.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"

#include <QCoreApplication>
#include <QPainter>

namespace BasketScreenParts {

ProductSuggestionDelegate::ProductSuggestionDelegate(std::function<ProductRef(int)> productOf, SuggestionLook look,
                                                     QObject *parent)
    : QStyledItemDelegate(parent), m_productOf(std::move(productOf)), m_look(std::move(look))
{
}

QSize ProductSuggestionDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_productOf(index.row()))
        return QStyledItemDelegate::sizeHint(option, index);
    // 62 pixels holds the 50-pixel picture inside the 6-pixel margin above and below.
    return {option.rect.width(), 62};
}

void ProductSuggestionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const ProductRef p = m_productOf(index.row());
    if (!p) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, Theme::Colour::selected);
    const QRect r = option.rect.adjusted(6, 6, -6, -6);
    const bool rtl = option.direction == Qt::RightToLeft;
    // Three columns in the ratio 3 : 1 : 1.
    const int unit = r.width() / 5;
    QRect first(r.left(), r.top(), unit * 3, r.height());
    QRect second(r.left() + unit * 3, r.top(), unit, r.height());
    QRect third(r.left() + unit * 4, r.top(), r.width() - unit * 4, r.height());
    // Right-to-left moves the first column to the right edge and places each next column directly
    // to the left of the previous one. A QRect's right() is left()+width()-1, so the columns abut
    // without a gap.
    if (rtl) {
        first.moveRight(r.right());
        second.moveRight(first.left() - 1);
        third.moveRight(second.left() - 1);
    }

    // The picture sits at the leading corner of the first column.
    const QRect pictureBox(rtl ? first.right() - 50 : first.left(), first.top(), 50, 50);
    const QPixmap picture = cachedPicture(m_look.cacheKey, ProductImage::pathOf(p->image), 50);
    painter->drawPixmap(pictureBox,
                        picture.isNull() ? appPixmap(AppIcon::NoPicture, m_look.noPictureColor, 50) : picture);
    QFont font = option.font;
    font.setPixelSize(Theme::TextSize::label);
    painter->setFont(font);
    painter->setPen(Theme::Colour::text);
    // The name box skips the 50-pixel picture plus an 8-pixel gap on the leading side.
    const QRect nameBox = rtl ? first.adjusted(0, 0, -58, 0) : first.adjusted(58, 0, 0, 0);
    // AlignAbsolute keeps Left and Right literal, because the sides were already chosen from
    // `rtl`.
    const Qt::Alignment lead = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment end = Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight);
    const Qt::Alignment details = m_look.detailsAtEnd ? end : lead;
    painter->drawText(nameBox, lead, QFontMetrics(font).elidedText(p->item, Qt::ElideRight, nameBox.width()));

    font.setPixelSize(Theme::TextSize::note);
    painter->setFont(font);
    const auto [middleTop, middleBottom] = m_look.middle(*p);
    const QRect secondTop = second.adjusted(0, 0, 0, -second.height() / 2);
    const QRect secondBottom = second.adjusted(0, second.height() / 2, 0, 0);
    painter->setPen(Theme::Colour::error);
    painter->drawText(secondTop, details, middleTop);
    painter->setPen(Theme::Colour::text);
    painter->drawText(secondBottom, details, middleBottom);
    const QRect thirdTop = third.adjusted(0, 0, 0, -third.height() / 2);
    const QRect thirdBottom = third.adjusted(0, third.height() / 2, 0, 0);
    // Zero or negative stock is drawn in the error colour.
    painter->setPen(p->itemQty > 0.0 ? Theme::Colour::inStock : Theme::Colour::error);
    painter->drawText(thirdTop, details,
                      QCoreApplication::translate("ProductSuggestionDelegate", "Stock") + QStringLiteral(": ")
                          + isolated(fixedText(p->itemQty, 3)));
    painter->setPen(Theme::Colour::text);
    painter->drawText(thirdBottom, details,
                      QCoreApplication::translate("ProductSuggestionDelegate", "Code") + QStringLiteral(": ")
                          + p->barcode);
    painter->setPen(Theme::Colour::outline);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // Restoring the painter undoes the font and pen changes before the view paints anything else.
    painter->restore();
}

} // namespace BasketScreenParts
