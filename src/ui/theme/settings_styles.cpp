/*
 * Builds the Qt style sheets of the settings pages: the business form, its save progress and
 * header logo, the printer list, and the paper-size and margin dialogs. Each function returns a
 * string built with QString::arg from palette colours and text-scale sizes, for a widget to apply.
 * Whole-page sheets use selectors such as role properties or object names to style many children
 * at once. Small helpers return a bare declaration list for a single widget. The dialog buttons
 * add focusFrame's rule; no function keeps any state.
 */
#include "ui/theme/settings_styles.h"

#include "ui/theme/focus_frame.h"

QString Theme::Settings::businessSettings()
{
    // The eight colours fill %1 to %8. Each following int takes the lowest place left: emphasis
    // (16) fills %9, note (13) %10 and body (14) %11. Field text and option texts come out at
    // 16px, labels at 13px and error messages at 14px. Setting the invalid property to true on a
    // field frame replaces only its border colour with the error colour. The edits inside a frame
    // lose their own border so that the frame draws the outline.
    return QStringLiteral("BusinessSettings { background-color: %1; }"
                          "QFrame[role=\"field\"] { background-color: %4; border: 1px solid %5; border-radius: 10px; }"
                          "QFrame[role=\"field\"][invalid=\"true\"] { border-color: %2; }"
                          "QFrame[role=\"field\"] QLineEdit, QFrame[role=\"field\"] QPlainTextEdit {"
                          " border: none; background: transparent; color: %6; font-size: %9px; }"
                          "QFrame[role=\"field\"] QLineEdit[readOnly=\"true\"] { color: %7; }"
                          "QFrame[role=\"field\"] QToolButton { border: none; background: transparent; }"
                          "QLabel[role=\"fieldLabel\"] { color: %8; font-size: %10px; }"
                          "QLabel[role=\"fieldError\"] { color: %2; font-size: %11px; }"
                          "QLabel[role=\"option\"] { color: %3; font-size: %9px; }")
        .arg(css(Colour::background), css(Colour::error), css(Colour::secondary), css(Colour::surface),
             css(Colour::border), css(Colour::ink), css(Colour::quietText), css(Colour::labelText))
        .arg(TextSize::emphasis)
        .arg(TextSize::note)
        .arg(TextSize::body);
}

QString Theme::Settings::savingProgress()
{
    return QStringLiteral("QProgressBar { border: none; background-color: %1; }"
                          "QProgressBar::chunk { background-color: %2; }")
        .arg(css(Colour::busyTrack), css(Colour::busyBar));
}

QString Theme::Settings::businessTitleBar()
{
    // The bar is the only part with a bottom line, in the separator colour. Title (18) fills %4,
    // after the three colours.
    return QStringLiteral("QLabel#titleBar { background-color: %1; color: %2; font-size: %4px;"
                          " font-weight: 600; border: none; border-bottom: 1px solid %3; }")
        .arg(css(Colour::raised), css(Colour::primary), css(Colour::separator))
        .arg(TextSize::title);
}

QString Theme::Settings::formContent()
{
    return QStringLiteral("QWidget#formContent { background-color: %1; }").arg(css(Colour::background));
}

QString Theme::Settings::introLine()
{
    return textRule(Colour::labelText, TextSize::title);
}

QString Theme::Settings::formRule()
{
    return QStringLiteral("color: %1;").arg(css(Colour::border));
}

QString Theme::Settings::sectionHeader()
{
    return QStringLiteral("font-weight: bold; font-size: %1px;").arg(TextSize::emphasis);
}

QString Theme::Settings::kotPrinterList()
{
    // %2 comes before %1 in the text, but arg still fills the lowest place first: accent goes to
    // %1, the popup background, and body (14) to %2. The combo box itself has no border or
    // background of its own.
    return QStringLiteral("QComboBox { border: none; background: transparent; font-size: %2px; }"
                          "QComboBox QAbstractItemView { background-color: %1; border-radius: 10px; }")
        .arg(css(Colour::accent))
        .arg(TextSize::body);
}

QString Theme::Settings::updateButton()
{
    // The label inside the button is styled separately from it. Its colour changes to disabledText
    // when disabled, while the button background changes to the disabled colour. Title (18) fills
    // %5.
    return QStringLiteral("QPushButton { background-color: %1; border: none; border-radius: 6px; }"
                          "QPushButton:disabled { background-color: %2; }"
                          "QLabel { color: %3; font-size: %5px; background: transparent; }"
                          "QLabel:disabled { color: %4; }")
        .arg(css(Colour::success), css(Colour::disabled), css(Colour::onPrimary), css(Colour::disabledText))
        .arg(TextSize::title);
}

