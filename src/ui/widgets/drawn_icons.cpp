/*
 * Draws a fixed set of one-colour icons on a 24-unit grid with QPainter. Filled icons are built as
 * QPainterPath values combined with united and subtracted, outlined icons are stroked straight
 * onto the painter, and the cart and printer mix both and set their own pen and brush.
 * paintDrawnIcon maps the grid onto the largest centred square of the box and dispatches on the
 * icon. drawnPixmap renders into a transparent pixmap at device resolution, and drawnIcon hands
 * that pixmap to every icon mode.
 */
#include "widgets/drawn_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

// A disc of radius 7 at the centre, eight teeth and a hole of radius 3; each tooth spans radius
// 5.5 to 10.5, so it overlaps the disc and the union joins them.
QPainterPath gearPath()
{
    QPainterPath body;
    body.addEllipse(QPointF(12, 12), 7.0, 7.0);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-2.0, -10.5, 4.0, 5.0), 0.8, 0.8);
        // The calls compose so that a point is rotated about the origin first and then moved to
        // the centre, giving teeth at 45° steps around (12, 12).
        QTransform t;
        t.translate(12, 12);
        t.rotate(i * 45.0);
        teeth.addPath(t.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3.0, 3.0);
    return body.united(teeth).subtracted(hole);
}

// Nine 4-unit squares at a pitch of 6 from 4 to 20, leaving a 4-unit margin on each side of the
// grid.
QPainterPath appsPath()
{
    QPainterPath path;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            path.addRoundedRect(QRectF(4.0 + col * 6.0, 4.0 + row * 6.0, 4.0, 4.0), 1.0, 1.0);
    }
    return path;
}

QPainterPath basketPath()
{
    // A trapezoid 19 wide at the rim (y 9.5), narrowing to 14 at the base (y 20).
    QPainterPath body;
    body.moveTo(2.5, 9.5);
    body.lineTo(21.5, 9.5);
    body.lineTo(19.0, 20.0);
    body.lineTo(5.0, 20.0);
    body.closeSubpath();
    // Slats cut into the body.
    QPainterPath slats;
    for (double x : {8.5, 12.0, 15.5})
        slats.addRoundedRect(QRectF(x - 0.8, 12.0, 1.6, 5.5), 0.8, 0.8);
    // Two thin quadrilaterals mirrored about x = 12 that meet near the top; they are united after
    // the slats are cut, so the handles stay whole.
    QPainterPath handle;
    handle.moveTo(6.0, 9.5);
    handle.lineTo(10.5, 3.0);
    handle.lineTo(12.0, 3.8);
    handle.lineTo(8.2, 9.5);
    handle.closeSubpath();
    handle.moveTo(18.0, 9.5);
    handle.lineTo(13.5, 3.0);
    handle.lineTo(12.0, 3.8);
    handle.lineTo(15.8, 9.5);
    handle.closeSubpath();
    return body.subtracted(slats).united(handle);
}

QPainterPath dotsPath()
{
    QPainterPath path;
    for (double x : {5.0, 12.0, 19.0})
        path.addEllipse(QPointF(x, 12.0), 2.2, 2.2);
    return path;
}

// Head spans y 4 to 12 and shoulders y 14 to 20, leaving a 2-unit gap.
QPainterPath personPath()
{
    QPainterPath path;
    path.addEllipse(QPointF(12, 8), 4.0, 4.0);
    QPainterPath body;
    body.moveTo(4.0, 20.0);
    body.cubicTo(4.0, 15.0, 8.0, 14.0, 12.0, 14.0);
    body.cubicTo(16.0, 14.0, 20.0, 15.0, 20.0, 20.0);
    body.closeSubpath();
    return path.united(body);
}

// Shapes drawn as outlines rather than filled.
void strokeBuilding(QPainter &p)
{
    // Uses the pen set by outline(): a tall block and a shorter wing to its right.
    p.drawRect(QRectF(5.0, 3.0, 10.0, 18.0));
    p.drawRect(QRectF(15.0, 9.0, 5.0, 12.0));
    for (int row = 0; row < 3; ++row) {
        // Half-unit strokes under the 1.8 round-cap pen read as window dots, in rows at y 6.5, 10
        // and 13.5.
        p.drawLine(QPointF(8.0, 6.5 + row * 3.5), QPointF(8.5, 6.5 + row * 3.5));
        p.drawLine(QPointF(11.5, 6.5 + row * 3.5), QPointF(12.0, 6.5 + row * 3.5));
    }
    p.drawLine(QPointF(17.5, 13.0), QPointF(17.5, 13.5));
    p.drawLine(QPointF(17.5, 16.5), QPointF(17.5, 17.0));
    p.drawRect(QRectF(9.0, 17.0, 2.0, 4.0));
}

