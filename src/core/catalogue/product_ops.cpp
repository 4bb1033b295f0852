/*
 * Manages the product catalogue: the records stored as JSON text under the products key, and the
 * three lists AppData shares with the screens. Each add, edit or delete reads the stored list
 * again and applies itself to that list. It then writes the list sorted by name through write, and
 * only after a successful write hands it to shareCatalogue. shareCatalogue puts that one list into
 * the catalogue, the shown list and the drawer, then notifies. Failures come back as an OpResult
 * whose outcome picks a translatable message, and sortCatalogue relies on Qt's implicit sharing to
 * tell whether the shown and drawer lists are still the catalogue.
 */
#include "core/catalogue/product_ops.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "core/models/record_fields.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"

#include <algorithm>

namespace ProductCatalogue {

namespace {

// The empty OpResult is what every successful operation returns.
OpResult done()
{
    return {};
}

OpResult failed(Outcome outcome, QString detail = {})
{
    return {outcome, std::move(detail)};
}

// Sorted by name first, so that the stored order is the order in memory.
Status write(QList<ProductRef> &products)
{
    // Sorts the caller's list in place. When shareCatalogue later gets this list, it is already in
    // name order, so that sort returns at once.
    sortByName(products);
    return SharedPreferencesHelper::setString(QLatin1String(StoreKeys::products),
                                              encodeJsonText(ProductsModel::encodeToJson(products)));
}

// The first product named by `key`, or -1.
qsizetype indexOf(const QList<ProductRef> &products, const ProductKey &key)
{
    // The barcode is compared exactly and the name ignoring case, so the key {"A1", "cola"} finds
    // {"A1", "COLA"} but not {"a1", "COLA"}.
    for (qsizetype i = 0; i < products.size(); ++i) {
        const ProductsModel &p = *products.at(i);
        if (p.barcode == key.barcode && p.item.compare(key.item, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const QString &keyText(const ProductsModel &p, SortKey key)
{
    // Name uses the shared return after the switch, which also serves values outside the enum.
    switch (key) {
    case SortKey::Barcode:
        return p.barcode;
    case SortKey::Category:
        return p.category;
    case SortKey::ExpiryDate:
        return p.expiryDate;
    case SortKey::Name:
        break;
    }
    return p.item;
}

} // namespace

Result<StoredList> readStored(bool *textUnreadable)
{
    // Cleared first so that only a decoding failure sets it true; a store failure leaves it false.
    if (textUnreadable)
        *textUnreadable = false;
    const Result<std::optional<QString>> text = SharedPreferencesHelper::getString(QLatin1String(StoreKeys::products));
    if (!text)
        return Result<StoredList>::failure(text.error());
    StoredList stored;
    // An absent or empty text gives a StoredList with present false and no records, not an error.
    if (!text->has_value() || (*text)->isEmpty())
        return stored;
    Result<QList<ProductsModel>> records = ProductsModel::listFromText(*text);
    if (!records) {
        if (textUnreadable)
            *textUnreadable = true;
        return Result<StoredList>::failure(records.error());
    }
    stored.present = true;
    stored.records = std::move(records).value();
    return stored;
}

LocalText OpResult::message() const
{
    // Done gives an empty message, so an empty text means success.
    switch (outcome) {
    case Outcome::Done:
        return {};
    case Outcome::DuplicateBarcode:
        return {"ProductOps", QT_TRANSLATE_NOOP("ProductOps", "BARCODE IS EXIST")};
    case Outcome::NotFound:
        return {"ProductOps", QT_TRANSLATE_NOOP("ProductOps", "PRODUCT NOT FOUND")};
    case Outcome::Unreadable:
        return {"ProductOps", QT_TRANSLATE_NOOP("ProductOps", "CANNOT READ THE STORED PRODUCTS")};
    case Outcome::WriteFailed:
        return {"ProductOps", QT_TRANSLATE_NOOP("ProductOps", "PRODUCTS COULD NOT BE SAVED")};
    }
    return {};
}

void sortByName(QList<ProductRef> &products)
{
    sortProducts(products, SortKey::Name);
}

void shareCatalogue(QList<ProductRef> products)
{
    // The three assignments share one copy of the list, which isSameList can detect until one of
    // the lists is changed.
    sortByName(products);
    AppData &data = appData();
    data.catalogue.products = std::move(products);
    data.catalogue.filteredProducts = data.catalogue.products;
    data.catalogue.drawerProducts = data.catalogue.products;
    data.catalogue.notifyChanged();
}

bool isSameList(const QList<ProductRef> &a, const QList<ProductRef> &b)
{
    // Compares the size and then the data pointer, so only lists sharing one buffer count as the
    // same, not lists with equal contents. Two empty lists always count as the same.
    return a.size() == b.size() && (a.isEmpty() || a.constData() == b.constData());
}

std::optional<SortKey> sortKeyOfColumn(int column)
{
    switch (column) {
    case 0:
        return SortKey::Name;
    case 1:
        return SortKey::Barcode;
    case 2:
        return SortKey::Category;
    case 3:
        return SortKey::ExpiryDate;
    // Columns 4 and up (quantities and money) have no sort key.
    default:
        return std::nullopt;
    }
}

void sortProducts(QList<ProductRef> &products, SortKey key)
{
    // QString's operator< compares UTF-16 code units, so the order is case-sensitive: "Z" sorts
    // before "a".
    const auto before = [key](const ProductRef &a, const ProductRef &b) { return keyText(*a, key) < keyText(*b, key); };
    // The drawer is refilled after every sale with the catalogue already in
    // order: a look without a write leaves the list shared with the drawer's
    // and the barcode index's, where a sort would copy 50,000 products on the
    // window's thread and have the index made again.
    if (std::is_sorted(products.cbegin(), products.cend(), before))
        return;
    std::stable_sort(products.begin(), products.end(), before);
}

void sortCatalogue(SortKey key)
{
    AppData &data = appData();
    // Taken before the sort, because sorting detaches the catalogue's buffer and the pointers
    // would no longer match afterwards.
    const bool shownIsCatalogue = isSameList(data.catalogue.filteredProducts, data.catalogue.products);
    const bool drawerIsCatalogue = isSameList(data.catalogue.drawerProducts, data.catalogue.products);
    sortProducts(data.catalogue.products, key);
    // Re-sharing the sorted catalogue avoids sorting a second copy of the same products.
    if (shownIsCatalogue)
        data.catalogue.filteredProducts = data.catalogue.products;
    else
        sortProducts(data.catalogue.filteredProducts, key);
    if (drawerIsCatalogue)
        data.catalogue.drawerProducts = data.catalogue.products;
    data.catalogue.notifyChanged();
}

Result<bool> loadProducts()
{
    Result<StoredList> stored = readStored();
    if (!stored)
        return Result<bool>::failure(stored.error());
    // With nothing stored, the lists in memory stay untouched and false is returned.
    if (!stored->present)
        return false;
    shareCatalogue(toProductRefs(stored->records));
    // productsReloaded is set and the sale state notified only after the new list is shared.
    appData().sale.productsReloaded = true;
    appData().sale.notifyChanged();
    return true;
}

bool hasBarcode(const QList<ProductRef> &products, const QString &barcode)
{
    return std::any_of(products.cbegin(), products.cend(), [&barcode](const ProductRef &p) {
        // Case-insensitive, so "abc123" clashes with "ABC123".
        return p->barcode.compare(barcode, Qt::CaseInsensitive) == 0;
    });
}

OpResult addProduct(const ProductsModel &record)
{
    AppData &data = appData();
    // Checked against memory first, so a clash there is reported without reading the store.
    if (hasBarcode(data.catalogue.products, record.barcode))
        return failed(Outcome::DuplicateBarcode);

    Result<StoredList> stored = readStored();
    if (!stored)
        return failed(Outcome::Unreadable, stored.error());
    // While nothing is stored, the list in memory is the catalogue.
    QList<ProductRef> products = stored->present ? toProductRefs(stored->records) : data.catalogue.products;
    // Checked again on the list that will be written, which can hold barcodes that memory lacks.
    if (hasBarcode(products, record.barcode))
        return failed(Outcome::DuplicateBarcode);

    auto added = std::make_shared<ProductsModel>(record);
    // A new product starts with nothing picked, whatever the record holds.
    added->pickedQty = 0.0;
    products.append(added);
    const Status written = write(products);
    if (!written)
        return failed(Outcome::WriteFailed, written.error());

    shareCatalogue(std::move(products));
    data.sale.unknownBarcode.clear();
    data.sale.notifyChanged();
    return done();
}

OpResult editProduct(const ProductKey &opened, const ProductsModel &record)
{
    Result<StoredList> stored = readStored();
    if (!stored)
        return failed(Outcome::Unreadable, stored.error());
    if (!stored->present)
        return failed(Outcome::NotFound, QStringLiteral("no products are stored"));

    QList<ProductRef> products = toProductRefs(stored->records);
    const qsizetype found = indexOf(products, opened);
    if (found < 0)
        return failed(Outcome::NotFound, QStringLiteral("no stored product has barcode %1").arg(opened.barcode));

    // Only a clash that this edit brings in counts.
    const bool barcodeChanged = record.barcode.compare(opened.barcode, Qt::CaseInsensitive) != 0;
    // Example: changing "ab12" to "AB12" skips the scan entirely; changing it to "CD34" fails if
    // any other product has "cd34".
    if (barcodeChanged) {
        for (qsizetype i = 0; i < products.size(); ++i) {
            if (i != found && products.at(i)->barcode.compare(record.barcode, Qt::CaseInsensitive) == 0)
                return failed(Outcome::DuplicateBarcode);
        }
    }

    // Every field except pickedQty comes from the record, so the stored picked quantity survives
    // an edit.
    ProductsModel &product = *products[found];
    product.barcode = record.barcode;
    product.item = record.item;
    product.category = record.category;
    product.image = record.image;
    product.itemQty = record.itemQty;
    product.reorderPoint = record.reorderPoint;
    product.expiryDate = record.expiryDate;
    product.cost = record.cost;
    product.price = record.price;
    product.taxRate = record.taxRate;

    const Status written = write(products);
    if (!written)
        return failed(Outcome::WriteFailed, written.error());
    shareCatalogue(std::move(products));
    return done();
}

OpResult deleteProduct(const ProductKey &opened)
{
    Result<StoredList> stored = readStored();
    if (!stored)
        return failed(Outcome::Unreadable, stored.error());
    if (!stored->present)
        return failed(Outcome::NotFound, QStringLiteral("no products are stored"));

    QList<ProductRef> products = toProductRefs(stored->records);
    const qsizetype found = indexOf(products, opened);
    if (found < 0)
        return failed(Outcome::NotFound, QStringLiteral("no stored product has barcode %1").arg(opened.barcode));

    // Logged before removeAt, while the entry still exists; the log lines stay even if the write
    // below fails.
    DebugLog::write(QStringLiteral("Deleted product ") + products.at(found)->item);
    DebugLog::write(QStringLiteral("Deleted barcode ") + products.at(found)->barcode);
    products.removeAt(found);

    const Status written = write(products);
    if (!written)
        return failed(Outcome::WriteFailed, written.error());
    shareCatalogue(std::move(products));
    return done();
}

StockTotals calculateTotals(const QList<ProductRef> &products)
{
    StockTotals totals;
    // Counts every product, whatever its stock.
    totals.products = products.size();
    for (const ProductRef &p : products) {
        // Part units and stock that ran out count as nothing.
        const double q = p->itemQty >= 1.0 ? p->itemQty : 0.0;
        totals.stockCostTotal += p->cost * q;
        totals.stockPriceTotal += p->price * q;
    }
    totals.estimatedProfit = totals.stockPriceTotal - totals.stockCostTotal;
    return totals;
}

QString cellText(const ProductsModel &product, int column)
{
    switch (column) {
    case 0:
        return product.item;
    case 1:
        return product.barcode;
    case 2:
        return product.category;
    case 3:
        return product.expiryDate;
    case 4:
        return fixedText(product.itemQty, 3);
    case 5:
        return fixedText(product.price, 2);
    case 6:
        return fixedText(product.cost, 2);
    case 7:
        return fixedText(product.taxRate, 2);
    case 8:
        // The tax on one unit: a price of 200 at a rate of 12 gives 24.00.
        return fixedText(product.price * product.taxRate / 100.0, 2);
    default:
        return QString();
    }
}

QVariantMap editData(int index, const ProductsModel &product)
{
    return RecordFields::editMap(index, product);
}

ProductsModel recordOfEditData(const QVariantMap &data)
{
    return RecordFields::fromEditMap<ProductsModel>(data);
}

ProductKey keyOfEditData(const QVariantMap &data)
{
    // Missing keys read as empty strings, and indexOf then finds only a product with an empty
    // barcode and an empty name.
    return {data.value(QStringLiteral("barcode")).toString(), data.value(QStringLiteral("item")).toString()};
}

} // namespace ProductCatalogue
