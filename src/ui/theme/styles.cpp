#include "ui/theme/styles.h"

QString Theme::weightRule(Weight weight)
{
    switch (weight) {
    case Weight::Normal:
        return {};
    case Weight::Medium:
        return QStringLiteral("font-weight: 500;");
    case Weight::Bold:
        return QStringLiteral("font-weight: bold;");
    }
    return {};
}

namespace {

QString withWeight(Theme::Weight weight)
{
    const QString rule = Theme::weightRule(weight);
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
