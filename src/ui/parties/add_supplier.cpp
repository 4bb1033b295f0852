/*
 * Gives the supplier form its add wording and plus icon, and sends its save to
 * PartyForm::addSupplier; the party form turns the result into a toast and decides whether to
 * close.
 */
#include "ui/parties/add_supplier.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"

AddSupplier::AddSupplier(Refresh refresh, QWidget *parent)
    : SupplierFormScreen({tr("Add supplier"), tr("Enter supplier details to add new one"), tr("ADD SUPPLIER"),
                          appIcon(AppIcon::Plus, Theme::Colour::onPrimary)},
                         std::move(refresh), parent)
{
    setObjectName(QStringLiteral("addSupplier"));
}

PartyForm::SaveResult<SupplierListModel> AddSupplier::_saveSupplier(const PartyForm::Fields &fields)
{
    return PartyForm::addSupplier(fields);
}
