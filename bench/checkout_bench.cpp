// Completing a sale (stamp, append to "sales", numbers, stock, one atomic
// store write) with a large sales history, next to the floor of rewriting the
// same store file safely (write, fsync, rename, fsync of the folder).
// BM_CompleteSale is every sale after the first of a run; the first one also
// reads the whole stored history (BM_CompleteSaleFirstOfRun).
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/sales/complete_sale.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/time_ordered_id.h"

#include "bench_floor.h"
#include "shop_store.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A shop's store: settings, a catalogue and a sales history of `lines` lines.
struct Fixture {
    QTemporaryDir dir{QDir::currentPath() + QStringLiteral("/checkout-bench-XXXXXX")};

    explicit Fixture(int lines)
    {
        AppPaths::setDataFolderOverride(dir.path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        ShopStore::write(lines);
    }
    ~Fixture()
    {
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride({});
    }
};

void BM_CompleteSale(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    CompleteSale::SaleCheckout checkout;
    checkout.paymentMethod = QStringLiteral("CASH");
    checkout.decision.billAmount = 5.175;
    // The first sale of the run reads the history; the ones measured follow it.
    ShopStore::fillBasket(0);
    if (!CompleteSale::completeSale(checkout).ok())
        state.SkipWithError("the sale was not stored");
    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ShopStore::fillBasket(round++);
        state.ResumeTiming();
        if (!CompleteSale::completeSale(checkout).ok())
            state.SkipWithError("the sale was not stored");
    }
    state.SetBytesProcessed(state.iterations() * QFile(SharedPreferencesHelper::storeFilePath()).size());
}

// The first sale after a start: the store loaded again (not timed), so
// nothing is known of the stored history and products. With `checkedAhead`,
// as the application has it: the start-up's check ahead
// (CompleteSale::checkAhead, run while the login shows) has finished, not timed.
void firstSaleAfterStart(benchmark::State &state, bool checkedAhead)
{
    Fixture f(int(state.range(0)));
    CompleteSale::SaleCheckout checkout;
    checkout.paymentMethod = QStringLiteral("CASH");
    checkout.decision.billAmount = 5.175;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShopStore::fillBasket(round++);
        SharedPreferencesHelper::discardLoaded();
        (void)SharedPreferencesHelper::initialize();
        CompleteSale::forgetVerifiedHistory();
        if (checkedAhead)
            CompleteSale::checkAhead().waitForFinished();
        state.ResumeTiming();
        if (!CompleteSale::completeSale(checkout).ok())
            state.SkipWithError("the sale was not stored");
    }
}

void BM_CompleteSaleFirstOfRun(benchmark::State &state)
{
    firstSaleAfterStart(state, false);
}

void BM_CompleteSaleFirstAfterStart(benchmark::State &state)
{
    firstSaleAfterStart(state, true);
}

// The floor: the same bytes written with write, fsync, rename and a folder fsync.
void BM_CheckoutFloorWriteFsyncRename(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    measureWriteFloor(state, SharedPreferencesHelper::storeFilePath(), f.dir.path());
}

} // namespace

BENCHMARK(BM_CompleteSale)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteSaleFirstOfRun)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteSaleFirstAfterStart)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckoutFloorWriteFsyncRename)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
