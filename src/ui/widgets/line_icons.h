#pragma once

#include <QColor>
#include <QIcon>

// Small line icons of the forms and lists, drawn for this application on a
// 24 x 24 grid.
enum class LineIcon {
    Search,       // a magnifying glass
    Cancel,       // a cross in a filled circle
    ArrowForward, // an arrow pointing to the end of the line
    ArrowBack,    // an arrow pointing to the start of the line
    Plus,
    Tag,          // a price tag (codes)
    Category,     // three stacked shapes (categories)
};

// The icon as a square of `size` logical pixels in `colour`. The two arrows
// follow the application's direction of writing.
QIcon lineIcon(LineIcon icon, const QColor &colour, int size = 24);
