/*
 * Draws the sales screen's icons the same way as the product icons: salesPixmap makes a
 * transparent square pixmap, turns on antialiasing and scales the 24 x 24 grid onto it, then paint
 * strokes the chosen shape with a 2-unit round-capped pen in the given colour. salesIcon wraps
 * that pixmap in a QIcon.
 */
#include "routes/sales_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

void paint(QPainter &p, SalesIcon icon, const QColor &colour)
{
    // Cases that need a thicker stroke change this local pen and call setPen again, because the
    // painter holds its own copy.
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case SalesIcon::Menu:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 17), QPointF(20, 17));
        break;
    case SalesIcon::AddBox:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case SalesIcon::CartOutline: {
        QPainterPath cart;
        cart.moveTo(2, 4);
        cart.lineTo(5, 4);
        cart.lineTo(7.5, 15);
        cart.lineTo(18.5, 15);
        cart.lineTo(21, 7);
        cart.lineTo(6, 7);
        // The path is not closed and the brush is NoBrush, so it is drawn as connected lines: the
        // handle, the back down to the base, the front up and the top edge back.
        p.drawPath(cart);
        p.drawEllipse(QPointF(9, 19), 1.6, 1.6);
        p.drawEllipse(QPointF(17, 19), 1.6, 1.6);
        break;
    }
    case SalesIcon::Close:
        pen.setWidthF(3.0);
        p.setPen(pen);
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case SalesIcon::CircleDown:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7), QPointF(12, 16.5));
        // The two slanted lines meet the shaft's lower end at (12, 16.5) and form the arrowhead.
        p.drawLine(QPointF(8, 12.5), QPointF(12, 16.5));
        p.drawLine(QPointF(16, 12.5), QPointF(12, 16.5));
        break;
    case SalesIcon::Smartphone:
        p.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2, 2);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case SalesIcon::Minus:
        pen.setWidthF(2.6);
        p.setPen(pen);
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case SalesIcon::Plus:
        pen.setWidthF(2.6);
        p.setPen(pen);
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        break;
    case SalesIcon::Person:
        // The brush set here fills both the head and the body below it.
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 8), 4, 4);
        {
            QPainterPath body;
            body.moveTo(4, 21);
            // One cubic curve from (4, 21) to (20, 21), pulled up by control points at height 14,
            // forms the shoulders; closing the path adds the flat base.
            body.cubicTo(4, 14, 20, 14, 20, 21);
            body.closeSubpath();
            p.drawPath(body);
        }
        break;
    }
}

} // namespace

QPixmap salesPixmap(SalesIcon icon, const QColor &colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    paint(p, icon, colour);
    return pixmap;
}

QIcon salesIcon(SalesIcon icon, const QColor &colour, int size)
{
    return QIcon(salesPixmap(icon, colour, size));
}
