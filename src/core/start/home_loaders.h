#pragma once

#include "core/utilities/result.h"

// What the home screen reads into AppData each time it starts.
//
// Each loader reads one stored list. An absent key or "" leaves the list in
// AppData as it is; so does a text that cannot be read, which is reported as
// a failure instead. A readable list replaces the old one wholesale.
namespace HomeLoaders {

// "products" into AppData::products, in stored order; filteredProducts and
// drawerProducts become that same list (the same records, not copies).
Status getProducts();

// "categories" into AppData::categories, sorted by category code, ascending.
Status getCategories();

// "customers" into AppData::customers, sorted by name in code-unit order;
// filteredCustomers becomes the same list.
Status getCustomers();

// "suppliers" into AppData::suppliers, sorted by name in code-unit order;
// filteredSuppliers becomes the same list.
Status getSuppliers();

// The four loaders above in that order. Every one runs even when an earlier
// one failed; the result carries every failure, one per line.
Status loadAll();

// AppData::currency from AppData::countryCode ("" for an unknown code).
void getCurrency();

// Decodes the four lists ahead, on the thread that loaded the store, while the
// splash waits out its delays: the next home start then spends no time on them
// on the UI thread. Nothing in AppData changes here. A loader takes a list
// decoded ahead only when the stored text is still the one decoded (its
// generation), and only once; otherwise it reads the text as usual. Must not
// run while another thread uses the store.
void decodeAhead();

} // namespace HomeLoaders
