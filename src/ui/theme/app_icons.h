#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>

class QPainter;

// The application's one-colour icons, drawn here so that no picture files are
// needed for them. Each is designed on a 24 x 24 grid and scales to any box.
enum class AppIcon {
    // Navigation and dashboards (filled).
    Gear,     // settings
    Apps,     // a rounded grid of squares
    Basket,   // a shopping basket
    Cart,     // a shopping cart
    MoreDots, // three dots in a row
    Person,
    Printer,
    ShoppingBag, // a bag with a round handle
    TwoPeople,
    ReturnSheetFilled, // a page with an arrow turning back, cut out

    // Outlined pictures.
    ReturnSheet,  // a page with a folded corner and an arrow turning back
    Building,     // an office building
    Announcement, // a speech bubble with an exclamation mark
    CartOutline,  // clear the basket
    PrinterOutline,
    Shop,     // a shop front
    Tag,      // a price tag
    Category, // four small shapes
    Pin,      // a map pin
    Smartphone,
    Mail, // an envelope
    Globe,
    Flag,
    Document, // a page of lines
    Card,     // an identity card
    Percent,
    Hash,
    Picture,   // a framed landscape: a product with a picture
    NoPicture, // an empty dashed frame: a product without one
    AddPhoto,  // a camera with a plus
    Calendar,
    Edit,       // a pencil
    Directions, // a diamond road sign with an arrow turning right
    Delete,     // a bin

    // Actions.
    Search,       // a magnifying glass
    Cancel,       // a cross in a filled circle
    Close,        // a bold cross
    ArrowForward, // an arrow pointing to the end of the line
    ArrowBack,    // an arrow pointing to the start of the line
    CircleDown,   // a circled arrow pointing down
    DropDown,     // a downward triangle
    Menu,         // three bars
    Plus,
    Minus,
    AddBox,     // a square outline with a plus
    Restore,    // an anticlockwise arrow round a clock hand
    Upload,     // an arrow rising out of a tray
    Calculator, // a body with a display and keys: total what is shown
    Devices,    // a screen with a phone before it: the data copied elsewhere
    Replay,     // an anticlockwise arrow round a play triangle: bring it back
};

// Paints `icon` in `colour`, centred in `box` at the largest square that fits.
// The two arrows follow the application's direction of writing.
void paintAppIcon(QPainter &painter, AppIcon icon, const QRectF &box, const QColor &colour);

// The icon as a square pixmap of `size` logical pixels, sharp at the given
// device pixel ratio.
QPixmap appPixmap(AppIcon icon, const QColor &colour, int size, qreal dpr = 1.0);

// The icon at `size` logical pixels, with pictures for normal and doubled
// pixel density.
QIcon appIcon(AppIcon icon, const QColor &colour, int size = 24);
