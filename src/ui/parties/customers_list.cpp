/*
 * Builds the customer list on the shared list screen by naming where customers sit in the app
 * data, how they are loaded and searched, and which forms open to add and edit.
 */
#include "ui/parties/customers_list.h"

#include "ui/parties/add_customer.h"
#include "ui/parties/edit_customer.h"

namespace {

PartyListKind<CustomerListModel> customerListKind()
{
    return {
        .all = &RecordListFields::customers,
        .shown = &RecordListFields::filteredCustomers,
        .load = &PartyLists::loadCustomers,
        .search = &PartyLists::showCustomers,
        .loadOperation = "_getCustomers",
        .addForm = [](std::function<void()> refresh) { return new AddCustomer(std::move(refresh)); },
        .editForm = [](QVariantMap data,
                       std::function<void()> refresh) { return new EditCustomer(std::move(data), std::move(refresh)); },
    };
}

} // namespace

CustomersList::CustomersList(QWidget *parent)
    : PartyListOf(tr("Customers"), tr("Add customers"), customerListKind(), parent)
{
    setObjectName(QStringLiteral("customersList"));
}
