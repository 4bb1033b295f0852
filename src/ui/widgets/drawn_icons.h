#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// Simple one-colour icons drawn for this application, so that no picture
// files are needed for them. Each is designed on a 24 x 24 grid and scales to
// any box.
enum class DrawnIcon {
    Gear,         // settings
    Apps,         // a rounded grid of squares
    Basket,       // a shopping basket
    Cart,         // a shopping cart
    MoreDots,     // three dots in a row
    Person,
    Building,     // an office building, outlined
    Printer,
    Announcement, // a speech bubble with an exclamation mark, outlined
};

// Paints `icon` in `colour`, centred in `box` at the largest square that fits.
void paintDrawnIcon(QPainter &painter, DrawnIcon icon, const QRectF &box, const QColor &colour);

// The icon as a square pixmap of `size` logical pixels, sharp at the given
// device pixel ratio.
QPixmap drawnPixmap(DrawnIcon icon, const QColor &colour, int size, qreal devicePixelRatio = 1.0);
QIcon drawnIcon(DrawnIcon icon, const QColor &colour, int size, qreal devicePixelRatio = 1.0);
