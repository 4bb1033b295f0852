/*
 * Filters the sales screen's products and parties by lower-case substring, keeping each list's
 * order. Product searches share one filter template and return the matching refs; party searches
 * return positions in the list and pick the field to search from the text itself.
 */
#include "core/sales/sales_search.h"

#include "core/basket/scan_text.h"

namespace SalesSearch {

bool containsLower(const QString &haystack, const QString &loweredNeedle)
{
    // The needle is lowered once by the caller, while each haystack is lowered on every call.
    return loweredNeedle.isEmpty() || haystack.toLower().contains(loweredNeedle);
}

namespace {

template <typename Match>
QList<ProductRef> filtered(const QList<ProductRef> &products, Match match)
{
    QList<ProductRef> found;
    for (const ProductRef &p : products) {
        // A ref that tests false is skipped before it is dereferenced.
        if (p && match(*p))
            found.append(p);
    }
    return found;
}

} // namespace

QList<ProductRef> searchItems(const QList<ProductRef> &products, const QString &text)
{
    // Lowered once, outside the lambda, so each product only lowers its own fields.
    const QString needle = text.toLower();
    return filtered(products, [&](const ProductsModel &p) {
        return containsLower(p.barcode, needle) || containsLower(p.item, needle);
    });
}

QList<ProductRef> drawerSearch(const QList<ProductRef> &products, const QString &text)
{
    const QString needle = text.toLower();
    return filtered(products, [&](const ProductsModel &p) {
        return containsLower(p.barcode, needle) || containsLower(p.item, needle) || containsLower(p.category, needle);
    });
}

QList<ProductRef> categoryFilter(const QList<ProductRef> &products, const QString &categoryName)
{
    const QString needle = categoryName.toLower();
    return filtered(products, [&](const ProductsModel &p) {
        // A product matches through its name too: one named "Tea cake" in "Bakery" shows under a
        // "Tea" button.
        return containsLower(p.item, needle) || containsLower(p.category, needle);
    });
}

template <typename Party>
QList<qsizetype> searchParties(const QList<Party> &parties, const QString &text)
{
    const QString needle = text.toLower();
    // The field is chosen from the raw text: "0712" searches contact numbers, "ann" searches
    // names.
    const bool byContact = ScanText::isNumeric(text, false);
    QList<qsizetype> found;
    for (qsizetype i = 0; i < parties.size(); ++i) {
        const Party &p = parties.at(i);
        if (containsLower(byContact ? p.contactNo : p.name, needle))
            found.append(i);
    }
    return found;
}

// The template is defined in this file, so these instantiations are what lets other files call it
// for customers and suppliers.
template QList<qsizetype> searchParties(const QList<CustomerListModel> &, const QString &);
template QList<qsizetype> searchParties(const QList<SupplierListModel> &, const QString &);

QList<qsizetype> searchCustomers(const QList<CustomerListModel> &customers, const QString &text)
{
    return searchParties(customers, text);
}

QString customerFieldText(const CustomerListModel &customer)
{
    // Gives "Ann - 0712" for that name and contact.
    return customer.name + QStringLiteral(" - ") + customer.contactNo;
}

} // namespace SalesSearch
