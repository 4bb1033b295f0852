#pragma once

#include "core/models/party_models.h"
#include "ui/parties/party_list_screen.h"

template <typename Record>
class PartyTableModel;

// The supplier list, a page of the More dashboard: the customer list's
// screen over "suppliers", with "Add supplier" and the supplier forms.
//
// Object names: "suppliersList" and those of PartyListScreen.
class SuppliersList : public PartyListScreen {
    Q_OBJECT
public:
    explicit SuppliersList(QWidget *parent = nullptr);

    void refresh() override;
    void openAdd() override;
    void openEdit(int row) override;

protected:
    void applySearch(const QString &text) override;

private:
    void _getSuppliers();

    PartyTableModel<SupplierListModel> *m_model = nullptr;
};
