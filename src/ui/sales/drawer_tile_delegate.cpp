/*
 * Paints each drawer tile by hand from the DrawerModel roles, in layers: a rounded background that
 * also clips everything drawn after it, the picture in the middle, a price band on top, a name
 * band at the bottom, a rotated stock label and a basket badge. Leading and trailing corners swap
 * in right-to-left layouts. sizeHint follows the list view's grid, so every tile fills one grid
 * cell.
 */
#include "ui/sales/drawer_tile_delegate.h"

#include "core/catalogue/number_text.h"
#include "ui/basket/basket_screen_parts.h"
#include "ui/sales/drawer_model.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"
#include "ui/theme/type_scale.h"

#include <QListView>
#include <QPainter>
#include <QPainterPath>

namespace {

// The largest picture side; tiles too small for it get a smaller picture.
constexpr int tilePictureSide = 130;

QPixmap tilePicture(const QString &path)
{
    return BasketScreenParts::cachedPicture(QStringLiteral("drawerTile:"), path, tilePictureSide);
}

} // namespace

void DrawerTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A 4 px inset on each side leaves gaps between neighbouring tiles.
    const QRectF tile = QRectF(option.rect).adjusted(4, 4, -4, -4);
    const bool rtl = option.direction == Qt::RightToLeft;

    QPainterPath rounded;
    rounded.addRoundedRect(tile, 8, 8);
    painter->fillPath(rounded, Theme::Colour::surface);
    // Clipping to the rounded shape rounds the corners of the price and name bands too.
    painter->setClipPath(rounded);

    // The picture, or its placeholder, in the middle of the tile.
    const QPixmap picture = tilePicture(index.data(DrawerModel::PicturePathRole).toString());
    // For the 140 x 147 fallback cell the tile is 132 x 139, so side = min(130, 132 - 8) = 124.
    const qreal side = std::min<qreal>(tilePictureSide, std::min(tile.width(), tile.height()) - 8);
    const QRectF box(tile.center().x() - side / 2, tile.center().y() - side / 2, side, side);
    if (!picture.isNull())
        painter->drawPixmap(box.toRect(), picture);
    else
        painter->drawPixmap(box.toRect(), appPixmap(AppIcon::NoPicture, Theme::Colour::outline, int(side)));

    QFont font = option.font;
    font.setPixelSize(Theme::TextSize::note);
    font.setBold(true);
    painter->setFont(font);

    // The price across the top, white on red.
    const QRectF priceBar(tile.left(), tile.top(), tile.width(), 24);
    painter->fillRect(priceBar, Theme::Colour::error);
    painter->setPen(Theme::Colour::onPrimary);
    painter->drawText(priceBar, Qt::AlignCenter,
                      tr("Price") + QStringLiteral(": ") + fixedText(index.data(DrawerModel::PriceRole).toDouble(), 2));

    // The name across the bottom: smaller until it fits, down to two thirds.
    const QRectF nameBar(tile.left(), tile.bottom() - 26, tile.width(), 26);
    painter->fillRect(nameBar, Theme::Colour::pictureBand);
    const QString name = index.data(Qt::DisplayRole).toString();
    QFont nameFont = font;
    // Tries sizes from label down to tiny and stops at the first that fits the band less 8 px; if
    // none fits, the font stays at tiny.
    for (int size = Theme::TextSize::label; size >= Theme::TextSize::tiny; --size) {
        nameFont.setPixelSize(size);
        if (QFontMetricsF(nameFont).horizontalAdvance(name) <= nameBar.width() - 8)
            break;
    }
    painter->setFont(nameFont);
    // Eliding covers a name still too wide at the smallest size.
    painter->drawText(nameBar.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                      QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, int(nameBar.width() - 8)));

    // The stock, turned a quarter clockwise, at the upper leading corner.
    painter->setFont(font);
    const QString stock = fixedText(index.data(DrawerModel::StockRole).toDouble(), 3);
    const qreal stockWidth = QFontMetricsF(font).horizontalAdvance(stock) + 10;
    // The save and restore keep the translate and rotate from reaching the badge below.
    painter->save();
    // Numbers read left to right in both languages ("-1.000").
    painter->setLayoutDirection(Qt::LeftToRight);
    // After a quarter turn clockwise, the 20 px box lies left of the origin and runs down, so x =
    // left + 22 covers left + 2 to left + 22, and in right-to-left x = right - 2 covers right - 22
    // to right - 2.
    const qreal x = rtl ? tile.right() - 2 : tile.left() + 22;
    painter->translate(x, priceBar.bottom() + 2);
    painter->rotate(90);
    const QRectF stockBox(0, 0, stockWidth, 20);
    painter->setBrush(Theme::Colour::success);
    painter->setPen(Qt::NoPen);
    painter->drawRoundedRect(stockBox, 4, 4);
    painter->setPen(Theme::Colour::onPrimary);
    painter->drawText(stockBox, Qt::AlignCenter, stock);
    painter->restore();

    // The quantity in the basket at the lower trailing corner.
    const double picked = index.data(DrawerModel::PickedRole).toDouble();
    // The model gives 0 while the basket is empty, so no badge shows then.
    if (picked > 0.0) {
        const QString text = fixedText(picked, 3);
        const qreal w = QFontMetricsF(font).horizontalAdvance(text) + 12;
        // Placed 24 px above the name band with a height of 22, the badge sits 2 px clear of it
        // and 2 px in from the trailing edge.
        const QRectF badge(rtl ? tile.left() + 2 : tile.right() - w - 2, nameBar.top() - 24, w, 22);
        painter->setBrush(Theme::Colour::warning);
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(badge, 11, 11);
        painter->setPen(Theme::Colour::text);
        painter->drawText(badge, Qt::AlignCenter, text);
    }
    painter->restore();
}

QSize DrawerTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Inside a QListView the tile takes the view's grid cell; elsewhere it uses 140 x 147.
    if (const auto *view = qobject_cast<const QListView *>(option.widget))
        return view->gridSize();
    return {140, 147};
}
