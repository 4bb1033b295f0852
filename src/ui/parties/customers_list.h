#pragma once

#include "core/models/party_models.h"
#include "ui/parties/party_list_screen.h"

// The customer list, a page of the More dashboard: every customer sorted by
// name, a search by name (letter case aside) or contact number, "Add
// customers" and the edit form behind each row's number. Each opening loads
// "customers" once and then follows the shared lists.
//
// Object names: "customersList" and those of PartyListScreen.
class CustomersList : public PartyListOf<CustomerListModel> {
    Q_OBJECT
public:
    explicit CustomersList(QWidget *parent = nullptr);
};
