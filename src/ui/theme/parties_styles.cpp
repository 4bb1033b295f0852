/*
 * Builds the style sheets of the supplier and customer screens; both forms share one helper that
 * joins a screen background, the shared entry-form fields and the save button, and the customer
 * form adds its check box on top.
 */
#include "ui/theme/parties_styles.h"

namespace {

QString partyForm(const char *screenClass)
{
    using namespace Theme;
    // screenClass becomes a type selector, so the background applies only to that class; a
    // disabled save button turns muted.
    return QStringLiteral("%1 { background-color: %2; }").arg(QLatin1String(screenClass), css(Colour::background))
           + entryFormFields(QStringLiteral("formIntroduction"))
           + QStringLiteral("QPushButton#saveButton { background-color: %1; %2 padding: 0 24px;"
                            " border-radius: 4px; }"
                            "QPushButton#saveButton:disabled { background-color: %3; }")
                 .arg(css(Colour::primary), textRule(Colour::onPrimary, TextSize::emphasis, Weight::Bold),
                      css(Colour::muted));
}

} // namespace

QString Theme::Parties::supplierForm()
{
    return partyForm("SupplierFormScreen");
}

QString Theme::Parties::customerForm()
{
    return partyForm("CustomerFormScreen")
           + QStringLiteral("QCheckBox#thirdPartyInvoiceBox { %1 spacing: 8px; }")
                 .arg(textRule(Colour::text, TextSize::label));
}

QString Theme::Parties::partyList()
{
    // Seven values go in one multi-string arg call, so the sizes are turned into strings first; %3
    // fills both the add button's text and its border. The first rule matches widgets whose role
    // property is partyList.
    return QStringLiteral("QWidget[role=\"partyList\"] { background-color: %1; }"
                          "QLabel#screenTitle { %2 }"
                          "QPushButton#addButton { color: %3; background: transparent;"
                          " border: 1px solid %3; border-radius: 4px; padding: 6px 14px; font-size: %4px; }"
                          "QLineEdit#searchField { background: %5; border: 1px solid %6; border-radius: 4px;"
                          " padding: 8px; font-size: %7px; }"
                          "DataTable#partyTable::item { padding-left: 5px; padding-right: 5px; }")
        .arg(css(Colour::background), textRule(Colour::primary, TextSize::title), css(Colour::primary),
             QString::number(TextSize::label), css(Colour::surface), css(Colour::outline),
             QString::number(TextSize::emphasis));
}
