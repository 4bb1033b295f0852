/*
 * Draws the product screens' icons with QPainter. productPixmap makes a transparent square pixmap,
 * turns on antialiasing, scales the painter so the 24 x 24 design grid fills the pixmap, and hands
 * the painter to paint, which strokes the chosen shape in the given colour with a round-capped
 * pen. productIcon wraps that pixmap in a QIcon.
 */
#include "routes/product_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// All coordinates are on the 24-unit grid; the caller's scale maps them to pixels, so the 1.8-unit
// pen also scales, to 3.6 pixels at size 48.
void paint(QPainter &p, ProductIcon icon, const QColor &colour)
{
    QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case ProductIcon::Picture: {
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        // From here on the brush fills the sun dot and the hills path, while the frame drawn above
        // stays an outline.
        p.setBrush(colour);
        p.drawEllipse(QPointF(8.5, 9), 1.8, 1.8);
        QPainterPath hills;
        hills.moveTo(4, 19);
        hills.lineTo(10, 12.5);
        hills.lineTo(13.5, 16);
        hills.lineTo(16, 13.5);
        hills.lineTo(20, 19);
        hills.closeSubpath();
        p.drawPath(hills);
        break;
    }
    case ProductIcon::NoPicture: {
        // A copy of the pen, so the dash style and the thinner 1.4 width apply to this frame only.
        QPen dashed = pen;
        dashed.setStyle(Qt::DashLine);
        dashed.setWidthF(1.4);
        p.setPen(dashed);
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        break;
    }
    case ProductIcon::AddPhoto: {
        QPainterPath body;
        body.addRoundedRect(QRectF(2, 7, 17, 13), 2, 2);
        p.drawPath(body);
        p.drawLine(QPointF(7, 7), QPointF(8.5, 4.5));
        p.drawLine(QPointF(8.5, 4.5), QPointF(12.5, 4.5));
        p.drawLine(QPointF(12.5, 4.5), QPointF(14, 7));
        p.drawEllipse(QPointF(10.5, 13.5), 3.5, 3.5);
        // The two crossing lines at the top right make the plus beside the camera.
        p.drawLine(QPointF(20.5, 1.5), QPointF(20.5, 7.5));
        p.drawLine(QPointF(17.5, 4.5), QPointF(23.5, 4.5));
        break;
    }
    case ProductIcon::DropDown: {
        // The brush is the pen colour, so the triangle is drawn solid.
        p.setBrush(colour);
        QPainterPath t;
        t.moveTo(6, 9);
        t.lineTo(18, 9);
        t.lineTo(12, 16);
        t.closeSubpath();
        p.drawPath(t);
        break;
    }
    case ProductIcon::Calendar: {
        p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.drawLine(QPointF(3, 10), QPointF(21, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        // Only the small day square is filled; the frame and its lines were drawn with no brush.
        p.setBrush(colour);
        p.drawRect(QRectF(7, 13, 3, 3));
        break;
    }
    case ProductIcon::Edit: {
        QPainterPath pencil;
        pencil.moveTo(4, 20);
        pencil.lineTo(5, 15.5);
        pencil.lineTo(16, 4.5);
        pencil.lineTo(19.5, 8);
        pencil.lineTo(8.5, 19);
        pencil.closeSubpath();
        p.drawPath(pencil);
        p.drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
        break;
    }
    case ProductIcon::Delete: {
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
        QPainterPath bin;
        bin.moveTo(6, 6.5);
        bin.lineTo(7, 20.5);
        bin.lineTo(17, 20.5);
        bin.lineTo(18, 6.5);
        // The bin path is left open at the top, where the lid line already runs across.
        p.drawPath(bin);
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    }
    }
}

} // namespace

QPixmap productPixmap(ProductIcon icon, const QColor &colour, int size)
{
    QPixmap pixmap(size, size);
    // QPixmap starts with undefined contents, so it is filled transparent before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // One drawing serves every size: for size 36 the factor is 36 / 24.0 = 1.5, so the point (8,
    // 12) lands at (12, 18) pixels.
    p.scale(size / 24.0, size / 24.0);
    paint(p, icon, colour);
    return pixmap;
}

QIcon productIcon(ProductIcon icon, const QColor &colour, int size)
{
    return QIcon(productPixmap(icon, colour, size));
}
