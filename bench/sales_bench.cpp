// The sales screen at counter speed: with 100,000 products in the catalogue and
// 200 lines in the basket, handling one scanned code (the work after its fixed
// 250 ms wait) must stay under 1 ms.
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/sales/basket.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

constexpr int catalogueSize = 100000;
constexpr int basketLines = 200;

QString barcodeOf(int k)
{
    return QString::number(6281000000000LL + k);
}

// A catalogue in no particular order, and a basket of 200 of its products.
struct Counter {
    SalesBasket basket;
    SalesBasket::LineSource source;

    Counter()
    {
        AppData &data = appData();
        data.resetToDefaults();
        data.sale.salesId = QStringLiteral("1234567890");
        QList<ProductsModel> records;
        records.reserve(catalogueSize);
        for (int i = 0; i < catalogueSize; ++i) {
            const int k = (i * 7919) % catalogueSize;
            ProductsModel p;
            p.barcode = barcodeOf(k);
            p.item = QStringLiteral("PRODUCT %1").arg(k);
            p.category = QStringLiteral("Grocery");
            p.itemQty = 50.0;
            p.cost = 1.0 + k % 100;
            p.price = 2.0 + k % 100;
            p.taxRate = 15.0;
            records.append(p);
        }
        data.catalogue.products = toProductRefs(records);
        data.catalogue.filteredProducts = data.catalogue.products;
        data.catalogue.drawerProducts = data.catalogue.products;
        basket.warmIndex();
        for (int i = 0; i < basketLines; ++i)
            (void)basket.handleScan(barcodeOf(i * 37), source);
    }
    ~Counter() { appData().resetToDefaults(); }
};

// One more unit of the basket's last line: the longest walk through the basket.
void BM_ScanKnownLine(benchmark::State &state)
{
    Counter c;
    const QString code = barcodeOf((basketLines - 1) * 37);
    for (auto _ : state) {
        const SalesBasket::AddResult r = c.basket.handleScan(code, c.source);
        benchmark::DoNotOptimize(r.line);
    }
    if (appData().sale.cartList.size() != basketLines)
        state.SkipWithError("the basket changed size");
}
BENCHMARK(BM_ScanKnownLine)->Unit(benchmark::kMicrosecond);

// A product not yet in the basket: a new 201st line, taken out again untimed.
void BM_ScanNewLine(benchmark::State &state)
{
    Counter c;
    const QString code = barcodeOf(catalogueSize - 1);
    for (auto _ : state) {
        const SalesBasket::AddResult r = c.basket.handleScan(code, c.source);
        benchmark::DoNotOptimize(r.line);
        state.PauseTiming();
        (void)c.basket.removeItem(r.line);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScanNewLine)->Unit(benchmark::kMicrosecond);

// A code no product has.
void BM_ScanUnknown(benchmark::State &state)
{
    Counter c;
    for (auto _ : state) {
        const SalesBasket::AddResult r = c.basket.handleScan(QStringLiteral("999999"), c.source);
        benchmark::DoNotOptimize(r.outcome);
    }
}
BENCHMARK(BM_ScanUnknown)->Unit(benchmark::kMicrosecond);

// What the first scan after the catalogue was replaced pays once: the index.
void BM_IndexRebuild(benchmark::State &state)
{
    Counter c;
    for (auto _ : state) {
        BarcodeIndex index;
        index.rebuild(appData().catalogue.products);
        benchmark::DoNotOptimize(index.isBuiltFrom(appData().catalogue.products));
    }
}
BENCHMARK(BM_IndexRebuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
