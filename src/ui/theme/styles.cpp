/*
 * Provides the small text-rule builders and the shared entry-form sheet that the named style files
 * combine. textRule and textRulePt append a weight only when weightRule returns one, so a normal
 * weight leaves no extra text. entryFormFields returns a whole sheet for any form whose intro
 * label has the given object name.
 */
#include "ui/theme/styles.h"

QString Theme::weightRule(Weight weight)
{
    // Normal returns an empty string, so callers can test isEmpty() to tell that there is nothing
    // to add.
    switch (weight) {
    case Weight::Normal:
        return {};
    case Weight::Medium:
        return QStringLiteral("font-weight: 500;");
    case Weight::Bold:
        return QStringLiteral("font-weight: bold;");
    }
    // This is reached only by a value outside the three enumerators, and it gives the same result
    // as Normal.
    return {};
}

namespace {

QString withWeight(Theme::Weight weight)
{
    const QString rule = Theme::weightRule(weight);
    // The space goes in only when a rule exists. Example: Bold at 18px gives "color: X; font-size:
    // 18px; font-weight: bold;", while Normal ends at "18px;".
    return rule.isEmpty() ? rule : QLatin1Char(' ') + rule;
}

} // namespace

QString Theme::textRule(const QColor &colour, int pixelSize, Weight weight)
{
    return QStringLiteral("color: %1; font-size: %2px;").arg(css(colour)).arg(pixelSize) + withWeight(weight);
}

QString Theme::textRulePt(const QColor &colour, int pointSize, Weight weight)
{
    return QStringLiteral("color: %1; font-size: %2pt;").arg(css(colour)).arg(pointSize) + withWeight(weight);
}

QString Theme::entryFormFields(const QString &introName)
{
    // The ints are turned into strings because the nine-argument arg takes strings, and it fills
    // %1 to %9 in one pass. %1 (primary) is reused for the title, the labels and the field
    // borders. %5 (emphasis, 16) serves both the intro line and the field text.
    return QStringLiteral("QLabel#formTitle { color: %1; font-size: %2px; }"
                          "QLabel#%3 { color: %4; font-size: %5px; }"
                          "QLabel[role=\"fieldLabel\"] { color: %1; font-size: %6px; }"
                          "QLabel[role=\"fieldError\"] { color: %7; font-size: %8px; }"
                          "QLineEdit { background: %9; border: 1px solid %1; border-radius: 4px;"
                          " padding: 8px; font-size: %5px; }"
                          "QLineEdit:focus { border: 2px solid %1; }")
        .arg(css(Colour::primary), QString::number(TextSize::heading), introName, css(Colour::text),
             QString::number(TextSize::emphasis), QString::number(TextSize::body), css(Colour::error),
             QString::number(TextSize::note), css(Colour::surface));
}
