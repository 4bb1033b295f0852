/*
 * Builds the Qt style sheets of the start screens: the home tab bar, the splash screen, the login
 * dialog and the about screen. Most functions return a single declaration list made by textRule.
 * loginDialog instead returns one sheet that styles the dialog's fields, messages and buttons by
 * object name and role property. Nothing is cached; each call builds a fresh string.
 */
#include "ui/theme/start_styles.h"

QString Theme::Start::homeTabBar()
{
    return QStringLiteral("HomeTabBar { background-color: %1; border-top: 1px solid %2; }")
        .arg(css(Colour::raised), css(Colour::accent));
}

QString Theme::Start::splashLogo()
{
    return QStringLiteral("QLabel#splashLogo { background-color: %1; border-radius: 24px; padding: 18px 30px; }")
        .arg(css(Colour::background));
}

QString Theme::Start::splashCredit()
{
    // The credit and the version line are both onPrimary and differ only in size: emphasis (16px)
    // for the credit and body (14px) for the version.
    return textRule(Colour::onPrimary, TextSize::emphasis);
}

QString Theme::Start::splashVersion()
{
    return textRule(Colour::onPrimary, TextSize::body);
}

QString Theme::Start::loginDialog()
{
    // The first call fills %1 to %3 with raised, primary and error. Each later arg takes the
    // lowest place left: emphasis (16) %4, surface %5, small (12) %6, body (14) %7 and onPrimary
    // %8. Field messages come out at 12px and the login error at 14px. A focused field keeps its
    // primary border but thickens it to 2px.
    return QStringLiteral("LoginDialog { background-color: %1; }"
                          "QLineEdit { font-size: %4px; padding: 8px 6px; border: 1px solid %2; border-radius: 4px;"
                          " background: %5; }"
                          "QLineEdit:focus { border: 2px solid %2; }"
                          "QLabel[role=\"fieldError\"] { color: %3; font-size: %6px; }"
                          "QLabel#loginError { color: %3; font-size: %7px; }"
                          "QPushButton#continueLastShiftButton { color: %2; background: transparent;"
                          " border: 1px solid %2; border-radius: 4px; font-weight: bold; padding: 8px 14px; }"
                          "QPushButton#newShiftButton { color: %8; background-color: %3; border: none;"
                          " border-radius: 4px; font-weight: bold; padding: 8px 14px; }"
                          "QPushButton:disabled { opacity: 0.6; }")
        .arg(css(Colour::raised), css(Colour::primary), css(Colour::error))
        .arg(TextSize::emphasis)
        .arg(css(Colour::surface))
        .arg(TextSize::small)
        .arg(TextSize::body)
        .arg(css(Colour::onPrimary));
}

QString Theme::Start::aboutBody()
{
    return QStringLiteral("QWidget#aboutBody { background-color: %1; }").arg(css(Colour::success));
}

QString Theme::Start::aboutDescription()
{
    // The description uses the accent colour at heading size (20px); the version line below reuses
    // the colour at body size.
    return textRule(Colour::accent, TextSize::heading);
}

QString Theme::Start::aboutVersion()
{
    return textRule(Colour::accent, TextSize::body);
}

QString Theme::Start::aboutCredit()
{
    return textRule(Colour::field, TextSize::label);
}