QString Theme::Settings::headerLogoCaption()
{
    return textRule(Colour::ink, TextSize::small);
}

QString Theme::Settings::headerLogoBox()
{
    return QStringLiteral("QFrame#headerLogoBox { border: 1px solid %1; border-radius: 10px; }").arg(css(Colour::text));
}

QString Theme::Settings::headerLogoPicture()
{
    // The box draws the outline; the picture inside it has none.
    return QStringLiteral("border: none;");
}

QString Theme::Settings::printerList()
{
    return QStringLiteral("PrinterList { background-color: %1; }").arg(css(Colour::background));
}

QString Theme::Settings::printerTitleBar()
{
    // Unlike businessTitleBar, this title bar sets no background of its own and keeps only the
    // separator line underneath.
    return QStringLiteral("QLabel#titleBar { color: %1; font-size: %3px; border: none;"
                          " border-bottom: 1px solid %2; }")
        .arg(css(Colour::primary), css(Colour::separator))
        .arg(TextSize::title);
}

QString Theme::Settings::printerRows()
{
    return QStringLiteral("QListWidget { background: transparent; }"
                          "QListWidget::item { border-bottom: 1px solid %1; }")
        .arg(css(Colour::separator));
}

QString Theme::Settings::printerBadge(bool available)
{
    // True gives the primary colour and false the accent colour. The 20px radius is the same in
    // both cases.
    return QStringLiteral("background-color: %1; border-radius: 20px;")
        .arg(css(available ? Colour::primary : Colour::accent));
}

QString Theme::Settings::printerTitle()
{
    return QStringLiteral("font-size: %1px;").arg(TextSize::emphasis);
}

QString Theme::Settings::printerSubtitle()
{
    return QStringLiteral("font-size: %1px; color: %2;").arg(TextSize::small).arg(css(Colour::quietText));
}

QString Theme::Settings::statusStrip()
{
    return QStringLiteral("QWidget#statusStrip { background-color: %1; }").arg(css(Colour::accent));
}

QString Theme::Settings::deviceStatus()
{
    return QStringLiteral("font-size: %1px;").arg(TextSize::heading);
}

QString Theme::Settings::refreshButton()
{
    return QStringLiteral("QToolButton { background-color: %1; border: none; border-radius: 28px; }")
        .arg(css(Colour::success));
}

QString Theme::Settings::printerDialog(const QString &objectName)
{
    // objectName goes into %1 in the same single arg call as the colour, so the rule only matches
    // the QDialog with that object name.
    return QStringLiteral("QDialog#%1 { background-color: %2; }").arg(objectName, css(Colour::raised));
}

QString Theme::Settings::printerDialogTitle()
{
    return QStringLiteral("font-size: %1px; font-weight: bold; color: %2;")
        .arg(TextSize::title)
        .arg(css(Colour::primary));
}

QString Theme::Settings::printerDialogDivider()
{
    return QStringLiteral("color: %1;").arg(css(Colour::disabled));
}

QString Theme::Settings::roundTick()
{
    // Primary fills %1 and is used for both the ring and the checked fill; the unchecked inside is
    // surface. Label (15) fills %3.
    return QStringLiteral("QCheckBox { font-size: %3px; spacing: 8px; }"
                          "QCheckBox::indicator { width: 18px; height: 18px; border-radius: 10px;"
                          " border: 2px solid %1; background: %2; }"
                          "QCheckBox::indicator:checked { background: %1; }")
        .arg(css(Colour::primary), css(Colour::surface))
        .arg(TextSize::label);
}

QString Theme::Settings::printerDialogButton(bool danger)
{
    // A danger button is filled with the error colour, with onPrimary bold text, and greys to
    // faint and border colours when disabled. Any other button is flat, with primary text. Both
    // branches add the same focusFrame rule.
    if (danger) {
        return QStringLiteral("QPushButton { background-color: %1; color: %2; font-weight: bold; border: none;"
                              " border-radius: 4px; padding: 4px 16px; }"
                              "QPushButton:disabled { background-color: %3; color: %4; }")
                   .arg(css(Colour::error), css(Colour::onPrimary), css(Colour::faint), css(Colour::border))
               + focusFrame(QStringLiteral("QPushButton"));
    }
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                          " padding: 4px 12px; font-weight: 600; }")
               .arg(css(Colour::primary))
           + focusFrame(QStringLiteral("QPushButton"));
}

QString Theme::Settings::printerDialogMessage()
{
    return textRule(Colour::error, TextSize::body);
}
