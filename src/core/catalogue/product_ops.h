#pragma once

#include "core/l10n/local_text.h"
#include "core/models/product_models.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The catalogue's operations on the store key "products" and on the three
// shared lists of AppData (products, filteredProducts, drawerProducts).
//
// Every change re-reads the stored list, applies itself to what it read and
// writes that back, so stock that a basket moved only in memory is never
// written. A stored text that cannot be read is never overwritten. A change
// that fails leaves both the store and AppData as they were; one that
// succeeds leaves the three lists as one list, sorted by product name.
namespace ProductCatalogue {

// Why a change did not happen.
enum class Outcome {
    Done,
    // Another product already has the barcode (letter case aside).
    DuplicateBarcode,
    // The product (or the whole stored list) is not there.
    NotFound,
    // The stored list cannot be read; it was left alone.
    Unreadable,
    // The store refused the write; nothing changed.
    WriteFailed,
};

struct OpResult {
    Outcome outcome = Outcome::Done;
    // What went wrong, for the debug log.
    QString detail;

    bool ok() const { return outcome == Outcome::Done; }
    // The message the screen shows for it; empty for Done.
    LocalText message() const;
};

// A stored product as an edit form found it when it opened: its barcode
// (letter case counts) and its name (letter case aside).
struct ProductKey {
    QString barcode;
    QString item;
};

// ---- the shared lists ------------------------------------------------------

// Sorts by product name, ascending, by character codes; equal names keep their order.
void sortByName(QList<ProductRef> &products);

// AppData::products := `products` sorted by name, and the shown and drawer
// lists become that same list.
void shareCatalogue(QList<ProductRef> products);

// True when the two lists are one list (copies of one another that neither
// changed since), as the shown list is the catalogue after a load.
bool isSameList(const QList<ProductRef> &a, const QList<ProductRef> &b);

// The Products tab's sortable columns, by their header.
enum class SortKey {
    Name,
    Barcode,
    Category,
    ExpiryDate
};

// The key of table column 0..3; nothing for the other columns.
std::optional<SortKey> sortKeyOfColumn(int column);

// Sorts ascending by the key's text, comparing character codes (upper case
// before lower case, digits as characters, "" first); stable.
void sortProducts(QList<ProductRef> &products, SortKey key);

// Sorts AppData::products by `key`. A shown or drawer list that was the same
// list stays the same list; a shown list of its own (a search) is sorted by
// the same key; a drawer list of its own is left as it is.
void sortCatalogue(SortKey key);

// ---- reading and changing the stored list ---------------------------------

// The stored list as it stands; `present` is false when the key is absent or "".
struct StoredList {
    bool present = false;
    QList<ProductsModel> records;
};
// Reads "products" without changing anything. A failure carries the store's
// or the text's own error; `textUnreadable`, when given, tells which.
Result<StoredList> readStored(bool *textUnreadable = nullptr);

// Reads "products" into AppData as the Products tab does each time it is shown:
// true when a list was read (the three lists are then one list sorted by name
// and AppData::productsReloaded is set); false when the key is absent or "",
// leaving everything as it was; a failure when the text cannot be read, also
// leaving everything as it was.
Result<bool> loadProducts();

// Whether a product of `products` has `barcode`, letter case aside.
bool hasBarcode(const QList<ProductRef> &products, const QString &barcode);

// Adds a product made by the add form. Refused when a product in memory or in
// the stored list already has its barcode, letter case aside. Otherwise the
// stored list (or, while nothing is stored, the list in memory) gets the
// record appended and is written; then the lists are shared and
// AppData::unknownBarcode is emptied.
OpResult addProduct(const ProductsModel &record);

// Stores the edit form's record over the stored product that `opened` names:
// barcode, name, category, picture, stock, reorder point, expiry date, cost,
// price and tax rate; the picked quantity is kept. Refused whole when the new
// barcode is another product's (the product itself does not count, and neither
// does a clash the product already had under its opened barcode). A stored
// list that is absent, empty or lacks the product gives NotFound.
OpResult editProduct(const ProductKey &opened, const ProductsModel &record);

// Removes the stored product that `opened` names (the first whose barcode is
// equal and whose name is equal letter case aside) and writes the rest ("[]"
// when none is left). NotFound, with nothing written, when the key is absent
// or "" or no product matches.
OpResult deleteProduct(const ProductKey &opened);

// ---- what the Products tab shows ------------------------------------------

// Stock figures over a whole list: every product counts under `products`;
// only a stock of 1 or more adds to the money figures.
struct StockTotals {
    qsizetype products = 0;
    double stockCostTotal = 0.0;
    double stockPriceTotal = 0.0;
    double estimatedProfit = 0.0;
};
StockTotals calculateTotals(const QList<ProductRef> &products);

inline constexpr int columnCount = 9;

// The text of table column 0..8 for a product: name, barcode, category, expiry
// date, stock (3 decimals), price, cost, tax rate and tax amount (2 decimals).
QString cellText(const ProductsModel &product, int column);

// The map an edit form is opened with: "index" (the row in the shown list),
// then the record's stored keys without "picked_qty", values of their stored kinds.
QVariantMap editData(int index, const ProductsModel &product);
// The record such a map describes (picked quantity 0).
ProductsModel recordOfEditData(const QVariantMap &data);
// The stored product such a map names.
ProductKey keyOfEditData(const QVariantMap &data);

} // namespace ProductCatalogue
