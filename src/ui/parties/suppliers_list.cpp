#include "ui/parties/suppliers_list.h"

#include "core/global/global_values.h"
#include "core/parties/party_form.h"
#include "core/parties/party_lists.h"
#include "core/utilities/debug_log.h"
#include "ui/parties/add_supplier.h"
#include "ui/parties/edit_supplier.h"
#include "ui/parties/party_table_model.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/redraw_on_change.h"

#include <QPointer>

SuppliersList::SuppliersList(QWidget *parent) : PartyListScreen(tr("Suppliers"), tr("Add supplier"), parent)
{
    setObjectName(QStringLiteral("suppliersList"));
    m_model = new PartyTableModel<SupplierListModel>(table());
    table()->setModel(m_model);
    refresh();
    new RedrawOnChange(this, {&appData().lists}, [this] { refresh(); });
    _getSuppliers();
}

void SuppliersList::refresh()
{
    m_model->setRecords(appData().lists.filteredSuppliers);
    PartyLists::prepareSearch(appData().lists.suppliers);
}

void SuppliersList::_getSuppliers()
{
    // Nothing stored, or a text that cannot be read: the rows stay as they are.
    if (const Status loaded = PartyLists::loadSuppliers(); !loaded)
        DebugLog::write(QStringLiteral("_getSuppliers error: ") + loaded.error());
}

void SuppliersList::applySearch(const QString &text)
{
    PartyLists::showSuppliers(text);
}

void SuppliersList::openAdd()
{
    const QPointer<SuppliersList> self(this);
    MyNavigator::push(new AddSupplier([self] {
        if (self)
            self->refresh();
    }));
}

void SuppliersList::openEdit(int row)
{
    const QList<SupplierListModel> &shown = appData().lists.filteredSuppliers;
    if (row < 0 || row >= shown.size())
        return;
    const QPointer<SuppliersList> self(this);
    MyNavigator::push(new EditSupplier(PartyForm::editData(row, shown.at(row)), [self] {
        if (self)
            self->refresh();
    }));
}
