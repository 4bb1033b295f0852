#include "ui/theme/parties_styles.h"

QString Theme::Parties::supplierForm()
{
    return QStringLiteral("SupplierFormScreen { background-color: %1; }").arg(css(Colour::background))
           + entryFormFields(QStringLiteral("formIntroduction"))
           + QStringLiteral("QPushButton#saveButton { background-color: %1; color: %2;"
                            " font-size: %3px; padding: 0 24px; border-radius: 4px; }"
                            "QPushButton#saveButton:disabled { background-color: %4; }")
                 .arg(css(Colour::primary), css(Colour::onPrimary), QString::number(TextSize::emphasis),
                      css(Colour::muted));
}

QString Theme::Parties::saveButtonText()
{
    return textRule(Colour::onPrimary, TextSize::emphasis, Weight::Bold);
}
