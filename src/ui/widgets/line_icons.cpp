/*
 * Draws the application's line icons with QPainter on a 24 by 24 grid and packs them into a QIcon
 * at device pixel ratios 1 and 2. lineIcon scales the painter from the grid to the requested size.
 * paint holds each icon's shape and strokes it with a round pen 2 wide.
 */
#include "widgets/line_icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void paint(QPainter &p, LineIcon icon, const QColor &colour)
{
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The direction of writing is read when the icon is painted. An icon made before the direction
    // changes keeps its old arrows.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;

    switch (icon) {
    case LineIcon::Search:
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    case LineIcon::Cancel: {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPen cross(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap);
        p.setPen(cross);
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    }
    case LineIcon::ArrowForward:
    case LineIcon::ArrowBack: {
        // Both arrows share one drawing that points right. For example, ArrowBack in a
        // left-to-right application gives false != false, which is false. It is then mirrored
        // about the grid's middle by translating 24 and scaling by -1.
        const bool pointsRight = (icon == LineIcon::ArrowForward) != rtl;
        if (!pointsRight) {
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        p.drawLine(QPointF(4, 12), QPointF(19, 12));
        p.drawLine(QPointF(13, 6), QPointF(19, 12));
        p.drawLine(QPointF(13, 18), QPointF(19, 12));
        break;
    }
    case LineIcon::Plus:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case LineIcon::Tag: {
        QPainterPath tag;
        tag.moveTo(3, 11);
        tag.lineTo(11, 3);
        tag.lineTo(20, 3);
        tag.lineTo(21, 4);
        tag.lineTo(21, 13);
        tag.lineTo(13, 21);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(16.5, 7.5), 1.5, 1.5);
        break;
    }
    case LineIcon::Category:
        p.drawEllipse(QPointF(7.5, 7.5), 3.5, 3.5);
        p.drawRect(QRectF(13, 4, 7, 7));
        p.drawPolygon(QPolygonF({QPointF(7.5, 13), QPointF(11.5, 20), QPointF(3.5, 20)}));
        p.drawRect(QRectF(13, 13, 7, 7));
        break;
    }
}

} // namespace

QIcon lineIcon(LineIcon icon, const QColor &colour, int size)
{
    QIcon result;
    for (qreal ratio : {1.0, 2.0}) {
        // The ratio 2 pixmap has twice the pixels but the same logical size, so the one grid scale
        // fits both. A size of 16 gives squares of 16 and 32 pixels.
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 24.0, size / 24.0);
        paint(painter, icon, colour);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}
