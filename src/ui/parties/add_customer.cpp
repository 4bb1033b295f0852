/*
 * Gives the customer form its add wording and plus icon, and sends its save to
 * PartyForm::addCustomer; the party form turns the result into a toast and decides whether to
 * close.
 */
#include "ui/parties/add_customer.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"

AddCustomer::AddCustomer(Refresh refresh, QWidget *parent)
    : CustomerFormScreen({tr("Add customer"), tr("Enter customer details to add new one"), tr("ADD CUSTOMER"),
                          appIcon(AppIcon::Plus, Theme::Colour::onPrimary)},
                         std::move(refresh), parent)
{
    setObjectName(QStringLiteral("addCustomer"));
}

PartyForm::SaveResult<CustomerListModel> AddCustomer::_saveCustomer(const PartyForm::Fields &fields)
{
    return PartyForm::addCustomer(fields);
}
