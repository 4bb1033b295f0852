/*
 * Builds the style sheets of the print dialogs from the palette, with text sizes mostly in points
 * rather than pixels; the two receipt icon buttons share one helper and differ only in fill.
 */
#include "ui/theme/printing_styles.h"

namespace Theme {

QString Theme::Printing::dialogBackground(const QString &objectName)
{
    // An id selector: only the widget whose object name is objectName takes the raised background.
    return QStringLiteral("#%1 { background-color: %2; }").arg(objectName, css(Colour::raised));
}

QString Theme::Printing::dialogTitle()
{
    return textRulePt(Colour::primary, TextSize::dialogTitlePt, Weight::Bold);
}

namespace {

QString iconButtonStyle(const QColor &fill)
{
    // No border and 6-pixel corners; close fills with the success colour, print with the error
    // colour.
    return QStringLiteral("QPushButton { background-color: %1; border: none; border-radius: 6px; }").arg(css(fill));
}

} // namespace

QString Theme::Printing::closeIconButton()
{
    return iconButtonStyle(Colour::success);
}

QString Theme::Printing::printIconButton()
{
    return iconButtonStyle(Colour::error);
}

QString Theme::Printing::selectA4PrinterButton()
{
    return QStringLiteral("QPushButton { background-color: %1; color: %2; font-size: %3pt;"
                          " border: none; border-radius: 6px; padding: 6px; }")
        .arg(css(Colour::accent), css(Colour::success))
        .arg(TextSize::dialogTitlePt);
}

QString Theme::Printing::textButton()
{
    return weightRule(Weight::Bold);
}

QString Theme::Printing::paperDialogTitle()
{
    return textRulePt(Colour::secondary, TextSize::dialogTitlePt, Weight::Bold);
}

QString Theme::Printing::paperDialogDivider()
{
    // Both colour and background are set, so the divider shows in secondary whether it paints with
    // its foreground or its background.
    return QStringLiteral("color: %1; background-color: %1;").arg(css(Colour::secondary));
}

// Ticked and unticked boxes share the border colour; ticking only fills the indicator.
QString Theme::Printing::paperBox()
{
    // Round boxes: the indicator drawn as a circle, filled when ticked.
    return QStringLiteral(
               "QCheckBox { font-size: %2pt; color: %1; }"
               "QCheckBox::indicator { width: 14px; height: 14px; border-radius: 8px; border: 2px solid %1; }"
               "QCheckBox::indicator:checked { background-color: %1; }")
        .arg(css(Colour::secondary))
        .arg(TextSize::dialogTextPt);
}

QString Theme::Printing::paperDoneButton()
{
    // Disabled, DONE turns muted grey; enabled, it shows white bold text on the error colour.
    return QStringLiteral("QPushButton { font-weight: bold; color: %1; background-color: %2;"
                          " border-radius: 4px; padding: 6px 14px; }"
                          "QPushButton:disabled { background-color: %3; }")
        .arg(css(Colour::onPrimary), css(Colour::error), css(Colour::muted));
}

QString Theme::Printing::printerList()
{
    // The list itself is invisible; each entry gets a secondary-coloured underline that parts the
    // printers.
    return QStringLiteral("QListWidget { background: transparent; border: none; }"
                          "QListWidget::item { border-bottom: 1px solid %1; }")
        .arg(css(Colour::secondary));
}

QString Theme::Printing::printerTitle()
{
    return textRulePt(Colour::ink, TextSize::dialogTitlePt, Weight::Medium);
}

QString Theme::Printing::printerSubtitle()
{
    return textRulePt(Colour::secondary, TextSize::dialogNotePt);
}

} // namespace Theme
