/*
 * Builds the Qt style sheets of the users list and the user form. usersScreen and userForm each
 * put together one sheet. userForm adds entryFormFields for the title, intro, labels and fields,
 * and its buttons use the text rule that buttonText returns.
 */
#include "ui/theme/users_styles.h"

QString Theme::Users::usersScreen()
{
    // The seven strings fill %1 to %7 in one pass, with the sizes converted by QString::number. %2
    // receives a full textRule, so the title's rule body is primary at 18px. The add button uses
    // primary for both its text and its border.
    return QStringLiteral("UsersScreen { background-color: %1; }"
                          "QLabel#screenTitle { %2 }"
                          "QPushButton#addUsersButton { color: %3; background: transparent;"
                          " border: 1px solid %3; border-radius: 4px; padding: 6px 14px; font-size: %4px; }"
                          "QLineEdit#searchField { background: %5; border: 1px solid %6; border-radius: 4px;"
                          " padding: 8px; font-size: %7px; }"
                          "DataTable#userTable::item { padding-left: 5px; padding-right: 5px; }")
        .arg(css(Colour::background), textRule(Colour::primary, TextSize::title), css(Colour::primary),
             QString::number(TextSize::label), css(Colour::surface), css(Colour::outline),
             QString::number(TextSize::emphasis));
}

QString Theme::Users::userForm()
{
    // The sheet is made of three parts: the screen background, the shared form rules with
    // "formIntroduction" as the intro label's name, and the button and radio rules. In the last
    // part, seven strings fill %1 to %7 and buttonText fills %8.
    return QStringLiteral("UserFormScreen { background-color: %1; }").arg(css(Colour::background))
           + entryFormFields(QStringLiteral("formIntroduction"))
           + QStringLiteral("QPushButton[role=\"formButton\"] { background-color: %1; border-radius: 4px; %8"
                            " padding: 0 24px; }"
                            "QPushButton#deleteButton { background-color: %2; }"
                            "QPushButton[role=\"formButton\"]:disabled { background-color: %3; }"
                            "QWidget[role=\"radioBox\"] { background-color: %4; border: 1px solid %5;"
                            " border-radius: 6px; }"
                            "QLabel[role=\"radioLabel\"] { %6 }"
                            "QRadioButton { %7 }")
                 .arg(css(Colour::primary), css(Colour::error), css(Colour::muted), css(Colour::raised),
                      css(Colour::outline), textRule(Colour::primary, TextSize::label, Weight::Bold),
                      textRule(Colour::text, TextSize::label))
                 .arg(buttonText());
}

QString Theme::Users::buttonText()
{
    // This gives onPrimary, emphasis (16px), bold. It is the text of userForm's form buttons.
    return textRule(Colour::onPrimary, TextSize::emphasis, Weight::Bold);
}
