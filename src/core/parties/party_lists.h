#pragma once

#include "core/models/party_models.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

// The customer and supplier lists of the More dashboard: loading, the order
// by name and the search of their search fields. The lists themselves live in
// AppData (lists area) and outlast the screens.
namespace PartyLists {

// The search field of either list takes at most this many characters.
inline constexpr int searchMaxLength = 45;

// Sorts by name, comparing UTF-16 code units (upper case before lower case,
// a prefix first, no letter case folded); equal names keep their order.
void sortByName(QList<CustomerListModel> &customers);
void sortByName(QList<SupplierListModel> &suppliers);

// The records, in list order, whose name in lower case contains `text` in
// lower case, or whose contact number contains `text` exactly as typed.
// Nothing is trimmed; "" keeps every record.
QList<CustomerListModel> search(const QList<CustomerListModel> &customers, const QString &text);
QList<SupplierListModel> search(const QList<SupplierListModel> &suppliers, const QString &text);

// Makes the lower-case names that search() needs for this list, so that the
// first keystroke after the list changed does not pay for them; a list the
// names were made for costs nothing. The list screens call it when they draw.
void prepareSearch(const QList<CustomerListModel> &customers);
void prepareSearch(const QList<SupplierListModel> &suppliers);

// The opening of a list: "customers" (or "suppliers") read into
// AppData::customers, sorted by name, and shown whole (filteredCustomers the
// same list). Absent or "" leaves both lists as they are; so does a text that
// cannot be read, which fails.
Status loadCustomers();
Status loadSuppliers();

// A keystroke in the search field: filteredCustomers (or filteredSuppliers)
// becomes the search of the whole list for `text`.
void showCustomers(const QString &text);
void showSuppliers(const QString &text);

} // namespace PartyLists
