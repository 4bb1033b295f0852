// Returns of sold lines with 100,000 stored sale lines and 10,000 returned
// ones: opening the returned-items list (read, decode, sort, totals), one
// return of one line (read and parse the three lists, ONE store write of
// "sales", "sales_return" and "products"), and the store's write floor for the
// same file.
#include "bench_floor.h"

#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/sales_records/sales_return_list.h"
#include "core/sales_records/sales_returns.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

namespace {

// The stored sales come as three lines each (soldLine uses i / 3), so 100,000 lines make about
// 33,334 sales.
constexpr int saleLines = 100000;
constexpr int returnedLines = 10000;
constexpr int productCount = 2000;
// A fixed "now" keeps every line's date and each return's date the same from run to run.
const QDateTime benchNow(QDate(2025, 3, 1), QTime(12, 0, 0));

// Line i belongs to sale i / 3 and product i % productCount. For example, i = 2005 gives sale 668,
// invoice "0000669", paid by card (668 % 3 is 2, so "Cash"? no: 668 % 3 = 2, nonzero, so "Cash"),
// and product 5.
SalesModel soldLine(int i)
{
    const int sale = i / 3;
    SalesModel l;
    l.salesId = QString::number(1700000000000LL + sale);
    l.invoiceNo = QString::number(sale + 1).rightJustified(7, QLatin1Char('0'));
    l.billerName = QStringLiteral("ADMIN");
    l.shiftId = QStringLiteral("0190aabbccddeeff");
    l.paymentMethod = (sale % 3) ? QStringLiteral("Cash") : QStringLiteral("Card");
    l.barcode = QString::number(6281000000000LL + i % productCount);
    l.item = QStringLiteral("PRODUCT %1").arg(i % productCount);
    l.category = QStringLiteral("Drinks");
    l.itemQty = 1.0 + i % 4;
    l.cost = 0.85;
    l.price = 1.5;
    l.profit = 0.65;
    l.taxRate = 15.0;
    l.billAmount = 5.18;
    l.salesDate = benchNow.addSecs(-qint64(saleLines - i) * 900).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return l;
}

struct Fixture {
    // The folder sits under the current directory and is removed with the fixture.
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/sales-returns-bench-XXXXXX")};

    Fixture()
    {
        // The store is pointed at the fresh folder, and any store already loaded is dropped,
        // before anything is written. Otherwise the writes could land in the earlier folder's
        // loaded data.
        AppPaths::setDataFolderOverride(dir.path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        QList<SalesModel> sales;
        sales.reserve(saleLines);
        for (int i = 0; i < saleLines; ++i)
            sales.append(soldLine(i));
        QList<SalesModel> returns;
        returns.reserve(returnedLines);
        for (int i = 0; i < returnedLines; ++i) {
            // Returned lines continue the index past the stored ones, so their invoices and dates
            // follow the stored sales instead of repeating them.
            SalesModel l = soldLine(saleLines + i);
            l.salesReturnDate = l.salesDate;
            returns.append(l);
        }
        QList<ProductsModel> products;
        for (int i = 0; i < productCount; ++i) {
            ProductsModel p;
            p.barcode = QString::number(6281000000000LL + i);
            p.item = QStringLiteral("PRODUCT %1").arg(i);
            p.itemQty = 1000.0;
            p.price = 1.5;
            products.append(p);
        }
        (void)SharedPreferencesHelper::setString(StoreKeys::products, ProductsModel::listToText(products));
        (void)SharedPreferencesHelper::setString(StoreKeys::sales, SalesModel::listToText(sales));
        (void)SharedPreferencesHelper::setString(StoreKeys::salesReturn, SalesModel::listToText(returns));
    }
    ~Fixture()
    {
        // The loaded store is dropped before the override is cleared, so no later benchmark keeps
        // this fixture's folder in memory.
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride({});
    }
};

void BM_OpenReturnedItems(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state) {
        // A new list each round, so every round reads and decodes the stored returns again.
        SalesReturnList list;
        if (!list.load().ok())
            state.SkipWithError("the returned lines did not load");
        benchmark::DoNotOptimize(list.totals().returnTotal);
    }
    // Reports throughput as returned lines per second.
    state.SetItemsProcessed(state.iterations() * returnedLines);
}
BENCHMARK(BM_OpenReturnedItems)->Unit(benchmark::kMillisecond);

// Each round returns the oldest stored line.
void BM_ReturnOneLine(benchmark::State &state)
{
    Fixture f;
    int next = 0;
    for (auto _ : state) {
        const QList<SalesModel> picked{soldLine(next++)};
        const auto outcome = SalesReturns::returnLines(picked, picked, benchNow);
        if (!outcome.ok())
            state.SkipWithError(qPrintable(outcome.detail));
    }
}

// The same return after a first one in the run.
void BM_LaterReturnOneLine(benchmark::State &state)
{
    Fixture f;
    int next = 0;
    const QList<SalesModel> first{soldLine(next++)};
    (void)SalesReturns::returnLines(first, first, benchNow);
    for (auto _ : state) {
        const QList<SalesModel> picked{soldLine(next++)};
        const auto outcome = SalesReturns::returnLines(picked, picked, benchNow);
        if (!outcome.ok())
            state.SkipWithError(qPrintable(outcome.detail));
    }
}
// Each benchmark builds its own fixture, so every run starts from the full store of 100,000 lines.
BENCHMARK(BM_LaterReturnOneLine)->Unit(benchmark::kMillisecond)->Iterations(3);
// The first return of a run: the store also encodes every member once.
BENCHMARK(BM_ReturnOneLine)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReturnWriteFloor(benchmark::State &state)
{
    // The fixture has already written the store, so the floor is measured on a file of the same
    // size.
    Fixture f;
    measureWriteFloor(state, SharedPreferencesHelper::storeFilePath(), f.dir.path());
}
BENCHMARK(BM_ReturnWriteFloor)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
