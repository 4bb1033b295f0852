/*
 * Builds the Qt style-sheet strings of the widget kit from the palette roles and text sizes; each
 * function returns a new string for a widget to set, and nothing is cached. Several of them chain
 * QString::arg: a call with several strings fills the lowest markers at once, and each later
 * single-value call fills the lowest marker still left, so the marker numbers, not their order in
 * the text, decide what lands where.
 */
#include "ui/theme/kit_styles.h"

QString Theme::Kit::toast(const QColor &background)
{
    // Matches only a QLabel whose object name is toast; the two colours fill %1 and %2, then the
    // title size fills %3.
    return QStringLiteral("QLabel#toast { background-color: %1; color: %2;"
                          " border-radius: 12px; padding: 10px 24px;"
                          " font-size: %3px; }")
        .arg(css(background), css(Colour::onPrimary))
        .arg(TextSize::title);
}

QString Theme::Kit::lineEditDialog()
{
    // The QLineEdit rule has no name in its selector, so it reaches every line edit under the
    // widget this sheet is set on.
    return QStringLiteral("LineEditDialog { background-color: %1; }"
                          "QLineEdit { background: %2; border: 1px solid %3; border-radius: 4px;"
                          " padding: 6px; font-size: %4px; }")
        .arg(css(Colour::raised), css(Colour::surface), css(Colour::outline))
        .arg(TextSize::emphasis);
}

QString Theme::Kit::lineEditTitle()
{
    return textRule(Colour::text, TextSize::emphasis, Weight::Bold);
}

QString Theme::Kit::lineEditLabel()
{
    return textRule(Colour::primary, TextSize::note);
}

QString Theme::Kit::lineEditMessage()
{
    return textRule(Colour::error, TextSize::body);
}

QString Theme::Kit::lineEditCancel()
{
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                          " font-size: %2px; padding: 8px 14px; }")
        .arg(css(Colour::primary))
        .arg(TextSize::label);
}

QString Theme::Kit::lineEditDone()
{
    return QStringLiteral("QPushButton { color: %1; background-color: %2; border: none;"
                          " border-radius: 4px; font-size: %3px; font-weight: bold; padding: 8px 18px; }")
        .arg(css(Colour::onPrimary), css(Colour::error))
        .arg(TextSize::label);
}

QString Theme::Kit::pictureDialog()
{
    return QStringLiteral("PictureDialog { background-color: %1; }").arg(css(Colour::selected));
}

QString Theme::Kit::appBar()
{
    // After the three colours take %1 to %3, the next calls fill %4, %5 and %6 in turn: the title
    // gets the subtitle size, the buttons the display size, and the hover the see-through shade
    // through cssRgba, since css would drop its alpha.
    return QStringLiteral("AppBar { background-color: %1; }"
                          "QLabel#appBarTitle { color: %2; font-size: %4px; letter-spacing: 1.5px; }"
                          "QToolButton { color: %3; background: transparent; border: none;"
                          " font-size: %5px; padding: 4px 10px; }"
                          "QToolButton:hover { background-color: %6; }")
        .arg(css(Colour::primary), css(Colour::raised), css(Colour::onPrimary))
        .arg(TextSize::subtitle)
        .arg(TextSize::display)
        .arg(cssRgba(Colour::hoverOnPrimary));
}

QString Theme::Kit::confirmDialog()
{
    // %2 (primary) appears four times and every copy is filled; the sizes then go to %6 for the
    // title, %7 for the message and %8 for the buttons. A focused button keeps its colours and
    // only its border grows from 1 to 2 pixels.
    return QStringLiteral("ConfirmDialog { background-color: %1; }"
                          "QLabel#confirmTitle { color: %2; font-size: %6px; font-weight: bold; }"
                          "QLabel#confirmMessage { color: %5; font-size: %7px; }"
                          "QPushButton { color: %2; background: transparent; border: 1px solid %2;"
                          " border-radius: 4px; font-size: %8px; padding: 6px 10px; min-width: 64px; }"
                          "QPushButton:hover { background-color: %3; }"
                          "QPushButton:pressed { background-color: %4; }"
                          "QPushButton:focus { border-width: 2px; }")
        .arg(css(Colour::raised), css(Colour::primary), css(Colour::selected), css(Colour::accent), css(Colour::ink))
        .arg(TextSize::title)
        .arg(TextSize::body)
        .arg(TextSize::emphasis);
}

