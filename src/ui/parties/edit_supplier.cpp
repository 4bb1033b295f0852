#include "ui/parties/edit_supplier.h"

#include "ui/theme/app_icons.h"
#include "ui/theme/palette.h"

EditSupplier::EditSupplier(QVariantMap data, Refresh refresh, QWidget *parent)
    : SupplierFormScreen({tr("Edit supplier"), tr("Enter supplier details to edit"), tr("EDIT SUPPLIER"),
                          appIcon(AppIcon::Edit, Theme::Colour::onPrimary)},
                         std::move(refresh), parent),
      data(std::move(data)),
      m_opened(SupplierForm::fieldsOfEditData(this->data))
{
    setObjectName(QStringLiteral("editSupplier"));
    setValues(m_opened);
}

SupplierForm::SaveResult EditSupplier::_saveSupplier(const SupplierForm::Fields &fields)
{
    return SupplierForm::editSupplier(m_opened, fields);
}
