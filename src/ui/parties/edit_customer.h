#pragma once

#include "ui/parties/customer_form_screen.h"

#include <QVariantMap>

// The form that changes a customer, opened with the customer as a map of its
// fields plus its "index" (PartyForm::editData). After a save it empties
// its fields, calls `refresh` once and closes, without a success toast.
class EditCustomer : public CustomerFormScreen {
    Q_OBJECT
public:
    explicit EditCustomer(QVariantMap data, Refresh refresh = {}, QWidget *parent = nullptr);

    // The customer to edit, as given.
    QVariantMap data;

protected:
    PartyForm::SaveResult<CustomerListModel> _saveCustomer(const PartyForm::Fields &fields) override;

private:
    // The contact and name the form was opened with: how the stored record is found.
    PartyForm::Fields m_opened;
};
