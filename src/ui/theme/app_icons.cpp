/*
 * Draws the application's one-colour icons as vector shapes on a 24 x 24 grid and hands them out
 * as painted boxes, pixmaps or QIcons. paintAppIcon scales the painter so the grid fills the
 * largest square centred in a box, then paintOnGrid switches on the icon and either fills paths
 * built by union and subtraction or strokes outlines with a round pen. appPixmap paints through
 * paintAppIcon into a transparent pixmap kept in QPixmapCache. appIcon builds a QIcon from the 1x
 * and 2x pixmaps and keeps it in a static hash. Both cache keys include the layout direction at
 * the time of the call, because the two arrows mirror with it.
 */
#include "ui/theme/app_icons.h"

#include "ui/theme/palette.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QtMath>

namespace {

// Builds the gear as one outline: a disc of radius 7, eight teeth around it, and a hole of radius
// 3 cut through the middle.
QPainterPath gearPath()
{
    QPainterPath body;
    body.addEllipse(QPointF(12, 12), 7.0, 7.0);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        // The tooth spans y -10.5 to -5.5 about the origin, so it overlaps the disc (radius 7) and
        // reaches 10.5 from the centre; the overlap makes the union a single shape.
        tooth.addRoundedRect(QRectF(-2.0, -10.5, 4.0, 5.0), 0.8, 0.8);
        // The tooth is turned about the origin first and then moved to (12, 12). For example, i =
        // 2 turns it 90 degrees and puts it to the right of the centre, with its tip at x = 22.5.
        QTransform t;
        t.translate(12, 12);
        t.rotate(i * 45.0);
        teeth.addPath(t.map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3.0, 3.0);
    // The hole is cut after the union, so no tooth can close it again.
    return body.united(teeth).subtracted(hole);
}

// A 3 x 3 grid of 4-unit squares on a 6-unit pitch. Columns start at x = 4, 10 and 16, so the last
// one ends at 20 and leaves a margin of 4 on each side.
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
    QPainterPath body;
    body.moveTo(2.5, 9.5);
    body.lineTo(21.5, 9.5);
    body.lineTo(19.0, 20.0);
    body.lineTo(5.0, 20.0);
    body.closeSubpath();
    // Slats cut into the body.
    QPainterPath slats;
    // Three slats of width 1.6 centred on these x values, running from y 12 to 17.5. For example,
    // the first spans 7.7 to 9.3.
    for (double x : {8.5, 12.0, 15.5})
        slats.addRoundedRect(QRectF(x - 0.8, 12.0, 1.6, 5.5), 0.8, 0.8);
    // Two closed quadrilaterals, mirror images about x = 12, that meet at (12, 3.8). Each starts
    // on the body's top edge at y = 9.5, so the union joins them to the basket.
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
    // The slats are subtracted before the handle is added, so the cut only ever touches the body.
    return body.subtracted(slats).united(handle);
}

// Three discs of radius 2.2, seven units apart and centred on the grid's middle.
QPainterPath dotsPath()
{
    QPainterPath path;
    for (double x : {5.0, 12.0, 19.0})
        path.addEllipse(QPointF(x, 12.0), 2.2, 2.2);
    return path;
}

