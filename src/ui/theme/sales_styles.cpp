/*
 * Builds the Qt style sheets of the sales screen, its product drawer, and its payment and checkout
 * dialogs, each returned as a string for a widget to apply. Two helpers are shared. barField
 * prefixes a field rule with a selector and is used by customerBar, itemBar and productDrawer.
 * checkoutFields gives a dialog class its background and amount fields, and checkoutDialog builds
 * on it. Several sheets end with focusFrame's rule for their buttons. Every function is a pure
 * function of its arguments and the palette.
 */
#include "ui/theme/sales_styles.h"

#include "ui/theme/focus_frame.h"

namespace Theme {

QString Theme::Sales::barField(const QString &selector)
{
    // The selector is put in front of the braces, so a single rule body serves any widget class,
    // object name or property selector that a caller names. The field text uses emphasis (16px).
    return selector
           + QStringLiteral(" { background: %1; border: 1px solid %2; border-radius: 6px;"
                            " padding: 6px; font-size: %3px; }")
                 .arg(css(Colour::surface), css(Colour::outline))
                 .arg(TextSize::emphasis);
}

QString Theme::Sales::cartScreen()
{
    return QStringLiteral("CartScreen { background-color: %1; }").arg(css(Colour::background));
}

QString Theme::Sales::basketBadge()
{
    return QStringLiteral("background-color: %1; color: %2; border-radius: 8px; font-size: %3px;"
                          " font-weight: bold; padding: 0 3px;")
        .arg(css(Colour::error), css(Colour::onPrimary))
        .arg(TextSize::tiny);
}

QString Theme::Sales::customerBar()
{
    // The bar's own background is scoped to #customerBar, while the field rule matches every
    // QLineEdit under the widget that applies the sheet.
    return QStringLiteral("#customerBar { background-color: %1; }").arg(css(Colour::raised))
           + barField(QStringLiteral("QLineEdit"));
}

QString Theme::Sales::itemBar()
{
    return barField(QStringLiteral("QLineEdit"));
}

QString Theme::Sales::salesDate()
{
    return textRule(Colour::text, TextSize::label);
}

QString Theme::Sales::drawerScrim()
{
    // The colour is written out channel by channel, each a 0 to 255 integer, so that the scrim's
    // alpha reaches the rgba() rule.
    const QColor &shade = Colour::scrim;
    return QStringLiteral("background-color: rgba(%1, %2, %3, %4);")
        .arg(shade.red())
        .arg(shade.green())
        .arg(shade.blue())
        .arg(shade.alpha());
}

QString Theme::Sales::posButton(bool busy)
{
    // The busy flag only changes the background: muted while busy, primary otherwise. The text
    // stays onPrimary at title size (18px).
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                          " border-radius: 6px; font-size: %3px; font-weight: bold; }")
               .arg(css(busy ? Colour::muted : Colour::primary), css(Colour::onPrimary))
               .arg(TextSize::title)
           + focusFrame(QStringLiteral("QPushButton"));
}

QString Theme::Sales::heldSaleButton()
{
    // %1 appears twice, so the text and the border share the success colour, drawn over a warning
    // background.
    return QStringLiteral("QPushButton { color: %1; background-color: %2; border: 1px solid %1;"
                          " border-radius: 6px; font-size: %3px; padding: 6px 12px; }")
               .arg(css(Colour::success), css(Colour::warning))
               .arg(TextSize::emphasis)
           + focusFrame(QStringLiteral("QPushButton"));
}

QString Theme::Sales::productDrawer()
{
    return QStringLiteral("#productDrawer { background-color: %1; }").arg(css(Colour::background))
           + barField(QStringLiteral("#drawerSearchField"));
}

QString Theme::Sales::drawerTitle()
{
    return QStringLiteral("background-color: %1; color: %2; font-size: %3px; font-weight: bold;"
                          " padding: 0 16px;")
        .arg(css(Colour::primary), css(Colour::onPrimary))
        .arg(TextSize::heading);
}

QString Theme::Sales::drawerGrid()
{
    return QStringLiteral("QListView { background: transparent; }");
}

