/*
 * Builds the style sheet strings for a basket row and its parts, using the theme's colours and
 * text sizes through the css and textRule helpers. row() covers both states in one sheet by
 * selecting on the "selected" property. The other functions return rules for single labels and
 * fields.
 */
#include "ui/theme/basket_styles.h"

namespace Theme {

QString Theme::Basket::row()
{
    return QStringLiteral("BasketRow { background-color: %1; border-bottom: 1px solid %2; }"
                          " BasketRow[selected=\"true\"] { background-color: %3; }")
        .arg(css(Colour::raised), css(Colour::outline), css(Colour::selected));
}

// The badge has the primary colours when selected, and otherwise the success colour with
// raised-colour digits. The first arg call fills %1 and %2 with strings, and the second fills the
// lowest remaining placeholder, %3, with the caption size.
QString Theme::Basket::rowNumber(bool selected)
{
    return QStringLiteral("background-color: %1; color: %2; border-radius: 10px;"
                          " font-size: %3px; font-weight: bold; padding: 0 4px;")
        .arg(css(selected ? Colour::primary : Colour::success), css(selected ? Colour::onPrimary : Colour::raised))
        .arg(TextSize::caption);
}

QString Theme::Basket::rowName()
{
    return textRule(Colour::text, TextSize::subtitle, Weight::Bold);
}

QString Theme::Basket::rowCode()
{
    return textRule(Colour::mutedText, TextSize::body);
}

QString Theme::Basket::rowValue()
{
    return textRule(Colour::text, TextSize::label);
}

QString Theme::Basket::rowStock(bool stockOut)
{
    return textRule(stockOut ? Colour::error : Colour::text, TextSize::label);
}

// The first rule targets the container by object name. The second applies to every QLineEdit under
// the widget this sheet is set on, making it borderless and transparent inside the box.
QString Theme::Basket::quantityBox()
{
    return QStringLiteral("#rowQuantityBox { background: %1; border: 1px solid %2; border-radius: 6px; }"
                          "QLineEdit { border: none; background: transparent; font-size: %3px; }")
        .arg(css(Colour::surface), css(Colour::outline))
        .arg(TextSize::emphasis);
}

} // namespace Theme
