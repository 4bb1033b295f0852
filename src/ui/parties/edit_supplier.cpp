/*
 * Opens the supplier form filled from the given map; saves pass the opened values and the typed
 * ones to PartyForm::editSupplier.
 */
#include "ui/parties/edit_supplier.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"

EditSupplier::EditSupplier(QVariantMap data, Refresh refresh, QWidget *parent)
    : SupplierFormScreen({tr("Edit supplier"), tr("Enter supplier details to edit"), tr("EDIT SUPPLIER"),
                          appIcon(AppIcon::Edit, Theme::Colour::onPrimary)},
                         std::move(refresh), parent),
      data(std::move(data)),
      m_opened(PartyForm::fieldsOfEditData(this->data))
{
    setObjectName(QStringLiteral("editSupplier"));
    setValues(m_opened);
}

PartyForm::SaveResult<SupplierListModel> EditSupplier::_saveSupplier(const PartyForm::Fields &fields)
{
    return PartyForm::editSupplier(m_opened, fields);
}
