#pragma once

#include <QFont>

// What the sold-items list, its table model and its cell painter share.
namespace SalesListParts {

// The side of the receipt icon and of the row headers' check boxes.
inline constexpr int iconSide = 20;

inline QFont pixelFont(int size, bool bold = false)
{
    QFont font;
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

} // namespace SalesListParts
