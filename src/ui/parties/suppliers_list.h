#pragma once

#include "core/models/party_models.h"
#include "ui/parties/party_list_screen.h"

// The supplier list, a page of the More dashboard: the customer list's
// screen over "suppliers", with "Add supplier" and the supplier forms.
//
// Object names: "suppliersList" and those of PartyListScreen.
class SuppliersList : public PartyListOf<SupplierListModel> {
    Q_OBJECT
public:
    explicit SuppliersList(QWidget *parent = nullptr);
};