// Strokes with whatever pen and brush the caller has set; paintOnGrid calls it after stroke(1.8).
void strokeBuilding(QPainter &p)
{
    p.drawRect(QRectF(5.0, 3.0, 10.0, 18.0));
    p.drawRect(QRectF(15.0, 9.0, 5.0, 12.0));
    for (int row = 0; row < 3; ++row) {
        // Each window is a line only 0.5 long, which the round cap turns into a small dot. The
        // rows sit at y 6.5, 10 and 13.5.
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
    // The bubble and the tail are united before stroking, so no line is drawn where they join.
    p.drawPath(bubble.united(tail));
    p.drawLine(QPointF(12.0, 6.5), QPointF(12.0, 10.5));
    // A line of length 0.3 that the round cap widens into the dot of the exclamation mark.
    p.drawLine(QPointF(12.0, 13.0), QPointF(12.0, 13.3));
}

// Sets its own pens and brushes rather than using paintOnGrid's helpers. The frame is an open
// stroked line, the load a filled quadrilateral, and the wheels filled discs of radius 2.
void paintCart(QPainter &p, const QColor &colour)
{
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath frame;
    frame.moveTo(1.5, 3.5);
    frame.lineTo(4.5, 3.5);
    frame.lineTo(7.5, 15.0);
    frame.lineTo(19.0, 15.0);
    p.drawPath(frame);
    // From here on everything is filled, and the painter is left with no pen and the colour as its
    // brush.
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

// All filled, except for the outlined sheet at the front.
void paintPrinter(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath body;
    body.addRoundedRect(QRectF(2.0, 8.0, 20.0, 9.0), 2.0, 2.0);
    QPainterPath slot;
    slot.addRect(QRectF(6.0, 13.0, 12.0, 8.0));
    // The slot cut from the body (6 to 18 across, 13 to 21 down) leaves room for the sheet drawn
    // below.
    p.drawPath(body.subtracted(slot));
    // The paper: fed in at the top, out at the front.
    p.drawRect(QRectF(6.0, 3.0, 12.0, 4.0));
    QPen pen(colour, 1.6);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The sheet is drawn with a pen of width 1.6 and mitred corners. At 7 to 17 across and 14 to
    // 20.5 down, it sits inside the slot with a gap all round.
    p.drawRect(QRectF(7.0, 14.0, 10.0, 6.5));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(18.5, 10.5), 1.0, 1.0);
}

// Draws a single bold glyph centred in the whole 24-unit box. Because the painter is already
// scaled, the pixel size is in grid units: at a 48-pixel icon, the 17 becomes 34 pixels.
void paintCentredText(QPainter &p, const QString &text, const QColor &colour)
{
    // The application's font rather than the painter's, so the picture is the
    // same whatever it is painted on.
    // A height on the 24 grid: it scales with the icon, not with the type scale.
    constexpr int gridHeight = 17;
    QFont font = QGuiApplication::font();
    font.setPixelSize(gridHeight);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, text);
}

// Paints on the 24 x 24 grid.
QPainterPath returnSheetPath()
{
    // The page outline, with its top-right corner cut from (14.5, 3.5) to (19, 8). Only the bottom
    // two corners are rounded.
    QPainterPath sheet;
    sheet.moveTo(5, 3.5);
    sheet.lineTo(14.5, 3.5);
    sheet.lineTo(19, 8);
    sheet.lineTo(19, 19);
    // arcTo first draws a straight line to the arc's start, here from (19, 19) to (19, 19.5). It
    // then turns clockwise through 90 degrees about (18, 19.5) to (18, 20.5).
    sheet.arcTo(QRectF(17, 18.5, 2, 2), 0, -90);
    sheet.lineTo(6.5, 20.5);
    sheet.arcTo(QRectF(5, 18.5, 2, 2), -90, -90);
    sheet.closeSubpath();
    return sheet;
}

// The arrow turning back, as a line to be stroked.
QPainterPath returnArrowPath()
{
    // The arrow is an open line that encloses no area. ReturnSheetFilled therefore widens it with
    // a path stroker before cutting it out of the page.
    QPainterPath arrow;
    arrow.moveTo(15.5, 16.5);
    arrow.lineTo(15.5, 14);
    arrow.arcTo(QRectF(10.5, 10.5, 5, 7), 0, 90);
    arrow.lineTo(9, 10.5);
    // The arrowhead is a second subpath: a chevron with its point at (8, 10.5), where the shaft
    // ends at x = 9.
    arrow.moveTo(10.5, 8);
    arrow.lineTo(8, 10.5);
    arrow.lineTo(10.5, 13);
    return arrow;
}

