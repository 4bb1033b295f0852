#include "core/catalogue/stock_deltas.h"

#include "core/catalogue/product_ops.h"
#include "core/shared_preferences/store_keys.h"

#include <QHash>

namespace StockDeltas {

Result<std::optional<SharedPreferencesHelper::Change>> storedChange(const QList<Delta> &deltas)
{
    using R = Result<std::optional<SharedPreferencesHelper::Change>>;
    bool textUnreadable = false;
    Result<ProductCatalogue::StoredList> stored = ProductCatalogue::readStored(&textUnreadable);
    if (!stored) {
        if (textUnreadable)
            return R::failure(QStringLiteral("the stored products cannot be read: ") + stored.error());
        return R::failure(stored.error());
    }
    if (!stored->present)
        return std::optional<SharedPreferencesHelper::Change>();

    QList<ProductsModel> &products = stored->records;
    QHash<QString, qsizetype> firstOf;
    for (qsizetype i = products.size() - 1; i >= 0; --i)
        firstOf.insert(products.at(i).barcode, i);
    for (const Delta &delta : deltas) {
        const auto found = firstOf.constFind(delta.barcode);
        if (found != firstOf.constEnd())
            products[*found].itemQty += delta.qty;
    }
    return std::optional<SharedPreferencesHelper::Change>(SharedPreferencesHelper::Change{
        QLatin1String(StoreKeys::products), StoreValue(ProductsModel::listToText(products))});
}

std::optional<SaveFailure> saveWithStock(QList<SharedPreferencesHelper::Change> changes, const QList<Delta> &deltas)
{
    const auto stock = storedChange(deltas);
    if (!stock)
        return SaveFailure{true, stock.error()};
    if (stock->has_value())
        changes.append(**stock);
    if (const Status written = SharedPreferencesHelper::apply(changes); !written)
        return SaveFailure{false, written.error()};
    return std::nullopt;
}

} // namespace StockDeltas
