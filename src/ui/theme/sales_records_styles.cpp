/*
 * Builds the Qt style sheets of the sold-items and returned-items lists, and of the purchase lists
 * styled like them. Each function fills the %n places of a sheet with palette colours and
 * text-scale sizes through QString::arg, and returns the string for a widget to apply. None of
 * them keeps any state, so they can be called in any order and called again. salesList also
 * appends the rule that focusFrame gives for its chip buttons.
 */
#include "ui/theme/sales_records_styles.h"

#include "ui/theme/focus_frame.h"

namespace Theme {

QString Theme::SalesRecords::salesList()
{
    // The first arg call fills %1 to %5 with the five colours. Each later int arg takes the lowest
    // place still open, so heading (20) fills %6, emphasis (16) fills %7 and body (14) fills %8.
    // The result is a 20px title, a 16px search field and 14px chips. A checked chip switches to
    // the accent background with a primary border.
    return QStringLiteral("SalesList, SalesReturn { background-color: %1; }"
                          "QLabel#screenTitle { color: %2; font-size: %6px; }"
                          "QLineEdit#searchField { background: %3; border: 1px solid %4; border-radius: 4px;"
                          " padding: 8px; font-size: %7px; }"
                          "QPushButton[chip=\"true\"] { color: %2; background: %3; border: 1px solid %4;"
                          " border-radius: 14px; padding: 4px 10px; font-size: %8px; }"
                          "QPushButton[chip=\"true\"]:checked { background: %5; border-color: %2; }")
               .arg(css(Colour::background), css(Colour::primary), css(Colour::surface), css(Colour::outline),
                    css(Colour::accent))
               .arg(TextSize::heading)
               .arg(TextSize::emphasis)
               .arg(TextSize::body)
           + focusFrame(QStringLiteral("QPushButton[chip=\"true\"]"));
}

QString Theme::SalesRecords::totalsStrip()
{
    return QStringLiteral("QWidget#bottomStrip, QWidget#totalsTable { background-color: %1; }"
                          "QLabel { color: %2; }")
        .arg(css(Colour::raised), css(Colour::primary));
}

QString Theme::SalesRecords::reportButton()
{
    // Primary fills %1, title (18) fills %2 and muted fills %3, so a disabled button stays flat
    // and only its text turns grey.
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: none; font-size: %2px;"
                          " font-weight: bold; padding: 4px 8px; }"
                          "QPushButton:disabled { color: %3; }")
        .arg(css(Colour::primary))
        .arg(TextSize::title)
        .arg(css(Colour::muted));
}

QString Theme::SalesRecords::reportGroupHeading()
{
    // This heading is the only one here sized in points: 16pt, from the print dialogs' scale,
    // through textRulePt.
    return textRulePt(Colour::primary, TextSize::dialogTitlePt);
}

QString Theme::SalesRecords::actionButtons()
{
    // The kind property picks the background: "return" gets the error colour and "clear" gets
    // success. The disabled rule overrides either one with muted. Emphasis (16) fills %5.
    return QStringLiteral("QPushButton#actionButton { color: %1; border: none; border-radius: 4px;"
                          " padding: 6px 14px; font-size: %5px; }"
                          "QPushButton#actionButton[kind=\"return\"] { background: %2; }"
                          "QPushButton#actionButton[kind=\"clear\"] { background: %3; }"
                          "QPushButton#actionButton:disabled { background: %4; }")
        .arg(css(Colour::onPrimary), css(Colour::error), css(Colour::success), css(Colour::muted))
        .arg(TextSize::emphasis);
}

} // namespace Theme
