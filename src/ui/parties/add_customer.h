#pragma once

#include "ui/parties/customer_form_screen.h"

// The form that adds a customer, opened by the customer list and by the
// sales screen's customer bar. After a stored customer it empties its fields,
// shows "NEW CUSTOMER ADDED", calls `refresh` once and closes; it chooses no
// customer for the sale.
class AddCustomer : public CustomerFormScreen {
    Q_OBJECT
public:
    explicit AddCustomer(Refresh refresh = {}, QWidget *parent = nullptr);

protected:
    PartyForm::SaveResult<CustomerListModel> _saveCustomer(const PartyForm::Fields &fields) override;
};
