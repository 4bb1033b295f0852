/*
 * Builds the purchase screens' style sheets, several by taking a sales or sales-records sheet and
 * appending rules, so a change there reaches the purchase screens too. Rules appended later come
 * after the borrowed ones in the sheet.
 */
#include "ui/theme/purchase_styles.h"

#include "ui/theme/focus_frame.h"
#include "ui/theme/sales_records_styles.h"
#include "ui/theme/sales_styles.h"

namespace Theme {

QString Theme::Purchase::purchaseScreen()
{
    return QStringLiteral("PurchaseScreen { background-color: %1; }").arg(css(Colour::background));
}

QString Theme::Purchase::basketBadge()
{
    return QStringLiteral("background-color: %1; color: %2; border-radius: 8px;"
                          " font-weight: bold; padding: 0 3px;")
        .arg(css(Colour::badge), css(Colour::onPrimary));
}

QString Theme::Purchase::fieldBar()
{
    // The focus rule goes after the sales field rules so that its 2 pixel primary border follows
    // theirs.
    return Sales::barField(QStringLiteral("QLineEdit"))
           + QStringLiteral("QLineEdit:focus { border: 2px solid %1; }").arg(css(Colour::primary));
}

QString Theme::Purchase::purchaseRow()
{
    // The second rule matches the row's selected property; Qt applies property selectors at polish
    // time, so the row must be re-polished when the property changes.
    return QStringLiteral("BasketRow { background-color: %1; border-bottom: 1px solid %2; }"
                          " BasketRow[selected=\"true\"] { background-color: %3; }")
        .arg(css(Colour::raised), css(Colour::outline), css(Colour::selected));
}

// selected chooses both colours at once, so the two badge looks swap roles; radius 10 rounds the
// ends of a short number.
QString Theme::Purchase::rowNumber(bool selected)
{
    // The selected line's number: grey-green on the accent; the others white on grey-green.
    return QStringLiteral("background-color: %1; color: %2; border-radius: 10px;"
                          " font-size: %3px; font-weight: bold; padding: 0 4px;")
        .arg(css(selected ? Colour::accent : Colour::success), css(selected ? Colour::success : Colour::onPrimary))
        .arg(TextSize::caption);
}

QString Theme::Purchase::rowName()
{
    return QStringLiteral("color: %1;").arg(css(Colour::text));
}

QString Theme::Purchase::rowStock(bool inStock)
{
    return textRule(inStock ? Colour::success : Colour::error, TextSize::label);
}

QString Theme::Purchase::quantityBox()
{
    // The container draws the one border, and the inner line edit is borderless and transparent,
    // so the two read as a single box.
    return QStringLiteral("#rowQuantityBox { background: %1; border: 1px solid %2; border-radius: 4px; }"
                          "QLineEdit { border: none; background: transparent; font-size: %3px; }")
        .arg(css(Colour::surface), css(Colour::outline))
        .arg(TextSize::label);
}

QString Theme::Purchase::checkoutDialog()
{
    // The focus frames come last, after the buttons' border: none, so a focused account or cash
    // button shows the frame.
    return Sales::checkoutFields(QStringLiteral("PurchaseCheckoutDialog"))
           + QStringLiteral("QPushButton#accountButton, QPushButton#cashButton { color: %1; background-color: %2;"
                            " border: none; border-radius: 4px; font-size: %3px; font-weight: bold; }")
                 .arg(css(Colour::onPrimary), css(Colour::primary))
                 .arg(TextSize::title)
           + focusFrame(QStringLiteral("QPushButton#accountButton"))
           + focusFrame(QStringLiteral("QPushButton#cashButton"));
}

QString Theme::Purchase::checkoutTitle()
{
    return textRule(Colour::text, TextSize::title, Weight::Bold);
}

QString Theme::Purchase::checkoutDivider()
{
    return QStringLiteral("color: %1;").arg(css(Colour::outline));
}

QString Theme::Purchase::historyScreen()
{
    return QStringLiteral("PurchaseReport, PurchaseReturn { background-color: %1; }").arg(css(Colour::background))
           + SalesRecords::actionButtons();
}

} // namespace Theme
