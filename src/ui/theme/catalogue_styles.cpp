/*
 * Puts together the style sheets for the catalogue screens: the product list, the category screen
 * and the two entry forms. Each is built by joining small rule builders for the screen background,
 * title, outlined buttons and search field with rules specific to that screen. The numbers are
 * turned into strings with QString::number so they can go in the same multi-argument arg call as
 * the colours.
 */
#include "ui/theme/catalogue_styles.h"

namespace Theme {

namespace {

QString screenBackground(const char *screenClass)
{
    // The selector is the widget's class name, passed as a C string.
    return QStringLiteral("%1 { background-color: %2; }").arg(QLatin1String(screenClass), css(Colour::background));
}

QString screenTitle()
{
    return QStringLiteral("QLabel#screenTitle { %1 }").arg(textRule(Colour::primary, TextSize::heading));
}

// A primary outline around primary letters, as the buttons of the title bars.
QString outlinedButton(const QString &selector)
{
    // The primary colour fills both %2 placeholders, so the letters and the border always share
    // one colour.
    return QStringLiteral("%1 { color: %2; background: transparent;"
                          " border: 1px solid %2; border-radius: 4px; padding: 6px 14px; font-size: %3px; }")
        .arg(selector, css(Colour::primary), QString::number(TextSize::label));
}

QString searchField()
{
    return QStringLiteral("QLineEdit#searchField { background: %1; border: 1px solid %2; border-radius: 4px;"
                          " padding: 8px; font-size: %3px; }")
        .arg(css(Colour::surface), css(Colour::outline), QString::number(TextSize::emphasis));
}

} // namespace

QString Theme::Catalogue::productList()
{
    // The disabled rule for the export button follows its outline rule and repaints both the
    // letters and the border in the outline colour. The total header and total value labels are
    // picked out by their "role" property.
    return screenBackground("ProductList") + screenTitle()
           + outlinedButton(QStringLiteral("QPushButton#addProductButton")) + searchField()
           + QStringLiteral("QWidget#totalsBar { background-color: %1; }").arg(css(Colour::raised))
           + outlinedButton(QStringLiteral("QPushButton#exportButton"))
           + QStringLiteral("QPushButton#exportButton:disabled { color: %1; border-color: %1; }"
                            "QLabel[role=\"totalHeader\"] { %2 }"
                            "QLabel[role=\"totalValue\"] { %3 }")
                 .arg(css(Colour::outline), textRule(Colour::primary, TextSize::note, Weight::Bold),
                      textRule(Colour::text, TextSize::label));
}

QString Theme::Catalogue::progressBar()
{
    // A borderless bar: the groove in the raised colour and the filled chunk in primary.
    return QStringLiteral("QProgressBar { border: none; background: %1; }"
                          "QProgressBar::chunk { background: %2; }")
        .arg(css(Colour::raised), css(Colour::primary));
}

QString Theme::Catalogue::categoryScreen()
{
    return screenBackground("CategoryScreen") + screenTitle()
           + outlinedButton(QStringLiteral("QPushButton#addCategoryButton")) + searchField();
}

QString Theme::Catalogue::categoryForm()
{
    // The name given to entryFormFields is this form's introduction label. The save button falls
    // back to the muted colour while it is disabled.
    return screenBackground("CategoryForm") + entryFormFields(QStringLiteral("formIntroduction"))
           + QStringLiteral("QPushButton#saveButton { background-color: %1; color: %2;"
                            " font-size: %3px; padding: 10px 24px; border-radius: 4px; }"
                            "QPushButton#saveButton:disabled { background-color: %4; }")
                 .arg(css(Colour::primary), css(Colour::onPrimary), QString::number(TextSize::emphasis),
                      css(Colour::muted));
}

QString Theme::Catalogue::productForm()
{
    // Buttons with the role "formButton" share one look. A button named deleteButton takes the
    // error colour instead, because an id selector outranks the property selector. Disabled form
    // buttons turn muted.
    return screenBackground("ProductFormScreen") + entryFormFields(QStringLiteral("formHint"))
           + QStringLiteral("QPushButton[role=\"formButton\"] { background-color: %1; color: %2;"
                            " font-size: %3px; border-radius: 4px; padding: 0 24px; }"
                            "QPushButton#deleteButton { background-color: %4; }"
                            "QPushButton[role=\"formButton\"]:disabled { background-color: %5; }")
                 .arg(css(Colour::primary), css(Colour::onPrimary), QString::number(TextSize::title),
                      css(Colour::error), css(Colour::muted))
           + outlinedButton(QStringLiteral("QPushButton[role=\"titleButton\"]"))
           + QStringLiteral("QToolButton#addPhotoButton { border: none; background: transparent; }");
}

} // namespace Theme
