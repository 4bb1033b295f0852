#include "ui/parties/customers_list.h"

#include "core/global/global_values.h"
#include "core/parties/party_form.h"
#include "core/parties/party_lists.h"
#include "core/utilities/debug_log.h"
#include "ui/parties/add_customer.h"
#include "ui/parties/edit_customer.h"
#include "ui/parties/party_table_model.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/redraw_on_change.h"

#include <QPointer>

CustomersList::CustomersList(QWidget *parent) : PartyListScreen(tr("Customers"), tr("Add customers"), parent)
{
    setObjectName(QStringLiteral("customersList"));
    m_model = new PartyTableModel<CustomerListModel>(table());
    table()->setModel(m_model);
    refresh();
    new RedrawOnChange(this, {&appData().lists}, [this] { refresh(); });
    _getCustomers();
}

void CustomersList::refresh()
{
    m_model->setRecords(appData().lists.filteredCustomers);
    PartyLists::prepareSearch(appData().lists.customers);
}

void CustomersList::_getCustomers()
{
    // Nothing stored, or a text that cannot be read: the rows stay as they are.
    if (const Status loaded = PartyLists::loadCustomers(); !loaded)
        DebugLog::write(QStringLiteral("_getCustomers error: ") + loaded.error());
}

void CustomersList::applySearch(const QString &text)
{
    PartyLists::showCustomers(text);
}

void CustomersList::openAdd()
{
    const QPointer<CustomersList> self(this);
    MyNavigator::push(new AddCustomer([self] {
        if (self)
            self->refresh();
    }));
}

void CustomersList::openEdit(int row)
{
    const QList<CustomerListModel> &shown = appData().lists.filteredCustomers;
    if (row < 0 || row >= shown.size())
        return;
    const QPointer<CustomersList> self(this);
    MyNavigator::push(new EditCustomer(PartyForm::editData(row, shown.at(row)), [self] {
        if (self)
            self->refresh();
    }));
}
