#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The icons of the product screens, drawn for this application on a 24 x 24 grid.
enum class ProductIcon {
    Picture,     // a framed landscape: a product with a picture
    NoPicture,   // an empty dashed frame: a product without one
    AddPhoto,    // a camera with a plus
    DropDown,    // a downward triangle
    Calendar,
    Edit,        // a pencil
    Delete,      // a bin
};

QPixmap productPixmap(ProductIcon icon, const QColor &colour, int size);
QIcon productIcon(ProductIcon icon, const QColor &colour, int size = 24);
