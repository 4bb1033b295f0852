#pragma once

#include "ui/parties/party_form_screen.h"

// The add and the edit form of a customer: the party form with the customer's
// words and the third party invoice check box.
class CustomerFormScreen : public PartyFormScreen {
    Q_OBJECT
protected:
    CustomerFormScreen(const Texts &texts, Refresh refresh, QWidget *parent);

    virtual PartyForm::SaveResult<CustomerListModel> _saveCustomer(const PartyForm::Fields &fields) = 0;

private:
    PartyForm::Result save(const PartyForm::Fields &fields) final { return _saveCustomer(fields); }
};