QString Theme::Kit::passwordPrompt()
{
    // The four colours fill %1 to %4, then the sizes %5 to %7 and the frame width %8; %3 (primary)
    // serves both the frame and the CANCEL text. The password property takes a Unicode code point
    // for the masking character.
    return QStringLiteral("PasswordPrompt { background-color: %1; border: %8px solid %3; }"
                          "QLabel#passwordTitle { font-size: %5px; font-weight: bold; }"
                          "QLabel#passwordError { color: %2; font-size: %6px; }"
                          "QLineEdit { lineedit-password-character: 8226; font-size: %7px; padding: 6px; }"
                          "QPushButton#cancelButton { font-weight: bold; color: %3; background: transparent;"
                          " border: none; padding: 8px 14px; }"
                          "QPushButton#doneButton { font-weight: bold; color: %4; background-color: %2;"
                          " border: none; border-radius: 4px; padding: 8px 18px; }")
        .arg(css(Colour::raised), css(Colour::error), css(Colour::primary), css(Colour::onPrimary))
        .arg(TextSize::title)
        .arg(TextSize::body)
        .arg(TextSize::emphasis)
        .arg(popupFrameWidth);
}

QString Theme::Kit::dashboard(const QString &name)
{
    // %1 occurs three times and every copy takes the name: for the name sales the rule covers
    // QWidget#salesDashboard, #salesViewport and #salesGrid.
    return QStringLiteral("QWidget#%1Dashboard, QWidget#%1Viewport,"
                          " QWidget#%1Grid { background-color: %2; }")
        .arg(name, css(Colour::raised));
}

QString Theme::Kit::dashboardTitle()
{
    return textRule(Colour::primary, TextSize::title, Weight::Bold);
}

QString Theme::Kit::dashboardRule()
{
    return QStringLiteral("background-color: %1;").arg(css(Colour::muted));
}

// lighter(108) raises the colour's HSV value by 8%: the accent's value of 213 becomes 230 under
// the pointer.
QString Theme::Kit::dashboardButton(int radius)
{
    // A touch lighter under the pointer.
    return QStringLiteral("QPushButton { background-color: %1; border: none; border-radius: %2px; }"
                          "QPushButton:hover { background-color: %3; }")
        .arg(css(Colour::accent))
        .arg(radius)
        .arg(css(Colour::accent.lighter(108)));
}

QString Theme::Kit::dashboardLabel()
{
    return textRule(Colour::primary, TextSize::title);
}

// Zero-size add-line and sub-line drop the arrow buttons, so the groove runs the bar's full
// length; a 14 pixel bar less 2 pixel margins leaves a 10 pixel handle, rounded by radius 5, and
// never shorter than 40.
QString Theme::Kit::dataTable()
{
    // The handle is the darker part, on a pale groove: drawn by the style, it
    // was the paler one and the empty groove read as the handle, standing at
    // the far end and running the wrong way.
    return QStringLiteral("QTableView { gridline-color: %1; }"
                          "QScrollBar { background: %2; border: none; }"
                          "QScrollBar:horizontal { height: 14px; }"
                          "QScrollBar:vertical { width: 14px; }"
                          "QScrollBar::handle { background: %3; border-radius: 5px; margin: 2px; }"
                          "QScrollBar::handle:horizontal { min-width: 40px; }"
                          "QScrollBar::handle:vertical { min-height: 40px; }"
                          "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %4; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(css(Colour::selected), css(Colour::field), css(Colour::accent), css(Colour::primary));
}

QString Theme::Kit::datePicker()
{
    return QStringLiteral("QDialog#datePicker { background-color: %1; }"
                          "QPushButton { color: %2; font-size: %3px;"
                          " padding: 6px 16px; }")
        .arg(css(Colour::raised), css(Colour::primary))
        .arg(TextSize::emphasis);
}

QString Theme::Kit::suggestionPopup()
{
    // Each item has a bottom rule in the outline colour, parting the suggestions from one another.
    return QStringLiteral("QAbstractItemView { background-color: %1; color: %2;"
                          " font-size: %4px; }"
                          "QAbstractItemView::item { padding: 6px;"
                          " border-bottom: 1px solid %3; }")
        .arg(css(Colour::raised), css(Colour::text), css(Colour::outline))
        .arg(TextSize::emphasis);
}

QString Theme::Kit::posBar()
{
    // Both rules select by object name, so #posBar and #scanField match whatever class carries
    // those names.
    return QStringLiteral("#posBar { background-color: %1; border-top: 1px solid %2; }"
                          "#scanField { background: %4; border: 1px solid %3; border-radius: 6px;"
                          " padding: 6px; font-size: %5px; }")
        .arg(css(Colour::raised), css(Colour::faint), css(Colour::outline), css(Colour::surface))
        .arg(TextSize::emphasis);
}

QString Theme::Kit::basketTotal()
{
    return QStringLiteral("color: %1;").arg(css(Colour::text));
}
