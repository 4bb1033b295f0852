#include "core/start/home_loaders.h"

#include "core/global/global_currency.h"
#include "core/global/global_values.h"
#include "core/models/json_lists.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/parties/party_lists.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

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

// What a loader hands on of the records it decoded: the records, except for
// products, which AppData holds as shared records (made on the decoding thread
// too, so that the UI thread does not allocate 50,000 of them).
template <typename T>
struct Kept {
    using Type = T;
    static QList<T> from(QList<T> records) { return records; }
};
template <>
struct Kept<ProductsModel> {
    using Type = ProductRef;
    static QList<ProductRef> from(const QList<ProductsModel> &records) { return toProductRefs(records); }
};
template <typename T>
using KeptList = QList<typename Kept<T>::Type>;

// Records decoded from the text of the generation named.
template <typename T>
struct Ahead {
    quint64 generation = 0;
    KeptList<T> records;
};

struct AheadLists {
    QMutex lock;
    std::tuple<std::optional<Ahead<ProductsModel>>, std::optional<Ahead<ProductCategoryModel>>,
               std::optional<Ahead<CustomerListModel>>, std::optional<Ahead<SupplierListModel>>>
        lists;

    template <typename T>
    std::optional<Ahead<T>> &slot()
    {
        return std::get<std::optional<Ahead<T>>>(lists);
    }
};

AheadLists &ahead()
{
    static AheadLists lists;
    return lists;
}

// Nothing is kept for a text that is absent or cannot be read: the loader
// then reads it itself and reports it as it always does.
template <typename T>
void decodeListAhead(const QString &key)
{
    // Read before the text: a write in between leaves a generation that no
    // longer matches, never a match with other content.
    const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
    std::optional<Ahead<T>> decoded;
    if (generation && *generation != 0) {
        Result<KeptList<T>> records = Result<KeptList<T>>::failure(QString());
        if constexpr (HasFieldTable<T>) {
            // Read where the store keeps it, with no copy of the text, and
            // made into the records kept as it is read; "" is left to the
            // loader, which keeps the list it has for it.
            const auto literal = SharedPreferencesHelper::getLiteral(key);
            qsizetype size = 0;
            for (const QByteArray &piece : literal ? literal->value_or(QList<QByteArray>()) : QList<QByteArray>())
                size += piece.size();
            if (size > 2)
                records = decodeStoredLiteral<T, typename Kept<T>::Type>(*literal);
        } else {
            const Result<std::optional<QString>> text = storedListText(key);
            if (text && text->has_value()) {
                Result<QList<T>> read = decodeList<T>(**text);
                if (read)
                    records = Kept<T>::from(std::move(read).value());
            }
        }
        if (records)
            decoded = Ahead<T>{*generation, std::move(records).value()};
    }
    QMutexLocker locker(&ahead().lock);
    ahead().slot<T>() = std::move(decoded);
}

// The records decoded ahead from the text `key` holds now; taken once.
template <typename T>
std::optional<KeptList<T>> takeAhead(const QString &key)
{
    std::optional<Ahead<T>> taken;
    {
        QMutexLocker locker(&ahead().lock);
        taken = std::exchange(ahead().slot<T>(), std::nullopt);
    }
    if (!taken)
        return std::nullopt;
    const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
    if (!generation || *generation != taken->generation)
        return std::nullopt;
    return std::move(taken->records);
}

// Loads `key` as a list of T and hands it to `apply`; the list in AppData is
// only touched when the whole text was read.
template <typename T, typename Apply>
Status loadList(const QString &key, Apply apply)
{
    if (std::optional<KeptList<T>> decoded = takeAhead<T>(key)) {
        apply(std::move(*decoded));
        return {};
    }
    const Result<std::optional<QString>> text = storedListText(key);
    if (!text)
        return Status::failure(text.error());
    if (!text->has_value())
        return {};
    Result<QList<T>> records = decodeList<T>(**text);
    if (!records)
        return Status::failure(QStringLiteral("cannot read \"%1\": %2").arg(key, records.error()));
    apply(Kept<T>::from(std::move(records).value()));
    return {};
}

} // namespace

Status HomeLoaders::getProducts()
{
    return loadList<ProductsModel>(StoreKeys::products, [](QList<ProductRef> records) {
        AppData &data = appData();
        data.catalogue.products = std::move(records);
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

void HomeLoaders::decodeAhead()
{
    decodeListAhead<ProductsModel>(QString::fromLatin1(StoreKeys::products));
    decodeListAhead<ProductCategoryModel>(QString::fromLatin1(StoreKeys::categories));
    decodeListAhead<CustomerListModel>(QString::fromLatin1(StoreKeys::customers));
    decodeListAhead<SupplierListModel>(QString::fromLatin1(StoreKeys::suppliers));
}
