/*
 * Paints the row header's check box into pixmaps at device pixel ratios 1 and 2, then bundles both
 * into one icon so it stays sharp on high-density screens.
 */
#include "ui/widgets/check_box_icon.h"

#include "ui/theme/palette.h"
#include "ui/widgets/sales_list_parts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap checkBoxPixmap(bool ticked, qreal dpr)
{
    using SalesListParts::iconSide;
    QPixmap pixmap(QSize(iconSide, iconSide) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pixmap holds iconSide times dpr device pixels, but with its ratio set it is painted in
    // logical units, so these coordinates fit both sizes.
    const QRectF box(2.5, 2.5, 15, 15);
    if (ticked) {
        QPainterPath square;
        square.addRoundedRect(box, 2.5, 2.5);
        p.fillPath(square, Theme::Colour::primary);
        p.setPen(QPen(Theme::Colour::onPrimary, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(5.8, 10.2);
        tick.lineTo(8.6, 13);
        tick.lineTo(14.4, 7.2);
        p.drawPath(tick);
    } else {
        p.setPen(QPen(Theme::Colour::primary, 1.8));
        p.setBrush(Theme::Colour::surface);
        p.drawRoundedRect(box, 2.5, 2.5);
    }
    return pixmap;
}

} // namespace

QIcon checkBoxIcon(bool ticked)
{
    QIcon icon;
    icon.addPixmap(checkBoxPixmap(ticked, 1.0));
    icon.addPixmap(checkBoxPixmap(ticked, 2.0));
    return icon;
}