QString Theme::Sales::categoryButton()
{
    return QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %1;"
                          " border-radius: 6px; padding: 6px 14px; font-size: %3px; }")
        .arg(css(Colour::primary), css(Colour::surface))
        .arg(TextSize::label);
}

QString Theme::Sales::paymentMethodDialog()
{
    // The five colours fill %1 to %5 and body (14) fills %6. An unchecked chip uses the primary
    // colour on surface; checked, it swaps to onPrimary on primary. The continue button sits on
    // the error colour and turns muted when disabled. A focusFrame rule is added for each of the
    // four control selectors.
    return QStringLiteral("PaymentMethodDialog { background-color: %1; }"
                          "QPushButton[chip=\"true\"] { border: 1px solid %2; border-radius: 16px; padding: 6px 16px;"
                          " font-size: %6px; font-weight: bold; color: %2; background-color: %1; }"
                          "QPushButton[chip=\"true\"]:checked { color: %5; background-color: %2; }"
                          "QPushButton#paymentContinueButton { color: %5; background-color: %3; border: none;"
                          " border-radius: 4px; padding: 8px 18px; font-weight: bold; }"
                          "QPushButton#paymentContinueButton:disabled { background-color: %4; }"
                          "QPushButton#paymentCancelButton { color: %2; background: transparent; border: none;"
                          " padding: 8px 14px; font-weight: bold; }")
               .arg(css(Colour::surface), css(Colour::primary), css(Colour::error), css(Colour::muted),
                    css(Colour::onPrimary))
               .arg(TextSize::body)
           + focusFrame(QStringLiteral("QPushButton[chip=\"true\"]"))
           + focusFrame(QStringLiteral("QPushButton#paymentContinueButton"))
           + focusFrame(QStringLiteral("QPushButton#paymentCancelButton"))
           + focusFrame(QStringLiteral("QToolButton#paymentArrowButton"));
}

QString Theme::Sales::paymentChipRow()
{
    return QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
}

QString Theme::Sales::checkoutDialog()
{
    // The shared dialog and field rules come first. Then error fills %1, onPrimary %2, body (14)
    // %3 and title (18) %4. The discount message and the sale button both use the error colour,
    // with the button's text in onPrimary.
    return checkoutFields(QStringLiteral("CheckoutDialog"))
           + QStringLiteral("QCheckBox { font-size: %3px; }"
                            "QLabel#discountMessage { color: %1; font-size: %3px; }"
                            "QPushButton#checkoutSaleButton { color: %2; background-color: %1; border: none;"
                            " border-radius: 4px; font-size: %4px; font-weight: bold; }")
                 .arg(css(Colour::error), css(Colour::onPrimary))
                 .arg(TextSize::body)
                 .arg(TextSize::title)
           + focusFrame(QStringLiteral("QPushButton#checkoutSaleButton"));
}

QString Theme::Sales::checkoutFields(const QString &dialogClass)
{
    // Only the background rule is scoped to dialogClass. The QLineEdit rules match every line edit
    // under the dialog. Line edits set read-only match the readOnly property selector and get the
    // field colour instead of surface.
    return dialogClass
           + QStringLiteral(" { background-color: %1; }"
                            "QLineEdit { font-size: %4px; padding: 6px; border: 1px solid %2; border-radius: 4px;"
                            " background-color: %1; }"
                            "QLineEdit[readOnly=\"true\"] { background-color: %3; }")
                 .arg(css(Colour::surface), css(Colour::muted), css(Colour::field))
                 .arg(TextSize::emphasis);
}

QString Theme::Sales::checkoutTitle()
{
    return textRule(Colour::primary, TextSize::title, Weight::Bold);
}

QString Theme::Sales::checkoutDivider()
{
    return QStringLiteral("color: %1;").arg(css(Colour::muted));
}

QString Theme::Sales::checkoutCaption()
{
    return textRule(Colour::text, TextSize::body);
}

QString Theme::Sales::balanceLine(bool green)
{
    // True gives the primary colour and false the error colour, both at title size (18px) and
    // bold.
    return textRule(green ? Colour::primary : Colour::error, TextSize::title, Weight::Bold);
}

} // namespace Theme
