#pragma once

#include "ui/parties/supplier_form_screen.h"

// The form that adds a supplier. After a stored supplier it empties its
// fields, shows "NEW SUPPLIER ADDED", calls `refresh` once and closes; the
// opener picks the new supplier itself.
class AddSupplier : public SupplierFormScreen {
    Q_OBJECT
public:
    explicit AddSupplier(Refresh refresh = {}, QWidget *parent = nullptr);

protected:
    PartyForm::SaveResult<SupplierListModel> _saveSupplier(const PartyForm::Fields &fields) override;
};