// Builds one figure: a head disc and a body below it, with a rounded top, a flat bottom and a
// 1-unit band. For example, a head at (9, 8.5) with scale 1 gives a body from x 2 to 16, whose top
// starts at y 13.7 and whose base lies at y 20.2.
QPainterPath personPath(const QPointF &head, qreal scale)
{
    QPainterPath person;
    person.addEllipse(head, 3.6 * scale, 3.6 * scale);
    // The body starts 5.2 units below the head's centre, so a 1.6-unit gap stays below a head of
    // radius 3.6.
    const qreal top = head.y() + 5.2 * scale;
    const qreal half = 7.0 * scale;
    QPainterPath body;
    body.moveTo(head.x() - half, top + 5.5 * scale);
    body.cubicTo(head.x() - half, top, head.x() + half, top, head.x() + half, top + 5.5 * scale);
    body.lineTo(head.x() + half, top + 6.5 * scale);
    body.lineTo(head.x() - half, top + 6.5 * scale);
    body.closeSubpath();
    return person.united(body);
}

// Expects the painter to be scaled to the 24 grid already, as paintAppIcon does. The cases change
// the pen, brush, transform and composition mode without restoring them; paintAppIcon's save and
// restore undo all of it.
void paintOnGrid(QPainter &p, AppIcon icon, const QColor &colour)
{
    // Sets no pen and the colour as brush, then draws the path as a filled shape.
    auto fill = [&](const QPainterPath &path) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(path);
    };
    // Only sets a round-capped, round-joined pen with no brush. The case then draws its own
    // shapes, and some set a brush afterwards to fill as well.
    auto stroke = [&](qreal width) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    };

    switch (icon) {
    case AppIcon::Gear:
        fill(gearPath());
        break;
    case AppIcon::Apps:
        fill(appsPath());
        break;
    case AppIcon::Basket:
        fill(basketPath());
        break;
    case AppIcon::Cart:
        paintCart(p, colour);
        break;
    case AppIcon::MoreDots:
        fill(dotsPath());
        break;
    case AppIcon::Person: {
        // Filled and outlined, so that it carries the weight of the icons beside it.
        stroke(2.0);
        // The brush is set after stroke(), so the head and body are both filled and outlined with
        // the 2-unit pen.
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 8), 4, 4);
        QPainterPath body;
        body.moveTo(4, 21);
        body.cubicTo(4, 14, 20, 14, 20, 21);
        body.closeSubpath();
        p.drawPath(body);
        break;
    }
    case AppIcon::Printer:
        paintPrinter(p, colour);
        break;
    // The bag is filled with two holes of radius 1.1 cut out. The stroked handle then rises from
    // the hole centres.
    case AppIcon::ShoppingBag: {
        QPainterPath body;
        body.addRoundedRect(QRectF(4, 7.5, 16, 13.5), 2.5, 2.5);
        // The handle's holes show through the bag.
        QPainterPath holes;
        holes.addEllipse(QPointF(8.5, 10.5), 1.1, 1.1);
        holes.addEllipse(QPointF(15.5, 10.5), 1.1, 1.1);
        fill(body.subtracted(holes));
        stroke(1.8);
        QPainterPath handle;
        handle.moveTo(8.5, 9);
        handle.lineTo(8.5, 6.5);
        // A half circle of radius 3.5 about (12, 6.5). It starts at the left, (8.5, 6.5), and runs
        // clockwise over the top to (15.5, 6.5).
        handle.arcTo(QRectF(8.5, 3, 7, 7), 180, -180);
        handle.lineTo(15.5, 9);
        p.drawPath(handle);
        break;
    }
    case AppIcon::TwoPeople: {
        // A gap round the front figure keeps the two apart.
        QPainterPath gap;
        gap.addEllipse(QPointF(9, 8.5), 4.4, 4.4);
        QColor behind = colour;
        // The back figure keeps 0.7 of the colour's alpha. For example, an opaque colour becomes
        // alpha 0.7, and a half-transparent one becomes 0.35.
        behind.setAlphaF(colour.alphaF() * 0.7);
        p.setPen(Qt::NoPen);
        p.setBrush(behind);
        // The back figure is drawn first and clipped by a circle 0.8 wider than the front head.
        // The front figure is drawn over it at full strength.
        p.drawPath(personPath(QPointF(15.5, 7.5), 0.85).subtracted(gap));
        fill(personPath(QPointF(9, 8.5), 1.0));
        break;
    }
    case AppIcon::ReturnSheetFilled: {
        // The arrow is widened to 1.8 units, the same width that ReturnSheet strokes it with, and
        // then cut through the page so the background shows through.
        QPainterPathStroker cut;
        cut.setWidth(1.8);
        cut.setCapStyle(Qt::RoundCap);
        cut.setJoinStyle(Qt::RoundJoin);
        fill(returnSheetPath().subtracted(cut.createStroke(returnArrowPath())));
        break;
    }
    case AppIcon::ReturnSheet:
        stroke(1.8);
        p.drawPath(returnSheetPath());
        // The crease of the folded corner. It uses the same two corner points as the cut in the
        // outline.
        p.drawPolyline(QList<QPointF>{{14.5, 3.5}, {14.5, 8}, {19, 8}});
        p.drawPath(returnArrowPath());
        break;

    case AppIcon::Building:
        stroke(1.8);
        strokeBuilding(p);
        break;
    case AppIcon::Announcement:
        stroke(1.8);
        strokeAnnouncement(p);
        break;
    case AppIcon::CartOutline: {
        stroke(2.0);
        QPainterPath cart;
        cart.moveTo(2, 4);
        cart.lineTo(5, 4);
        cart.lineTo(7.5, 15);
        cart.lineTo(18.5, 15);
        cart.lineTo(21, 7);
        cart.lineTo(6, 7);
        p.drawPath(cart);
        p.drawEllipse(QPointF(9, 19), 1.6, 1.6);
        p.drawEllipse(QPointF(17, 19), 1.6, 1.6);
        break;
    }
    case AppIcon::PrinterOutline:
        // This icon also paints in a second colour, Theme::Colour::surface, and not only in
        // `colour`.
        stroke(2.0);
        p.drawRect(QRectF(7, 3, 10, 5));
        p.drawRoundedRect(QRectF(3, 8, 18, 9), 1.5, 1.5);
        // The sheet hides the body behind it.
        p.setBrush(Theme::Colour::surface);
        p.drawRect(QRectF(7, 13, 10, 8));
        break;
    case AppIcon::Shop:
        stroke(2.0);
        p.drawLine(QPointF(4, 9), QPointF(20, 9));
        p.drawLine(QPointF(6, 4), QPointF(18, 4));
        p.drawLine(QPointF(6, 4), QPointF(4, 9));
        p.drawLine(QPointF(18, 4), QPointF(20, 9));
        p.drawRect(QRectF(5, 9, 14, 11));
        p.drawRect(QRectF(10, 14, 4, 6));
        break;
    case AppIcon::Tag: {
        stroke(2.0);
        QPainterPath tag;
        tag.moveTo(4, 4);
        tag.lineTo(12, 4);
        tag.lineTo(20, 12);
        tag.lineTo(12, 20);
        tag.lineTo(4, 12);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(8.5, 8.5), 1.5, 1.5);
        break;
    }
    case AppIcon::Category:
        stroke(2.0);
        p.drawEllipse(QPointF(7.5, 7.5), 3.5, 3.5);
        p.drawRect(QRectF(13, 4, 7, 7));
        // With no brush set, the triangle is only outlined.
        p.drawPolygon(QPolygonF({QPointF(7.5, 13), QPointF(11.5, 20), QPointF(3.5, 20)}));
        p.drawRect(QRectF(13, 13, 7, 7));
        break;
    case AppIcon::Pin: {
        stroke(2.0);
        QPainterPath pin;
        pin.moveTo(12, 21);
        pin.cubicTo(6, 14, 5, 11, 5, 9);
        // A half circle of radius 7 about (12, 9). It runs clockwise over the top from (5, 9) to
        // (19, 9), and the curves close it down to the tip at (12, 21).
        pin.arcTo(QRectF(5, 2, 14, 14), 180, -180);
        pin.cubicTo(19, 11, 18, 14, 12, 21);
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9), 2.5, 2.5);
        break;
    }
    case AppIcon::Smartphone:
        stroke(2.0);
        p.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2, 2);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case AppIcon::Mail:
        stroke(2.0);
        p.drawRoundedRect(QRectF(3, 6, 18, 12), 1.5, 1.5);
        p.drawPolyline(QList<QPointF>{{3.5, 6.5}, {12, 13}, {20.5, 6.5}});
        break;
    case AppIcon::Globe:
        stroke(2.0);
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawEllipse(QPointF(12, 12), 3.5, 8.5);
        p.drawLine(QPointF(3.5, 12), QPointF(20.5, 12));
        break;
    case AppIcon::Flag:
        stroke(2.0);
        p.drawLine(QPointF(6, 3), QPointF(6, 21));
        p.drawPolygon(QList<QPointF>{{6, 4}, {18, 4}, {15, 8}, {18, 12}, {6, 12}});
        break;
    case AppIcon::Document:
        stroke(2.0);
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 1.5, 1.5);
        for (qreal y : {8.0, 12.0, 16.0})
            p.drawLine(QPointF(8, y), QPointF(16, y));
        break;
    case AppIcon::Card:
        stroke(2.0);
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
        p.drawEllipse(QPointF(8.5, 11), 2, 2);
        p.drawLine(QPointF(13, 9), QPointF(18, 9));
        p.drawLine(QPointF(13, 13), QPointF(18, 13));
        p.drawLine(QPointF(6, 16), QPointF(11, 16));
        break;
    case AppIcon::Percent:
        paintCentredText(p, QStringLiteral("%"), colour);
        break;
    case AppIcon::Hash:
        paintCentredText(p, QStringLiteral("#"), colour);
        break;
    case AppIcon::Picture: {
        stroke(1.8);
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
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
    case AppIcon::NoPicture: {
        // Qt measures dash lengths in pen widths, and the pen width is in grid units, so the
        // dashes scale with the icon.
        QPen dashed(colour, 1.4, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
        break;
    }
    case AppIcon::AddPhoto: {
        stroke(1.8);
        QPainterPath body;
        body.addRoundedRect(QRectF(2, 7, 17, 13), 2, 2);
        p.drawPath(body);
        p.drawLine(QPointF(7, 7), QPointF(8.5, 4.5));
        p.drawLine(QPointF(8.5, 4.5), QPointF(12.5, 4.5));
        p.drawLine(QPointF(12.5, 4.5), QPointF(14, 7));
        p.drawEllipse(QPointF(10.5, 13.5), 3.5, 3.5);
        p.drawLine(QPointF(20.5, 1.5), QPointF(20.5, 7.5));
        p.drawLine(QPointF(17.5, 4.5), QPointF(23.5, 4.5));
        break;
    }
    case AppIcon::Calendar:
        stroke(1.8);
        p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.drawLine(QPointF(3, 10), QPointF(21, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        p.setBrush(colour);
        p.drawRect(QRectF(7, 13, 3, 3));
        break;
    case AppIcon::Edit: {
        stroke(1.8);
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
    case AppIcon::Delete: {
        stroke(1.8);
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawLine(QPointF(9.5, 6.5), QPointF(10, 3.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        p.drawLine(QPointF(14, 3.5), QPointF(14.5, 6.5));
        QPainterPath bin;
        bin.moveTo(6, 6.5);
        bin.lineTo(7, 20.5);
        bin.lineTo(17, 20.5);
        bin.lineTo(18, 6.5);
        p.drawPath(bin);
        p.drawLine(QPointF(10, 10), QPointF(10, 17));
        p.drawLine(QPointF(14, 10), QPointF(14, 17));
        break;
    }

    case AppIcon::Search:
        stroke(2.0);
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        break;
    case AppIcon::Cancel:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(QPen(Theme::Colour::onPrimary, 2.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    case AppIcon::Close:
        stroke(3.0);
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case AppIcon::ArrowForward:
    case AppIcon::ArrowBack: {
        stroke(2.0);
        const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
        // The arrow is drawn pointing right, and this test decides when to mirror it. Forward is
        // mirrored under right-to-left, Back under left-to-right. So Forward in a left-to-right
        // layout points right, and Back points left.
        if ((icon == AppIcon::ArrowForward) == rtl) {
            // Maps x to 24 - x, so the tip at 19 moves to 5. The mirroring lasts until
            // paintAppIcon restores the painter.
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        p.drawLine(QPointF(4, 12), QPointF(19, 12));
        p.drawLine(QPointF(13, 6), QPointF(19, 12));
        p.drawLine(QPointF(13, 18), QPointF(19, 12));
        break;
    }
    case AppIcon::CircleDown:
        stroke(2.0);
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 7), QPointF(12, 16.5));
        p.drawLine(QPointF(8, 12.5), QPointF(12, 16.5));
        p.drawLine(QPointF(16, 12.5), QPointF(12, 16.5));
        break;
    // The triangle is filled and also stroked with the round-joined pen, which rounds its corners.
    case AppIcon::DropDown: {
        stroke(1.8);
        p.setBrush(colour);
        QPainterPath t;
        t.moveTo(6, 9);
        t.lineTo(18, 9);
        t.lineTo(12, 16);
        t.closeSubpath();
        p.drawPath(t);
        break;
    }
    case AppIcon::Menu:
        stroke(2.0);
        for (qreal y : {7.0, 12.0, 17.0})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case AppIcon::Plus:
        // Bolder than the outlines, to match the minus it usually stands beside.
        stroke(2.6);
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        break;
    case AppIcon::Minus:
        stroke(2.6);
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case AppIcon::AddBox:
        stroke(2.0);
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));
        break;
    case AppIcon::Restore: {
        stroke(2.0);
        // Angles are in sixteenths of a degree. The arc starts at 150 degrees and turns 300
        // degrees clockwise, leaving a 60-degree gap on the left.
        p.drawArc(QRectF(5, 5, 14, 14), 150 * 16, -300 * 16);
        // The arc's start point: 12 + 7 cos 150 is about 5.9, and 12 - 7 sin 150 is 8.5. The
        // arrowhead's two strokes leave from there.
        const QPointF tip(5.9, 8.5);
        p.drawLine(tip, tip + QPointF(0, 4));
        p.drawLine(tip, tip + QPointF(4, 0.5));
        p.drawLine(QPointF(12, 8), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(15, 14));
        break;
    }
    case AppIcon::Upload:
        stroke(2.0);
        p.drawLine(QPointF(12, 4), QPointF(12, 15));
        p.drawPolyline(QList<QPointF>{{7, 9}, {12, 4}, {17, 9}});
        p.drawPolyline(QList<QPointF>{{4, 15}, {4, 20}, {20, 20}, {20, 15}});
        break;
    case AppIcon::Devices: {
        stroke(2.0);
        p.drawPolyline(QList<QPointF>{{13, 16}, {3, 16}, {3, 5}, {19, 5}, {19, 8}});
        p.drawLine(QPointF(3, 19.5), QPointF(12.5, 19.5));
        p.drawRoundedRect(QRectF(15, 10, 6, 10.5), 1.2, 1.2);
        break;
    }
    case AppIcon::Directions: {
        stroke(1.8);
        QPainterPath sign;
        sign.moveTo(12, 2.5);
        sign.lineTo(21.5, 12);
        sign.lineTo(12, 21.5);
        sign.lineTo(2.5, 12);
        sign.closeSubpath();
        p.drawPath(sign);
        p.drawPolyline(QList<QPointF>{{9, 15.5}, {9, 11}, {15, 11}});
        p.drawPolyline(QList<QPointF>{{12.8, 8.6}, {15.2, 11}, {12.8, 13.4}});
        break;
    }
    case AppIcon::Replay: {
        stroke(2.0);
        // A circle of radius 8, starting at 100 degrees and turning 320 degrees clockwise. It
        // starts at about (10.6, 4.1), the tip used below.
        p.drawArc(QRectF(4, 4, 16, 16), 100 * 16, -320 * 16);
        const QPointF tip(10.6, 4.1);
        p.drawLine(tip, tip + QPointF(3, -2.5));
        p.drawLine(tip, tip + QPointF(3, 2.5));
        QPainterPath play;
        play.addPolygon(QPolygonF(QList<QPointF>{{10, 9}, {15, 12}, {10, 15}}));
        play.closeSubpath();
        // fillPath ignores the current pen and brush, so the stroke set above does not outline the
        // triangle.
        p.fillPath(play, colour);
        break;
    }
    case AppIcon::Calculator: {
        QPainterPath body;
        body.addRoundedRect(QRectF(5, 2.5, 14, 19), 2, 2);
        p.fillPath(body, colour);
        // The display and the keys are cut out of the body.
        QPainterPath holes;
        holes.addRect(QRectF(7.5, 5, 9, 4));
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                holes.addRect(QRectF(7.5 + col * 3.3, 11 + row * 3.3, 2.2, 2.2));
        }
        // The save and restore keep the Clear mode from reaching anything painted later with this
        // painter.
        p.save();
        // Clear makes the pixels under the holes fully transparent on the target device, whatever
        // was there before. The colour passed to fillPath has no effect on that.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillPath(holes, colour);
        p.restore();
        break;
    }
    }
}

} // namespace

void paintAppIcon(QPainter &painter, AppIcon icon, const QRectF &box, const QColor &colour)
{
    // The icon is square, so the shorter side decides its size. An empty or inverted box paints
    // nothing and leaves the painter untouched.
    const qreal side = qMin(box.width(), box.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the top-left corner of the centred square. For example, a 100 x 40 box
    // at the origin gives side 40, origin (30, 0) and scale 40 / 24, about 1.67.
    painter.translate(box.center().x() - side / 2.0, box.center().y() - side / 2.0);
    painter.scale(side / 24.0, side / 24.0);
    paintOnGrid(painter, icon, colour);
    painter.restore();
}

QPixmap appPixmap(AppIcon icon, const QColor &colour, int size, qreal dpr)
{
    // A ratio of zero or below falls back to 1.
    const qreal ratio = dpr > 0 ? dpr : 1.0;
    // Kept in Qt's pixmap cache, which forgets the least used: a new basket
    // row asks for its placeholder at every scan, and a tile's size follows
    // the window's.
    const QString key = QStringLiteral("appIcon:%1:%2:%3:%4:%5")
                            .arg(int(icon))
                            .arg(colour.rgba(), 0, 16)
                            .arg(size)
                            .arg(ratio)
                            .arg(int(QGuiApplication::layoutDirection()));
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    // The backing store is in device pixels, rounded up. For example, size 25 at ratio 1.5 gives
    // 37.5, which becomes 38 pixels. With the ratio set, the painter below works in logical
    // pixels.
    pixmap = QPixmap(qCeil(size * ratio), qCeil(size * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        // The painter lives only in this block, so painting ends before the pixmap is cached and
        // returned.
        QPainter painter(&pixmap);
        paintAppIcon(painter, icon, QRectF(0, 0, size, size), colour);
    }
    // The pixmap is returned whether or not the cache keeps it.
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

namespace {

// One look of an icon: the arrows turn with the direction of writing.
struct IconLook {
    AppIcon icon;
    // Held as rgba, so two colours with equal rgba values share one entry.
    QRgb colour;
    int size;
    // Part of the key so that each layout direction gets its own arrows.
    Qt::LayoutDirection direction;

    // The defaulted comparison checks all four members, which together with qHash below lets
    // IconLook serve as a QHash key.
    bool operator==(const IconLook &) const = default;
};

// Declared in the same namespace as IconLook, so QHash finds it by argument-dependent lookup. It
// mixes the same four members that operator== compares.
size_t qHash(const IconLook &look, size_t seed = 0)
{
    return qHashMulti(seed, int(look.icon), look.colour, look.size, int(look.direction));
}

} // namespace

QIcon appIcon(AppIcon icon, const QColor &colour, int size)
{
    // Painted once for each look: the basket asks again at every scan, and a
    // new icon is painted anew and fills the pixmap cache with its copies.
    static QHash<IconLook, QIcon> painted;
    // The layout direction is read at each call, so a change of direction leads to new entries
    // rather than reusing old arrows.
    const IconLook look{icon, colour.rgba(), size, QGuiApplication::layoutDirection()};
    if (const auto found = painted.constFind(look); found != painted.constEnd())
        return *found;
    QIcon result;
    // Two pictures, at 1x and 2x. Each one also lands in the pixmap cache through appPixmap.
    for (qreal ratio : {1.0, 2.0})
        result.addPixmap(appPixmap(icon, colour, size, ratio));
    // Entries are never removed, so the hash holds one QIcon for each look ever asked for. It
    // keeps the pictures even after the pixmap cache drops them.
    painted.insert(look, result);
    return result;
}
