#pragma once

#include "core/models/party_models.h"
#include "core/models/product_models.h"

#include <QList>
#include <QString>

// The look-ups of the sales screen: the item search, the product drawer's
// filters and the customer bar. Each keeps the order of the list it searches.
namespace SalesSearch {

// Whether `haystack` in lower case contains `loweredNeedle` (already in lower
// case); the empty needle is in every text. The purchase screen's searches use it too.
bool containsLower(const QString &haystack, const QString &loweredNeedle);

// The item search: products whose barcode or name, in lower case, contains
// `text` in lower case. "" gives every product.
QList<ProductRef> searchItems(const QList<ProductRef> &products, const QString &text);

// The drawer's search field: barcode, name or category contains the text,
// all in lower case.
QList<ProductRef> drawerSearch(const QList<ProductRef> &products, const QString &text);

// A category button: name or category contains the category's name, in lower
// case; barcodes are not searched.
QList<ProductRef> categoryFilter(const QList<ProductRef> &products, const QString &categoryName);

// The party bars, customers here and suppliers on the purchase screen: for a
// text that reads as a number, the parties whose contact number contains it;
// otherwise those whose name contains it; all in lower case. Gives positions
// in `parties`. Built for CustomerListModel and SupplierListModel.
template <typename Party>
QList<qsizetype> searchParties(const QList<Party> &parties, const QString &text);

// The customer bar: searchParties over the customers.
QList<qsizetype> searchCustomers(const QList<CustomerListModel> &customers, const QString &text);

// What the customer field shows once a customer is chosen: "name - contact".
QString customerFieldText(const CustomerListModel &customer);

} // namespace SalesSearch