void strokeAnnouncement(QPainter &p)
{
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(3.0, 3.0, 18.0, 14.0), 2.0, 2.0);
    QPainterPath tail;
    tail.moveTo(5.0, 16.0);
    tail.lineTo(5.0, 21.0);
    tail.lineTo(10.0, 16.0);
    tail.closeSubpath();
    // The tail's top edge at y 16 lies inside the bubble (3 to 17), so the union gives one contour
    // with no line across the joint.
    p.drawPath(bubble.united(tail));
    p.drawLine(QPointF(12.0, 6.5), QPointF(12.0, 10.5));
    // A 0.3-unit stroke with round caps reads as the exclamation mark's dot.
    p.drawLine(QPointF(12.0, 13.0), QPointF(12.0, 13.3));
}

void paintCart(QPainter &p, const QColor &colour)
{
    // A pen of 2.0 units, heavier than outline()'s 1.8.
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath frame;
    frame.moveTo(1.5, 3.5);
    frame.lineTo(4.5, 3.5);
    frame.lineTo(7.5, 15.0);
    frame.lineTo(19.0, 15.0);
    p.drawPath(frame);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath load;
    load.moveTo(5.6, 6.0);
    load.lineTo(21.5, 6.0);
    load.lineTo(19.5, 13.0);
    load.lineTo(7.4, 13.0);
    load.closeSubpath();
    p.drawPath(load);
    p.drawEllipse(QPointF(9.0, 19.5), 2.0, 2.0);
    p.drawEllipse(QPointF(17.5, 19.5), 2.0, 2.0);
}

void paintPrinter(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath body;
    body.addRoundedRect(QRectF(2.0, 8.0, 20.0, 9.0), 2.0, 2.0);
    QPainterPath slot;
    slot.addRect(QRectF(6.0, 13.0, 12.0, 8.0));
    // The slot removes y 13 to 17 from the bottom of the body, leaving a gap in which the output
    // sheet is drawn.
    p.drawPath(body.subtracted(slot));
    // The paper: fed in at the top, out at the front.
    p.drawRect(QRectF(6.0, 3.0, 12.0, 4.0));
    QPen pen(colour, 1.6);
    // Mitred joins give the sheet square corners.
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7.0, 14.0, 10.0, 6.5));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(18.5, 10.5), 1.0, 1.0);
}

} // namespace

void paintDrawnIcon(QPainter &painter, DrawnIcon icon, const QRectF &box, const QColor &colour)
{
    // An empty or negative box returns before the painter is touched.
    const qreal side = qMin(box.width(), box.height());
    if (side <= 0)
        return;
    // Save and restore hand the caller back its pen, brush, transform and render hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // For box (0, 0, 100, 40): side 40, origin moved to (30, 0), scale 40/24, so the grid fills
    // the middle 40 × 40.
    painter.translate(box.center().x() - side / 2.0, box.center().y() - side / 2.0);
    painter.scale(side / 24.0, side / 24.0);

    auto fill = [&](const QPainterPath &path) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawPath(path);
    };
    // Only sets the pen; the stroke functions then draw with it.
    auto outline = [&] {
        QPen pen(colour, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
    };

    switch (icon) {
    case DrawnIcon::Gear:
        fill(gearPath());
        break;
    case DrawnIcon::Apps:
        fill(appsPath());
        break;
    case DrawnIcon::Basket:
        fill(basketPath());
        break;
    case DrawnIcon::Cart:
        // Cart and printer set their own pen and brush.
        paintCart(painter, colour);
        break;
    case DrawnIcon::MoreDots:
        fill(dotsPath());
        break;
    case DrawnIcon::Person:
        fill(personPath());
        break;
    case DrawnIcon::Building:
        outline();
        strokeBuilding(painter);
        break;
    case DrawnIcon::Printer:
        paintPrinter(painter, colour);
        break;
    case DrawnIcon::Announcement:
        outline();
        strokeAnnouncement(painter);
        break;
    }
    painter.restore();
}

QPixmap drawnPixmap(DrawnIcon icon, const QColor &colour, int size, qreal devicePixelRatio)
{
    // A zero or negative ratio is treated as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Size 24 at ratio 1.25 gives 30 × 30 device pixels; size 25 at 1.5 rounds 37.5 up to 38.
    QPixmap pixmap(qCeil(size * ratio), qCeil(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The ratio lets the painter work in logical pixels, so the box is size × size.
    paintDrawnIcon(painter, icon, QRectF(0, 0, size, size), colour);
    return pixmap;
}

QIcon drawnIcon(DrawnIcon icon, const QColor &colour, int size, qreal devicePixelRatio)
{
    QIcon result;
    const QPixmap pixmap = drawnPixmap(icon, colour, size, devicePixelRatio);
    // The same picture whatever state the button is in.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        result.addPixmap(pixmap, mode);
    return result;
}
