#include "ui/theme/kit_styles.h"

QString Theme::Kit::toast(const QColor &background)
{
    return QStringLiteral("QLabel#toast { background-color: %1; color: %2;"
                          " border-radius: 12px; padding: 10px 24px;"
                          " font-size: %3px; }")
        .arg(css(background), css(Colour::onPrimary))
        .arg(TextSize::title);
}
