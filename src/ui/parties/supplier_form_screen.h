#pragma once

#include "ui/parties/party_form_screen.h"

// The add and the edit form of a supplier: the party form with the
// supplier's words, without a check box.
class SupplierFormScreen : public PartyFormScreen {
    Q_OBJECT
protected:
    SupplierFormScreen(const Texts &texts, Refresh refresh, QWidget *parent);

    virtual PartyForm::SaveResult<SupplierListModel> _saveSupplier(const PartyForm::Fields &fields) = 0;

private:
    PartyForm::Result save(const PartyForm::Fields &fields) final { return _saveSupplier(fields); }
};
