#include "core/parties/party_lists.h"

#include "core/global/global_values.h"
#include "core/start/home_loaders.h"

#include <algorithm>
#include <vector>

namespace PartyLists {

namespace {

template <typename Record>
void sortRecords(QList<Record> &records)
{
    // QString's ordering compares UTF-16 code units, which is the order wanted.
    std::stable_sort(records.begin(), records.end(), [](const Record &a, const Record &b) { return a.name < b.name; });
}

// The lower-case names of the list searched last, so that a keystroke
// lowers no name. The copy of the list it keeps shares its data: any change
// to the searched list detaches it, which the data pointer then shows.
template <typename Record>
class LoweredNames {
public:
    const QStringList &of(const QList<Record> &records)
    {
        if (m_source.constData() != records.constData() || m_source.size() != records.size()) {
            m_source = records;
            m_lowered.clear();
            m_lowered.reserve(records.size());
            for (const Record &r : records)
                m_lowered.append(r.name.toLower());
        }
        return m_lowered;
    }

private:
    QList<Record> m_source;
    QStringList m_lowered;
};

template <typename Record>
LoweredNames<Record> &loweredNames()
{
    static LoweredNames<Record> names;
    return names;
}

template <typename Record>
QList<Record> searchRecords(const QList<Record> &records, const QString &text)
{
    if (text.isEmpty())
        return records;
    const QStringList &lowered = loweredNames<Record>().of(records);
    const QString needle = text.toLower();
    // The matches first, so that the shown list is allocated once.
    std::vector<qsizetype> hits;
    hits.reserve(size_t(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (lowered.at(i).contains(needle) || records.at(i).contactNo.contains(text))
            hits.push_back(i);
    }
    QList<Record> found;
    found.reserve(qsizetype(hits.size()));
    for (const qsizetype i : hits)
        found.append(records.at(i));
    return found;
}

} // namespace

void sortByName(QList<CustomerListModel> &customers)
{
    sortRecords(customers);
}

void sortByName(QList<SupplierListModel> &suppliers)
{
    sortRecords(suppliers);
}

QList<CustomerListModel> search(const QList<CustomerListModel> &customers, const QString &text)
{
    return searchRecords(customers, text);
}

QList<SupplierListModel> search(const QList<SupplierListModel> &suppliers, const QString &text)
{
    return searchRecords(suppliers, text);
}

void prepareSearch(const QList<CustomerListModel> &customers)
{
    (void)loweredNames<CustomerListModel>().of(customers);
}

void prepareSearch(const QList<SupplierListModel> &suppliers)
{
    (void)loweredNames<SupplierListModel>().of(suppliers);
}

// The home screen's start reads the same keys into the same lists.
Status loadCustomers()
{
    return HomeLoaders::getCustomers();
}

Status loadSuppliers()
{
    return HomeLoaders::getSuppliers();
}

void showCustomers(const QString &text)
{
    AppData &data = appData();
    data.lists.filteredCustomers = search(data.lists.customers, text);
    data.lists.notifyChanged();
}

void showSuppliers(const QString &text)
{
    AppData &data = appData();
    data.lists.filteredSuppliers = search(data.lists.suppliers, text);
    data.lists.notifyChanged();
}

} // namespace PartyLists
