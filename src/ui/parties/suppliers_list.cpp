/*
 * Builds the supplier list on the shared list screen by naming where suppliers sit in the app
 * data, how they are loaded and searched, and which forms open to add and edit.
 */
#include "ui/parties/suppliers_list.h"

#include "ui/parties/add_supplier.h"
#include "ui/parties/edit_supplier.h"

namespace {

PartyListKind<SupplierListModel> supplierListKind()
{
    return {
        .all = &RecordListFields::suppliers,
        .shown = &RecordListFields::filteredSuppliers,
        .load = &PartyLists::loadSuppliers,
        .search = &PartyLists::showSuppliers,
        .loadOperation = "_getSuppliers",
        .addForm = [](std::function<void()> refresh) { return new AddSupplier(std::move(refresh)); },
        .editForm = [](QVariantMap data,
                       std::function<void()> refresh) { return new EditSupplier(std::move(data), std::move(refresh)); },
    };
}

} // namespace

SuppliersList::SuppliersList(QWidget *parent)
    : PartyListOf(tr("Suppliers"), tr("Add supplier"), supplierListKind(), parent)
{
    setObjectName(QStringLiteral("suppliersList"));
}
