#include "core/start/home_loaders.h"

#include "core/global/global_currency.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/parties/party_lists.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

// The stored text of `key`, or no value when there is nothing to load. A
// store that cannot be read is a failure, not an empty list.
Result<std::optional<QString>> storedListText(const QString &key)
{
    Result<std::optional<QString>> text = SharedPreferencesHelper::getString(key);
    if (!text)
        return Result<std::optional<QString>>::failure(QStringLiteral("cannot read \"%1\": %2").arg(key, text.error()));
    if (!text->has_value() || (*text)->isEmpty())
        return std::optional<QString>();
    return text;
}

// Loads `key` as a list of T and hands it to `apply`; the list in AppData is
// only touched when the whole text was read.
template <typename T, typename Apply>
Status loadList(const QString &key, Apply apply)
{
    const Result<std::optional<QString>> text = storedListText(key);
    if (!text)
        return Status::failure(text.error());
    if (!text->has_value())
        return {};
    Result<QList<T>> records = decodeList<T>(**text);
    if (!records)
        return Status::failure(QStringLiteral("cannot read \"%1\": %2").arg(key, records.error()));
    apply(std::move(records).value());
    return {};
}

} // namespace

Status HomeLoaders::getProducts()
{
    return loadList<ProductsModel>(StoreKeys::products, [](QList<ProductsModel> records) {
        AppData &data = appData();
        data.catalogue.products = toProductRefs(records);
        data.catalogue.filteredProducts = data.catalogue.products;
        data.catalogue.drawerProducts = data.catalogue.products;
        data.catalogue.notifyChanged();
    });
}

Status HomeLoaders::getCategories()
{
    return loadList<ProductCategoryModel>(StoreKeys::categories, [](QList<ProductCategoryModel> records) {
        std::stable_sort(records.begin(), records.end(),
                         [](const ProductCategoryModel &a, const ProductCategoryModel &b) {
                             return a.categoryCode < b.categoryCode;
                         });
        appData().catalogue.categories = std::move(records);
        appData().catalogue.notifyChanged();
    });
}

Status HomeLoaders::getCustomers()
{
    return loadList<CustomerListModel>(StoreKeys::customers, [](QList<CustomerListModel> records) {
        PartyLists::sortByName(records);
        AppData &data = appData();
        data.lists.customers = std::move(records);
        data.lists.filteredCustomers = data.lists.customers;
        data.lists.notifyChanged();
    });
}

Status HomeLoaders::getSuppliers()
{
    return loadList<SupplierListModel>(StoreKeys::suppliers, [](QList<SupplierListModel> records) {
        PartyLists::sortByName(records);
        AppData &data = appData();
        data.lists.suppliers = std::move(records);
        data.lists.filteredSuppliers = data.lists.suppliers;
        data.lists.notifyChanged();
    });
}

Status HomeLoaders::loadAll()
{
    QStringList failures;
    for (Status (*loader)() : {&getProducts, &getCategories, &getCustomers, &getSuppliers}) {
        if (const Status loaded = loader(); !loaded)
            failures.append(loaded.error());
    }
    if (failures.isEmpty())
        return {};
    return Status::failure(failures.join(QLatin1Char('\n')));
}

void HomeLoaders::getCurrency()
{
    AppData &data = appData();
    data.business.currency = globalCurrencyCodeEnglish(data.business.countryCode);
    data.business.notifyChanged();
}
