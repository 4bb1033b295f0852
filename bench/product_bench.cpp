// The Products tab with a large catalogue: loading its list (read the stored
// text, parse, sort by name) and one search keystroke, which must stay well
// within one frame (16 ms) with 50,000 products.
#include "core/catalogue/product_ops.h"
#include "core/catalogue/product_search.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr int catalogueSize = 50000;

const char *const words[] = {"MILK",  "BREAD", "RICE",   "SUGAR",  "TEA",   "COFFEE", "SOAP", "WATER",
                             "JUICE", "DATES", "CHEESE", "BUTTER", "FLOUR", "SALT",   "OIL",  "HONEY"};
const char *const categories[] = {"Dairy",  "Bakery", "Grocery", "Drinks", "Cleaning",
                                  "Snacks", "Frozen", "Produce", "Spices", "Household"};

// A catalogue as a shop has it, stored in no particular order.
QList<ProductsModel> catalogue(int size)
{
    QList<ProductsModel> records;
    records.reserve(size);
    for (int i = 0; i < size; ++i) {
        const int k = (i * 7919) % size; // shuffled
        ProductsModel p;
        p.barcode = QString::number(6281000000000LL + k);
        p.item = QStringLiteral("%1 %2 %3 %4G")
                     .arg(QLatin1String(words[k % 16]), QLatin1String(words[(k / 16) % 16]))
                     .arg(k)
                     .arg(100 + k % 900);
        p.category = QLatin1String(categories[k % 10]);
        p.image = k % 3 ? QString()
                        : QStringLiteral("%1.jpg").arg(0x0190a1b2c3d40000ULL + quint64(k), 16, 16, QLatin1Char('0'));
        p.itemQty = double(k % 50);
        p.reorderPoint = 5.0;
        p.expiryDate = k % 4 ? QString() : QStringLiteral("2027-%1-15").arg(1 + k % 12, 2, 10, QLatin1Char('0'));
        p.cost = 1.25 + double(k % 100);
        p.price = 2.5 + double(k % 100);
        p.taxRate = 15.0;
        records.append(p);
    }
    return records;
}

struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/product-bench-XXXXXX")};

    explicit Fixture(int size)
    {
        AppPaths::setDataFolderOverride(dir.path());
        SharedPreferencesHelper::discardLoaded();
        (void)SharedPreferencesHelper::setString(StoreKeys::products, ProductsModel::listToText(catalogue(size)));
    }
    ~Fixture()
    {
        appData().resetToDefaults();
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride({});
    }
};

// Showing the tab with the store already loaded: read, parse, sort, share.
void BM_ProductsTabLoad(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        const Result<bool> loaded = ProductCatalogue::loadProducts();
        if (!loaded || !*loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(appData().catalogue.products.size());
    }
}

// The same, the first time after start: the store file is read as well.
void BM_ProductsTabLoadFromFile(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    for (auto _ : state) {
        SharedPreferencesHelper::discardLoaded();
        const Result<bool> loaded = ProductCatalogue::loadProducts();
        if (!loaded || !*loaded)
            state.SkipWithError("load failed");
    }
}

// The search keys, made again after every load, add, edit, deletion or sort.
void BM_SearchIndexRebuild(benchmark::State &state)
{
    const QList<ProductRef> products = toProductRefs(catalogue(int(state.range(0))));
    ProductSearchIndex index;
    for (auto _ : state) {
        index.rebuild(products);
        benchmark::DoNotOptimize(index.size());
    }
}

// One keystroke: the shown list for the text typed so far.
void BM_SearchKeystroke(benchmark::State &state)
{
    QList<ProductRef> products = toProductRefs(catalogue(int(state.range(0))));
    ProductCatalogue::sortByName(products);
    const ProductSearchIndex index(products);
    // From a keystroke that keeps many rows to one that keeps none.
    const QStringList texts{QStringLiteral("m"),     QStringLiteral("mi"),        QStringLiteral("milk"),
                            QStringLiteral("dairy"), QStringLiteral("628100004"), QStringLiteral("zzzz")};
    qsizetype i = 0;
    for (auto _ : state) {
        const QList<ProductRef> shown = index.search(texts.at(i++ % texts.size()));
        benchmark::DoNotOptimize(shown.size());
    }
}

// A tap on a sortable header.
void BM_SortByHeader(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    (void)ProductCatalogue::loadProducts();
    int column = 0;
    for (auto _ : state) {
        ProductCatalogue::sortCatalogue(*ProductCatalogue::sortKeyOfColumn(column++ % 4));
        benchmark::DoNotOptimize(appData().catalogue.filteredProducts.size());
    }
}

} // namespace

BENCHMARK(BM_ProductsTabLoad)->Arg(catalogueSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductsTabLoadFromFile)->Arg(catalogueSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchIndexRebuild)->Arg(catalogueSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeystroke)->Arg(catalogueSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByHeader)->Arg(catalogueSize)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
