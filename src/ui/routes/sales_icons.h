#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The icons of the sales screen, drawn for this application on a 24 x 24 grid.
enum class SalesIcon {
    Menu,        // three bars: opens the product drawer
    AddBox,      // a square outline with a plus: add a new product
    CartOutline, // an outlined cart: clear the basket
    Close,       // a cross: remove a basket line
    CircleDown,  // a circled arrow pointing down: the quantity dialog
    Smartphone,  // the customer field
    Minus,
    Plus,
    Person,      // the customer bar's switch
};

QPixmap salesPixmap(SalesIcon icon, const QColor &colour, int size);
QIcon salesIcon(SalesIcon icon, const QColor &colour, int size = 24);
