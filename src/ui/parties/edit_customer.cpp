/*
 * Opens the customer form filled from the given map; saves pass the opened values and the typed
 * ones to PartyForm::editCustomer.
 */
#include "ui/parties/edit_customer.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"

EditCustomer::EditCustomer(QVariantMap data, Refresh refresh, QWidget *parent)
    : CustomerFormScreen({tr("Edit customer"), tr("Enter customer details to edit"), tr("EDIT CUSTOMER"),
                          appIcon(AppIcon::Edit, Theme::Colour::onPrimary)},
                         std::move(refresh), parent),
      data(std::move(data)),
      m_opened(PartyForm::fieldsOfEditData(this->data))
{
    setObjectName(QStringLiteral("editCustomer"));
    setValues(m_opened);
}

PartyForm::SaveResult<CustomerListModel> EditCustomer::_saveCustomer(const PartyForm::Fields &fields)
{
    return PartyForm::editCustomer(m_opened, fields);
}
