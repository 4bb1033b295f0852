#pragma once

#include "ui/parties/supplier_form_screen.h"

#include <QVariantMap>

// The form that changes a supplier, opened with the supplier as a map of its
// fields plus its "index" (PartyForm::editData). After a save it empties
// its fields, calls `refresh` once and closes, without a success toast.
class EditSupplier : public SupplierFormScreen {
    Q_OBJECT
public:
    explicit EditSupplier(QVariantMap data, Refresh refresh = {}, QWidget *parent = nullptr);

    // The supplier to edit, as given.
    QVariantMap data;

protected:
    PartyForm::SaveResult<SupplierListModel> _saveSupplier(const PartyForm::Fields &fields) override;

private:
    // The contact and name the form was opened with: how the stored record is found.
    PartyForm::Fields m_opened;
};
